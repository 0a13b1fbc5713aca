/*
 * Works on the raw descriptor so that type and size are checked on the file actually opened,
 * renames only into a free name and syncs with fsync.
 */
#include "core/shell/PlatformFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlatformFile::OpenResult PlatformFile::openRegularFile(QFile& file, const QString& path,
                                                       QIODevice::OpenMode mode, qint64 maxBytes,
                                                       QString* why)
{
    // O_NONBLOCK keeps open from hanging on a FIFO with no writer; it is cleared again before Qt
    // reads.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = qt_error_string(errno);
        return OpenResult::Failed;
    }
    struct stat st
    {
    };
    // fstat checks the very file opened, not a path that may point elsewhere by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = QStringLiteral("not a regular file");
        return OpenResult::Refused;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        *why = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return OpenResult::Refused;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success Qt owns the descriptor and closes it with the file; on failure it is closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *why = file.errorString();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

bool PlatformFile::renameEntry(const QString& from, const QString& to, QString* why)
{
    const QByteArray target = QFile::encodeName(to);
    struct stat st
    {
    };
    // rename(2) would replace what is there.
    if (::lstat(target.constData(), &st) == 0 || errno != ENOENT) {
        *why = QStringLiteral("the new name is taken");
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), target.constData()) == 0)
        return true;
    *why = qt_error_string(errno);
    return false;
}

bool PlatformFile::syncToDisk(QFileDevice& file, QString* why)
{
    if (::fsync(file.handle()) == 0)
        return true;
    *why = qt_error_string(errno);
    return false;
}

Qt::CaseSensitivity PlatformFile::fileNameCase()
{
#ifdef Q_OS_MACOS
    // macOS file systems ignore letter case unless made otherwise.
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}
