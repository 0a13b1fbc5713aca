#include "core/model/PresetLinks.h"

int lrModeMask = 0;
int tem_ui_biao = 0;
QString channelModeMarker;
// The selector is made showing "L/R".
int shownChannelMode = 1;
int selectedDeviceSlotMark = 0;
int handledDeviceSlotMark = 0;
