#include "core/update/PackageDownload.h"

#include "core/update/PackageWriter.h"
#include "core/update/UpdateRequests.h"
#include "core/update/UpdateSettings.h"

#include <QDebug>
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
    // Drops what waits to be written and removes the file.
    m_writer.reset();
}

PackageDownload::Failure PackageDownload::start(QNetworkAccessManager* manager, const QUrl& url,
                                                const QString& path)
{
    m_openError.clear();
    if (m_running)
        return Failure::None;
    if (!isFetchableAddress(url))
        return Failure::NotFetchable;

    m_path = path;
    m_stopped = Failure::None;
    m_result = Result();
    m_written = 0;
    m_waitingForRoom = false;
    // The previous download's writer, if any, has closed its file and ended.
    m_writer = std::make_unique<PackageWriter>();
    if (!m_writer->open(path, &m_openError)) {
        qDebug().noquote() << "PackageDownload: cannot write" << path << m_openError;
        m_writer.reset();
        return Failure::OpenFailed;
    }
    connect(m_writer.get(), &PackageWriter::roomAgain, this, [this] {
        m_waitingForRoom = false;
        take(false);
    });
    connect(m_writer.get(), &PackageWriter::writeFailed, this,
            [this](const QString& why) { stop(Failure::WriteFailed, why); });
    connect(m_writer.get(), &PackageWriter::closed, this, &PackageDownload::fileClosed);
    m_running = true;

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
    take(false);
}

void PackageDownload::take(bool all)
{
    while (m_reply && m_reply->bytesAvailable() > 0) {
        // A full queue leaves the rest in the reply, whose small buffer then
        // holds the network back; roomAgain() takes on.
        if (m_waitingForRoom && !all)
            return;
        const QByteArray chunk = m_reply->read(kReadBufferBytes);
        if (chunk.isEmpty())
            return;
        if (m_stopped != Failure::None)
            continue; // dropped
        if (m_written + chunk.size() > UpdateSettings::maxPackageBytes) {
            // The abort may end the download here and now.
            stop(Failure::TooLarge,
                 QStringLiteral("more than the %1 bytes allowed").arg(UpdateSettings::maxPackageBytes));
            return;
        }
        m_written += chunk.size();
        if (!m_writer->add(chunk))
            m_waitingForRoom = true;
    }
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

bool PackageDownload::finish(QNetworkReply* reply)
{
    if (!reply || reply != m_reply)
        return false;
    // The rest of the body, no more than the reply's buffer, goes behind
    // whatever waits to be written.
    take(true);
    Result result;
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
    }

    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    if (result.failure != Failure::None)
        qDebug().noquote() << "Error:" << result.errorText;
    m_result = result;
    m_writer->close(result.failure == Failure::None);
    return true;
}

void PackageDownload::fileClosed(bool kept, const QString& why)
{
    Result result = std::exchange(m_result, Result());
    if (result.failure == Failure::None && !kept) {
        result.failure = Failure::WriteFailed;
        result.errorText = why;
        qDebug().noquote() << "Error:" << result.errorText;
    }
    m_running = false;
    emit ended(result);
}
