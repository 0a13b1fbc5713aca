#include "core/model/PresetLinks.h"

int lrModeMask = 0;
int tem_ui_biao = 0;
QString channelModeMarker;
int selectedDeviceSlotMark = 0;
int handledDeviceSlotMark = 0;
