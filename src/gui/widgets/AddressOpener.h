#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

// Opens web pages and local documents in the desktop's handler, and tells the
// user when that cannot be done: an address the build left empty, or one that
// nothing on this desktop opens. Tests replace the opener.
namespace AddressOpener {

// Returns whether the desktop took the address.
using Opener = std::function<bool(const QUrl& url)>;

// The opener in force: the hook of a test, else QDesktopServices::openUrl.
bool open(const QUrl& url);

// Opens address (parsed in tolerant mode). An empty address, or one that cannot
// be opened, brings a message box over parent naming what it was for (what:
// "the user manual" and the like, in the interface language) and the address.
// Returns whether the address was opened.
bool openOrTell(QWidget* parent, const QString& address, const QString& whatEnglish,
                const QString& whatChinese);

// A message box over parent saying that target (an address or a file) could not
// be opened; reason, when not empty, is added on a line of its own.
void tellCannotOpen(QWidget* parent, const QString& target, const QString& reason = QString());

// An empty function restores QDesktopServices. Returns the opener replaced.
Opener setOpener(Opener opener);

} // namespace AddressOpener
