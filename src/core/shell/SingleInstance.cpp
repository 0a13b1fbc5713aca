/*
 * Decides at start whether this process is the first for the lock file or a later one, and lets
 * the first hear from later ones. claim() loops, trying the lock and otherwise trying to send
 * activateMessage to the holder's local server, until one works or answerWaitMs is spent. The
 * winner calls listen(); each incoming socket waits in pending until finish() compares its bytes
 * with activateMessage.
 */
#include "core/shell/SingleInstance.h"

#include "core/shell/InstanceLock.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

const QByteArray SingleInstance::activateMessage("Activate");

namespace {
// Bounds both the connection attempt and the wait for the disconnect in sendActivate(); with the
// pause below, a failed round of claim() lasts about 220 ms at most.
constexpr int kConnectWaitMs = 200;
constexpr unsigned long kRetryPauseMs = 20;
} // namespace

SingleInstance::SingleInstance(const QString& lockFilePath, const QString& name, QObject* parent)
    : QObject(parent), lockPath(lockFilePath), serverName(InstanceLock::serverName(lockFilePath, name))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::privateFolder()
{
    return InstanceLock::privateFolder();
}

QString SingleInstance::lockFilePath(const QString& name)
{
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

void SingleInstance::setTimeouts(int answerWait, int messageDeadline)
{
    answerWaitMs = answerWait;
    messageDeadlineMs = messageDeadline;
}

bool SingleInstance::tryLock()
{
    // Without a lock path every start counts as the first one.
    if (lockPath.isEmpty())
        return true;
    if (!lock)
        lock = std::make_unique<InstanceLock>(lockPath);
    return lock->tryLock();
}

SingleInstance::Role SingleInstance::claim()
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (tryLock())
            return FirstInstance;
        // The holder may still be starting and not listen yet.
        if (sendActivate())
            return LaterInstance;
        // Checked only after a failed send, so even a zero wait makes one full round of lock and
        // send.
        if (elapsed.elapsed() >= answerWaitMs) {
            qWarning() << "single instance: the running instance does not answer";
            return LaterInstance;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

bool SingleInstance::sendActivate()
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    socket.write(activateMessage);
    // A false wait still counts as sent when nothing is left buffered, which covers bytes that
    // went out before the wait began.
    const bool sent = socket.waitForBytesWritten(answerWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectWaitMs);
    return sent;
}

bool SingleInstance::listen()
{
    if (lockPath.isEmpty())
        return false; // no rule, nobody to answer
    if (!server) {
        server = new QLocalServer(this);
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    // Only the lock's holder gets here, so a socket file of that name is a
    // leftover of a crash.
    QLocalServer::removeServer(serverName);
    return server->listen(serverName);
}

void SingleInstance::onNewConnection()
{
    // Collect the message in the event loop: a client that connects and says
    // nothing must not hold up the window.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QByteArray& data = pending[socket];
            data += socket->readAll();
            // Only more than the 8 bytes of "Activate" ends collection here, since such a message
            // can no longer match; exactly 8 bytes wait for the disconnect or the deadline.
            if (data.size() > activateMessage.size())
                finish(socket);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // The socket is the timer's context, so a socket deleted first never gets this call.
        QTimer::singleShot(messageDeadlineMs, socket, [this, socket] { finish(socket); });
        // A client gone before the signals were connected would never emit disconnected, so it is
        // finished now.
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void SingleInstance::finish(QLocalSocket* socket)
{
    // More data, the disconnect and the deadline can each call this for one socket; only the first
    // finds it in pending and acts.
    if (!pending.contains(socket))
        return;
    const QByteArray data = pending.take(socket) + socket->readAll();
    socket->disconnect(this);
    socket->disconnectFromServer();
    socket->deleteLater();
    if (data == activateMessage)
        emit activateRequested();
}
