#pragma once

// Values of the channel-mode handling that the device conversation reads and
// writes, named as the sidebar's handlers name them. Defined here until the
// channel-mode switch lands; the stores and the selection are the presets'.

#include "core/model/ConfigStores.h"

#include <QString>

constexpr int DeviceConfigSlots = DeviceConfigCapacity;

// Bit n set: device slot n keeps separate left and right bands; the copy
// follows every report of the device.
extern int lrModeMask;
extern int tem_ui_biao;
// Compared by the channel-mode switch before it asks about the right channel.
extern QString channelModeMarker;
// The device slot selected last, and the one whose channel-mode change was handled last.
extern int selectedDeviceSlotMark;
extern int handledDeviceSlotMark;
