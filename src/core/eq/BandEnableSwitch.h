#pragma once

#include "core/model/BandTables.h"

#include <QString>

// The enable boxes of the bands and the preamp: switch the record of the
// active table on or off and write its registers while sending is allowed.
class BandEnableSwitch
{
public:
    struct BandResult
    {
        int captionIndex;    // frequency caption to select (0 centre, 1 corner), -1 to leave it
        bool captionEnabled; // the caption combo is editable only while the band is off
        QString countText;   // the enabled-band count label
    };

    // Band 1..11 ticked (`checked`) or cleared; `typeIndex` is the band's type
    // combo index. Switching on takes the shown type (an index without an
    // entry of FilterTypeTable leaves the type as stored). The enabled count is recounted over the rows
    // in use, so it never drifts below zero.
    static BandResult bandClicked(const ActiveBandTable& active, int band, bool checked, int typeIndex,
                                  int bandsInUse);
    // The preamp's box.
    static void preampClicked(const ActiveBandTable& active, bool checked);
};
