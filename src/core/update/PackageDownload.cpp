#include "core/update/PackageDownload.h"

#include "core/update/UpdateRequests.h"
#include "core/update/UpdateSettings.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <utility>

namespace {
// What the reply may hold unread; with it set, the network thread reads no
// further ahead of the file than this.
constexpr qint64 kReadBufferBytes = 1 << 20;
} // namespace

PackageDownload::PackageDownload(QObject* parent) : QObject(parent), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        stop(Failure::TooSlow,
             QStringLiteral("not whole after %1 s").arg(UpdateSettings::downloadDeadlineMs / 1000.0));
    });
}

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
    m_stopped = Failure::None;
    m_written = 0;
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
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &PackageDownload::checkAnnouncedSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &PackageDownload::readyRead);
    m_deadline->start(UpdateSettings::downloadDeadlineMs);
    return Failure::None;
}

void PackageDownload::checkAnnouncedSize()
{
    if (!m_reply)
        return;
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > UpdateSettings::maxPackageBytes)
        stop(Failure::TooLarge, QStringLiteral("the server announces %1 bytes, more than the %2 allowed")
                                    .arg(announced)
                                    .arg(UpdateSettings::maxPackageBytes));
}

void PackageDownload::readyRead()
{
    if (!m_reply || !m_file)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (m_stopped != Failure::None || chunk.isEmpty())
        return;
    if (m_written + chunk.size() > UpdateSettings::maxPackageBytes) {
        stop(Failure::TooLarge,
             QStringLiteral("more than the %1 bytes allowed").arg(UpdateSettings::maxPackageBytes));
        return;
    }
    if (m_file->write(chunk) != chunk.size()) {
        stop(Failure::WriteFailed, m_file->errorString());
        return;
    }
    m_written += chunk.size();
}

void PackageDownload::stop(Failure why, const QString& text)
{
    if (!m_reply || m_stopped != Failure::None)
        return;
    m_stopped = why;
    m_openError = text;
    qDebug().noquote() << "PackageDownload: stopped," << text;
    // Reports the end at once (finished), which calls finish().
    m_reply->abort();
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
    m_deadline->stop();
    if (m_stopped != Failure::None) {
        result.failure = m_stopped;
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
