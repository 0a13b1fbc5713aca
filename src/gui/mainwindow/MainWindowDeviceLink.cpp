// The main window's side of the device conversation: its slots forward to the
// conversation, whose texts and requests reach the window's widgets here.

#include "gui/mainwindow/MainWindow.h"

#include "core/device/ConnectThread.h"
#include "core/device/DeviceConfigReports.h"
#include "core/device/DeviceConversation.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/DeviceReplug.h"
#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/DeviceConversationBinding.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// Forwards the connect thread's success to the conversation; the window adds nothing of its own.
void MainWindow::deal_HidDeviceConnected()
{
    deviceConversation->deal_HidDeviceConnected();
}

// Forwards the receiver's disconnect signal to the conversation unchanged.
void MainWindow::deal_HidDeviceDisconnected()
{
    deviceConversation->deal_HidDeviceDisconnected();
}

// Each frame the HID receiver reports is handed on to the conversation by value.
void MainWindow::deal_kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi)
{
    deviceConversation->deal_kv_hid_new_recv_update(chfi);
}

// Goes straight to the conversation's report dispatcher, past the conversation itself.
void MainWindow::do_cmd_S(kv_hid_new::CustomHidFrameInfo chfi)
{
    deviceConversation->dispatcher()->do_cmd_S(chfi);
}

// The format check object owns the timer whose timeout lands here.
void MainWindow::timeoutSlot2()
{
    deviceConversation->formatCheck()->timeoutSlot2();
}

// Must run before connectDeviceConversation, which uses both objects; the window also keeps the
// format check's timer pointer in formatCheckTimer.
void MainWindow::createDeviceConversation()
{
    deviceConversation = new DeviceConversation(this);
    deviceReplug = new DeviceReplug(this);
    formatCheckTimer = deviceConversation->formatCheck()->formatCheckTimer();
}

// Expects connectThread and hidReceiver to exist already; the conversation is handed both, and
// their signals also reach the forwarding slots above.
void MainWindow::connectDeviceConversation()
{
    DeviceConversation* conv = deviceConversation;
    ReportDispatcher* d = conv->dispatcher();

    conv->attachThreads(connectThread, hidReceiver, false);
    connect(connectThread, &ConnectThread::Connected_Success, this, &MainWindow::deal_HidDeviceConnected);
    connect(hidReceiver, &kv_hid_new_recv::HidDeviceDisconnected, this,
            &MainWindow::deal_HidDeviceDisconnected);
    connect(hidReceiver, &kv_hid_new_recv::kv_hid_new_recv_update, this,
            &MainWindow::deal_kv_hid_new_recv_update);

    DeviceConversationBinding::bindStatusLabels(conv,
                                                {modelLabel, connectionLabel, audioCodeLabel, sampleRateLabel,
                                                 eqMaxLabel, eqNumLabel, deviceEqLabel});
    DeviceConversationBinding::bindChannelWidgets(conv, channelModeCombo, rightChannelButton,
                                                  channelModeLabel);

    // Kept values are back in their slot before the list selects it, so its
    // first upload plays them.
    connect(d, &ReportDispatcher::device_config_upload, deviceReplug, &DeviceReplug::listKnown);
    // Connected after listKnown, so for this same signal the replug object restores kept values
    // before the window's handler runs, since Qt calls direct connections in the order they were
    // made.
    connect(d, &ReportDispatcher::device_config_upload, this, &MainWindow::device_config_upload);
    connect(d, &ReportDispatcher::moren_device_config_upload, this, &MainWindow::moren_device_config_upload);
    connect(d, &ReportDispatcher::device_select_upload, this, &MainWindow::device_select_upload);
    connect(d, &ReportDispatcher::mute_biaozhi, this, &MainWindow::mute_biaozhi);
    connect(d, &ReportDispatcher::Is_Language, this, &MainWindow::Is_Language);
    // The channel mode learns the reported left/right mask before the replug object does, as that
    // connection is made later.
    connect(d, &ReportDispatcher::lrModeMaskReported, this,
            [](int mask) { ChannelMode::deviceReportedMask(mask); });
    // Unsaved values are kept before anything of the device is forgotten,
    // and go back once its list (and the mask the save depends on) is known.
    connect(conv, &DeviceConversation::device_config_clear, deviceReplug, &DeviceReplug::deviceGone);
    connect(d, &ReportDispatcher::lrModeMaskReported, deviceReplug, &DeviceReplug::maskKnown);
    // A slot written back only refreshes the form when it is the selected one; device slot 2
    // matches only when selectedConfigIndex equals DeviceSelectionBase + 2.
    connect(deviceReplug, &DeviceReplug::slotWrittenBack, this, [this](int slot) {
        if (selectedConfigIndex == DeviceSelectionBase + slot)
            config_update_ui();
    });
    connect(deviceReplug, &DeviceReplug::localConfigurationMade, this,
            [this](int row, const QString& name, const QString& slotName) {
                ui->widget->Local_Radio_Add(row, name);
                // Here language 0 takes the Chinese message and every other value the English one.
                const QString text =
                    SystemSettings::Language == 0
                        ? QStringLiteral("“%1”未存入设备的修改已保存为本地配置“%2”").arg(slotName, name)
                        : QStringLiteral("Changes to “%1” the device did not store are kept as the local "
                                         "configuration “%2”")
                              .arg(slotName, name);
                ui->statusbar->showMessage(text);
            });
    // The device's bookkeeping goes with its configurations.
    connect(conv, &DeviceConversation::device_config_clear, conv,
            &DeviceConfigReports::clearDeviceConfigState);
    // For device_config_clear the replug object keeps unsaved values first, then the conversation
    // clears its bookkeeping, and only then does the window clear its own state.
    connect(conv, &DeviceConversation::device_config_clear, this, &MainWindow::device_config_clear);

    connect(d, &ReportDispatcher::refreshBandWidgets, this, &MainWindow::refreshBandWidgets);
    connect(d, &ReportDispatcher::config_update_ui, this, &MainWindow::config_update_ui);
    connect(d, &ReportDispatcher::config_update_ui2, this, &MainWindow::config_update_ui2);
    connect(d, &ReportDispatcher::update_EQ_NUM, this, &MainWindow::update_EQ_NUM);
    // The flag is only stored here; Language_Change_UI passes it on when the status texts are
    // retranslated.
    connect(d, &ReportDispatcher::localConfigInactiveChanged, this,
            [this](bool inactive) { localConfigInactive = inactive; });
    // Lock and unlock both go through lockBandPanel, differing only in its argument.
    connect(d, &ReportDispatcher::lockBandPanel, this, [this] { lockBandPanel(true); });
    // The dispatcher enables the sidebar's add button for device configurations itself.
    connect(d, &ReportDispatcher::set_PButton_Add_2_Enabled, ui->widget,
            &Workspace::set_PButton_Add_2_Enabled);
    connect(d, &ReportDispatcher::unlockBandPanel, this, [this] { lockBandPanel(false); });
}
