// The settings window seen from the main window: created before the form,
// made a dialog of its own, and connected both ways as each side exists.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceConversation.h"
#include "core/shell/SystemSettings.h"
#include "gui/chart/ResponseChart.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/settings/SystemSetting.h"
#include "gui/sidebar/Workspace.h"

void MainWindow::createSettingsWindow()
{
    makeSettingsWindow(this);
    connect(settingsWindow, &SystemSetting::language_changed, this, &MainWindow::Language_Change_UI);
    connect(this, &MainWindow::Is_Language, settingsWindow, &SystemSetting::onLanguageLock);
    connect(this, &MainWindow::updata_version, settingsWindow, &SystemSetting::Updata_version);
    connect(this, &MainWindow::mute_biaozhi, settingsWindow, &SystemSetting::recive_mute);
}

void MainWindow::connectSettingsWindowToSidebar()
{
    // After the window's own receiver: on a switch the sidebar follows the window.
    Workspace* sidebar = ui->widget;
    connect(settingsWindow, &SystemSetting::language_changed, sidebar,
            &Workspace::Language_Change_WorkSpaceUi);
    connect(sidebar, &Workspace::workspace_mute, settingsWindow, &SystemSetting::recive_mute);
}

void MainWindow::settingsWindowAsDialog()
{
    settingsWindow->setWindowFlags(settingsWindow->windowFlags() | Qt::Dialog);
    settingsWindow->hide();
}

void MainWindow::connectSettingsWindow()
{
    connect(settingsWindow, &SystemSetting::auto_run_changed, this, &MainWindow::setAutoStart);
    connect(settingsWindow, &SystemSetting::update_Filtered_FR, chart, &ResponseChart::refreshResponseCurves);
    connect(settingsWindow, &SystemSetting::update_Mute, this, &MainWindow::recive_Mute);
    // Every handled device report and every disconnection refresh the device lines.
    connect(deviceConversation->dispatcher(), &ReportDispatcher::refreshVersionInfo, settingsWindow,
            &SystemSetting::refreshVersionInfo);
}

void MainWindow::on_PButton_Set_clicked()
{
    const int language = SystemSettings::Language;
    if (language == 0)
        settingsWindow->setWindowTitle(QStringLiteral("系统设置"));
    else if (language == 1)
        settingsWindow->setWindowTitle(QStringLiteral("SystemSetting"));
    settingsWindow->refreshVersionInfo();
    settingsWindow->show();
}
