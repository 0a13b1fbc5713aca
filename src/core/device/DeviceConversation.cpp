/*
 * Runs the device conversation across connections. When the polling thread reports an open
 * connection, polling stops, the status labels and channel widgets are redrawn, the receive thread
 * is started again and the connect-state and auto-mute queries are sent. When the receive thread
 * reports the link lost, device state and labels go back to placeholders, the panel is unlocked,
 * polling resumes and the sidebar is told to clear the device configurations. Frames in the report
 * class go to the ReportDispatcher, and keep-alive frames are echoed. shutDown stops the poller
 * before the receiver and closes the handle only after both have ended.
 */
#include "core/device/DeviceConversation.h"

#include "core/device/ConnectThread.h"
#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLinks.h"
#include "core/shell/SystemSettings.h"

#include <QDebug>

// Counted only in deal_HidDeviceConnected while the language is 0 or 1. A count of 1 takes the
// first-connection path, and any later count redraws the channel widgets from the current EQ
// state.
int connectCount = 0;

namespace {

// A frame is a report when bits 12..15 of its command equal 1. For example, 0x1205 & 0xF000 =
// 0x1000 goes to the dispatcher, while 0x2205 does not.
constexpr quint32 ReportClassMask = 0xF000;
constexpr quint32 ReportClass = 0x1000;
// A thread that has sent its last signal is about to end; never wait forever.
constexpr unsigned long ThreadEndWaitMs = 5000;

// A new sender is built for each call, and the frame goes out without a readiness check and with
// its result ignored.
void sendUnchecked(quint32 cmd, quint32 data)
{
    kv_hid_new sender;
    sender.sendFrame(DeviceCommand::frame(cmd, data));
}

// Language 0 gets the Chinese text and every other value the English one; the padding spaces are
// part of the label text.
QString deviceEqText(bool on)
{
    if (SystemSettings::Language == 0)
        return on ? QStringLiteral("   设备EQ:开   ") : QStringLiteral("   设备EQ:关   ");
    return on ? QStringLiteral("   DeviceEQ:ON   ") : QStringLiteral("   DeviceEQ:OFF   ");
}

} // namespace

// The members are built in their declared order because each takes the one before it: the
// dispatcher takes the labels and the check takes the dispatcher.
DeviceConversation::DeviceConversation(QObject* parent)
    : QObject(parent), m_labels(new StatusLabelModel(this)),
      m_dispatcher(new ReportDispatcher(m_labels, this)), m_formatCheck(new FormatCheck(m_dispatcher, this))
{
    // A sample-rate report that locks the panel asks for the repeating check, and the check's
    // verdict comes back to the dispatcher through Is_Language.
    connect(m_dispatcher, &ReportDispatcher::formatCheckRequested, m_formatCheck, &FormatCheck::start);
    connect(m_formatCheck, &FormatCheck::Is_Language, m_dispatcher, &ReportDispatcher::Is_Language);
}

// The thread pointers are kept even without connectSignals, because shutDown and both connection
// handlers stop and restart these threads.
void DeviceConversation::attachThreads(ConnectThread* poller, kv_hid_new_recv* receiver, bool connectSignals)
{
    m_poller = poller;
    m_receiver = receiver;
    kv_hid_new::registerFrameType();
    if (!connectSignals)
        return;
    connect(poller, &ConnectThread::Connected_Success, this, &DeviceConversation::deal_HidDeviceConnected);
    connect(receiver, &kv_hid_new_recv::HidDeviceDisconnected, this,
            &DeviceConversation::deal_HidDeviceDisconnected);
    connect(receiver, &kv_hid_new_recv::kv_hid_new_recv_update, this,
            &DeviceConversation::deal_kv_hid_new_recv_update);
}

// Each wait is bounded. If either thread has not ended within 5 s, the method returns without
// releasing the handle or marking the link lost, so a thread that is still running never finds the
// handle closed under it.
void DeviceConversation::shutDown()
{
    if (m_poller) {
        m_poller->setRunning(false);
        if (!m_poller->wait(ThreadEndWaitMs)) {
            qWarning() << "the polling thread has not ended";
            return;
        }
    }
    if (m_receiver && !m_receiver->stop(ThreadEndWaitMs)) {
        qWarning() << "the receive thread has not ended";
        return;
    }
    // Opened by the poller, but its connection was never taken up.
    kv_hid_new::releaseDevice(currentHidDevice.load());
    DeviceState::setLinkLost();
}

// In a one-channel state, the label shows on for any nonzero state, and the combo is reset to
// index 0 and hidden together with the right-channel button and the mode label. In a two-channel
// state, the combo is shown. The right-channel button is hidden while both channels are shown
// (shownChannelMode 0) and shown otherwise, and then the UI is refreshed.
void DeviceConversation::showChannelWidgetsAtReconnect(int state)
{
    ReportDispatcher* d = m_dispatcher;
    const bool zh = SystemSettings::Language == 0;
    if (!DeviceCaps::eqStateTwoChannels(state)) {
        m_labels->setText(StatusLabelModel::DeviceEqLabel, deviceEqText(state != 0));
        emit d->rightChannelButtonChecked(false);
        emit d->rightChannelButtonVisible(false);
        emit d->channelModeComboIndex(0);
        emit d->channelModeComboVisible(false);
        emit d->channelModeLabelVisible(false);
        return;
    }
    const bool on = DeviceCaps::eqStateTwoChannelsOn(state);
    if (on)
        qDebug() << "status_bar_value.device_eq_status == 129";
    m_labels->setText(StatusLabelModel::DeviceEqLabel, deviceEqText(on));
    emit d->channelModeComboVisible(true);
    const bool both = ReportDispatcher::showsBothChannels();
    if (both) {
        emit d->rightChannelButtonChecked(false);
        emit d->rightChannelButtonVisible(false);
        if (zh)
            qDebug() << (on ? "qiehuan_EQ_config_Device_Update:x14" : "qiehuan_EQ_config_Device_Update:x12");
    } else {
        emit d->rightChannelButtonVisible(true);
        if (zh)
            qDebug() << (on ? "qiehuan_EQ_config_Device_Update:x15" : "qiehuan_EQ_config_Device_Update:x13");
    }
    emit d->config_update_ui();
    emit d->channelModeLabelVisible(true);
}

void DeviceConversation::deal_HidDeviceConnected()
{
    qDebug() << "MainWindow::deal_HidDeviceConnected";
    // An open connection ends polling; deal_HidDeviceDisconnected sets the flag back and restarts
    // the thread.
    if (m_poller)
        m_poller->setRunning(false);
    m_labels->setVisible(StatusLabelModel::DeviceEqLabel, true);

    const int language = SystemSettings::Language;
    // Other language values skip the connection count and the channel-widget setup entirely.
    if (language == 0 || language == 1) {
        ++connectCount;
        const int state = status_bar_value.device_eq_status;
        // On the first connection, the selected slot mark is taken as handled, and states 0 and 1
        // hide the right-channel button. Later connections redraw all channel widgets from the
        // state.
        if (connectCount == 1) {
            qDebug() << (language == 0 ? "11第一次连接" : "第一次连接");
            qDebug() << "status_bar_value.device_eq_status" << state;
            handledDeviceSlotMark = selectedDeviceSlotMark;
            if (state == 0 || state == 1) {
                emit m_dispatcher->rightChannelButtonChecked(false);
                emit m_dispatcher->rightChannelButtonVisible(false);
            }
        } else {
            showChannelWidgetsAtReconnect(state);
        }
    }

    m_labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);

    if (m_receiver) {
        // The previous run has reported its end; let it finish before a new one.
        m_receiver->wait(ThreadEndWaitMs);
        m_receiver->start(QThread::InheritPriority);
    }
    emit m_dispatcher->refreshBandWidgets();

    // The device has to hear these whether or not it is ready yet.
    sendUnchecked(DeviceCommand::Sa_connect_state, 1);
    qDebug() << "Sa_connect_stateSa_connect_state";
    qDebug() << (SystemSettings::High_sampling_rate_mute ? "mute_mute" : "no_mute_no_mute");
    sendUnchecked(DeviceCommand::Sa_auto_mute_query, 1);

    // When the current texts already show a locked format (a DSD code, or a rate outside the open
    // list), the repeating check starts now and does not wait for a sample-rate report.
    if (ReportDispatcher::isLockedFormat())
        m_formatCheck->start();
}

// Resets the device state to its no-device values: upload flag 0, link lost, EQ maximum 10 and
// both versions "x.xx". Every status label is then rebuilt from those values.
void DeviceConversation::deal_HidDeviceDisconnected()
{
    m_labels->setStyleSheet(StatusLabelModel::EqMaxLabel, QStringLiteral("color: rgb(216, 216, 216);"));
    DeviceState::setDeviceConfigUploaded(0);
    DeviceState::setLinkLost();
    // Set before the language branch below, which builds the EQ maximum label from this value.
    DeviceState::setEqMaxNum(10);
    DeviceState::setVersionText(false, QStringLiteral("x.xx"));
    DeviceState::setVersionText(true, QStringLiteral("x.xx"));

    const int language = SystemSettings::Language;
    if (language == 0 || language == 1) {
        DeviceState::setDisconnectedTexts(language);
        m_labels->setText(
            StatusLabelModel::EqMaxLabel,
            (language == 0 ? QStringLiteral("   EQ最大支持段数:") : QStringLiteral("   EQ Max NUM:")) +
                QString::number(status_bar_value.eq_max_num) + QStringLiteral("   "));
    }
    m_labels->setPadded(StatusLabelModel::AudioCodeLabel, status_bar_value.audio_code);
    m_labels->setPadded(StatusLabelModel::SampleRateLabel, status_bar_value.sampling_rate);
    m_labels->setPadded(StatusLabelModel::EqNumLabel,
                        QStringLiteral("EQ:") + QString::number(status_bar_value.eq_num));
    m_labels->setPadded(StatusLabelModel::ModelLabel, status_bar_value.device_name);
    m_labels->setPadded(StatusLabelModel::ConnectionLabel, status_bar_value.connect_status);

    m_labels->setVisible(StatusLabelModel::DeviceEqLabel, false);
    emit m_dispatcher->refreshVersionInfo();

    // No device plays into the panel any more: it is editable again.
    if (m_dispatcher->bandPanelLocked())
        m_dispatcher->unlockPanel();

    // The running flag is set before start so that the new run loops. The wait lets a run that is
    // still ending finish first.
    if (m_poller) {
        m_poller->setRunning(true);
        m_poller->wait(ThreadEndWaitMs);
        m_poller->start(QThread::InheritPriority);
    }

    m_dispatcher->forgetModel();
    // The device's configurations leave with it; the sidebar keeps the
    // selected one's values and shows a local configuration instead.
    emit device_config_clear();
}

// Report-class frames go to the dispatcher. A keep-alive frame is answered with the same data, and
// every other frame is dropped.
void DeviceConversation::deal_kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi)
{
    if ((chfi.cmd & ReportClassMask) == ReportClass) {
        m_dispatcher->do_cmd_S(chfi);
        return;
    }
    if (chfi.cmd == DeviceCommand::Sa_keep_alive)
        sendUnchecked(DeviceCommand::Sa_keep_alive, chfi.data);
}
