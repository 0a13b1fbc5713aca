#pragma once

#include "core/device/BandRegisterRun.h"
#include "core/model/BandTables.h"

// The upload that follows a filter import into a new configuration: every
// register of the preamp and of bands 1 to 11, on both channels, between
// Sa_eq_batch 1 and 0. Channel 1 carries `left`, channel 2 `right` (the left
// table again in "L+R", where both channels play one set of bands).
class FilterImportBatch
{
public:
    static constexpr int FrameCount = 1 + 4 + 10 * BandCount + 1;

    static RegisterRun frames(const BandTable& left, const BandTable& right);
};
