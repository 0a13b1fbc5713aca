#include "core/shell/SingleInstance.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

const QByteArray SingleInstance::activateMessage("Activate");

namespace {
constexpr int kConnectWaitMs = 200;
constexpr unsigned long kRetryPauseMs = 20;
} // namespace

SingleInstance::SingleInstance(const QString& lockFilePath, const QString& name, QObject* parent)
    : QObject(parent), lockPath(lockFilePath), serverName(name)
{
#ifdef Q_OS_UNIX
    // A bare name would be looked up in the shared temporary folder.
    if (!lockPath.isEmpty() && !serverName.contains(QLatin1Char('/')))
        serverName = QFileInfo(lockPath).absolutePath() + QLatin1Char('/') + serverName;
#endif
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    // Closing drops the lock; the file stays, so the next start locks the same one.
    if (lockFd >= 0)
        ::close(lockFd);
#endif
}

#ifdef Q_OS_UNIX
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
#endif

QString SingleInstance::privateFolder()
{
#ifdef Q_OS_UNIX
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
#else
    return QDir::tempPath();
#endif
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
    if (lockPath.isEmpty())
        return true;
#ifdef Q_OS_UNIX
    if (lockFd < 0) {
        lockFd =
            ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lockFd < 0) {
            // Without a lock file one instance cannot be ensured; the program
            // still starts.
            qWarning() << "single instance: cannot open the lock file" << lockPath << qt_error_string(errno);
            return true;
        }
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK || errno == EINTR)
        return false;
    qWarning() << "single instance: cannot lock" << lockPath << qt_error_string(errno);
    return true;
#else
    if (!lockFile) {
        lockFile = std::make_unique<QLockFile>(lockPath);
        lockFile->setStaleLockTime(0);
    }
    if (lockFile->tryLock(0))
        return true;
    if (lockFile->error() == QLockFile::LockFailedError)
        return false;
    qWarning() << "single instance: cannot lock" << lockPath;
    return true;
#endif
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
