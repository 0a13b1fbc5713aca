// Channel mode per configuration: the "PEQ Mode" selector's change, and the
// selector following the selected configuration (a local row's stored mode,
// a device slot's bit of the L/R mask).
#include "gui/mainwindow/MainWindow.h"

#include "core/device/DeviceConversation.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SystemSettings.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDebug>
#include <QMessageBox>

namespace {

const QString kBothChannels = QStringLiteral("L+R");
const QString kSeparateChannels = QStringLiteral("L/R");
// Set while a selection (or the start) shows its mode: the refresh that ends
// the selection follows, so the selector's change does not refresh as well.
bool selectionRefreshFollows = false;

} // namespace

bool MainWindow::askToDropRightChannel()
{
    const bool chinese = SystemSettings::Language == 0;
    QMessageBox* box = MessageBoxes::kept(this, QStringLiteral("dropRightChannelBox"), [](QMessageBox* made) {
        made->setWindowFlags(made->windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
        made->setIcon(QMessageBox::NoIcon);
        made->setWindowTitle(QStringLiteral("Kovalin"));
        made->setStyleSheet(QStringLiteral(
            "background-color: rgb(56, 56, 56); color: rgb(216, 216, 216);font-family: 微软雅黑;"));
        made->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        made->setEscapeButton(QMessageBox::No);
    });
    box->setText(chinese ? QStringLiteral("右通道的滤波器设置会被丢弃")
                         : QStringLiteral("Filter parameters for RIGHT channel will be discarded"));
    box->button(QMessageBox::Yes)->setText(chinese ? QStringLiteral("好的") : QStringLiteral("OK"));
    box->button(QMessageBox::No)->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    // Escape and the title bar's close count as No.
    return MessageBoxes::ask(box, box->button(QMessageBox::Yes)) == box->button(QMessageBox::Yes);
}

void MainWindow::showRightChannelSwitch(bool shown)
{
    if (!shown)
        rightChannelButton->setChecked(false);
    rightChannelButton->setVisible(shown);
}

void MainWindow::showChannelMode(int index)
{
    const bool before = ChannelMode::setProgramChange(true);
    const bool refreshBefore = selectionRefreshFollows;
    selectionRefreshFollows = true;
    channelModeCombo->setCurrentIndex(index);
    selectionRefreshFollows = refreshBefore;
    ChannelMode::setProgramChange(before);
}

void MainWindow::onComboxSelect(int index)
{
    ChannelMode::changeStarted(index);
    if (index < 0)
        return; // no item: no mode to switch to

    if (ChannelMode::programChange()) {
        // Only shows the stored mode: the tables, the stored modes and the
        // device's mask stay as they are.
        const bool separate = index == ChannelMode::SeparateChannels;
        showRightChannelSwitch(separate);
        ChannelMode::modeShown(index);
        // A device report's change is refreshed here, so both channels play as
        // shown (a selection refreshes by itself once it is shown).
        if (!selectionRefreshFollows)
            config_update_ui();
        return;
    }

    if (channelModeCombo->currentText() == kSeparateChannels) {
        rightChannelButton->show();
        // The right side starts as a copy of the common settings.
        ChannelMode::separateChosen();
        qDebug() << "qiehuan_EQ_config_Device_Update:x11";
        config_update_ui();
        ChannelMode::updateMask(true, 3);
        ChannelMode::changeFinished(index);
        return;
    }

    if (ChannelMode::slotSwitchTaken()) {
        ChannelMode::changeFinished(index);
        return;
    }
    if (!ChannelMode::asksBeforeJoining(SystemSettings::Language, mainWindowReady != 0)) {
        ChannelMode::changeFinished(index);
        return;
    }
    if (askToDropRightChannel()) {
        ChannelMode::joinConfirmed();
        channelModeCombo->setCurrentIndex(ChannelMode::BothChannels);
        showRightChannelSwitch(false);
        qDebug() << "qiehuan_EQ_config_Device_Update:x9";
        config_update_ui();
        ChannelMode::updateMask(false, 1);
        ChannelMode::changeFinished(index);
        return;
    }
    // Refused: back to "L/R" with both channels as they were.
    ChannelMode::joinRefused();
    channelModeCombo->setCurrentIndex(ChannelMode::SeparateChannels);
    rightChannelButton->show();
    ChannelMode::separateKept();
    qDebug() << "qiehuan_EQ_config_Device_Update:x10";
    config_update_ui();
    ChannelMode::updateMask(true, 2);
}

void MainWindow::selectorSetForSelection()
{
    if (channelModeCombo->currentText() == kBothChannels) {
        ChannelMode::selectorSetForSelection();
        showRightChannelSwitch(false);
    } else if (channelModeCombo->currentText() == kSeparateChannels) {
        ChannelMode::selectorSetForSelection();
    }
}

void MainWindow::recive_radio_name(int index, QString str)
{
    const int row = index;
    ChannelMode::localSelected(row, str);
    switch (getConfig(row)) {
    case -1:
        ChannelMode::storeModeForRowWithout(row);
        break;
    case ChannelMode::SeparateChannels: {
        showChannelMode(ChannelMode::SeparateChannels);
        if (ChannelMode::twoChannelsForSeparate()) {
            rightChannelButton->show();
        } else {
            // A one-channel device plays both channels alike.
            showChannelMode(ChannelMode::BothChannels);
            rightChannelButton->hide();
        }
        break;
    }
    case ChannelMode::BothChannels:
        showChannelMode(ChannelMode::BothChannels);
        rightChannelButton->hide();
        break;
    default:
        break;
    }
    selectorSetForSelection();
}

void MainWindow::recive_ui_biaozhi3(int index)
{
    ChannelMode::rememberLocalMode(index, channelModeCombo->currentText() != kBothChannels);
}

void MainWindow::recive_ui_biaozhi(int index, QString str)
{
    const int slot = index;
    ChannelMode::deviceSelected(slot, str);
    // A selection only shows the slot's mode: the mask stays the device's.
    if (ChannelMode::slotShownSeparate(slot)) {
        showChannelMode(ChannelMode::SeparateChannels);
        rightChannelButton->show();
    } else {
        showChannelMode(ChannelMode::BothChannels);
        rightChannelButton->hide();
    }
    ChannelMode::slotModeHandled();
    selectorSetForSelection();
}

void MainWindow::recive_ui_biaozhi2(int index)
{
    ChannelMode::newDeviceConfigBit(index);
}

void MainWindow::recive_remove_index(int index)
{
    ChannelMode::deviceSlotRemoved(index);
}

void MainWindow::recive_Mute(bool on)
{
    ChannelMode::sendMute(on);
}
