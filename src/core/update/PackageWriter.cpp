/*
 * Keeps one file open on a thread of its own. add() puts chunks in a mutex-guarded queue and wakes
 * run(), which writes all queued chunks as one block and posts roomAgain() once a full queue has
 * drained to half. close() lets run() finish the queue, then flush, close and either keep or
 * remove the file before posting closed(). The destructor instead sets the abandon flag: run()
 * then stops without writing the rest, removes the file and posts nothing.
 */
#include "core/update/PackageWriter.h"

#include <QDebug>
#include <QFile>
#include <QThread>

PackageWriter::PackageWriter(QObject* parent) : QObject(parent) {}

PackageWriter::~PackageWriter()
{
    if (m_thread) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_abandoned = true;
        }
        m_wake.notify_one();
        m_thread->wait();
        delete m_thread;
    }
}

bool PackageWriter::open(const QString& path, QString* error)
{
    // Each writer takes one file: a second open() fails and leaves *error untouched.
    if (m_file)
        return false;
    if (QFile::exists(path))
        QFile::remove(path);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        if (error)
            *error = file->errorString();
        return false;
    }
    m_file = std::move(file);
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("update download writing"));
    m_thread->start();
    return true;
}

bool PackageWriter::add(const QByteArray& data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before open() or after close(), data is dropped but reported as accepted, so the caller
    // never waits for a roomAgain() that would not come.
    if (!m_file || m_closing)
        return true;
    if (!data.isEmpty()) {
        m_queue.push_back(data);
        m_queued += data.size();
        m_wake.notify_one();
    }
    // With queueBytes at 4 MiB, a chunk that brings the total to 4 MiB or more is still queued,
    // but the call returns false.
    if (m_queued < queueBytes)
        return true;
    m_waitingForRoom = true;
    return false;
}

void PackageWriter::close(bool keep)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_file || m_closing)
            return;
        m_closing = true;
        m_keep = keep;
    }
    m_wake.notify_one();
}

void PackageWriter::run()
{
    bool failed = false;
    QString why;
    for (;;) {
        std::deque<QByteArray> batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_abandoned || m_closing || !m_queue.empty(); });
            // A wake-up with an empty queue means closing, so close() takes effect only after
            // every queued byte is written; abandoning stops at once.
            if (m_abandoned || m_queue.empty())
                break;
            batch.swap(m_queue);
        }
        // Everything that waited in one write: a busy disk makes each write
        // wait, so it is paid once per batch, not once per network piece.
        QByteArray data = std::move(batch.front());
        if (batch.size() > 1) {
            qint64 total = 0;
            for (const QByteArray& piece : batch)
                total += piece.size();
            data.reserve(int(total));
            for (size_t i = 1; i < batch.size(); ++i)
                data += batch[i];
        }
        batch.clear();
        // After a failed write, later batches are still taken and counted off, just not written,
        // so m_queued keeps falling and a waiting receiver is still released.
        if (!failed && m_file->write(data) != data.size()) {
            failed = true;
            why = m_file->errorString();
            QMetaObject::invokeMethod(
                this, [this, why] { emit writeFailed(why); }, Qt::QueuedConnection);
        }
        bool room = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queued -= data.size();
            // The receiver is released at 2 MiB or less, half of queueBytes.
            room = m_waitingForRoom && m_queued <= queueBytes / 2;
            if (room)
                m_waitingForRoom = false;
        }
        if (room)
            QMetaObject::invokeMethod(
                this, [this] { emit roomAgain(); }, Qt::QueuedConnection);
    }

    bool abandoned = false;
    bool keep = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        abandoned = m_abandoned;
        keep = m_keep && !abandoned && !failed;
    }
    if (keep && !m_file->flush()) {
        keep = false;
        why = m_file->errorString();
    }
    m_file->close();
    if (keep && m_file->error() != QFileDevice::NoError) {
        keep = false;
        why = m_file->errorString();
    }
    if (!keep && !m_file->remove())
        qDebug().noquote() << "PackageWriter: cannot remove" << m_file->fileName() << m_file->errorString();
    if (!abandoned)
        QMetaObject::invokeMethod(
            this, [this, keep, why] { emit closed(keep, why); }, Qt::QueuedConnection);
}
