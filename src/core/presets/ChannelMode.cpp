/*
 * Tracks whether the selected configuration shows left and right as one table or as two, and keeps
 * the device's per-slot L/R bit mask in step with it. A selector change is split into steps that
 * share channelMode, ui_biaozhi and the name pair channelModeReference/channelModeMarker.
 * localSelected and deviceSelected move that pair, so namesEqual can tell whether the selector was
 * set for the configuration now selected. Every mask change goes through changeMask, which updates
 * lrModeMask and tem_ui_biao at once. While connected, it queues the change until
 * deviceReportedMask replays it on the device's own mask.
 */
#include "core/presets/ChannelMode.h"

#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceState.h"
#include "core/presets/UiConfigMap.h"

#include <QDebug>

#include <functional>
#include <vector>

int channelMode = 0;
int ui_biaozhi = 1;
int activeLocalRow = 0;
int lastChannelModeIndex = 0;
QString channelModeReference;

namespace {

constexpr int MaskSlots = DeviceConfigSlots;

// Set while the program, not the user, moves the selector; read through programChange.
bool programMovesSelector = false;

// Mask changes the user made before the device reported its mask in this
// connection: they go out on top of the reported mask, never on a guess.
struct PendingMaskChange
{
    // Stored as a function rather than a resulting mask, so a replayed change applies to the mask
    // the device reports.
    std::function<int(int)> change;
    int label;
};
std::vector<PendingMaskChange> pendingMaskChanges;

bool connected()
{
    return deviceConnected.load() == 1;
}

// A change of the mask made here: shown at once; sent while connected, built
// on the mask the device reported in this connection.
void changeMask(const std::function<int(int)>& change, int label)
{
    // The local mask and its confirmed copy change at once, even with no device, so the display
    // follows the user.
    lrModeMask = change(lrModeMask);
    tem_ui_biao = lrModeMask;
    if (!connected())
        return;
    // Before the device's report the change is only queued, and deviceReportedMask applies the
    // queue in order.
    if (!DeviceState::lrMaskReported()) {
        qDebug() << "L/R mask change" << label << "waits for the device's mask";
        pendingMaskChanges.push_back({change, label});
        return;
    }
    ChannelMode::sendMask(lrModeMask, label);
}

bool sending()
{
    return sendEnabled.load() == 1;
}

bool twoChannelState()
{
    return DeviceCaps::current().twoChannelsOrTenthDb();
}

} // namespace

namespace ChannelMode {

int maskWithSlot(int mask, int slot, bool separate)
{
    // An int has no bit beyond 31, so negative or larger slots leave the mask as it is.
    if (slot < 0 || slot >= 32)
        return mask;
    // Shifting an unsigned 1 keeps slot 31 defined.
    const int bit = int(1u << slot);
    return separate ? (mask | bit) : (mask & ~bit);
}

bool slotIsSeparate(int mask, int slot)
{
    return slot >= 0 && slot < 32 && ((quint32(mask) >> slot) & 1u) != 0;
}

int maskAfterSlotRemoved(int mask, int slot)
{
    int shifted = 0;
    for (int i = 0; i < MaskSlots; ++i) {
        // Example: removing slot 2 from 0b1101 (slots 0, 2, 3) gives 0b0101. Bit 0 stays, bit 1
        // keeps old bit 1, bit 2 takes old bit 3, and bit 3 takes old bit 4.
        const int from = i < slot ? i : i + 1;
        if (from < 32 && slotIsSeparate(mask, from))
            shifted |= 1 << i;
    }
    // The top slot would take a bit from past the slot range, so it is cleared and the freed last
    // slot is left in L+R.
    return shifted & ~(1 << (MaskSlots - 1));
}

bool namesEqual()
{
    return channelModeReference == channelModeMarker;
}

bool twoChannelsForQuestion(bool windowReady)
{
    return twoChannelState() ||
           (sendEnabled.load() == 0 && status_bar_value.device_eq_status == 0 && windowReady);
}

bool twoChannelsForSeparate()
{
    return twoChannelState() || sendEnabled.load() == 0;
}

void copyLeftToRight()
{
    // The preamp entry copies only status and gain, so its other right-side fields stay as they
    // were. The bands copy whole records.
    EQ_R[0]->status = EQ_L[0]->status;
    EQ_R[0]->gain = EQ_L[0]->gain;
    for (int k = 1; k < BandTableSize; ++k)
        *EQ_R[k] = *EQ_L[k];
}

bool sendMask(int mask, int label)
{
    if (!sending())
        return false;
    qDebug() << "Sa_eq_ui:" << label << mask;
    kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_eq_ui, quint32(mask)));
    return true;
}

void updateMask(bool separate, int label)
{
    // Local configurations and offline changes set no bit; the confirmed copy is still resynced
    // below.
    if (connected() && biaozhi_name == QLatin1String("yyyy")) {
        const int slot = selectedDeviceSlotMark;
        changeMask([slot, separate](int mask) { return maskWithSlot(mask, slot, separate); }, label);
    }
    tem_ui_biao = lrModeMask;
}

bool slotShownSeparate(int slot)
{
    // A two-channel slot whose mode the device has not told yet shows both
    // of its stored sides: nothing of the right side is hidden or dropped.
    if (DeviceState::twoChannelDevice() && !DeviceState::lrMaskReported())
        return true;
    return slotIsSeparate(lrModeMask, slot);
}

bool setProgramChange(bool on)
{
    // Returning the old value lets nested program moves restore it instead of clearing the flag
    // early.
    const bool before = programMovesSelector;
    programMovesSelector = on;
    return before;
}

void selectorMade(int index)
{
    shownChannelMode = index;
}

bool programChange()
{
    return programMovesSelector;
}

void modeShown(int index)
{
    ui_biaozhi = index == SeparateChannels ? 1 : 0;
    // Marker equals reference from here on, so the next user change asks and copies.
    channelModeMarker = channelModeReference;
    lastChannelModeIndex = index;
}

void changeStarted(int index)
{
    qDebug() << "onComboxSelect:onComboxSelect" << index;
    channelMode = index;
    // A negative index still records channelMode but leaves the shown mode as it was.
    if (index >= 0)
        shownChannelMode = index;
}

bool separateChosen()
{
    ui_biaozhi = 1;
    if (!twoChannelsForSeparate())
        return false;
    // The left side is copied only when the selector was already set for this configuration. On
    // the first change after a selection, only the marker is moved, with no copy.
    if (namesEqual()) {
        qDebug() << "linABCDFFF";
        copyLeftToRight();
        return true;
    }
    qDebug() << "lin";
    channelModeMarker = channelModeReference;
    return false;
}

bool slotSwitchTaken()
{
    // Afterwards the marks match, so later calls return false until another slot is selected.
    if (selectedDeviceSlotMark == handledDeviceSlotMark || sendEnabled.load() == 0)
        return false;
    qDebug() << "tem_flag123" << selectedDeviceSlotMark;
    handledDeviceSlotMark = selectedDeviceSlotMark;
    qDebug() << "tem_flag124" << handledDeviceSlotMark;
    return true;
}

bool asksBeforeJoining(int language, bool windowReady)
{
    return (language == 0 || language == 1) && twoChannelsForQuestion(windowReady) && namesEqual();
}

void joinConfirmed()
{
    copyLeftToRight();
    ui_biaozhi = 0;
    // A device configuration keeps its mode in the mask, so only a local one stores it in the row
    // map.
    if (biaozhi_name == QLatin1String("xxxx"))
        setConfig(activeLocalRow, BothChannels);
}

void joinRefused()
{
    // The marker is moved off the reference, so namesEqual is false for the return to L/R and
    // nothing is copied.
    channelModeMarker = QStringLiteral("0123tbgdf");
    qDebug() << "QMessageBox::NoQMessageBox::No";
}

void separateKept()
{
    ui_biaozhi = 1;
    if (biaozhi_name == QLatin1String("xxxx"))
        setConfig(activeLocalRow, SeparateChannels);
}

void changeFinished(int index)
{
    lastChannelModeIndex = index;
    // While connected to a device configuration the mode lives in the mask; with no device
    // sending, the row's entry is kept whatever the kind.
    if (biaozhi_name == QLatin1String("xxxx") || sendEnabled.load() == 0) {
        qDebug() << "jinrujinrujinru";
        setConfig(activeLocalRow, index);
    }
}

void selectorSetForSelection()
{
    channelModeMarker = channelModeReference;
}

void slotModeHandled()
{
    handledDeviceSlotMark = selectedDeviceSlotMark;
}

void storeModeForRowWithout(int row)
{
    const int state = status_bar_value.device_eq_status;
    if ((sendEnabled.load() == 1 && state == 0) || state == 1)
        setConfig(row, BothChannels);
    else
        setConfig(row, lastChannelModeIndex);
}

void oneChannelRowSelected(int row)
{
    // -1 from getConfig is taken as no stored mode; a stored mode is left alone.
    if (getConfig(row) == -1)
        setConfig(row, BothChannels);
}

void rememberLocalMode(int row, bool separate)
{
    ui_biaozhi = separate ? 1 : 0;
    setConfig(row, ui_biaozhi);
}

void localSelected(int row, const QString& name)
{
    setActiveConfigurationKind(QStringLiteral("xxxx"));
    activeLocalRow = row;
    // The old reference becomes the marker before the new name is taken, so selecting the same
    // name twice in a row makes namesEqual true.
    channelModeMarker = channelModeReference;
    channelModeReference = name;
}

void deviceSelected(int slot, const QString& name)
{
    setActiveConfigurationKind(QStringLiteral("yyyy"));
    channelModeMarker = channelModeReference;
    channelModeReference = name;
    // The bit is read from the confirmed copy, tem_ui_biao.
    ui_biaozhi = slotIsSeparate(tem_ui_biao, slot) ? 1 : 0;
    selectedDeviceSlotMark = slot;
}

void newDeviceConfigBit(int slot)
{
    const bool separate = ui_biaozhi == 1;
    // The bit follows ui_biaozhi, the mode shown now; label 7 marks the send in the log.
    changeMask([slot, separate](int mask) { return maskWithSlot(mask, slot, separate); }, 7);
}

void userSlotBit(int slot)
{
    // With no device the bit is left as it is, unlike newDeviceConfigBit, which still changes the
    // local mask.
    if (!connected())
        return;
    const bool separate = channelMode == SeparateChannels;
    changeMask([slot, separate](int mask) { return maskWithSlot(mask, slot, separate); }, 8);
}

void deviceSlotRemoved(int slot)
{
    changeMask([slot](int mask) { return maskAfterSlotRemoved(mask, slot); }, 6);
}

bool sendMute(bool on)
{
    qDebug() << "recive_Mute" << on;
    if (!sending())
        return false;
    kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_hight_sample_auto_mute, on ? 1u : 0u));
    return true;
}

void deviceReportedMask(int mask)
{
    int result = mask;
    int label = 0;
    // Queued changes apply in the order they were made, and the last one's label goes with the
    // send.
    for (const PendingMaskChange& pending : pendingMaskChanges) {
        result = pending.change(result);
        label = pending.label;
    }
    pendingMaskChanges.clear();
    lrModeMask = result;
    tem_ui_biao = result;
    // If the replayed changes leave the reported mask as it was, nothing is sent.
    if (result != mask)
        sendMask(result, label);
}

void forgetDeviceNames()
{
    // Queued changes are dropped with the connection rather than applied to another device's mask.
    // Reference and marker get two different fixed strings, so namesEqual is false until the next
    // selection.
    pendingMaskChanges.clear();
    lrModeMask = 0;
    tem_ui_biao = 0;
    channelModeReference = QStringLiteral("thesame");
    channelModeMarker = QStringLiteral("different");
}

} // namespace ChannelMode
