#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Things that may stand where the program expects one of its files.
enum class OddFile
{
    Fifo,
    Folder,
    Device, // a link to /dev/zero, which reads without end
    Large,  // a regular file of 20 MB
};

// Puts the odd thing at path; false when it cannot be made.
inline bool makeOddFile(const QString& path, OddFile kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::Folder:
        return QDir().mkpath(path);
    case OddFile::Device:
        return ::symlink("/dev/zero", name.constData()) == 0;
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
