#include "core/update/UpdateRequests.h"

#include "core/update/UpdateSettings.h"

namespace {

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
