#pragma once

#include <QString>

#include <memory>

// The lock behind SingleInstance, in each platform's own form
// (InstanceLock_<platform>.cpp, chosen by the build). On Unix it is an flock
// on a file in a folder of this user alone, which the system drops when the
// process ends, however it ends.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock, or when no lock can be had at
    // all (logged; the program then runs without the rule); false while
    // another process holds it.
    bool tryLock();

    // The folder for the lock file, empty when there is none that will do
    // (see SingleInstance::privateFolder()).
    static QString privateFolder();
    // The local socket's name for a server called name beside the lock file.
    static QString serverName(const QString& lockPath, const QString& name);

private:
    struct Handle;
    const QString path;
    std::unique_ptr<Handle> handle;
};
