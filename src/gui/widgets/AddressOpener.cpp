/*
 * Implements the AddressOpener functions around one hook. open uses a function installed by
 * setOpener when there is one, and QDesktopServices otherwise. openOrTell trims and parses the
 * address and reports failures through tell, which logs the text and then shows a warning box.
 * With a parent that box comes from MessageBoxes under the parent; without one it is a local box.
 */
#include "gui/widgets/AddressOpener.h"

#include "core/shell/SystemSettings.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/ModalSeam.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <utility>

namespace AddressOpener {
namespace {

// Empty by default, which sends open to QDesktopServices. setOpener swaps it.
Opener hook;

const char* const kBoxSheet =
    "background-color: rgb(56, 56, 56); color: rgb(216, 216, 216);font-family: 微软雅黑;";

bool english()
{
    // Only the value 1 selects English; every other value gets the Chinese texts.
    return SystemSettings::Language == 1;
}

void tell(QWidget* parent, const QString& text)
{
    qDebug().noquote() << "AddressOpener:" << text;
    if (!parent) {
        // There is no parent to hold a box, so a stack box runs through ModalSeam::exec and is
        // destroyed on return.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Kovalin"), text, QMessageBox::Ok);
        box.setStyleSheet(QString::fromUtf8(kBoxSheet));
        ModalSeam::exec(&box);
        return;
    }
    // The lambda gives the box its fixed icon, title, button and look. The text is set after it on
    // every call.
    QMessageBox* box =
        MessageBoxes::kept(parent, QStringLiteral("addressNotOpenedBox"), [](QMessageBox* made) {
            made->setIcon(QMessageBox::Warning);
            made->setWindowTitle(QStringLiteral("Kovalin"));
            made->setStandardButtons(QMessageBox::Ok);
            made->setStyleSheet(QString::fromUtf8(kBoxSheet));
        });
    box->setText(text);
    MessageBoxes::ask(box, box->button(QMessageBox::Ok));
}

} // namespace

bool open(const QUrl& url)
{
    if (hook)
        return hook(url);
    return QDesktopServices::openUrl(url);
}

bool openOrTell(QWidget* parent, const QString& address, const QString& whatEnglish,
                const QString& whatChinese)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        tell(parent, english() ? QStringLiteral("No address is set up in this build for %1.").arg(whatEnglish)
                               : QStringLiteral("此版本未配置%1的地址。").arg(whatChinese));
        return false;
    }
    const QUrl url(trimmed, QUrl::TolerantMode);
    // An address with no scheme, such as "manual.pdf", counts as unopenable; it is not guessed to
    // be a file or a web page.
    if (url.isValid() && !url.scheme().isEmpty() && open(url))
        return true;
    tellCannotOpen(parent, trimmed);
    return false;
}

void tellCannotOpen(QWidget* parent, const QString& target, const QString& reason)
{
    QString text = english() ? QStringLiteral("This could not be opened on this desktop:\n%1").arg(target)
                             : QStringLiteral("无法在此桌面上打开：\n%1").arg(target);
    // With an empty reason the message is only the lead line and the target.
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    tell(parent, text);
}

Opener setOpener(Opener opener)
{
    return std::exchange(hook, std::move(opener));
}

} // namespace AddressOpener
