#pragma once

#include "core/model/BandTables.h"

#include <array>

// A band table over twelve records of its own, all at the default (switched
// off, peaking, 632 Hz, 0 dB, Q 0.707): for code that takes a table, without
// touching the process-wide ones.
struct OwnTable
{
    std::array<BandRecord, BandTableSize> records{};
    BandTable table{};

    OwnTable()
    {
        for (int k = 0; k < BandTableSize; ++k) {
            records[k] = DefaultBandRecord;
            table[k] = &records[k];
        }
    }
    OwnTable(const OwnTable&) = delete;
    OwnTable& operator=(const OwnTable&) = delete;
};
