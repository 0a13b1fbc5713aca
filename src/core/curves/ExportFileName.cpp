#include "core/curves/ExportFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const QString ExportFileName::FiltersFileName = QStringLiteral("filters.txt");
const QString ExportFileName::ResponseFileName = QStringLiteral("filter response.csv");

QString ExportFileName::folder(const QString& savedFolder)
{
    if (!savedFolder.isEmpty() && QFileInfo(savedFolder).isDir())
        return QFileInfo(savedFolder).absoluteFilePath();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QFileInfo(desktop).absoluteFilePath();
    return QDir::homePath();
}

namespace {

// A file, a folder or a link (a dangling one too) already has the name.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "txt", "csv", "json": up to four letters and digits, at least one letter.
// What follows the last dot of "HD 6.5" or "left v1.2" is part of the name.
bool isExtension(const QString& suffix)
{
    if (suffix.isEmpty() || suffix.size() > 4)
        return false;
    bool letter = false;
    for (const QChar c : suffix) {
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

} // namespace

QString ExportFileName::proposedPath(const QString& savedFolder, const QString& fileName)
{
    const QDir dir(folder(savedFolder));
    const QFileInfo name(fileName);
    QString candidate = fileName;
    // Return on the proposal must never replace an earlier export.
    for (int n = 2; taken(dir.filePath(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix());
    return dir.filePath(candidate);
}

QString ExportFileName::withExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || isExtension(QFileInfo(path).suffix()))
        return path;
    QString bare = path;
    while (bare.endsWith(QLatin1Char('.')))
        bare.chop(1);
    return bare + QLatin1Char('.') + extension;
}
