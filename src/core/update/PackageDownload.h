#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One download of an update package straight into a file, chunk by chunk as it
// arrives; the reply holds at most a small buffer, so the network thread waits
// for the disk instead of piling the package up in memory. Only a transfer that
// ends without error, with status 200 and with every byte written keeps its
// file; any other end closes and removes it, so a partial package is never left
// to unpack. A package that announces or sends more than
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
    // A transfer still running is abandoned and its file removed.
    ~PackageDownload() override;

    // Creates the file at path (replacing one left there) and sends the request.
    // Failure::None when the transfer is under way.
    Failure start(QNetworkAccessManager* manager, const QUrl& url, const QString& path);
    // The end of the transfer, from the manager's finished(): closes the file and
    // discards the reply. A reply that is not this download's is left alone.
    Result finish(QNetworkReply* reply);

    QNetworkReply* reply() const { return m_reply; }
    QFile* file() const { return m_file; }
    bool isRunning() const { return m_reply != nullptr; }
    QString path() const { return m_path; }
    QString errorText() const { return m_openError; }

private slots:
    void readyRead();

private:
    void discardFile();
    void checkAnnouncedSize();
    // Stops the transfer for this reason; finish() reports it.
    void stop(Failure why, const QString& text);

    QNetworkReply* m_reply = nullptr;
    QFile* m_file = nullptr;
    QString m_path;
    QString m_openError;
    Failure m_stopped = Failure::None; // WriteFailed, TooLarge or TooSlow once stopped
    qint64 m_written = 0;
    QTimer* m_deadline = nullptr;
};
