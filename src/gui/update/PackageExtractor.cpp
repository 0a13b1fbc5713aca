/*
 * Unpacks a zip update package in two passes. readDirectory first parses the end record and
 * central directory, checks each entry's name, kind, sizes, packing ratio and local header against
 * the file and PackageLimits, and returns the entries sorted by data offset. Only when that
 * succeeds does extractPackage open the archive with libarchive and stream each entry into the
 * folder, pairing every header libarchive yields with the next checked entry by raw name and kind.
 * While writing, it resolves links in each target's parent, refuses sizes other than the
 * directory's, and reports progress and checks the cancel flag once per 64 KiB chunk.
 */
#include "gui/update/PackageExtractor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QVector>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

// libarchive reads and inflates the entries (streaming, bounded buffers); the
// archive's directory is read here first, so that every entry's place and
// sizes are checked against the file and the limits before a byte is unpacked.

namespace {

// Fixed sizes of the zip end record, central header and local header, without their variable name,
// extra and comment parts; the offsets read below lie inside these fixed parts.
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kCentralHeaderSize = 46;
constexpr qint64 kLocalHeaderSize = 30;
// A central directory over 16 MiB is refused before it is read into memory.
constexpr qint64 kMaxDirectorySize = qint64(16) << 20;
// Read buffer size for libarchive's file reads and for each archive_read_data call.
constexpr int kChunk = 64 * 1024;

// Zip fields are little-endian; callers check record sizes first so that 2 (or 4) bytes are
// readable at p.
quint16 u16(const uchar* p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}

// One checked entry; headerOffset and dataEnd bound its bytes in the file for the overlap check
// after sorting.
struct Entry
{
    QByteArray rawName;
    QString name;     // as stored, decoded
    QString relative; // where it goes below the folder; empty for the folder itself
    bool isDir = false;
    QFile::Permissions permissions;
    qint64 packedSize = 0;
    qint64 size = 0;
    qint64 headerOffset = 0;
    qint64 dataEnd = 0; // end of its packed data in the archive
};

// ok is false when any byte sequence is not valid UTF-8 or the raw name holds a NUL; readDirectory
// refuses such names.
QString decodeName(const QByteArray& raw, bool utf8Flag, bool* ok)
{
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(raw.constData(), raw.size(), &state);
    *ok = state.invalidChars == 0 && !raw.contains('\0');
    Q_UNUSED(utf8Flag) // names without the flag are taken as UTF-8 too, as most tools write them
    return text;
}

// Unix permission bits to Qt flags; owner bits also set the User flags, so 0755 gives owner/user
// read, write and execute plus group and other read and execute.
QFile::Permissions permissionsOf(quint32 mode)
{
    QFile::Permissions p;
    if (mode & 0400)
        p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & 0200)
        p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & 0100)
        p |= QFile::ExeOwner | QFile::ExeUser;
    if (mode & 0040)
        p |= QFile::ReadGroup;
    if (mode & 0020)
        p |= QFile::WriteGroup;
    if (mode & 0010)
        p |= QFile::ExeGroup;
    if (mode & 0004)
        p |= QFile::ReadOther;
    if (mode & 0002)
        p |= QFile::WriteOther;
    if (mode & 0001)
        p |= QFile::ExeOther;
    return p;
}

// True only for paths strictly below folder: "/a/b" is inside "/a", but "/a" itself and "/ab/c"
// are not, because the separator is required.
bool inside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

// Reads and checks the archive's directory. Empty error: the entries, in the
// order of their data in the file.
QVector<Entry> readDirectory(QFile& file, const QString& folder, const PackageLimits& limits, QString* error)
{
    // The reason is set and an empty list returned; callers test the error text, since an archive
    // with no entries also gives an empty list.
    auto fail = [error](const QString& why) {
        *error = why;
        return QVector<Entry>();
    };
    const qint64 size = file.size();
    // The end record lies in the last 22 bytes plus up to 65535 bytes of comment, so at most 65557
    // bytes are read; a file under 22 bytes fails here.
    const qint64 tailSize = qMin<qint64>(size, kEndRecordSize + 0xffff);
    if (tailSize < kEndRecordSize || !file.seek(size - tailSize))
        return fail(QStringLiteral("not a readable zip archive"));
    const QByteArray tail = file.read(tailSize);
    // The record found must still have all 22 of its bytes inside the tail.
    const int end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || tail.size() - end < kEndRecordSize)
        return fail(QStringLiteral("not a readable zip archive"));
    const auto* eocd = reinterpret_cast<const uchar*>(tail.constData() + end);
    // Absolute offset of the end record; the directory must end at or before it.
    const qint64 endOffset = size - tailSize + end;
    const quint16 count = u16(eocd + 10);
    const quint32 directorySize = u32(eocd + 12);
    const quint32 directoryOffset = u32(eocd + 16);
    // Disk numbers must be zero and this disk's entry count must equal the total, which holds only
    // for a single-part archive.
    if (u16(eocd + 4) != 0 || u16(eocd + 6) != 0 || u16(eocd + 8) != count)
        return fail(QStringLiteral("archives in parts are not supported"));
    // All-ones values mark fields moved to zip64 records.
    if (count == 0xffff || directorySize == 0xffffffffu || directoryOffset == 0xffffffffu)
        return fail(QStringLiteral("zip64 archives are not supported"));
    if (count > limits.maxEntries)
        return fail(QStringLiteral("too many entries: %1").arg(count));
    // For example, 100 claimed entries need a directory of at least 4600 bytes, which must end
    // before the end record.
    if (qint64(directoryOffset) + directorySize > endOffset || directorySize > kMaxDirectorySize ||
        qint64(directorySize) < qint64(count) * kCentralHeaderSize)
        return fail(QStringLiteral("the archive's directory lies outside the file"));
    if (!file.seek(directoryOffset))
        return fail(QStringLiteral("not a readable zip archive"));
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != int(directorySize))
        return fail(QStringLiteral("the archive is cut short"));

    // Cleaned once so that every inside() test compares against the same spelling of the folder.
    const QString base = QDir::cleanPath(folder);
    QVector<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    qint64 at = 0;
    for (int i = 0; i < count; ++i) {
        if (directory.size() - at < kCentralHeaderSize || directory.mid(at, 4) != QByteArray("PK\x01\x02", 4))
            return fail(QStringLiteral("the archive's directory is damaged"));
        const auto* h = reinterpret_cast<const uchar*>(directory.constData() + at);
        // Upper byte of "version made by", the host system; only host 3 has its mode read.
        const int host = h[5];
        const quint16 flags = u16(h + 8);
        const quint16 method = u16(h + 10);
        const quint32 packed = u32(h + 20);
        const quint32 unpacked = u32(h + 24);
        const int nameLength = u16(h + 28);
        const int extraLength = u16(h + 30);
        const int commentLength = u16(h + 32);
        const quint32 attributes = u32(h + 38);
        const quint32 offset = u32(h + 42);
        // The name, extra and comment must fit in what remains, or the record is cut off.
        if (directory.size() - at - kCentralHeaderSize < nameLength + extraLength + commentLength)
            return fail(QStringLiteral("the archive's directory is damaged"));
        Entry e;
        e.rawName = directory.mid(int(at + kCentralHeaderSize), nameLength);
        // at moves past the whole record, so the next pass starts on the next header.
        at += kCentralHeaderSize + nameLength + extraLength + commentLength;

        bool readable = false;
        e.name = decodeName(e.rawName, flags & 0x0800, &readable);
        if (!readable)
            return fail(QStringLiteral("entry name cannot be read"));
        if (packed == 0xffffffffu || unpacked == 0xffffffffu || offset == 0xffffffffu)
            return fail(QStringLiteral("zip64 entries are not supported: %1").arg(e.name));
        // Bit 0 of the flags marks encryption.
        if (flags & 0x0001)
            return fail(QStringLiteral("encrypted entry: %1").arg(e.name));
        // Only stored (0) and deflated (8) entries are accepted.
        if (method != 0 && method != 8)
            return fail(QStringLiteral("unknown packing method %1: %2").arg(method).arg(e.name));
        // Stored data is copied as it is, so both sizes must be equal.
        if (method == 0 && packed != unpacked)
            return fail(QStringLiteral("sizes do not agree: %1").arg(e.name));

        // The kind: Unix hosts keep the file mode in the upper half.
        const quint32 mode = host == 3 ? attributes >> 16 : 0;
        // Unix file type: regular file, directory and symbolic link are told apart here.
        const quint32 type = mode & 0170000;
        if (type == 0120000)
            return fail(QStringLiteral("symbolic link: %1").arg(e.name));
        const bool dirByName = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
        if (type != 0 && type != 0100000 && type != 0040000)
            return fail(QStringLiteral("unknown kind of entry: %1").arg(e.name));
        // With a Unix type, a directory type and a trailing separator must go together; type 0
        // leaves the name and the DOS attribute to decide.
        if ((type == 0040000) != dirByName && type != 0)
            return fail(QStringLiteral("unknown kind of entry: %1").arg(e.name));
        // The DOS directory attribute counts only for non-Unix hosts.
        e.isDir = dirByName || (host != 3 && (attributes & 0x10));
        // Without a Unix mode, a file gets owner read and write only.
        e.permissions = type != 0 ? permissionsOf(mode) : QFile::ReadOwner | QFile::WriteOwner;
        // A directory that claims content is refused.
        if (e.isDir && unpacked != 0)
            return fail(QStringLiteral("unknown kind of entry: %1").arg(e.name));

        // "./" gives an empty path, accepted only for a directory.
        const std::optional<QString> relative = packageEntryPath(e.name);
        if (!relative || (relative->isEmpty() && !e.isDir))
            return fail(QStringLiteral("entry outside the folder: %1").arg(e.name));
        // Checked again on the cleaned, joined path against the cleaned base.
        if (!relative->isEmpty() && !inside(QDir::cleanPath(base + QLatin1Char('/') + *relative), base))
            return fail(QStringLiteral("entry outside the folder: %1").arg(e.name));
        e.relative = *relative;
        // Duplicates are keyed on the cleaned path, so "a/b", "a\b" and "./a/b" all clash.
        if (!e.relative.isEmpty() && seen.contains(e.relative))
            return fail(QStringLiteral("entry named twice: %1").arg(e.name));
        seen.insert(e.relative);

        e.packedSize = packed;
        e.size = unpacked;
        if (e.size > limits.maxEntrySize)
            return fail(QStringLiteral("entry too large: %1").arg(e.name));
        // With the defaults, two 200 MiB entries each pass the 256 MiB limit, but 400 MiB in all
        // exceeds 384 MiB.
        total += e.size;
        if (total > limits.maxTotalSize)
            return fail(QStringLiteral("the package unpacks to too much"));
        // An entry up to 1 MiB is exempt; a 2 MiB entry needs at least 10486 packed bytes, since
        // 10485 × 200 is under 2,097,152.
        if (e.size > limits.ratioFloor && e.size > e.packedSize * limits.maxRatio)
            return fail(QStringLiteral("entry packed beyond reason: %1").arg(e.name));

        // The local header must be where the directory says, and the data
        // must end before the directory begins.
        e.headerOffset = offset;
        // The 30-byte local header must end before the directory begins.
        if (qint64(offset) + kLocalHeaderSize > directoryOffset || !file.seek(offset))
            return fail(QStringLiteral("entry lies outside the archive: %1").arg(e.name));
        const QByteArray local = file.read(kLocalHeaderSize);
        if (local.size() != kLocalHeaderSize || !local.startsWith(QByteArray("PK\x03\x04", 4)))
            return fail(QStringLiteral("entry lies outside the archive: %1").arg(e.name));
        const auto* l = reinterpret_cast<const uchar*>(local.constData());
        // The local header's own name and extra lengths, which may differ from the central
        // record's, fix where the data starts.
        const qint64 dataStart = qint64(offset) + kLocalHeaderSize + u16(l + 26) + u16(l + 28);
        e.dataEnd = dataStart + e.packedSize;
        if (u16(l + 8) != method || e.dataEnd > directoryOffset)
            return fail(QStringLiteral("entry lies outside the archive: %1").arg(e.name));
        // Right after the 30 header bytes, the read yields the local name, which must match the
        // central name byte for byte.
        if (file.read(u16(l + 26)) != e.rawName)
            return fail(QStringLiteral("entry names do not agree: %1").arg(e.name));
        entries.append(e);
    }
    // The records must fill the directory exactly; leftover bytes are refused.
    if (at != directory.size())
        return fail(QStringLiteral("the archive's directory is damaged"));

    // No two entries may share bytes (a bomb made of one block read many times).
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.headerOffset < b.headerOffset; });
    // After sorting, each entry must start at or after the previous one's data end; two entries at
    // offset 0 both fail here.
    for (int i = 1; i < entries.size(); ++i)
        if (entries.at(i).headerOffset < entries.at(i - 1).dataEnd)
            return fail(QStringLiteral("entries overlap: %1").arg(entries.at(i).name));
    // A cleared error marks success, even for an archive with no entries.
    error->clear();
    return entries;
}

// Frees the libarchive reader on every return from extractPackage.
struct ArchiveCloser
{
    void operator()(archive* a) const { archive_read_free(a); }
};

} // namespace

// Both separators split the name, empty and "." segments are dropped, so "./a\b//c.exe" gives
// "a/b/c.exe"; a colon, leading separator, NUL or ".." refuses the name.
std::optional<QString> packageEntryPath(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList kept;
    for (const QString& segment : name.split(separators, Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".."))
            return std::nullopt;
        if (segment != QLatin1String("."))
            kept << segment;
    }
    return kept.join(QLatin1Char('/'));
}

bool extractPackage(const QString& zipPath, const QString& folder, QString* error,
                    const PackageLimits& limits, const PackageProgress& progress,
                    const std::atomic_bool* cancel)
{
    // error may be null; the reason is logged either way.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        qDebug().noquote() << "Unpacking refused:" << why;
        return false;
    };

    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(zipPath, file.errorString()));
    QString why;
    const QVector<Entry> entries = readDirectory(file, folder, limits, &why);
    if (!why.isEmpty())
        return fail(why);
    // Sum of the directory's sizes, passed to progress as the total.
    qint64 total = 0;
    for (const Entry& e : entries)
        total += e.size;

    std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
    // The seekable zip reader, with names read as UTF-8, so that its header names can be compared
    // with the checked raw names.
    if (!reader || archive_read_support_format_zip_seekable(reader.get()) != ARCHIVE_OK ||
        archive_read_set_format_option(reader.get(), "zip", "hdrcharset", "UTF-8") != ARCHIVE_OK ||
        archive_read_open_filename(reader.get(), QFile::encodeName(zipPath).constData(), kChunk) !=
            ARCHIVE_OK)
        return fail(QStringLiteral("not a readable zip archive"));

    // Nothing is created until the directory has passed every check and the reader has opened.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create %1").arg(folder));
    // Resolved once the folder exists; every target is built below this real path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 done = 0;
    int index = 0;
    for (;;) {
        archive_entry* header = nullptr;
        const int r = archive_read_next_header(reader.get(), &header);
        if (r == ARCHIVE_EOF)
            break;
        // Warnings are let through; only worse results stop the unpacking.
        if (r < ARCHIVE_WARN)
            return fail(QStringLiteral("damaged archive: %1")
                            .arg(QString::fromUtf8(archive_error_string(reader.get()))));
        // The reader walks the entries in the order of their data, as checked.
        if (index >= entries.size())
            return fail(QStringLiteral("the archive holds more than its directory says"));
        // libarchive's n-th header is paired with the n-th checked entry.
        const Entry& entry = entries.at(index++);
        const char* readName = archive_entry_pathname_utf8(header);
        // The name must match the stored raw bytes exactly.
        if (!readName || QByteArray(readName) != entry.rawName)
            return fail(QStringLiteral("entry names do not agree: %1").arg(entry.name));
        const mode_t kind = archive_entry_filetype(header);
        if (kind != (entry.isDir ? AE_IFDIR : AE_IFREG))
            return fail(QStringLiteral("unknown kind of entry: %1").arg(entry.name));

        // The entry for the folder itself writes nothing.
        if (entry.relative.isEmpty())
            continue;
        const QString target = root + QLatin1Char('/') + entry.relative;
        const QString parent = entry.isDir ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent))
            return fail(QStringLiteral("cannot create %1").arg(parent));
        // A link left in the folder must not carry a write elsewhere.
        const QString realParent = QFileInfo(parent).canonicalFilePath();
        // If a link inside the folder leads elsewhere, the resolved parent leaves root and the
        // entry is refused.
        if (realParent != root && !inside(realParent, root))
            return fail(QStringLiteral("entry outside the folder: %1").arg(entry.name));
        if (entry.isDir)
            continue;

        // An existing file or link at the target is removed first; a real folder there stops the
        // unpacking.
        const QFileInfo existing(target);
        if (existing.isSymLink() || existing.exists()) {
            if (existing.isDir() && !existing.isSymLink())
                return fail(QStringLiteral("a folder stands in the way of %1").arg(entry.relative));
            QFile::remove(target);
        }
        QFile out(target);
        // NewOnly fails if anything reappeared at the target after removal, so the write cannot
        // follow a link put there.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("cannot write %1: %2").arg(entry.relative, out.errorString()));
        qint64 written = 0;
        for (;;) {
            // Checked before each chunk, so a cancel takes effect within 64 KiB.
            if (cancel && cancel->load())
                return fail(QStringLiteral("cancelled"));
            const la_ssize_t n = archive_read_data(reader.get(), buffer.data(), size_t(buffer.size()));
            if (n == 0)
                break;
            if (n < 0)
                return fail(QStringLiteral("damaged entry %1: %2")
                                .arg(entry.name, QString::fromUtf8(archive_error_string(reader.get()))));
            // Checked before the chunk is written, so no file grows beyond its claimed size.
            written += n;
            // More than the directory said: the entry lies; stop before the limits are reached.
            if (written > entry.size)
                return fail(QStringLiteral("entry larger than it claims: %1").arg(entry.name));
            if (out.write(buffer.constData(), n) != n)
                return fail(QStringLiteral("cannot write %1: %2").arg(entry.relative, out.errorString()));
            // done counts across all entries, for the overall progress.
            done += n;
            if (progress)
                progress(done, total);
        }
        // Fewer bytes than the directory says is also refused.
        if (written != entry.size)
            return fail(QStringLiteral("damaged entry: %1").arg(entry.name));
        if (!out.flush())
            return fail(QStringLiteral("cannot write %1: %2").arg(entry.relative, out.errorString()));
        out.close();
        // Owner read and write are always added, so a 0444 entry ends up writable by its owner.
        out.setPermissions(entry.permissions | QFile::ReadOwner | QFile::WriteOwner);
    }
    // libarchive gave fewer entries than the directory lists.
    if (index != entries.size())
        return fail(QStringLiteral("the archive holds less than its directory says"));
    return true;
}
