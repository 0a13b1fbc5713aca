#include "core/shell/PlatformFile.h"

#include <QFileInfo>

PlatformFile::OpenResult PlatformFile::openRegularFile(QFile& file, const QString& path,
                                                       QIODevice::OpenMode mode, qint64 maxBytes,
                                                       QString* why)
{
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.size() > maxBytes)) {
        *why = QStringLiteral("not a regular file or too large");
        return OpenResult::Refused;
    }
    file.setFileName(path);
    if (!file.open(mode)) {
        *why = file.errorString();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

bool PlatformFile::syncToDisk(QFileDevice& file, QString* why)
{
    // Not synced here; the replace itself is atomic.
    return true;
}

Qt::CaseSensitivity PlatformFile::fileNameCase()
{
    return Qt::CaseInsensitive;
}
