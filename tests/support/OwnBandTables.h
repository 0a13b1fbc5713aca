#pragma once

#include "core/model/BandTables.h"
#include "support/Restore.h"

// Two band tables of the test's own for EQ_L and EQ_R to point at. The
// tables bound before are bound again when the fixture goes, whatever the
// outcome. Code under test may bind other tables meanwhile (a refresh of the
// start tables, a preset switch): bind() points them back here.
class OwnBandTables
{
public:
    BandRecord left[BandTableSize];
    BandRecord right[BandTableSize];

    OwnBandTables() { bind(); }

    void bind()
    {
        for (int i = 0; i < BandTableSize; ++i) {
            EQ_L[i] = &left[i];
            EQ_R[i] = &right[i];
        }
    }

    // The tables the band edit cases start from, bound: left band n peaking,
    // 1000 Hz, -3 dB, Q 0.707; right band n low shelf, 2000 Hz, +2 dB, Q 1;
    // preamps -3 dB left and -6 dB right; everything with `status`.
    void fillForEdits(int status)
    {
        for (int i = 1; i < BandTableSize; ++i) {
            left[i] = BandRecord{quint8(status), FilterPeaking, 1000, -3.0, 0.707};
            right[i] = BandRecord{quint8(status), FilterLowShelf, 2000, 2.0, 1.0};
        }
        left[0] = BandRecord{quint8(status), FilterPeaking, 632, -3.0, 0.707};
        right[0] = BandRecord{quint8(status), FilterPeaking, 632, -6.0, 0.707};
        bind();
    }

private:
    // Made before the constructor binds, and put back before the records go.
    const Restore<BandTable> keepLeft{EQ_L};
    const Restore<BandTable> keepRight{EQ_R};
};
