/*
 * Defines the shared preset-sidebar values. Both slot arrays start as null pointers, the index and
 * marks start at zero, and biaozhi_name starts with a placeholder text.
 */
#include "PresetLinks.h"

EqConfig* deviceConfigs[DeviceConfigSlots] = {};
EqConfig* deviceConfigs_R[DeviceConfigSlots] = {};

int selectedConfigIndex = 0;
QString biaozhi_name = QStringLiteral("xxxx");
QString selectedDeviceConfigName;
int lrModeMask = 0;
int tem_ui_biao = 0;
QString channelModeMarker;
int selectedDeviceSlotMark = 0;
int handledDeviceSlotMark = 0;
