#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// One download of an update package straight into a file, chunk by chunk as it
// arrives. Only a transfer that ends without error, with status 200 and with
// every byte written keeps its file; any other end closes and removes it, so a
// partial package is never left to unpack.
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

    QNetworkReply* m_reply = nullptr;
    QFile* m_file = nullptr;
    QString m_path;
    QString m_openError;
    bool m_writeFailed = false;
};
