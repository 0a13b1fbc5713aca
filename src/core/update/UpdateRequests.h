#pragma once

#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;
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

// Sends the update check's request. Its answer is held to
// UpdateSettings::maxManifestBytes and UpdateSettings::manifestDeadlineMs: one
// that announces or sends more, or is not whole in time, is aborted (an error
// at its end) and manifestRefusal says why.
QNetworkReply* getManifest(QNetworkAccessManager* manager, const QUrl& url);
// Why the answer was refused; empty when it was not.
QString manifestRefusal(const QNetworkReply* reply);
