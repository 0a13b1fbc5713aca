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

QString ExportFileName::proposedPath(const QString& savedFolder, const QString& fileName)
{
    const QDir dir(folder(savedFolder));
    const QFileInfo name(fileName);
    QString candidate = fileName;
    for (int n = 2; QFileInfo(dir.filePath(candidate)).isDir(); ++n)
        candidate = QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix());
    return dir.filePath(candidate);
}

QString ExportFileName::withExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}
