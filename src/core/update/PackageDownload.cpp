#include "core/update/PackageDownload.h"

#include "core/update/UpdateRequests.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <utility>

PackageDownload::PackageDownload(QObject* parent) : QObject(parent) {}

PackageDownload::~PackageDownload()
{
    // Taken first: the abort below reports the reply's end at once, and this
    // download must no longer claim it.
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    discardFile();
}

PackageDownload::Failure PackageDownload::start(QNetworkAccessManager* manager, const QUrl& url,
                                                const QString& path)
{
    m_openError.clear();
    if (m_reply)
        return Failure::None;
    if (!isFetchableAddress(url))
        return Failure::NotFetchable;

    m_path = path;
    m_writeFailed = false;
    if (QFile::exists(path))
        QFile::remove(path);
    m_file = new QFile(path, this);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_openError = m_file->errorString();
        qDebug().noquote() << "PackageDownload: cannot write" << path << m_openError;
        delete m_file;
        m_file = nullptr;
        return Failure::OpenFailed;
    }

    m_reply = manager->get(packageRequest(url));
    connect(m_reply, &QNetworkReply::readyRead, this, &PackageDownload::readyRead);
    return Failure::None;
}

void PackageDownload::readyRead()
{
    if (!m_reply || !m_file)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (m_writeFailed || chunk.isEmpty())
        return;
    if (m_file->write(chunk) != chunk.size()) {
        m_writeFailed = true;
        m_openError = m_file->errorString();
        qDebug().noquote() << "PackageDownload: write failed" << m_openError;
        m_reply->abort();
    }
}

PackageDownload::Result PackageDownload::finish(QNetworkReply* reply)
{
    Result result;
    if (!reply || reply != m_reply) {
        result.failure = Failure::Transfer;
        return result;
    }
    readyRead();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_writeFailed) {
        result.failure = Failure::WriteFailed;
        result.errorText = m_openError;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failure = Failure::Transfer;
        result.errorText = reply->errorString();
    } else if (result.status != 200) {
        result.failure = Failure::Status;
        result.errorText = QStringLiteral("HTTP %1").arg(result.status);
    } else if (!m_file->flush()) {
        result.failure = Failure::WriteFailed;
        result.errorText = m_file->errorString();
    }

    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    if (result.failure == Failure::None) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    } else {
        qDebug().noquote() << "Error:" << result.errorText;
        discardFile();
    }
    return result;
}

void PackageDownload::discardFile()
{
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    delete m_file;
    m_file = nullptr;
}
