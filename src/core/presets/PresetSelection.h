#pragma once

#include "core/model/ConfigStores.h"

// Set only while a switch caused by the device's own report runs.
extern bool deviceSelectFlag;
void setDeviceSelectFlag(bool on);
