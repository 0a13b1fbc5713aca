/*
 * Turns band tables into chart levels and points. Bands that are on become filter sections whose
 * product is evaluated on the display grid. computeFilteredLevels lays a source curve and the
 * preamp over that product, less the target or a 500 Hz alignment, and gridPoints turns any level
 * set into chart points. chartPreampDb is a global that the drawing code sets through
 * setChartPreampDb.
 */
#include "core/curves/ResponseComputation.h"

#include <array>
#include <cmath>

double chartPreampDb = 0.0;

void setChartPreampDb(double db)
{
    chartPreampDb = db;
}

void computeCombinedLevels(const BandTable& table, GridLevels& out)
{
    // Only the first count entries are filled, because bands with status 0 are skipped; with every
    // band off, count is 0.
    std::array<BiquadCoeffs, BandCount> sections;
    int count = 0;
    for (int band = 1; band <= BandCount; ++band) {
        const BandRecord& record = *table[band];
        if (record.status != 0)
            sections[count++] = bandFilter(record);
    }
    combinedLevelsOnDisplayGrid(sections.data(), count, 0.0, out);
}

double preampLevelDb(const BandTable& table)
{
    const BandRecord& preamp = *table[0];
    // An off preamp counts as 0 dB, whatever gain it holds.
    return preamp.status == 0 ? 0.0 : preamp.gain;
}

void computeBandLevels(const BandRecord& band, GridLevels& out)
{
    levelsOnDisplayGrid(bandFilter(band), out);
}

double curveLevelAt(const CurveRows& curve, int row)
{
    return row >= 0 && row < curve.size() ? curve.at(row).y() : 0.0;
}

void computeFilteredLevels(const GridLevels& combinedDb, double preampDb, const CurveRows& source,
                           const CurveRows& target, bool compensated, bool alignAt500Hz, GridLevels& out)
{
    // With the source at 2 dB and the combined level at 3 dB at 500 Hz, alignment is 5 and every
    // point drops by 5. The uncompensated curve then sits at exactly the preamp level at 500 Hz,
    // since the preamp is not part of the alignment.
    const double alignment =
        alignAt500Hz ? curveLevelAt(source, DisplayGrid500Hz) + combinedDb[DisplayGrid500Hz] : 0.0;
    for (int i = 0; i < DisplayGridSize; ++i) {
        double y = combinedDb[i] + curveLevelAt(source, i) + preampDb;
        if (compensated)
            y -= curveLevelAt(target, i);
        out[i] = y - alignment;
    }
}

QVector<QPointF> gridPoints(const GridLevels& levels, double offsetDb)
{
    QVector<QPointF> points;
    points.reserve(DisplayGridSize);
    for (int i = 0; i < DisplayGridSize; ++i) {
        const double y = levels[i] + offsetDb;
        // Non-finite levels are dropped rather than plotted, so the returned vector can be shorter
        // than the grid.
        if (std::isfinite(y))
            points.append(QPointF(DisplayFrequencyGrid[i], y));
    }
    return points;
}
