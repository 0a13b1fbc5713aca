#pragma once

// Values of the preset sidebar that the device conversation reads and writes.
// Stand-in declarations until the configuration stores land; the names are
// the sidebar's own.

#include "BandTables.h"

#include <QString>

struct EqConfig
{
    int index = 0;
    QString config_name;
    BandTable bands{};
};

constexpr int DeviceConfigSlots = 10;
extern EqConfig* deviceConfigs[DeviceConfigSlots];
extern EqConfig* deviceConfigs_R[DeviceConfigSlots];

extern int selectedConfigIndex;
extern QString biaozhi_name;
extern QString selectedDeviceConfigName;
extern int lrModeMask;
extern int tem_ui_biao;
extern QString channelModeMarker;
extern int selectedDeviceSlotMark;
extern int handledDeviceSlotMark;
