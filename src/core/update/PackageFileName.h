#pragma once

#include <QString>
#include <QUrl>

// The package is stored under this name when the address gives no usable one.
extern const QString fallbackPackageFileName;

// The name the downloaded package is stored under: the address's last path
// segment, fully decoded, when it is a plain file name (no separator, no drive
// or stream colon, no control character, not "." or ".."); else the fallback.
QString packageFileName(const QUrl& url);
