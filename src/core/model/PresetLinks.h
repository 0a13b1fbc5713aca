#pragma once

// Values of the channel-mode handling (core/presets/ChannelMode) that the
// device conversation also reads, so they live below both.

#include "core/model/ConfigStores.h"

#include <QString>

constexpr int DeviceConfigSlots = DeviceConfigCapacity;

// Bit n set: device slot n keeps separate left and right bands. The mask and
// its confirmed copy are written by the channel-mode code alone
// (core/presets/ChannelMode): the device's report reaches it by a signal of
// the dispatcher; everything else only reads them here.
extern int lrModeMask;
extern int tem_ui_biao;
// The name of the configuration the channel-mode selector was last set for;
// the selector's change asks about the right channel only while it equals the
// name of the selected one (ChannelMode's channelModeReference).
extern QString channelModeMarker;
// The mode the selected configuration is shown in, as the selector's index:
// 0 "L+R", 1 "L/R". Set by the channel-mode code at every change of the
// selector; the device conversation reads it here, never from the widget.
extern int shownChannelMode;
// The device slot selected last, and the one whose channel-mode change was handled last.
extern int selectedDeviceSlotMark;
extern int handledDeviceSlotMark;
