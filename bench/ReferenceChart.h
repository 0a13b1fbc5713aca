#pragma once

// The reference the chart benchmarks are measured against: a minimal Qt
// Charts window holding what the program's chart holds with the same layers
// shown: fifteen spline series on a logarithmic frequency axis, 182 points on
// each shown one, the same pens (the combined curve 3 px, the filtered and
// curve-file ones 2 px, each band's 2 px dashed), the dark theme on black,
// antialiased. A notch replaces what a gain notch replaces in the program:
// the combined curve, the filtered one and the edited band's.

#include "core/curves/ResponseComputation.h"
#include "core/model/BandTables.h"
#include "core/model/FilterMath.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QVector>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

#include <array>

namespace benchkit {

class ReferenceChart
{
public:
    static constexpr int SeriesCount = 15;

    // `bands` peaking bands (band b at 100 b² Hz, as the window benchmarks
    // set them); the layers say which series hold points.
    ReferenceChart(int bands, bool combined, bool eachBand, bool filtered)
        : bandCount(bands), showCombined(combined), showEach(eachBand), showFiltered(filtered)
    {
        using namespace QtCharts;
        static const QColor colours[BandCount] = {
            QColor(0, 200, 0),     QColor(38, 73, 155),   QColor(140, 28, 140), QColor(146, 51, 57),
            QColor(58, 43, 166),   QColor(29, 102, 83),   QColor(61, 82, 96),   QColor(174, 201, 93),
            QColor(135, 192, 215), QColor(211, 135, 135), QColor(132, 214, 185)};
        chart = new QChart;
        chart->legend()->hide();
        for (int i = 0; i < SeriesCount; ++i) {
            series[i] = new QSplineSeries;
            chart->addSeries(series[i]);
        }
        series[0]->setPen(QPen(QColor(255, 85, 0), 3));
        series[1]->setPen(QPen(QColor(255, 0, 0), 2));
        series[2]->setPen(QPen(QColor(216, 216, 216), 2));
        series[3]->setPen(QPen(QColor(0, 255, 255), 2));
        for (int band = 1; band <= BandCount; ++band)
            series[band + 3]->setPen(QPen(QBrush(colours[band - 1]), 2, Qt::DashLine));
        auto* axisX = new QLogValueAxis;
        auto* axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        axisX->setRange(20, 22000);
        axisX->setBase(10);
        axisX->setMinorTickCount(8);
        axisY->setRange(-20, 20);
        for (QSplineSeries* s : series) {
            s->attachAxis(axisX);
            s->attachAxis(axisY);
        }
        chart->setMargins(QMargins(0, 0, 0, 0));
        chart->setTheme(QChart::ChartThemeDark);
        chart->setBackgroundBrush(QBrush(QColor(0, 0, 0)));
        view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setStyleSheet(QStringLiteral("border: 0px solid grey;"));

        // Two states of every curve: the edited band's gain up and down.
        for (int state = 0; state < 2; ++state) {
            std::array<BandRecord, BandTableSize> records;
            records.fill(DefaultBandRecord);
            BandTable table;
            for (int i = 0; i < BandTableSize; ++i)
                table[i] = &records[i];
            for (int band = 1; band <= bandCount; ++band)
                *table[band] = BandRecord{1, FilterPeaking, 100 * band * band, band % 2 ? 3.0 : -4.5, 1.2};
            table[EditedBand]->gain += state ? 0.5 : 0.0;
            GridLevels levels;
            computeCombinedLevels(table, levels);
            combinedPoints[state] = gridPoints(levels);
            filteredPoints[state] = gridPoints(levels); // no source curve: the combined response
            for (int band = 1; band <= BandCount; ++band) {
                computeBandLevels(*table[band], levels);
                bandPoints[state][band] = gridPoints(levels);
            }
        }
        apply(0, true);
    }
    ~ReferenceChart() { delete view; }

    QtCharts::QChartView* view = nullptr;

    // One knob notch: the series a gain notch changes get their new points.
    void notch()
    {
        state ^= 1;
        apply(state, false);
    }

    // Every series with its points (for a comparison with the program's).
    QVector<QPointF> points(int index) const { return series[index]->pointsVector(); }

private:
    static constexpr int EditedBand = 3;

    void apply(int s, bool all)
    {
        if (showCombined)
            series[0]->replace(combinedPoints[s]);
        if (showFiltered)
            series[3]->replace(filteredPoints[s]);
        for (int band = 1; band <= bandCount && showEach; ++band) {
            if (all || band == EditedBand)
                series[band + 3]->replace(bandPoints[s][band]);
        }
    }

    int bandCount;
    bool showCombined, showEach, showFiltered;
    int state = 0;
    QtCharts::QChart* chart = nullptr;
    std::array<QtCharts::QSplineSeries*, SeriesCount> series{};
    QVector<QPointF> combinedPoints[2], filteredPoints[2];
    QVector<QPointF> bandPoints[2][BandCount + 1];
};

} // namespace benchkit
