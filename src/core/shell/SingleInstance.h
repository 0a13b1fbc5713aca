#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSharedMemory>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one instance of the program running: the first holds a shared-memory
// segment (holding its process id) and listens on a local socket; a later
// start sends "Activate" there and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Role
    {
        FirstInstance,
        LaterInstance
    };

    SingleInstance(const QString& memoryKey, const QString& serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Marks this process as the running instance, or tells the running one to
    // come to the front. A segment whose owner cannot be reached is stale
    // (left by a crash): this process then takes over, at once when the
    // process named in the segment is gone.
    Role claim();

    // The marker's layout: the owner's process id, 0 while unknown.
    using OwnerId = qint64;
    // Whether no process of that id runs any more.
    static bool processGone(OwnerId pid);

    // Listens for later instances; a socket left by a crash is removed first.
    bool listen();

    // How long a later start keeps trying a socket that is not there yet
    // (the running instance may still be starting) before it calls the
    // segment stale, and how long the running instance waits for a message.
    void setTimeouts(int staleAfterMs, int messageDeadlineMs);

    static const QByteArray activateMessage;

signals:
    // A later instance asked for the window.
    void activateRequested();

private slots:
    void onNewConnection();

private:
    bool sendActivate();
    // The owner's id in the attached segment; 0 if it holds none.
    OwnerId ownerInSegment();
    void markAsOwner();
    void finish(QLocalSocket* socket);

    QString serverName;
    QSharedMemory memory;
    QLocalServer* server = nullptr;
    QHash<QLocalSocket*, QByteArray> pending;
    int staleAfterMs = 3000;
    int messageDeadlineMs = 2000;
};
