/*
 * Builds the HTTPS requests of the update check and of the package download, and sends the check
 * with guards on its answer. baseRequest gives both requests manual redirects and the transfer
 * timeout. getManifest adds a size cap, checked against the announced length and again as data
 * arrives, plus a single-shot deadline. Any guard that trips goes through refuse, which stores the
 * reason as a property on the reply and aborts it. After the reply finishes, manifestRefusal tells
 * a refusal apart from any other error.
 */
#include "core/update/UpdateRequests.h"

#include "core/update/UpdateSettings.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

const char refusalProperty[] = "manifestRefusal";

void refuse(QNetworkReply* reply, const QString& why)
{
    // Only the first reason is kept, and a reply that has already finished is neither marked nor
    // aborted.
    if (reply->isFinished() || !manifestRefusal(reply).isEmpty())
        return;
    qWarning().noquote() << "update answer refused:" << why;
    // The reason is stored before abort() ends the reply, so whatever handles the reply's end
    // already sees it.
    reply->setProperty(refusalProperty, why);
    reply->abort();
}

QNetworkRequest baseRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(UpdateSettings::transferTimeoutMs);
    return request;
}

} // namespace

bool isFetchableAddress(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QUrl manifestUrl(const QString& serverAddress)
{
    QUrl url(serverAddress.trimmed(), QUrl::StrictMode);
    if (serverAddress.trimmed().isEmpty() || !isFetchableAddress(url))
        return QUrl();
    url.setPath(QStringLiteral("/um/OrvessaSoftware.json"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QNetworkRequest manifestRequest(const QUrl& url)
{
    QNetworkRequest request = baseRequest(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RT-Thread ART"));
    return request;
}

QNetworkRequest packageRequest(const QUrl& url)
{
    QNetworkRequest request = baseRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    return request;
}

QNetworkReply* getManifest(QNetworkAccessManager* manager, const QUrl& url)
{
    QNetworkReply* reply = manager->get(manifestRequest(url));
    const qint64 cap = UpdateSettings::maxManifestBytes;
    // The answer is read only at its end; until then the reply keeps no more
    // than one byte past the cap.
    reply->setReadBufferSize(cap + 1);
    // The announced length is checked as soon as the headers arrive, before any of the body is
    // read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > cap)
            refuse(reply, QStringLiteral("it announces %1 bytes, more than %2").arg(announced).arg(cap));
    });
    // This catches a body with no length header, or one longer than announced, once more than cap
    // bytes are waiting; with a cap of 65536, the 65537th buffered byte trips it.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, cap] {
        if (reply->bytesAvailable() > cap)
            refuse(reply, QStringLiteral("more than %1 bytes").arg(cap));
    });
    // The timer is a child of the reply and goes with it; finished stops it, so a reply that ends
    // in time is never refused afterwards.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] {
        refuse(reply,
               QStringLiteral("not whole after %1 s").arg(UpdateSettings::manifestDeadlineMs / 1000.0));
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(UpdateSettings::manifestDeadlineMs);
    return reply;
}

QString manifestRefusal(const QNetworkReply* reply)
{
    return reply->property(refusalProperty).toString();
}
