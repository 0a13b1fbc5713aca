#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// Only HTTPS addresses with a host are fetched.
bool isFetchableAddress(const QUrl& url);

// The manifest's address on the server "https://host[:port]"; an invalid URL
// when the server address is empty or not fetchable.
QUrl manifestUrl(const QString& serverAddress);

// The requests of the update check and of the package download. Neither
// follows a redirect (its answer is a failure) and both give up after
// UpdateSettings::transferTimeoutMs without data. Certificate checks stay on.
QNetworkRequest manifestRequest(const QUrl& url);
QNetworkRequest packageRequest(const QUrl& url);
