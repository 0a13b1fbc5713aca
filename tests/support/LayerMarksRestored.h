/*
 * Holds one RestoreBySetter for each of the six SystemSettings layer marks, each built from the
 * mark's value when the struct is made and the setter that writes it back. A single local object
 * thus covers every switch a test changes.
 */
#pragma once

// The chart's six layer switches, put back as they were when the scope ends.

#include "core/shell/SystemSettings.h"
#include "support/Restore.h"

struct LayerMarksRestored
{
    // Members are built in declaration order (raw first) and destroyed in reverse (target first).
    const RestoreBySetter<bool, bool> raw{SystemSettings::Raw_Mark, &SystemSettings::setRaw_Mark};
    const RestoreBySetter<bool, bool> filtered{SystemSettings::Filtered_Mark,
                                               &SystemSettings::setFiltered_Mark};
    const RestoreBySetter<bool, bool> combined{SystemSettings::Combined_Mark,
                                               &SystemSettings::setCombined_Mark};
    const RestoreBySetter<bool, bool> each{SystemSettings::Each_Mark, &SystemSettings::setEach_Mark};
    const RestoreBySetter<bool, bool> source{SystemSettings::Source_Mark, &SystemSettings::setSource_Mark};
    const RestoreBySetter<bool, bool> target{SystemSettings::Target_Mark, &SystemSettings::setTarget_Mark};
};
