// The tray icon, which brings the window back or ends the program, and the
// entry that starts the program at log-in.
#include "gui/mainwindow/MainWindow.h"

#include "core/shell/AutostartStore.h"
#include "core/shell/SystemSettings.h"
#include "gui/widgets/TraySeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QMenu>

namespace {

// The tray menu's dark look. setupTrayIcon applies it after the menu has been given to the icon.
const char* const kTrayMenuSheet =
    "QMenu {background-color: rgb(0, 0, 0);color: rgb(216,216,216);border: 1px solid rgb(56, 56, 56);"
    "border-radius: 3px; }QMenu::item {background-color: transparent;border-bottom: 1px solid rgb(56, 56, "
    "56);width: 40px;high: 50px;padding: 4px 24px 4px 24px;margin:0px 0px; }QMenu::item:selected "
    "{background-color: rgb(56,56,56); }";

} // namespace

QIcon MainWindow::programIcon()
{
    return QIcon(QStringLiteral(":ThirdPartyResources/images/KV.png"));
}

QString MainWindow::applicationStyleSheet()
{
    return QStringLiteral(
        "QToolTip { color: rgb(216, 215, 216); background-color: black; border: 1px solid gray; }");
}

void MainWindow::setupTrayIcon()
{
    // Both actions are children of the window, which owns them. setTrayTexts fills in their text
    // and can run again later to relabel them.
    trayShowAction = new QAction(this);
    trayExitAction = new QAction(this);
    setTrayTexts();
    connect(trayShowAction, &QAction::triggered, this, &QWidget::showNormal);
    // Exit ends the whole application, not only the window.
    connect(trayExitAction, &QAction::triggered, this, [] {
        qDebug() << "exit";
        QCoreApplication::quit();
    });

    auto* menu = new QMenu(this);
    menu->addAction(trayShowAction);
    menu->addAction(trayExitAction);

    // The icon is a child of the window and no pointer to it is kept, so it lives as long as the
    // window does.
    auto* icon = new QSystemTrayIcon(this);
    connect(icon, &QSystemTrayIcon::activated, this, &MainWindow::onTrayIconActivated);
    icon->setIcon(programIcon());
    icon->setContextMenu(menu);
    icon->setVisible(true);
    menu->setStyleSheet(QString::fromLatin1(kTrayMenuSheet));
    icon->setToolTip(QStringLiteral("Kovalin Orvessa"));
}

void MainWindow::setTrayTexts()
{
    // Language 1 gives the English texts; any other value gives the Chinese ones.
    const bool english = SystemSettings::Language == 1;
    trayShowAction->setText(english ? QStringLiteral("Show") : QStringLiteral("显示"));
    trayExitAction->setText(english ? QStringLiteral("Exit") : QStringLiteral("退出"));
}

void MainWindow::onTrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A right click opens the tray menu by itself.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    qDebug() << "打开托盘程序";
    showNormal();
    qDebug() << "打开托盘程序2";
}

bool MainWindow::hideToTray()
{
    // Without a tray the window stays visible and the method returns false, so it is never hidden
    // with no way to bring it back.
    if (!TraySeam::isAvailable()) {
        qDebug() << "No system tray to hide the window in";
        return false;
    }
    hide();
    return true;
}

void MainWindow::setAutoStart(bool on)
{
    // The store is chosen for the running platform and keyed by the application name. It is
    // released when the method returns, and setEnabled covers both adding and removing the entry.
    const std::unique_ptr<AutostartStore> store =
        AutostartStore::forThisPlatform(QCoreApplication::applicationName());
    store->setEnabled(on);
    qDebug() << (on ? "写入注册表 " : "移除注册表 ");
}
