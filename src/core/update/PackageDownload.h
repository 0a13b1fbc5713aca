#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class PackageWriter;

// One download of an update package straight into a file, chunk by chunk as it
// arrives. The chunks are written on a thread of their own (PackageWriter);
// the reply and that thread each hold a few megabytes at most, so the network
// thread waits for the disk instead of piling the package up in memory, and
// the thread that owns the download never waits for the disk. Only a transfer
// that ends without error, with status 200 and with every byte written keeps
// its file; any other end removes it, so a partial package is never left to
// unpack. A package that announces or sends more than
// UpdateSettings::maxPackageBytes, or is not whole within
// UpdateSettings::downloadDeadlineMs, is stopped.
class PackageDownload : public QObject
{
    Q_OBJECT
public:
    enum class Failure
    {
        None,
        NotFetchable, // not an HTTPS address: nothing is sent
        OpenFailed,   // the file cannot be created: nothing is sent
        WriteFailed,  // the disk refused data: the transfer is abandoned
        Transfer,     // network error, time-out, broken connection
        Status,       // the server answered, but not with 200
        TooLarge,     // announced or sent more than a package may be
        TooSlow,      // not whole within the deadline
    };
    struct Result
    {
        int status = 0; // HTTP status, 0 when there was none
        Failure failure = Failure::None;
        QString errorText;
    };

    explicit PackageDownload(QObject* parent = nullptr);
    // A transfer still running is abandoned and its file removed; this waits
    // at most for the write under way.
    ~PackageDownload() override;

    // Creates the file at path (replacing one left there) and sends the request.
    // Failure::None when the transfer is under way.
    Failure start(QNetworkAccessManager* manager, const QUrl& url, const QString& path);
    // The end of the transfer, from the manager's finished(): discards the
    // reply and has the rest written and the file closed; ended() follows.
    // False for a reply that is not this download's, which is left alone.
    bool finish(QNetworkReply* reply);

    QNetworkReply* reply() const { return m_reply; }
    // From start() until ended().
    bool isRunning() const { return m_running; }
    QString path() const { return m_path; }
    QString errorText() const { return m_openError; }

signals:
    // The file is closed: kept when result.failure is None, removed otherwise.
    void ended(const PackageDownload::Result& result);

private slots:
    void readyRead();

private:
    void checkAnnouncedSize();
    // Stops the transfer for this reason; finish() reports it.
    void stop(Failure why, const QString& text);
    // Takes what the reply holds; with all set, whatever waits to be written.
    void take(bool all);
    void fileClosed(bool kept, const QString& why);

    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<PackageWriter> m_writer;
    bool m_running = false;
    bool m_waitingForRoom = false;
    QString m_path;
    QString m_openError;
    Failure m_stopped = Failure::None; // WriteFailed, TooLarge or TooSlow once stopped
    Result m_result;                   // of the transfer, until the file is closed
    qint64 m_written = 0;
    QTimer* m_deadline = nullptr;
};
