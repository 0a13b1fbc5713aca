/*
 * Tests the update package extractor. `extractPackage` unpacks a zip into a work folder, and
 * `packageEntryPath` judges single entry names. Before each test, init rebuilds a "case" tree
 * holding `Work/UpdateProgram` as the target and a sibling "outside" folder, so any entry that
 * escapes shows up under outside. Packages come either from the `zipPackage` helper or from
 * `rawZip`, which writes every header by hand so that sizes, offsets and counts can be made to
 * lie. Refusal tests expect false, a non-empty error and no files where none may land; crafted
 * archives are also bound in time and peak memory.
 */
#include "gui/update/PackageExtractor.h"

#include "support/TestFiles.h"
#include "support/UpdatePackages.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>

// Lets `addColumn` and `QFETCH` carry lists of `PackageEntry` through data-driven rows.
Q_DECLARE_METATYPE(QList<PackageEntry>)

namespace {

// Reflected CRC-32 with polynomial 0xedb88320, starting from all ones and inverted at the end, the
// checksum that zip headers store.
quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Raw deflate data, as a zip entry holds it.
QByteArray deflated(const QByteArray& data)
{
    const QByteArray z = qCompress(data, 9); // 4 bytes of length, zlib header, data, adler
    // Six bytes are dropped at the front and four at the end; a 30-byte result keeps bytes 6 to
    // 25, which is 20 bytes of raw deflate.
    return z.mid(6, z.size() - 10);
}

// One entry of a hand-made archive; the sizes and place its directory claims
// can be set to lie.
struct RawEntry
{
    QByteArray name;
    QByteArray packed; // the bytes stored
    QByteArray plain;  // what they unpack to
    // Method 8 is deflate; with another method the packed bytes are still written as they are.
    quint16 method = 8;
    // Each claim left at -1 takes the real value; a non-negative claim replaces it.
    qint64 claimedPacked = -1;
    // Written into both the local header and the directory record, so the two agree and only the
    // data contradicts them.
    qint64 claimedSize = -1;
    // Goes only into the directory record, so the local header stays where it really is.
    qint64 claimedOffset = -1;
};

// Little-endian, as zip fields are; only the low 16 bits survive, so 0x10000 writes 0.
void put16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Writes each entry's local header, name and data into out, and builds the matching directory
// record in a separate buffer. The buffer is appended after all data, and the end record points at
// it. The count claim fills both count fields of the end record; all values are cut to their field
// width.
QByteArray rawZip(const QList<RawEntry>& entries, qint64 claimedCount = -1)
{
    QByteArray out;
    QByteArray directory;
    for (const RawEntry& e : entries) {
        // Taken before the header is written, so it points at the local header signature.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32Of(e.plain);
        const quint32 packed = quint32(e.claimedPacked >= 0 ? e.claimedPacked : e.packed.size());
        const quint32 size = quint32(e.claimedSize >= 0 ? e.claimedSize : e.plain.size());
        out.append("PK\x03\x04", 4);
        put16(out, 20);
        // Flag bit 11 marks names as UTF-8.
        put16(out, 0x0800);
        put16(out, e.method);
        // Modification time and date are left zero.
        put32(out, 0);
        put32(out, crc);
        put32(out, packed);
        put32(out, size);
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out.append(e.name).append(e.packed);

        directory.append("PK\x01\x02", 4);
        put16(directory, 0x0314); // made on Unix
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, e.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, packed);
        put32(directory, size);
        put16(directory, quint32(e.name.size()));
        // Extra field, comment, disk number and internal attributes are all zero.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // Unix mode 0100644 in the high half marks each entry as a regular file, never a link.
        put32(directory, quint32(0100644) << 16);
        put32(directory, quint32(e.claimedOffset >= 0 ? e.claimedOffset : offset));
        directory.append(e.name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    const quint32 count = quint32(claimedCount >= 0 ? claimedCount : entries.size());
    out.append("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    // With no archive comment, the end record is exactly the last 22 bytes, which the cut rows
    // below rely on.
    put16(out, 0);
    return out;
}

// Every field truthful: real sizes, a real checksum and real deflate data.
RawEntry honest(const QByteArray& name, const QByteArray& plain)
{
    RawEntry e;
    e.name = name;
    e.plain = plain;
    e.packed = deflated(plain);
    return e;
}

// Bytes that do not pack.
QByteArray noise(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    // xorshift32 with a fixed seed, so the bytes are the same on each run and deflate cannot
    // shrink them.
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // `getrusage` reports the peak resident set size in kilobytes on Linux; a difference of peaks
    // grows only when a test passes the earlier high mark.
    return usage.ru_maxrss;
}

} // namespace

Q_DECLARE_METATYPE(QList<RawEntry>)

// Unpacking an update package: what lands in the folder, and what never
// lands anywhere.
class TstPackageExtractor : public QObject
{
    Q_OBJECT

    QString base;   // holds the folder and the places an escape would reach
    QString folder; // base/Work/UpdateProgram
    // Lies in Work beside the folder, not inside it, so it never shows in `tree(folder)`.
    QString zip;

    // Every file and link under dir, relative, sorted.
    static QStringList tree(const QString& dir)
    {
        QStringList found;
        // Hidden and System widen the listing, so dot-files and special files also count as
        // written.
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dir).relativeFilePath(it.next());
        // Sorting makes comparisons with fixed lists independent of iteration order.
        found.sort();
        return found;
    }

private slots:
    // Runs before each test function and data row.
    void init()
    {
        base = QDir::current().filePath(QStringLiteral("case"));
        // Clears whatever the previous test left, links included, so every test starts with an
        // empty folder and an empty outside.
        QDir(base).removeRecursively();
        folder = base + QStringLiteral("/Work/UpdateProgram");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/outside")));
        zip = base + QStringLiteral("/Work/package.zip");
    }

    void unpacksEveryEntryInside()
    {
        // Covers a folder entry, a space, a "./" prefix, a non-ASCII name and an empty file.
        writeBytes(zip, zipPackage({{QStringLiteral("b.exe"), "B"},
                                    {QStringLiteral("a.exe"), "AAAA"},
                                    {QStringLiteral("docs/"), {}, PackageEntry::Folder},
                                    {QStringLiteral("docs/read me.txt"), "notes"},
                                    {QStringLiteral("./setup/inner.exe"), "I"},
                                    {QString::fromUtf8("说明.txt"), "zh"},
                                    {QStringLiteral("empty.txt"), ""}}));
        QString error;
        QVERIFY2(extractPackage(zip, folder, &error), qPrintable(error));
        // "setup" appears without a folder entry of its own, so parent folders must be made on
        // demand; empty.txt must exist even though it has no bytes.
        QCOMPARE(tree(folder), (QStringList{"a.exe", "b.exe", "docs", "docs/read me.txt", "empty.txt",
                                            "setup", "setup/inner.exe", QString::fromUtf8("说明.txt")}));
        QCOMPARE(fileBytes(folder + "/a.exe"), QByteArray("AAAA"));
        QCOMPARE(fileBytes(folder + "/docs/read me.txt"), QByteArray("notes"));
        QCOMPARE(fileBytes(folder + "/setup/inner.exe"), QByteArray("I"));
        QCOMPARE(fileBytes(folder + QString::fromUtf8("/说明.txt")), QByteArray("zh"));
        QCOMPARE(tree(base + "/outside"), QStringList());
    }

    // One hostile entry refuses the whole package: nothing is written, inside
    // or out.
    void refusesHostileEntries_data()
    {
        QTest::addColumn<QList<PackageEntry>>("entries");
        const PackageEntry good{QStringLiteral("a.exe"), "A"};
        QTest::newRow("dot-dot inside the name")
            << QList<PackageEntry>{good, {QStringLiteral("a/../../outside/evil.txt"), "x"}};
        QTest::newRow("leading dot-dot")
            << QList<PackageEntry>{good, {QStringLiteral("../outside/evil.txt"), "x"}};
        // Built from base, so it names the real outside folder of this run.
        QTest::newRow("absolute") << QList<PackageEntry>{good,
                                                         {base + QStringLiteral("/outside/evil.txt"), "x"}};
        QTest::newRow("backslashes") << QList<PackageEntry>{
            good, {QStringLiteral("a\\..\\..\\outside\\evil.txt"), "x"}};
        QTest::newRow("drive") << QList<PackageEntry>{good, {QStringLiteral("C:/outside/evil.txt"), "x"}};
        QTest::newRow("dot-dot folder")
            << QList<PackageEntry>{good, {QStringLiteral("../outside/"), {}, PackageEntry::Folder}};
        QTest::newRow("link out") << QList<PackageEntry>{
            good, {QStringLiteral("out"), "../../outside", PackageEntry::Link}};
        QTest::newRow("link, then a file through it")
            << QList<PackageEntry>{{QStringLiteral("out"), "../../outside", PackageEntry::Link},
                                   {QStringLiteral("out/evil.txt"), "x"}};
        // Even a link to a sibling inside the folder is expected to be refused: links are refused
        // outright, not judged by their target.
        QTest::newRow("link inside") << QList<PackageEntry>{
            good, {QStringLiteral("b.exe"), "a.exe", PackageEntry::Link}};
    }
    void refusesHostileEntries()
    {
        QFETCH(QList<PackageEntry>, entries);
        writeBytes(zip, zipPackage(entries));
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QVERIFY(!error.isEmpty());
        // The harmless `a.exe` must not remain either, so the package is judged or undone as a
        // whole.
        QCOMPARE(tree(folder), QStringList());
        QCOMPARE(tree(base + "/outside"), QStringList());
        // Work must hold nothing new, not even a temporary file beside the folder.
        QCOMPARE(tree(base + "/Work"), (QStringList{"UpdateProgram", "package.zip"}));
    }

    // A sub-folder left from an earlier run that is a link cannot carry an
    // entry out of the folder.
    void leftoverLinkedFolderIsNotFollowed()
    {
        // A symlink planted where an entry's parent folder would go.
        QVERIFY(QFile::link(base + "/outside", folder + "/sub"));
        writeBytes(zip, zipPackage({{QStringLiteral("sub/evil.txt"), "x"}}));
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QCOMPARE(tree(base + "/outside"), QStringList());
    }

    // A file or link left at an entry's place is replaced, not written through.
    void leftoverLinkAtATargetIsReplaced()
    {
        writeBytes(base + "/outside/victim.txt", "keep");
        // `a.exe` starts out as a symlink into outside; the extractor must replace the link, not
        // write through it.
        QVERIFY(QFile::link(base + "/outside/victim.txt", folder + "/a.exe"));
        writeBytes(zip, zipPackage({{QStringLiteral("a.exe"), "new"}}));
        QString error;
        QVERIFY2(extractPackage(zip, folder, &error), qPrintable(error));
        QCOMPARE(fileBytes(base + "/outside/victim.txt"), QByteArray("keep"));
        QVERIFY(!QFileInfo(folder + "/a.exe").isSymLink());
        QCOMPARE(fileBytes(folder + "/a.exe"), QByteArray("new"));
    }

    void refusesWhatIsNoArchive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 5000 equal bytes, so the archive has a real data section to cut.
        const QByteArray whole = zipPackage({{QStringLiteral("a.exe"), QByteArray(5000, 'a')}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("<html>not found</html>");
        // Half the file loses the directory and end record.
        QTest::newRow("first half") << whole.left(whole.size() / 2);
        QTest::newRow("directory cut") << whole.left(whole.size() - 30);
    }
    void refusesWhatIsNoArchive()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(zip, bytes);
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(tree(folder), QStringList());
    }

    // Hand-made hostile archives: each is refused within moments and without
    // the memory its claims would need, and nothing lands outside.
    void refusesCraftedArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // 20 MiB, 20,971,520 bytes of zeros, which deflate to a tiny fraction of that.
        const QByteArray zeros(20 << 20, '\0');

        RawEntry huge = honest("a.exe", "small");
        huge.claimedPacked = 0xA0000000; // 2.6 GB of data claimed in a tiny file
        QTest::newRow("packed size beyond the file") << rawZip({huge}) << "outside the archive";
        RawEntry far = honest("a.exe", "small");
        // 1 MiB, far past the end of a file of a few hundred bytes.
        far.claimedOffset = 1 << 20;
        QTest::newRow("entry placed beyond the file") << rawZip({far}) << "outside the archive";
        RawEntry shortClaim = honest("a.exe", zeros.left(1 << 20));
        shortClaim.claimedSize = 1000; // unpacks to far more than it says
        QTest::newRow("unpacks to more than it claims") << rawZip({shortClaim}) << "larger than it claims";
        RawEntry longClaim = honest("a.exe", "small");
        // "small" unpacks to 5 bytes, not the claimed 100.
        longClaim.claimedSize = 100;
        QTest::newRow("unpacks to less than it claims") << rawZip({longClaim}) << "damaged entry";
        // The headers are truthful here, so only how far the small packed data expands can refuse
        // it.
        QTest::newRow("bomb: 20 MB of zeros") << rawZip({honest("a.exe", zeros)}) << "beyond reason";
        RawEntry big = honest("a.exe", "x");
        // 300 MiB claimed for data that unpacks to one byte.
        big.claimedSize = qint64(300) << 20;
        QTest::newRow("entry of 300 MB") << rawZip({big}) << "too large";
        QList<RawEntry> twoBig;
        // Each entry claims 200 MiB, which is below the single claim of the row before, so only a
        // limit on the sum can answer "too much".
        for (const char* name : {"a.bin", "b.bin"}) {
            RawEntry e;
            e.name = name;
            // 2 MiB of noise stored as if deflated; the claims alone must refuse it before any
            // data is read.
            e.packed = noise(2 << 20);
            e.claimedSize = qint64(200) << 20;
            twoBig << e;
        }
        QTest::newRow("400 MB in all") << rawZip(twoBig) << "too much";
        // The same data read as many entries: a bomb of overlapping files.
        QList<RawEntry> overlapping{honest("a.exe", "abc")};
        QByteArray overlapped = rawZip(overlapping);
        {
            RawEntry again = honest("b.exe", "abc");
            // Points b.exe's directory record at offset 0, where a.exe's local header lies, so two
            // entries share one piece of data.
            again.claimedOffset = 0;
            QList<RawEntry> two{honest("a.exe", "abc"), again};
            overlapped = rawZip(two);
        }
        // An empty reason matches any error text, since `contains("")` is true; only the refusal
        // itself is checked.
        QTest::newRow("overlapping entries") << overlapped << "";
        // 0xffff in both count fields is the value zip uses to defer to zip64 records.
        QTest::newRow("65535 entries claimed") << rawZip({honest("a.exe", "x")}, 0xffff) << "zip64";
        // The end record claims 3000 entries while the directory holds one record.
        QTest::newRow("more entries claimed than held") << rawZip({honest("a.exe", "x")}, 3000) << "";
        QList<RawEntry> many;
        // 5000 empty entries named "0" to "4999", all valid on their own.
        for (int i = 0; i < 5000; ++i)
            many << honest(QByteArray::number(i), "");
        QTest::newRow("5000 entries") << rawZip(many) << "too many entries";
        const QByteArray whole = rawZip({honest("a.exe", zeros.left(100000))});
        // Keeps 60 bytes from the front (30-byte header, 5-byte name, 25 data bytes) and the last
        // 82: 9 data bytes, the 51-byte directory record and the 22-byte end record. The offsets
        // they hold now point at the wrong places.
        QTest::newRow("cut in the data") << whole.left(60) + whole.mid(whole.size() - 22 - 60) << "";
        // Forty bytes take the 22-byte end record and the last 18 bytes of the directory record.
        QTest::newRow("directory cut") << whole.left(whole.size() - 40) << "";
        QByteArray wrongCrc = rawZip({honest("a.exe", "payload")});
        // Offset 14 is the local header's checksum and offset 16 past the directory signature is
        // the directory's; flipping both keeps the headers in agreement while neither matches the
        // data.
        wrongCrc[14] = char(wrongCrc[14] ^ 0x55);
        wrongCrc[wrongCrc.indexOf("PK\x01\x02") + 16] =
            char(wrongCrc[wrongCrc.indexOf("PK\x01\x02") + 16] ^ 0x55);
        QTest::newRow("checksum wrong") << wrongCrc << "";
    }
    void refusesCraftedArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        writeBytes(zip, bytes);
        const long memoryBefore = peakMemoryKb();
        QElapsedTimer clock;
        clock.start();
        QString error;
        QVERIFY(!extractPackage(zip, folder, &error));
        // Two seconds, whatever size the headers claim.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // 64 × 1024 kilobytes, 64 MiB on Linux, far below the gigabytes some rows claim.
        QVERIFY2(peakMemoryKb() - memoryBefore < 64 * 1024, qPrintable(QString::number(peakMemoryKb())));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(tree(base + "/outside"), QStringList());
    }

    // A package within the bounds unpacks whole, reporting its progress.
    void progressIsReported()
    {
        // 3 MiB of noise plus 1 MiB of one repeated byte.
        const QByteArray data = noise(3 << 20);
        const QByteArray more = QByteArray(1 << 20, 'm'); // packs well, within the ratio
        writeBytes(zip, rawZip({honest("a.exe", data), honest("b.bin", more)}));
        QList<qint64> seen;
        qint64 total = 0;
        QString error;
        QVERIFY2(extractPackage(zip, folder, &error, PackageLimits(),
                                [&](qint64 done, qint64 all) {
                                    seen << done;
                                    total = all;
                                }),
                 qPrintable(error));
        // The total reported is the sum of unpacked sizes, 4,194,304 bytes here.
        QCOMPARE(total, qint64(data.size() + more.size()));
        // More than two calls for two entries, so progress is expected within the data as well.
        QVERIFY(seen.size() > 2);
        QCOMPARE(seen.last(), total);
        // Progress must never go back.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(fileBytes(folder + "/a.exe"), data);
        QCOMPARE(fileBytes(folder + "/b.bin"), more);
    }

    void cancelStopsTheUnpacking()
    {
        // The first progress call sets the flag, so the extractor must look at it again after
        // reporting and stop with this exact error.
        writeBytes(zip, rawZip({honest("a.exe", noise(4 << 20))}));
        std::atomic_bool cancel{false};
        QString error;
        QVERIFY(!extractPackage(
            zip, folder, &error, PackageLimits(), [&cancel](qint64, qint64) { cancel = true; }, &cancel));
        QCOMPARE(error, QStringLiteral("cancelled"));
    }

    // The name check on its own.
    void entryPathCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("relative");
        QTest::newRow("plain") << "a.exe" << true << "a.exe";
        QTest::newRow("folder") << "docs/" << true << "docs";
        QTest::newRow("nested") << "a/b/c.txt" << true << "a/b/c.txt";
        // "." segments and repeated slashes drop out of the relative path.
        QTest::newRow("dot segments") << "./a/./b" << true << "a/b";
        QTest::newRow("double slash") << "a//b" << true << "a/b";
        QTest::newRow("backslash") << "a\\b.txt" << true << "a/b.txt";
        // Allowed, and resolves to the folder itself, given as an empty path.
        QTest::newRow("only a dot") << "./" << true << "";
        // Dots count as a parent step only when a segment is exactly "..".
        QTest::newRow("dots in a name") << "a..b/..c" << true << "a..b/..c";
        QTest::newRow("Chinese") << QString::fromUtf8("说明.txt") << true << QString::fromUtf8("说明.txt");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("absolute") << "/etc/passwd" << false << "";
        // A leading backslash reads as a slash, which makes the name absolute.
        QTest::newRow("absolute, backslash") << "\\server\\x" << false << "";
        QTest::newRow("drive") << "C:/x" << false << "";
        QTest::newRow("drive relative") << "C:x" << false << "";
        QTest::newRow("dot-dot") << ".." << false << "";
        QTest::newRow("leading dot-dot") << "../x" << false << "";
        QTest::newRow("inner dot-dot") << "a/../../x" << false << "";
        QTest::newRow("inner dot-dot, backslash") << "a\\..\\x" << false << "";
        QTest::newRow("trailing dot-dot") << "a/.." << false << "";
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false << "";
    }
    void entryPathCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QFETCH(QString, relative);
        // An empty result means the name is refused.
        const std::optional<QString> got = packageEntryPath(name);
        QCOMPARE(got.has_value(), allowed);
        // The relative column of refused rows is ignored.
        if (allowed)
            QCOMPARE(*got, relative);
    }

    void missingArchive()
    {
        QString error;
        // This archive is never created in the fresh tree.
        QVERIFY(!extractPackage(base + "/none.zip", folder, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TstPackageExtractor)
#include "tst_packageextractor.moc"
