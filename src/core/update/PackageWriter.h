#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QFile;
class QThread;

// Writes a download's file on a thread of its own, so a disk that lags behind
// holds that thread and never the one receiving the data. Only a few megabytes
// wait to be written: once add() says the queue is full, the receiver holds
// back until roomAgain(). Signals arrive on the thread that owns the writer.
class PackageWriter : public QObject
{
    Q_OBJECT
public:
    // What may wait to be written; half of it frees the receiver again.
    static constexpr qint64 queueBytes = qint64(4) << 20;

    explicit PackageWriter(QObject* parent = nullptr);
    // Drops what waits, removes the file unless close() kept it, and waits
    // for the writing thread (at most for the write under way).
    ~PackageWriter() override;

    // Creates the file (replacing one left there) and starts the writing
    // thread. False, with the reason in *error, when it cannot be created.
    bool open(const QString& path, QString* error);
    // Queues data behind what waits. False when the queue is full now:
    // roomAgain() follows once it has drained to half.
    bool add(const QByteArray& data);
    // Writes what waits, then closes the file: kept when keep is set and
    // every byte was written, removed otherwise. closed() tells which.
    void close(bool keep);

signals:
    void roomAgain();
    // A write failed; nothing more is written and close() removes the file.
    void writeFailed(const QString& why);
    void closed(bool kept, const QString& why);

private:
    void run();

    std::unique_ptr<QFile> m_file;
    QThread* m_thread = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex:
    std::deque<QByteArray> m_queue;
    qint64 m_queued = 0;
    bool m_waitingForRoom = false;
    bool m_closing = false;
    bool m_keep = false;
    bool m_abandoned = false;
};
