/*
 * On Windows the single-instance lock is a QLockFile at the given path, tried once without
 * waiting; the folder is the temporary folder and server names pass through unchanged.
 */
#include "core/shell/InstanceLock.h"

#include <QDebug>
#include <QDir>
#include <QLockFile>

struct InstanceLock::Handle
{
    explicit Handle(const QString& path) : file(path) { file.setStaleLockTime(0); }
    QLockFile file;
};

InstanceLock::InstanceLock(const QString& lockPath)
    : path(lockPath), handle(std::make_unique<Handle>(lockPath))
{}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (handle->file.tryLock(0))
        return true;
    // LockFailedError means another process holds the lock; any other error lets the program start
    // without the rule.
    if (handle->file.error() == QLockFile::LockFailedError)
        return false;
    qWarning() << "single instance: cannot lock" << path;
    return true;
}

QString InstanceLock::privateFolder()
{
    return QDir::tempPath();
}

QString InstanceLock::serverName(const QString& lockPath, const QString& name)
{
    // Named pipes have a namespace of their own, not a folder.
    return name;
}
