// Saving without being asked: the selected configuration once after 20 s of
// quiet, and everything when the application quits.
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/shell/SafeFile.h"
#include "core/shell/SystemSettings.h"
#include "core/shell/ThreadPool.h"
#include "gui/mainwindow/Ui_MainWindow.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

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
    // Anything the start still holds goes first; the files below follow it.
    SafeFile::releaseHeldWrites();
    if (autoSaveEnabled) {
        // The device gets its configuration before it hears that we quit.
        if (isDeviceSelection(selectedConfigIndex))
            emit close_device_save_config(selectedConfigIndex);
        // Every row into each file, and each file written once.
        writeEqConfigRows(localConfigCount);
        writeEqConfigRows_R(localConfigCount);
    }
    // Once the device is open it hears that we quit, also while an upload
    // holds other sends back.
    if (currentHidDevice.load())
        kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_app_quit, 1));
    saveSystemSettings();
    ThreadPool::instance().stop();
}

void MainWindow::watchSaveFailures()
{
    // Saves may run on a worker thread; the window hears of them on its own.
    SafeFile::setFailureNotice([this](const QString& path, const QString&) {
        QMetaObject::invokeMethod(
            this, [this, path] { onSaveFailed(path); }, Qt::AutoConnection);
    });
    SafeFile::setKeptNotice([this](const QString& path, const QString& keptAs) {
        QMetaObject::invokeMethod(
            this, [this, path, keptAs] { onFileKeptAside(path, keptAs); }, Qt::AutoConnection);
    });
}

QString MainWindow::keptAsideText(const QStringList& files)
{
    return SystemSettings::Language == 0 ? QString::fromUtf8("文件无法读取，已另存并使用默认值：%1")
                                               .arg(files.join(QStringLiteral("，")))
                                         : QStringLiteral("Unreadable files kept aside, defaults used: %1")
                                               .arg(files.join(QStringLiteral(", ")));
}

void MainWindow::onFileKeptAside(const QString& path, const QString& keptAs)
{
    keptAsideFiles << QStringLiteral("%1 → %2").arg(QFileInfo(path).fileName(), QFileInfo(keptAs).fileName());
    showKeptAsideNotice();
}

void MainWindow::showKeptAsideNotice()
{
    if (!saveNoticeLabel || keptAsideFiles.isEmpty() || saveFailureNotice == SaveFailureNotice::Shown)
        return;
    saveNoticeLabel->setText(keptAsideText(keptAsideFiles));
    saveNoticeLabel->show();
}

QString MainWindow::saveFailedText(const QString& fileName)
{
    return SystemSettings::Language == 0
               ? QString::fromUtf8("设置无法保存：%1（磁盘已满或不可写）").arg(fileName)
               : QStringLiteral("Settings could not be saved: %1 (disk full or not writable)").arg(fileName);
}

void MainWindow::onSaveFailed(const QString& path)
{
    if (saveFailureNotice == SaveFailureNotice::Shown)
        return;
    failedSavePath = path;
    if (!saveNoticeLabel) {
        saveFailureNotice = SaveFailureNotice::Pending;
        return;
    }
    saveFailureNotice = SaveFailureNotice::Shown;
    saveNoticeLabel->setText(saveFailedText(QFileInfo(path).fileName()));
    saveNoticeLabel->show();
}
