/*
 * Resets, sanitizes and compares single band records field by field.
 */
#include "core/model/BandRecord.h"

#include "core/model/FilterTypeTable.h"

#include <cmath>

void resetPreampRecord(BandRecord& preamp)
{
    preamp.status = 0;
    preamp.gain = DefaultPreampGain;
}

bool sanitizeExternalBand(BandRecord& band)
{
    bool changed = false;
    if (!FilterTypeTable::find(band.type)) {
        band.type = FilterPeaking;
        changed = true;
    }
    // NaN fails isfinite, so it is replaced as well. Example: a Q of 0 or -1 becomes 0.707, while
    // 0.3 stays.
    if (!std::isfinite(band.q) || band.q <= 0.0) {
        band.q = DefaultBandQ;
        changed = true;
    }
    if (!std::isfinite(band.gain)) {
        band.gain = 0.0;
        changed = true;
    }
    return changed;
}

bool sanitizeExternalPreamp(BandRecord& preamp)
{
    if (std::isfinite(preamp.gain))
        return false;
    preamp.gain = DefaultPreampGain;
    return true;
}

bool operator==(const BandRecord& a, const BandRecord& b)
{
    // Doubles compare exactly, so a record with a NaN gain or Q never equals another record, not
    // even itself.
    return a.status == b.status && a.type == b.type && a.center_frequency == b.center_frequency &&
           a.gain == b.gain && a.q == b.q;
}
