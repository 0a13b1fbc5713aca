#pragma once

// The response chart's inner state for tests and benchmarks: its level axis,
// the layer switches, the source and target curves and the band last edited.
// Each accessor hands out the member itself.

#include "gui/chart/ResponseChart.h"

#include <QtCharts/QValueAxis>

class ResponseChartTestAccess
{
public:
    ResponseChartTestAccess() = delete;

    static QtCharts::QValueAxis*& axisY(ResponseChart& c) { return c.axisY; }
    static bool& combinedShown(ResponseChart& c) { return c.layers.combined; }
    static bool& filteredShown(ResponseChart& c) { return c.layers.filtered; }
    static bool& eachShown(ResponseChart& c) { return c.layers.each; }
    static bool& compensatedView(ResponseChart& c) { return c.layers.compensated; }
    static CurveRows& sourcePoints(ResponseChart& c) { return c.sourcePoints; }
    static CurveRows& targetPoints(ResponseChart& c) { return c.targetPoints; }
    static int& editedBand(ResponseChart& c) { return c.editedBand; }
};
