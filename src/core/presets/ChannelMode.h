#pragma once

#include "core/model/PresetLinks.h"

#include <QString>

// The channel mode of the selected configuration: "L+R" (index 0, the left
// table serves both channels) or "L/R" (index 1, separate tables). A local
// configuration keeps its mode in the channel-mode map, a device one in the
// device's L/R slot mask (lrModeMask, PresetLinks). The main window's
// channel-mode slots keep this state through the functions below; GUI thread only.

// The index of the last selector change; read when a configuration is stored
// into one of the user slots.
extern int channelMode;
// 1 while the current configuration is in "L/R"; the mask bit a newly stored
// device configuration gets.
extern int ui_biaozhi;
// Row of the local configuration selected last: the key its mode is stored under.
extern int activeLocalRow;
// Selector index of the last completed change: the mode of a row without one.
extern int lastChannelModeIndex;
// Name of the configuration selected last. The selector's change asks and
// copies only while it equals channelModeMarker, the name of the configuration
// the selector was last set for.
extern QString channelModeReference;

namespace ChannelMode {

constexpr int BothChannels = 0;     // "L+R"
constexpr int SeparateChannels = 1; // "L/R"

// Bit `slot` of the mask set (separate channels) or cleared.
int maskWithSlot(int mask, int slot, bool separate);
bool slotIsSeparate(int mask, int slot);
// The mask after device slot `slot` was deleted: the bits above it move down
// one, bit 9 is cleared.
int maskAfterSlotRemoved(int mask, int slot);

// The selector was last set for the configuration that is selected now.
bool namesEqual();
// The device (or its absence) has two channels, as the question before
// dropping the right channel counts it (no device counts only once the
// window has finished its construction)...
bool twoChannelsForQuestion(bool windowReady);
// ... and as the change to "L/R" counts it.
bool twoChannelsForSeparate();

// Left table into the right one: the preamp's status and gain, every band's
// status, type, frequency, gain and Q.
void copyLeftToRight();

// Sa_eq_ui with `mask` while frames may be sent; `label` names the cause in the log.
bool sendMask(int mask, int label);
// While connected with a device configuration active, sets or clears its bit
// and sends the mask; in every case the mask counts as confirmed afterwards.
// Every mask sent is the one the device reported in this connection with the
// user's changes on top; changes made before its report wait for it.
void updateMask(bool separate, int label);
// Whether device slot `slot` is shown in "L/R": its bit of the mask, or, on a
// two-channel device that has not reported its mask yet, "L/R".
bool slotShownSeparate(int slot);

// ---- The steps of the selector's change; the main window moves the widgets ----

// Set while the program moves the selector to show the selected
// configuration's stored mode (a selection, a device report, start-up, a
// reconnection); such a change never asks, copies, sends or stores. Returns
// the value before, for nesting.
bool setProgramChange(bool on);
// The selector was made showing `index` (no change ran).
void selectorMade(int index);
bool programChange();
// A program's change to `index` is on the selector now: it is the selected
// configuration's mode, and the selector counts as set for that configuration.
void modeShown(int index);

// A change to `index` begins.
void changeStarted(int index);
// The change to "L/R": with two channels the right side starts as a copy of
// the left while the selector was set for this configuration (true: copied);
// otherwise the selector counts as set for it from now on.
bool separateChosen();
// The change to "L+R" that a switch to another device slot causes while
// connected is taken as it comes: true, and the slot's mode counts as handled.
bool slotSwitchTaken();
// The change to "L+R" asks before the right channel's values are dropped.
bool asksBeforeJoining(int language, bool windowReady);
// "L+R" confirmed: the right side becomes the left; a local configuration
// stores mode 0.
void joinConfirmed();
// "L+R" refused: the "L/R" the selector goes back to must not copy.
void joinRefused();
// Back in "L/R" after a refusal: a local configuration stores mode 1.
void separateKept();
// Every change that is not refused ends here: the index is the mode of rows
// without one, and while a local configuration is active (or no device is
// connected) it is stored for the row.
void changeFinished(int index);

// The selector now shows the selected configuration's mode.
void selectorSetForSelection();
// The mode of the device slot selected last is on the selector.
void slotModeHandled();
// A local row without a stored mode gets one: "L+R" on a one-channel device,
// otherwise the mode of the last change.
void storeModeForRowWithout(int row);
// A local row selected with a one-channel device: "L+R" when it has no mode stored.
void oneChannelRowSelected(int row);
// The mode the selector shows, kept for a local row.
void rememberLocalMode(int row, bool separate);

// A local configuration was selected (row, name): it is the active one now.
void localSelected(int row, const QString& name);
// A device configuration was selected (slot, name).
void deviceSelected(int slot, const QString& name);
// A new device configuration's bit follows the current mode; sent while connected.
void newDeviceConfigBit(int slot);
// A user slot of a three-slot model was overwritten: while connected its bit
// follows the last selector change and the mask is sent.
void userSlotBit(int slot);
// A device slot was deleted: its bit leaves the mask; sent while connected.
void deviceSlotRemoved(int slot);
// The settings window's high-sample-rate mute switch, sent while connected.
bool sendMute(bool on);
// The device reported its L/R slot mask: it is the mask and the confirmed one,
// with the user's changes that waited for it applied and sent.
void deviceReportedMask(int mask);
// The device went: its mask is forgotten, and its configurations' names no
// longer match anything, so the next selection sets the selector without asking.
void forgetDeviceNames();

} // namespace ChannelMode
