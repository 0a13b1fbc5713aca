#pragma once

#include "core/model/EqConfig.h"

#include <QString>

// The values of the device configuration that was selected when its device
// went away. The device played them, but they may not have been saved yet:
// when the same device is back with that configuration, they are written to
// it again instead of being lost. GUI thread only.
namespace UnpluggedEdits {

// Keeps the values of device slot `slot` of the family `family` ("QAZWS" or "ABCD").
void keep(int slot, const QString& family, const EqConfig& left, const EqConfig& right);
// The slot whose values are kept, -1 when none are.
int keptSlot();
// When the kept values belong to `slot` of this family and the configuration
// there still has the same name, copies them into its records. True when
// that changed a value (the device had not stored them). The kept values are
// forgotten either way.
bool restoreInto(int slot, const QString& family, EqConfig& left, EqConfig& right);
void forget();

} // namespace UnpluggedEdits
