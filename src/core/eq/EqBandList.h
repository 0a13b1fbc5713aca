#pragma once

#include "core/model/BandTables.h"

#include <QString>

// The bands in use of the active table: adding a row, removing a band (the
// later bands move up and a switched-on flat band is left free at the end),
// counting the enabled bands, and putting bands back to their defaults. The
// number of rows in use is the caller's (the main window keeps it).
class EqBandList
{
public:
    static constexpr int MaxBandsInUse = 10;

    // The number of rows in use after the Add button: one more, at most ten.
    static int addedBandsInUse(int bandsInUse);

    // Whether `band` is one of the rows in use (1..bandsInUse).
    static bool canRemove(int band, int bandsInUse);
    // Moves bands removedBand + 1..bandsInUse up one place and leaves record
    // bandsInUse as the free band. Does nothing (and returns false) for a band
    // outside 1..bandsInUse.
    static bool removeBand(const BandTable& table, int removedBand, int bandsInUse);

    // Bands 1..bandsInUse whose status is not 0.
    static int countEnabledBands(const BandTable& table, int bandsInUse);
    // Recounts into the status-bar value and returns the count label's text.
    static QString updateEnabledCount(const BandTable& table, int bandsInUse);
    // "   EQ:3   ".
    static QString countText(int count);

    // Record `band` (0 the preamp, 1..11) back to the default, switched off.
    static void resetBand(const BandTable& table, int band);
    // All twelve records back to the default.
    static void resetAllBands(const BandTable& table);
    // The rows in use after clearing all bands.
    static constexpr int BandsInUseAfterReset = 2;
};
