#include "core/shell/InstanceLock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty when the folder is this user's and nobody else may write in it (with
// exactMode, when its mode is exactly 0700); else what is wrong with it.
QString notOwnFolder(const QString& folder, bool exactMode)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return qt_error_string(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to user %1").arg(st.st_uid);
    if (exactMode ? (st.st_mode & 07777) != 0700 : (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("its mode is %1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

} // namespace

struct InstanceLock::Handle
{
    int fd = -1;
    ~Handle()
    {
        // Closing drops the lock; the file stays, so the next start locks the same one.
        if (fd >= 0)
            ::close(fd);
    }
};

InstanceLock::InstanceLock(const QString& lockPath) : path(lockPath), handle(std::make_unique<Handle>()) {}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (handle->fd < 0) {
        handle->fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle->fd < 0) {
            // Without a lock file one instance cannot be ensured; the program
            // still starts.
            qWarning() << "single instance: cannot open the lock file" << path << qt_error_string(errno);
            return true;
        }
    }
    if (::flock(handle->fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK || errno == EINTR)
        return false;
    qWarning() << "single instance: cannot lock" << path << qt_error_string(errno);
    return true;
}

QString InstanceLock::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        const QString wrong = notOwnFolder(runtime, false);
        if (wrong.isEmpty())
            return QDir::cleanPath(runtime);
        qWarning().noquote() << "single instance: the runtime folder" << runtime << "is not used:" << wrong;
    }
    const QString own = QDir::tempPath() + QStringLiteral("/KovalinOrvessa-") + QString::number(::getuid());
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        qWarning().noquote() << "single instance: cannot make" << own << qt_error_string(errno)
                             << "- starting without the single-instance rule";
        return QString();
    }
    const QString wrong = notOwnFolder(own, true);
    if (!wrong.isEmpty()) {
        qWarning().noquote() << "single instance:" << own << "is not this user's own folder (" << wrong
                             << ") - starting without the single-instance rule";
        return QString();
    }
    return own;
}

QString InstanceLock::serverName(const QString& lockPath, const QString& name)
{
    // A bare name would be looked up in the shared temporary folder.
    if (!lockPath.isEmpty() && !name.contains(QLatin1Char('/')))
        return QFileInfo(lockPath).absolutePath() + QLatin1Char('/') + name;
    return name;
}
