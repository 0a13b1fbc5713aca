/*
 * Converts band gains between dB and register counts in the unit the connected device reports,
 * half-dB (dB x 2) or tenth-dB (dB x 10).
 */
#include "core/model/GainRegister.h"

#include "core/model/DeviceCaps.h"
#include "core/model/ValueEncodings.h"

#include <QString>

#include <cmath>

GainUnit GainRegister::deviceUnit()
{
    return DeviceCaps::currentGainUnit();
}

std::int32_t GainRegister::encode(double gainDb, GainUnit unit)
{
    return encodeGainRegister(gainDb, unit == GainUnit::TenthDb);
}

double GainRegister::decode(double code, GainUnit unit)
{
    return unit == GainUnit::HalfDb ? code * 0.5 : code / 10.0;
}

double GainRegister::deviceStep(double gainDb, GainUnit unit)
{
    // Tenth-dB rounds through a one-decimal string, so 1.26 gives 1.3; half-dB rounds dB x 2 to a
    // whole number and halves it, so 1.26 gives 2.52, then 3, then 1.5.
    if (unit == GainUnit::TenthDb)
        return QString::number(gainDb, 'f', 1).toDouble() + 0.0; // + 0.0 turns -0.0 into 0.0
    return std::round(gainDb * 2.0) / 2.0 + 0.0;
}
