#pragma once

#include "core/model/FilterTypeTable.h"

#include <cstdint>

// One filter band, or the preamp when it sits at entry 0 of a table (there only
// status and gain mean anything). Limits are the band controls' business.
struct BandRecord
{
    std::uint8_t status = 0;  // 1 on, 0 off
    int type = 0;             // a FilterType code (FilterTypeTable)
    int center_frequency = 0; // Hz
    double gain = 0.0;        // dB
    double q = 0.0;
};

// Used by reset, removal and disconnection.
constexpr BandRecord DefaultBandRecord{0, FilterPeaking, 632, 0.0, 0.707};
// What a band removal leaves at the end of the bands in use.
constexpr BandRecord FreeBandRecord{1, FilterPeaking, 632, 0.0, 0.707};
constexpr double DefaultBandQ = 0.707;
constexpr double DefaultPreampGain = 0.0;

// Puts the preamp back to off at 0 dB; its other fields are never read.
void resetPreampRecord(BandRecord& preamp);

// The one input rule for a band taken from outside (a file, the device): a type
// not in FilterTypeTable becomes peaking (what the chart draws for it anyway), a Q that is
// not finite or not above 0 becomes 0.707, a gain that is not finite becomes
// 0 dB. Everything else is left as it came. Returns true when something changed.
bool sanitizeExternalBand(BandRecord& band);

// The same for the preamp entry: only its gain can be out of range.
bool sanitizeExternalPreamp(BandRecord& preamp);

bool operator==(const BandRecord& a, const BandRecord& b);
inline bool operator!=(const BandRecord& a, const BandRecord& b)
{
    return !(a == b);
}
