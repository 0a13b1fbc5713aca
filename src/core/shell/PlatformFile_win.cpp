/*
 * The Windows forms: type and size are checked by path before opening, renaming uses MoveFileExW
 * with no flags, nothing is synced and file names ignore letter case.
 */
#include "core/shell/PlatformFile.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

PlatformFile::OpenResult PlatformFile::openRegularFile(QFile& file, const QString& path,
                                                       QIODevice::OpenMode mode, qint64 maxBytes,
                                                       QString* why)
{
    const QFileInfo info(path);
    // A path that does not exist yet passes this check and fails in open instead, as Failed; a
    // folder, or a 2 MB file with maxBytes at 1 MB, is Refused.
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

bool PlatformFile::renameEntry(const QString& from, const QString& to, QString* why)
{
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails, without
    // MOVEFILE_COPY_ALLOWED nothing is copied.
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()),
                      reinterpret_cast<const wchar_t*>(target.utf16()), 0))
        return true;
    *why = qt_error_string(int(::GetLastError()));
    return false;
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
