#include "core/curves/ResponseComputation.h"

#include <cmath>

double chartPreampDb = 0.0;

void computeCombinedResponse(const BandTable& table, GridResponse& out)
{
    out.fill(std::complex<double>(1.0, 0.0));
    for (int band = 1; band <= BandCount; ++band) {
        const BandRecord& record = *table[band];
        if (record.status == 0)
            continue;
        const GridResponse h = responseOnDisplayGrid(bandFilter(record));
        for (int i = 0; i < DisplayGridSize; ++i)
            out[i] *= h[i];
    }
}

double preampLevelDb(const BandTable& table)
{
    const BandRecord& preamp = *table[0];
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

void computeFilteredLevels(const GridResponse& combined, double preampDb, const CurveRows& source,
                           const CurveRows& target, bool compensated, bool alignAt500Hz, GridLevels& out)
{
    const double alignment =
        alignAt500Hz ? curveLevelAt(source, DisplayGrid500Hz) + levelDb(combined[DisplayGrid500Hz]) : 0.0;
    for (int i = 0; i < DisplayGridSize; ++i) {
        double y = levelDb(combined[i]) + curveLevelAt(source, i) + preampDb;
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
        if (std::isfinite(y))
            points.append(QPointF(DisplayFrequencyGrid[i], y));
    }
    return points;
}
