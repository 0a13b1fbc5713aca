#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

// Things that may stand where the program expects one of its files.
enum class OddFile
{
    Fifo,
    Folder,
    Device, // a link to a device that reads zeros without end
    Large,  // a regular file of 20 MB
    Random, // a small regular file of random bytes, the same each time
};

// The device the Device kind links to: a node of the test's own, made where
// nodes may be made (as root, a write through a link to /dev/zero would
// replace the system's node), else /dev/zero. Empty when running as root
// without the right to make one: no test may risk the system's nodes.
inline QString oddDeviceNode()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ko-odd-device.XXXXXX"));
    const QString node = folder.path() + QStringLiteral("/zero");
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(node).constData(), &st) == 0 && S_ISCHR(st.st_mode))
        return node;
    if (folder.isValid() && ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return ::geteuid() == 0 ? QString() : QStringLiteral("/dev/zero");
}

// The bytes of the Random kind: no text any reader of the program takes.
inline QByteArray oddRandomBytes()
{
    QByteArray bytes;
    quint32 x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xFF));
    }
    return bytes;
}

// Puts the odd thing at path; false when it cannot be made.
inline bool makeOddFile(const QString& path, OddFile kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::Folder:
        return QDir().mkpath(path);
    case OddFile::Device: {
        const QString node = oddDeviceNode();
        return !node.isEmpty() && ::symlink(QFile::encodeName(node).constData(), name.constData()) == 0;
    }
    case OddFile::Large: {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const QByteArray line(1023, ' ');
        for (int i = 0; i < 20 * 1024; ++i)
            if (f.write(line + '\n') != 1024)
                return false;
        return true;
    }
    case OddFile::Random: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(oddRandomBytes()) == oddRandomBytes().size();
    }
    }
    return false;
}

// What a reader stuck on a FIFO needs to go on: when the guard is not
// dismissed within the wait, each FIFO is opened for writing and closed again,
// so the stuck reader sees the end. A test that would hang fails instead.
class FifoRelease
{
public:
    FifoRelease(QStringList fifos, int waitMs) : fifos(std::move(fifos))
    {
        worker = std::thread([this, waitMs] {
            std::unique_lock<std::mutex> lock(mutex);
            if (wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return dismissed; }))
                return;
            lock.unlock();
            released = true;
            for (int round = 0; round < 50 && !dismissedNow(); ++round) {
                for (const QString& fifo : this->fifos) {
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~FifoRelease() { dismiss(); }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

    void dismiss()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            dismissed = true;
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }
    // True when the readers had to be released: something waited on a FIFO.
    bool hadToRelease() const { return released; }

private:
    bool dismissedNow()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return dismissed;
    }

    QStringList fifos;
    std::mutex mutex;
    std::condition_variable wake;
    bool dismissed = false;
    std::atomic_bool released{false};
    std::thread worker;
};
