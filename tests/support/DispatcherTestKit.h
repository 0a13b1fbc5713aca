/*
 * Gives the conversation tests a ReportDispatcher to drive and a record of what it emits.
 * SignalLog turns each connected signal into one text entry, in the order the signals arrive, and
 * passes the reported left/right mask on to ChannelMode. resetProcessState clears the shared
 * globals and every device slot, and reportFrame builds the frames fed into the dispatcher.
 * DispatcherRig ties these together: start() resets the state before it builds the labels, the
 * dispatcher and the log, and stop() deletes them in the reverse order.
 */
#pragma once

// Shared by the device-conversation tests: a log of every request and
// announcement in the order they came, and a clean process state per test.

#include "core/device/DeviceConversation.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLinks.h"
#include "core/presets/ChannelMode.h"
#include "core/shell/SystemSettings.h"

#include <QObject>
#include <QStringList>

class SignalLog : public QObject
{
public:
    explicit SignalLog(ReportDispatcher* d, DeviceConversation* conversation = nullptr)
    {
        // Every lambda below captures this by copy through add, and each connection uses the log
        // as its context object, so deleting the log cuts all of them.
        auto add = [this](const QString& entry) { entries << entry; };
        connect(d, &ReportDispatcher::device_config_upload, this, [=] { add("device_config_upload"); });
        connect(d, &ReportDispatcher::moren_device_config_upload, this,
                [=] { add("moren_device_config_upload"); });
        connect(d, &ReportDispatcher::device_select_upload, this,
                [=](int i) { add(QString("device_select_upload:%1").arg(i)); });
        connect(d, &ReportDispatcher::shifouzhichi, this,
                [=](DeviceCaps::Family f) { add("shifouzhichi:" + DeviceCaps::familyTag(f)); });
        connect(d, &ReportDispatcher::mute_biaozhi, this,
                [=](int v) { add(QString("mute_biaozhi:%1").arg(v)); });
        connect(d, &ReportDispatcher::Is_Language, this,
                [=](bool b) { add(QString("Is_Language:%1").arg(b)); });
        connect(d, &ReportDispatcher::refreshBandWidgets, this, [=] { add("refreshBandWidgets"); });
        connect(d, &ReportDispatcher::config_update_ui, this, [=] { add("config_update_ui"); });
        connect(d, &ReportDispatcher::config_update_ui2, this, [=] { add("config_update_ui2"); });
        connect(d, &ReportDispatcher::update_EQ_NUM, this, [=] { add("update_EQ_NUM"); });
        connect(d, &ReportDispatcher::lockBandPanel, this, [=] { add("lockBandPanel"); });
        connect(d, &ReportDispatcher::unlockBandPanel, this, [=] { add("unlockBandPanel"); });
        connect(d, &ReportDispatcher::formatCheckRequested, this, [=] { add("formatCheck"); });
        connect(d, &ReportDispatcher::refreshVersionInfo, this, [=] { add("refreshVersionInfo"); });
        connect(d, &ReportDispatcher::set_PButton_Add_2_Enabled, this,
                [=](bool b) { add(QString("addButton:%1").arg(b)); });
        connect(d, &ReportDispatcher::channelModeComboVisible, this,
                [=](bool b) { add(QString("comboVisible:%1").arg(b)); });
        // The index is logged and also stored: comboIndex aliases shownChannelMode, so
        // "comboIndex:1" leaves the global at 1 for the dispatcher's next read.
        connect(d, &ReportDispatcher::channelModeComboIndex, this, [=](int i) {
            add(QString("comboIndex:%1").arg(i));
            comboIndex = i;
        });
        connect(d, &ReportDispatcher::channelModeLabelVisible, this,
                [=](bool b) { add(QString("labelVisible:%1").arg(b)); });
        connect(d, &ReportDispatcher::rightChannelButtonVisible, this,
                [=](bool b) { add(QString("rightVisible:%1").arg(b)); });
        connect(d, &ReportDispatcher::rightChannelButtonChecked, this,
                [=](bool b) { add(QString("rightChecked:%1").arg(b)); });
        // This writes through the reference, so every new log puts shownChannelMode back to 0.
        comboIndex = 0;
        // The mask goes to its owner, as in the window.
        connect(d, &ReportDispatcher::lrModeMaskReported, this,
                [](int mask) { ChannelMode::deviceReportedMask(mask); });
        // The clear signal is logged only when a conversation is passed in; DispatcherRig passes
        // none.
        if (conversation)
            connect(conversation, &DeviceConversation::device_config_clear, this,
                    [=] { add("device_config_clear"); });
    }

    // Entries without the closing settings refresh, for order checks.
    QStringList withoutRefresh() const
    {
        QStringList out = entries;
        // removeAll drops every refresh entry, not just the last one.
        out.removeAll("refreshVersionInfo");
        return out;
    }
    int count(const QString& entry) const { return entries.count(entry); }
    void clear() { entries.clear(); }

    // The entries are kept exactly as emitted, with duplicates, so count() can check how many
    // times each signal came.
    QStringList entries;
    // The mode the dispatcher reads, as the channel-mode code keeps it.
    int& comboIndex = shownChannelMode;
};

// The sidebar's ten device slots per channel, made once per process.
inline void allocateDeviceStores()
{
    allocateDeviceConfigStores();
}

// Every value the conversation reads or writes back to its start.
inline void resetProcessState(int language = 1)
{
    DeviceState::resetAll();
    SystemSettings::setLanguage(language);
    SystemSettings::setHigh_sampling_rate_mute(false);
    connectCount = 0;
    selectedConfigIndex = 0;
    biaozhi_name = QStringLiteral("xxxx");
    selectedDeviceConfigName.clear();
    lrModeMask = 0;
    tem_ui_biao = 0;
    channelModeMarker.clear();
    selectedDeviceSlotMark = 0;
    handledDeviceSlotMark = 0;
    // The device stores must exist before the loop below dereferences deviceConfigs and
    // deviceConfigs_R.
    initCurrentBandTables();
    allocateDeviceStores();
    // For each slot of both channels, the name is cleared and every band, the preamp at index 0
    // included, is reset to a default BandRecord.
    for (int i = 0; i < DeviceConfigSlots; ++i) {
        for (EqConfig* c : {deviceConfigs[i], deviceConfigs_R[i]}) {
            c->config_name.clear();
            for (BandRecord* b : c->bands)
                *b = BandRecord();
        }
    }
}

// total and current default to 1, which makes a single-frame report; block tests pass the count
// and the index themselves.
inline kv_hid_new::CustomHidFrameInfo reportFrame(quint32 cmd, quint32 data, quint8 total = 1,
                                                  quint8 current = 1)
{
    kv_hid_new::CustomHidFrameInfo f;
    f.cmd = cmd;
    f.data = data;
    f.total = total;
    f.current = current;
    f.protocol = 0x20;
    return f;
}

// A dispatcher with its label model and a log of what it emits, made fresh for
// each test function (start in init(), stop in cleanup()).
struct DispatcherRig
{
    StatusLabelModel* labels = nullptr;
    ReportDispatcher* dispatcher = nullptr;
    SignalLog* log = nullptr;

    void start(QObject* owner)
    {
        // The globals are reset first, so the dispatcher is built on clean state.
        resetProcessState();
        // The owner parents both objects, but stop() deletes them directly; Qt takes a deleted
        // child off its parent, so nothing is freed twice.
        labels = new StatusLabelModel(owner);
        dispatcher = new ReportDispatcher(labels, owner);
        log = new SignalLog(dispatcher);
    }
    void stop()
    {
        // The log goes first because it listens to the dispatcher, and the dispatcher goes before
        // the label model it was given; the pointers are then nulled so a second stop() does
        // nothing.
        delete log;
        delete dispatcher;
        delete labels;
        log = nullptr;
        dispatcher = nullptr;
        labels = nullptr;
    }
};
