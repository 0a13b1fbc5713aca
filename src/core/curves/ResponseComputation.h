#pragma once

#include "core/model/BandTables.h"
#include "core/model/FilterMath.h"

#include <QPointF>
#include <QVector>

// A measured or target curve: rows {frequency in Hz, level in dB}; row i is
// taken as the level at grid point i.
using CurveRows = QVector<QPointF>;

// The preamp level the combined response drew last (0 while the preamp is off),
// set by whoever draws it.
extern double chartPreampDb;
void setChartPreampDb(double db);

// The level in dB of the product of the eleven band responses of a table (the
// preamp not added); a band with status 0 counts as 1, any other status as on.
void computeCombinedLevels(const BandTable& table, GridLevels& out);

// The preamp's level in dB as the chart adds it: its gain, or 0 while it is off.
double preampLevelDb(const BandTable& table);

// One band's own response levels (the preamp not added, the status not consulted).
void computeBandLevels(const BandRecord& band, GridLevels& out);

// The level of row i of a curve, 0 dB for a row the curve does not have.
double curveLevelAt(const CurveRows& curve, int row);

// The source curve with the equalizer applied: level(H) + S + preamp, minus the
// target in the compensated view, minus (S + level(H)) at 500 Hz when aligned.
void computeFilteredLevels(const GridLevels& combinedDb, double preampDb, const CurveRows& source,
                           const CurveRows& target, bool compensated, bool alignAt500Hz, GridLevels& out);

// Chart points on the display grid; points whose level is not finite are left out.
QVector<QPointF> gridPoints(const GridLevels& levels, double offsetDb = 0.0);
