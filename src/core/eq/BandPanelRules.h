#pragma once

#include "core/model/BandTables.h"

class QString;

// Rows of the band panel in use (2..10 after a refresh); rows 1..bandsInUse are shown.
extern int bandsInUse;
// Shown rows whose enable box is ticked, counted during one panel refresh.
extern int refreshCheckedCount;
// The band whose row a remove button is taking out.
extern int removedBand;
// The three are changed through these (the panel's code is their only writer).
void setBandsInUse(int rows);
void setRefreshCheckedCount(int count);
void setRemovedBand(int band);

constexpr int MinBandsInUse = 2;
constexpr int MaxBandsInUse = 10;

// A band the user has not touched: not switched on and at the default values
// (exact comparisons, so a NaN gain or Q counts as used).
bool isBlankBand(const BandRecord& band);

// Whether band `band` (1..11) of a table keeps a row in use: bands 1 and 2
// while switched on, bands 3..10 by their filter values alone, band 11 never.
bool bandCountsAsUsed(int band, const BandRecord& record);

// The rows in use for a table: the last band that counts, at least 2.
int bandsInUseFor(const BandTable& table);

// The device plays DSD, or a rate the band panel does not work at. The two
// placeholder texts of a device whose rate is not known do not lock.
bool isLockedFormat(const QString& audioCode, const QString& samplingRate);
