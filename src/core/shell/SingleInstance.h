#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class InstanceLock;
class QLocalServer;
class QLocalSocket;

// Keeps one instance of the program running per user session. The first start
// takes a lock file in a folder of this user alone; the system drops the lock
// when the process ends, however it ends. A later start waits for the holder
// to listen on the local socket beside the lock, sends "Activate" there and
// ends. Without such a folder there is no lock and every start runs.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Role
    {
        FirstInstance,
        LaterInstance
    };

    // A bare serverName (no folder) is the socket's name in the lock file's
    // folder, so another user's socket of the same name is never reached. An
    // empty lockFilePath: no single-instance rule.
    SingleInstance(const QString& lockFilePath, const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "<folder>/<name>.lock" in privateFolder(); empty when there is none.
    static QString lockFilePath(const QString& name);
    // "$XDG_RUNTIME_DIR" when it is this user's folder and nobody else may
    // write in it; otherwise "KovalinOrvessa-<uid>" in the temporary folder,
    // made with mode 0700 and used only while it is a folder (not a link) of
    // this user with mode 0700. Empty, and logged, when neither will do.
    static QString privateFolder();

    // Takes the lock, or asks its holder to come to the front. Needs no
    // application object, so it can run first thing in main(). A holder that
    // ends while it is waited for leaves the lock to this process; one that
    // does not answer in time still holds it, and this process is the later one.
    Role claim();

    // Listens for later instances; a socket left by a crash is removed first.
    // Only the lock's holder may call it.
    bool listen();

    // How long a later start waits for the holder to listen, and how long the
    // running instance waits for a message.
    void setTimeouts(int answerWaitMs, int messageDeadlineMs);

    static const QByteArray activateMessage;

signals:
    // A later instance asked for the window.
    void activateRequested();

private slots:
    void onNewConnection();

private:
    bool tryLock();
    bool sendActivate();
    void finish(QLocalSocket* socket);

    QString lockPath;
    QString serverName;
    std::unique_ptr<InstanceLock> lock;
    QLocalServer* server = nullptr;
    QHash<QLocalSocket*, QByteArray> pending;
    int answerWaitMs = 30000;
    int messageDeadlineMs = 2000;
};
