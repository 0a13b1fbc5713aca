#include "core/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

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

bool SingleInstance::processGone(OwnerId pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    // EPERM: it runs, as another user.
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
#endif
}

SingleInstance::OwnerId SingleInstance::ownerInSegment()
{
    // A segment made by an older start holds a single byte and no id.
    if (memory.size() < int(sizeof(OwnerId)))
        return 0;
    OwnerId pid = 0;
    memory.lock();
    std::memcpy(&pid, memory.constData(), sizeof pid);
    memory.unlock();
    return pid;
}

void SingleInstance::markAsOwner()
{
    if (memory.size() < int(sizeof(OwnerId)))
        return;
    const OwnerId pid = QCoreApplication::applicationPid();
    memory.lock();
    std::memcpy(memory.data(), &pid, sizeof pid);
    memory.unlock();
}

SingleInstance::Role SingleInstance::claim()
{
    bool attached = memory.attach(QSharedMemory::ReadWrite);
    if (!attached) {
        if (memory.create(int(sizeof(OwnerId)), QSharedMemory::ReadWrite)) {
            markAsOwner();
            return FirstInstance;
        }
        // Another process created it between our attach and create.
        attached = memory.error() == QSharedMemory::AlreadyExists && memory.attach(QSharedMemory::ReadWrite);
        if (!attached)
            return FirstInstance;
    }
    // The owner may still be starting up and not listening yet; a segment
    // whose owner is gone (killed) needs no waiting for.
    if (!processGone(ownerInSegment()) && sendActivate())
        return LaterInstance;
    // Nobody listens: the segment outlived a crashed instance. Keep it
    // attached, so it marks this process from now on.
    qWarning() << "single instance: no running instance answers, taking over";
    markAsOwner();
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
