#include "core/shell/SafeFile.h"

#include "support/FullDisk.h"
#include "support/OddFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Besides the odd files: a link to a regular file of the user's, nothing at
// all, and a link to nothing.
constexpr int kLinkToFile = -1;
constexpr int kNothing = -2;
constexpr int kLinkToNothing = -3;

mode_t typeAt(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Removes what the tests put at path, a link itself and never its target.
void removeEntry(const QString& path)
{
    QDir(path).removeRecursively();
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

// Saving over a file on a file system that runs out of room: the failure may
// show only when the buffered bytes reach the disk.
class TstSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir dir;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(name);
        SafeFile::setFailureNotice(nullptr);
        SafeFile::setKeptNotice(nullptr);
    }
    void cleanup() { SafeFile::releaseHeldWrites(); }

    // None of the program's files is a FIFO, a device, a folder or many
    // megabytes: such a thing is refused at once, never waited on or read
    // without end, and can be kept aside as it is.
    void oddFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fifo") << int(OddFile::Fifo);
        QTest::newRow("folder") << int(OddFile::Folder);
        QTest::newRow("device") << int(OddFile::Device);
        QTest::newRow("20 MB") << int(OddFile::Large);
    }
    void oddFilesAreRefusedAtOnce()
    {
        QFETCH(int, kind);
        const QString path = QDir::current().filePath(QStringLiteral("EQ_config.KVconfig"));
        const auto removeAll = qScopeGuard([&path] {
            for (const QString& p : {path, path + QStringLiteral(".bak")}) {
                QDir(p).removeRecursively();
                ::unlink(QFile::encodeName(p).constData());
            }
        });
        QVERIFY(makeOddFile(path, OddFile(kind)));
        QStringList kept;
        SafeFile::setKeptNotice([&kept](const QString& file, const QString& as) { kept << file << as; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot read file:")));
        QByteArray bytes("before");
        bool read = true;
        {
            FifoRelease release({path}, 3000);
            read = SafeFile::readAll(path, &bytes);
            release.dismiss();
            QVERIFY2(!release.hadToRelease(), "the read waited on the FIFO");
        }
        QVERIFY(!read);
        QCOMPARE(bytes, QByteArray("before"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^unreadable file kept as")));
        QCOMPARE(SafeFile::keepBrokenFile(path), path + QStringLiteral(".bak"));
        QCOMPARE(kept, (QStringList{path, path + QStringLiteral(".bak")}));
        QVERIFY(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink());
        // The place is free for a regular file again.
        QVERIFY(SafeFile::writeAll(path, "[]"));
        QVERIFY(SafeFile::readAll(path, &bytes));
        QCOMPARE(bytes, QByteArray("[]"));
    }

    // What every file read at start goes through: a regular file, or a link
    // to one, is read; a link to nothing is nothing; anything else is kept
    // aside as it is (a link itself, its target untouched) and told, and the
    // next write makes a regular file in its place.
    void readOrKeepAside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("found");
        const int kept = int(SafeFile::Found::KeptAside);
        QTest::newRow("fifo") << int(OddFile::Fifo) << kept;
        QTest::newRow("folder") << int(OddFile::Folder) << kept;
        QTest::newRow("link to a device") << int(OddFile::Device) << kept;
        QTest::newRow("20 MB") << int(OddFile::Large) << kept;
        // What the bytes mean is the reader's to judge.
        QTest::newRow("random bytes") << int(OddFile::Random) << int(SafeFile::Found::Read);
        QTest::newRow("link to a file") << kLinkToFile << int(SafeFile::Found::Read);
        QTest::newRow("nothing") << kNothing << int(SafeFile::Found::Missing);
        QTest::newRow("link to nothing") << kLinkToNothing << int(SafeFile::Found::Missing);
    }
    void readOrKeepAside()
    {
        QFETCH(int, kind);
        QFETCH(int, found);
        const QString path = QDir::current().filePath(QStringLiteral("EQ_config.KVconfig"));
        const QString keptAs = path + QStringLiteral(".bak");
        const QString target = QDir::current().filePath(QStringLiteral("user/EQ_config.KVconfig"));
        const auto removeAll = qScopeGuard([&] {
            for (const QString& p : {path, keptAs, QDir::current().filePath(QStringLiteral("user"))})
                removeEntry(p);
        });
        QVERIFY(QDir().mkpath(QStringLiteral("user")));
        if (kind == kLinkToFile)
            writeBytes(target, "[1]");
        if (kind == kLinkToFile || kind == kLinkToNothing)
            QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
                    0);
        else if (kind != kNothing)
            QVERIFY2(makeOddFile(path, OddFile(kind)), "no device node of the test's own");
        const mode_t before = typeAt(path);
        const QString node = oddDeviceNode();

        QStringList kept;
        SafeFile::setKeptNotice([&kept](const QString& file, const QString& as) { kept << file << as; });
        QByteArray bytes("before");
        SafeFile::Found answer = SafeFile::Found::Missing;
        {
            FifoRelease release({path}, 3000);
            answer = SafeFile::readOrKeepAside(path, &bytes, false);
            release.dismiss();
            QVERIFY2(!release.hadToRelease(), "the read waited on the FIFO");
        }
        QCOMPARE(int(answer), found);
        if (answer == SafeFile::Found::KeptAside) {
            QCOMPARE(kept, (QStringList{path, keptAs}));
            QCOMPARE(typeAt(path), mode_t(0));
            QCOMPARE(typeAt(keptAs), before);
            if (kind == int(OddFile::Device)) {
                QCOMPARE(QFileInfo(keptAs).symLinkTarget(), node);
                QCOMPARE(typeAt(node), mode_t(S_IFCHR));
            }
        } else {
            QVERIFY(kept.isEmpty());
            QCOMPARE(typeAt(path), before);
        }
        if (kind == kLinkToFile)
            QCOMPARE(bytes, QByteArray("[1]"));
        if (kind == int(OddFile::Random))
            QCOMPARE(bytes, oddRandomBytes());

        QVERIFY(SafeFile::writeAll(path, "[]"));
        if (kind == kLinkToFile || kind == kLinkToNothing) {
            // Written through, as dotfile set-ups want it.
            QCOMPARE(typeAt(path), mode_t(S_IFLNK));
            QCOMPARE(fileBytes(target), QByteArray("[]"));
        } else {
            QCOMPARE(typeAt(path), mode_t(S_IFREG));
            QCOMPARE(fileBytes(path), QByteArray("[]"));
        }
    }

    // A write neither replaces what is no regular file nor goes through a
    // link to one: it fails, is told, and leaves everything as it was.
    void noWriteOverOrThroughOddFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fifo") << int(OddFile::Fifo);
        QTest::newRow("folder") << int(OddFile::Folder);
        QTest::newRow("link to a device") << int(OddFile::Device);
    }
    void noWriteOverOrThroughOddFiles()
    {
        QFETCH(int, kind);
        const QString path = QDir::current().filePath(QStringLiteral("EQ_config.KVconfig"));
        const auto removeAll = qScopeGuard([&path] { removeEntry(path); });
        QVERIFY2(makeOddFile(path, OddFile(kind)), "no device node of the test's own");
        const mode_t before = typeAt(path);
        const QString node = oddDeviceNode();
        QStringList told;
        SafeFile::setFailureNotice([&told](const QString& file, const QString&) { told << file; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write file:")));
        QVERIFY(!SafeFile::writeAll(path, "[]"));
        QCOMPARE(told, QStringList{path});
        QCOMPARE(typeAt(path), before);
        QCOMPARE(typeAt(node), mode_t(S_IFCHR));
    }

    void sizeBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the bound") << SafeFile::maxReadBytes << true;
        QTest::newRow("one byte past") << SafeFile::maxReadBytes + 1 << false;
    }
    void sizeBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        const QByteArray content(int(size), 'k');
        writeBytes(QStringLiteral("a.txt"), content);
        if (!read)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot read file:")));
        QByteArray bytes;
        QCOMPARE(SafeFile::readAll(QStringLiteral("a.txt"), &bytes, false), read);
        QCOMPARE(bytes.size(), read ? content.size() : 0);
    }

    void failingWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("textMode");
        // The first rows fit the write buffer: the write itself succeeds and
        // only the flush meets the full disk.
        QTest::newRow("fails at the flush, text") << 64 << 1000 << true;
        QTest::newRow("fails at the flush, binary") << 64 << 1000 << false;
        QTest::newRow("no room at all") << 0 << 1000 << true;
        QTest::newRow("fails after the buffer") << 20000 << 100000 << false;
        QTest::newRow("fails in the last bytes") << 99990 << 100000 << true;
    }
    void failingWriteKeepsTheOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, size);
        QFETCH(bool, textMode);
        const QString path = QStringLiteral("EQ_config.KVconfig");
        const QByteArray old = "{\n    \"old\": true\n}\n";
        QVERIFY(SafeFile::writeAll(path, old));

        QStringList told;
        SafeFile::setFailureNotice([&told](const QString& file, const QString&) { told << file; });

        QByteArray fresh(size, 'x');
        for (int i = 0; i < size; i += 50)
            fresh[i] = '\n';
        {
            FullDisk full(limit);
            QVERIFY(full.active());
            QVERIFY(!SafeFile::writeAll(path, fresh, textMode));
        }
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(told, QStringList{path});
        // No temporary file is left beside it.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{path});

        // With room again the same save goes through.
        QVERIFY(SafeFile::writeAll(path, fresh, textMode));
        QCOMPARE(fileBytes(path), fresh);
        QCOMPARE(told.size(), 1);
    }

    void writeIntoMissingFolderIsReported()
    {
        QStringList told;
        SafeFile::setFailureNotice([&told](const QString& file, const QString&) { told << file; });
        QVERIFY(!SafeFile::writeAll(QStringLiteral("no-such-folder/file.txt"), "x"));
        QCOMPARE(told, QStringList{QStringLiteral("no-such-folder/file.txt")});
    }

    // Held writes stay in memory, the newest bytes of each file whatever its
    // path's spelling, are read back as written, and reach the disk at the
    // release; writes after it go straight to the disk.
    void heldWritesReachTheDiskWhenReleased()
    {
        QVERIFY(SafeFile::writeAll(QStringLiteral("a.txt"), "old"));
        SafeFile::holdWrites();
        QVERIFY(SafeFile::writesHeld());
        QVERIFY(SafeFile::writeAll(QStringLiteral("a.txt"), "1"));
        QVERIFY(SafeFile::writeAll(QStringLiteral("b.txt"), "x", false));
        QVERIFY(SafeFile::writeAll(QDir::current().filePath(QStringLiteral("a.txt")), "2"));
        QVERIFY(SafeFile::writeAll(QStringLiteral("./a.txt"), "3"));
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("old"));
        QVERIFY(!QFile::exists(QStringLiteral("b.txt")));
        QByteArray read;
        QVERIFY(SafeFile::readAll(QStringLiteral("a.txt"), &read));
        QCOMPARE(read, QByteArray("3"));
        // the one write not held
        QVERIFY(SafeFile::writeAllNow(QStringLiteral("c.txt"), "now"));
        QCOMPARE(fileBytes(QStringLiteral("c.txt")), QByteArray("now"));

        QVERIFY(SafeFile::releaseHeldWrites());
        QVERIFY(!SafeFile::writesHeld());
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("3"));
        QCOMPARE(fileBytes(QStringLiteral("b.txt")), QByteArray("x"));
        QVERIFY(SafeFile::writeAll(QStringLiteral("a.txt"), "4"));
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("4"));
        QVERIFY(SafeFile::releaseHeldWrites());
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("4"));
    }

    // Made bytes: at once when nothing is held; else at the release, once.
    // A later write of the same file runs the held maker first (its other
    // work, the logging, is kept) and takes its place.
    void madeBytesAreMadeWhenWritten()
    {
        int made = 0;
        const auto maker = [&made](const QByteArray& bytes) {
            return [&made, bytes] {
                ++made;
                return bytes;
            };
        };
        QVERIFY(SafeFile::writeMade(QStringLiteral("a.txt"), maker("now")));
        QCOMPARE(made, 1);
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("now"));

        SafeFile::holdWrites();
        QVERIFY(SafeFile::writeMade(QStringLiteral("a.txt"), maker("held")));
        QVERIFY(SafeFile::writeMade(QStringLiteral("b.txt"), maker("b")));
        QCOMPARE(made, 1);
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("now"));
        QVERIFY(SafeFile::writeMade(QStringLiteral("a.txt"), maker("later")));
        QCOMPARE(made, 2);
        QVERIFY(SafeFile::writeAll(QStringLiteral("b.txt"), "plain"));
        QCOMPARE(made, 3);
        // read while held: made now, and not again at the release
        QByteArray read;
        QVERIFY(SafeFile::readAll(QStringLiteral("a.txt"), &read));
        QCOMPARE(read, QByteArray("later"));
        QCOMPARE(made, 4);
        QVERIFY(SafeFile::releaseHeldWrites());
        QCOMPARE(made, 4);
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("later"));
        QCOMPARE(fileBytes(QStringLiteral("b.txt")), QByteArray("plain"));
    }

    // A held write that fails is told when it is made on the disk, and the
    // other held files are written all the same.
    void aHeldWriteThatFailsIsReportedWhenReleased()
    {
        QStringList told;
        SafeFile::setFailureNotice([&told](const QString& file, const QString&) { told << file; });
        SafeFile::holdWrites();
        QVERIFY(SafeFile::writeAll(QStringLiteral("no-such-folder/file.txt"), "x"));
        QVERIFY(SafeFile::writeAll(QStringLiteral("a.txt"), "a"));
        QVERIFY(told.isEmpty());
        QVERIFY(!SafeFile::releaseHeldWrites());
        QCOMPARE(told, QStringList{QStringLiteral("no-such-folder/file.txt")});
        QCOMPARE(fileBytes(QStringLiteral("a.txt")), QByteArray("a"));
    }
};

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
