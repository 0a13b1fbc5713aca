#include "core/shell/SingleInstance.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

const QByteArray SingleInstance::activateMessage("Activate");

SingleInstance::SingleInstance(const QString& memoryKey, const QString& name, QObject* parent)
    : QObject(parent), serverName(name), memory(memoryKey)
{}

SingleInstance::~SingleInstance() = default;

void SingleInstance::setTimeouts(int staleAfter, int messageDeadline)
{
    staleAfterMs = staleAfter;
    messageDeadlineMs = messageDeadline;
}

SingleInstance::Role SingleInstance::claim()
{
    bool attached = memory.attach(QSharedMemory::ReadWrite);
    if (!attached) {
        if (memory.create(1, QSharedMemory::ReadWrite))
            return FirstInstance;
        // Another process created it between our attach and create.
        attached = memory.error() == QSharedMemory::AlreadyExists && memory.attach(QSharedMemory::ReadWrite);
        if (!attached)
            return FirstInstance;
    }
    if (sendActivate())
        return LaterInstance;
    // Nobody listens: the segment outlived a crashed instance. Keep it
    // attached, so it marks this process from now on.
    qWarning() << "single instance: no running instance answers, taking over";
    return FirstInstance;
}

bool SingleInstance::sendActivate()
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(serverName, QIODevice::ReadWrite);
        if (socket.waitForConnected(30000)) {
            socket.write(activateMessage);
            socket.waitForBytesWritten(30000);
            socket.disconnectFromServer();
            return true;
        }
        if (elapsed.elapsed() >= staleAfterMs)
            return false;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    if (!server) {
        server = new QLocalServer(this);
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    // Only the running instance gets here, so a socket file of that name is a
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
            if (data.size() > activateMessage.size())
                finish(socket);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        QTimer::singleShot(messageDeadlineMs, socket, [this, socket] { finish(socket); });
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(socket);
    }
}

void SingleInstance::finish(QLocalSocket* socket)
{
    if (!pending.contains(socket))
        return;
    const QByteArray data = pending.take(socket) + socket->readAll();
    socket->disconnect(this);
    socket->disconnectFromServer();
    socket->deleteLater();
    if (data == activateMessage)
        emit activateRequested();
}
