/*
 * Holds one global flag, false at start, with its setter.
 */
#include "core/presets/PresetSelection.h"

bool deviceSelectFlag = false;

void setDeviceSelectFlag(bool on)
{
    deviceSelectFlag = on;
}
