#pragma once

#include "core/model/BandTables.h"

#include <cstdint>

// Band gains as the device counts them in its gain registers, configuration
// blocks and reports: dB x 2 on a half-dB device, dB x 10 on a tenth-dB one.
// Every path that turns a gain into a register or back (edits, uploads,
// imports, configuration blocks, reports) takes the unit from here, and here
// it comes from the connected device's capabilities.
class GainRegister
{
public:
    // The unit of the connected device now.
    static GainUnit deviceUnit();
    static GainUnit unitOf(bool tenthDb) { return tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb; }

    // A gain as a register value: truncated toward zero.
    static std::int32_t encode(double gainDb, GainUnit unit);
    // A register value (or a block's gain byte) as a gain.
    static double decode(double code, GainUnit unit);
    // The gain the device holds for a typed or imported one: the nearest step
    // of its unit, without a negative zero.
    static double deviceStep(double gainDb, GainUnit unit);
};
