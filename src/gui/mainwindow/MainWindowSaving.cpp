// Saving without being asked: the selected configuration once after 20 s of
// quiet, and everything when the application quits.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/ThreadPool.h"

#include <QDebug>

void MainWindow::timeoutSlot()
{
    if (idleSaved != 0)
        return;
    qDebug() << "超时";
    if (isLocalSelection(selectedConfigIndex)) {
        writeEqConfig(selectedConfigIndex);
        writeEqConfig_R(selectedConfigIndex);
    } else if (isDeviceSelection(selectedConfigIndex)) {
        qDebug() << "timeoutSlot:timeoutSlot";
        emit close_device_save_config(selectedConfigIndex);
    }
    idleSaved = 1;
}

void MainWindow::onAboutToQuit()
{
    if (autoSaveEnabled) {
        // The device gets its configuration before it hears that we quit.
        if (isDeviceSelection(selectedConfigIndex))
            emit close_device_save_config(selectedConfigIndex);
        // Every row into each file, and each file written once.
        writeEqConfigRows(localConfigCount);
        writeEqConfigRows_R(localConfigCount);
    }
    if (sendEnabled.load() == 1)
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_app_quit, 1));
    saveSystemSettings();
    ThreadPool::instance().stop();
}
