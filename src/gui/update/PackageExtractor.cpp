#include "gui/update/PackageExtractor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>
#include <QtEndian>
#include <QtGui/private/qzipreader_p.h>

#include <optional>

namespace {

// The entry names exactly as the archive's central directory stores them, in
// its order (the zip reader hands out cleaned-up names only).
std::optional<QVector<QByteArray>> storedNames(QFile& file)
{
    const qint64 size = file.size();
    const qint64 tailSize = qMin<qint64>(size, 22 + 0xffff);
    if (tailSize < 22 || !file.seek(size - tailSize))
        return std::nullopt;
    const QByteArray tail = file.read(tailSize);
    const int end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || tail.size() - end < 22)
        return std::nullopt;
    const auto* eocd = reinterpret_cast<const uchar*>(tail.constData() + end);
    const quint16 entries = qFromLittleEndian<quint16>(eocd + 10);
    const quint32 directorySize = qFromLittleEndian<quint32>(eocd + 12);
    const quint32 directoryOffset = qFromLittleEndian<quint32>(eocd + 16);
    if (qint64(directoryOffset) + directorySize > size || !file.seek(directoryOffset))
        return std::nullopt;
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != int(directorySize))
        return std::nullopt;

    QVector<QByteArray> names;
    int at = 0;
    for (int i = 0; i < entries; ++i) {
        if (directory.size() - at < 46 || directory.mid(at, 4) != QByteArray("PK\x01\x02", 4))
            return std::nullopt;
        const auto* header = reinterpret_cast<const uchar*>(directory.constData() + at);
        const int nameLength = qFromLittleEndian<quint16>(header + 28);
        const int extraLength = qFromLittleEndian<quint16>(header + 30);
        const int commentLength = qFromLittleEndian<quint16>(header + 32);
        if (directory.size() - at - 46 < nameLength)
            return std::nullopt;
        names.append(directory.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return names;
}

// The entry's path below the folder ("a/b.exe", empty for the folder itself),
// or nothing when the name may not be unpacked.
std::optional<QString> safeRelativePath(const QString& name)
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

// The name as the zip reader reports it: leading dots and slashes and trailing
// slashes dropped.
QString readerForm(QString name)
{
    name = QDir::fromNativeSeparators(name);
    int from = 0;
    while (from < name.size() && (name[from] == QLatin1Char('.') || name[from] == QLatin1Char('/')))
        ++from;
    int to = name.size();
    while (to > from && name[to - 1] == QLatin1Char('/'))
        --to;
    return name.mid(from, to - from);
}

bool inside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

struct Entry
{
    QString stored;   // the name the reader looks data up by
    QString relative; // where it goes below the folder; empty for the folder itself
    bool isDir;
    QFile::Permissions permissions;
    qint64 size;
};

} // namespace

bool extractPackage(const QString& zipPath, const QString& folder, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        qDebug().noquote() << "Unpacking refused:" << why;
        return false;
    };

    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(zipPath, file.errorString()));
    const std::optional<QVector<QByteArray>> names = storedNames(file);
    if (!names)
        return fail(QStringLiteral("not a readable zip archive"));
    file.seek(0);
    QZipReader reader(&file);
    if (!reader.isReadable() || reader.status() != QZipReader::NoError)
        return fail(QStringLiteral("not a readable zip archive"));
    const QVector<QZipReader::FileInfo> infos = reader.fileInfoList();
    if (infos.size() != names->size())
        return fail(QStringLiteral("the archive's directory is damaged"));

    // Every entry is checked before the first byte is written.
    QVector<Entry> entries;
    for (int i = 0; i < infos.size(); ++i) {
        const QZipReader::FileInfo& info = infos.at(i);
        const QString stored = QFile::decodeName(names->at(i));
        if (readerForm(stored) != info.filePath)
            return fail(QStringLiteral("entry name cannot be read: %1").arg(info.filePath));
        if (info.isSymLink)
            return fail(QStringLiteral("symbolic link: %1").arg(stored));
        if (!info.isDir && !info.isFile)
            return fail(QStringLiteral("unknown kind of entry: %1").arg(stored));
        const std::optional<QString> relative = safeRelativePath(stored);
        if (!relative || (relative->isEmpty() && !info.isDir))
            return fail(QStringLiteral("entry outside the folder: %1").arg(stored));
        const QString base = QDir::cleanPath(folder);
        if (!relative->isEmpty() && !inside(QDir::cleanPath(base + QLatin1Char('/') + *relative), base))
            return fail(QStringLiteral("entry outside the folder: %1").arg(stored));
        entries.append({stored, *relative, bool(info.isDir), info.permissions, info.size});
    }

    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create %1").arg(folder));
    const QString root = QFileInfo(folder).canonicalFilePath();
    for (const Entry& entry : entries) {
        if (entry.relative.isEmpty())
            continue;
        const QString target = root + QLatin1Char('/') + entry.relative;
        const QString parent = entry.isDir ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent))
            return fail(QStringLiteral("cannot create %1").arg(parent));
        // A link left in the folder must not carry a write elsewhere.
        const QString realParent = QFileInfo(parent).canonicalFilePath();
        if (realParent != root && !inside(realParent, root))
            return fail(QStringLiteral("entry outside the folder: %1").arg(entry.stored));
        if (entry.isDir)
            continue;

        const QFileInfo existing(target);
        if (existing.isSymLink() || existing.exists()) {
            if (existing.isDir() && !existing.isSymLink())
                return fail(QStringLiteral("a folder stands in the way of %1").arg(entry.relative));
            QFile::remove(target);
        }
        const QByteArray data = reader.fileData(entry.stored);
        if (data.size() != entry.size)
            return fail(QStringLiteral("damaged entry: %1").arg(entry.stored));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("cannot write %1: %2").arg(entry.relative, out.errorString()));
        if (out.write(data) != data.size() || !out.flush())
            return fail(QStringLiteral("cannot write %1: %2").arg(entry.relative, out.errorString()));
        out.close();
        out.setPermissions(entry.permissions | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}
