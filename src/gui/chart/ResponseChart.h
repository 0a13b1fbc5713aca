#pragma once

// The response chart: the combined response of the band table the window
// edits, the filtered response, each band's own curve and the source and
// target curves, on a log frequency axis and a level axis the window's wheel
// steps. The window tells it what to show (the layer switches, the curves,
// the band edited) and where to find the table it draws; it decides nothing
// about the device or the settings itself.
//
// A redraw touches only the curves that changed, and each curve, grid line
// and axis line is kept as a picture, so a knob's notch repaints the chart
// once and strokes only the edited curves.

#include "core/curves/ResponseComputation.h"
#include "core/model/BandTables.h"
#include "core/model/FilterMath.h"

#include <QPen>
#include <QPointF>
#include <QVector>
#include <QtCharts/QChartView>

#include <functional>

class QGraphicsObject;

namespace QtCharts {
class QLogValueAxis;
class QSplineSeries;
class QValueAxis;
} // namespace QtCharts

class ResponseChart : public QtCharts::QChartView
{
    Q_OBJECT

public:
    // The fifteen curves by position: 0 combined, 1 source, 2 target,
    // 3 filtered, band b at b + 3.
    enum SeriesIndex
    {
        CombinedSeries = 0,
        SourceSeries = 1,
        TargetSeries = 2,
        FilteredSeries = 3,
        FirstBandSeries = 4,
        SeriesCount = 15,
    };

    // The six layer switches.
    struct Layers
    {
        bool combined = true;
        bool filtered = false;
        bool each = false;
        bool compensated = false; // source and target drawn less the target
        bool source = false;
        bool target = false;
    };

    explicit ResponseChart(QWidget* parent = nullptr);

    // Where the table to draw is found: asked at each drawing, since the
    // channel mode may pick another table between two of them.
    void setBandSource(std::function<ActiveBandTable()> source);

    QtCharts::QSplineSeries* series(int index) const;
    // The combined response in dB of the table drawn last, the preamp not
    // added; worked out here when no curve shown needed it.
    const GridLevels& combinedLevels();
    bool isCompensated() const { return layers.compensated; }

    // Drawing held while the window fills its widgets (whose edits would each
    // redraw); the layers are drawn once when the outermost hold ends.
    class Hold
    {
    public:
        explicit Hold(ResponseChart& chart);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ResponseChart& c;
    };

    // The layer switches one at a time, each redrawing what it shows.
    void showCombined(bool shown);
    void showFiltered(bool shown);
    void showEach(bool shown);
    void showCompensated(bool compensated);
    void showSource(bool shown);
    void showTarget(bool shown);
    // All six at once (stored marks), each curve drawn once.
    void setLayers(const Layers& shown);

    // The source or target curve chosen; a removed one is flat.
    void setSourceCurve(const CurveRows& rows);
    void setTargetCurve(const CurveRows& rows);
    void removeSourceCurve();
    void removeTargetCurve();
    // Both curves and the responses drawn again (after either changed).
    void redrawCurveLayers();

    // Band `band` was edited: its curve is the one a refresh redraws.
    void bandEdited(int band);
    // A band switched off: its own curve goes.
    void clearBandResponse(int band);
    // The band curves of the table, when they are shown.
    void redrawBandLayers();
    // One wheel step: 1 dB more at each end of the level axis (`outward`) or
    // 1 dB less, kept within -98..98 dB and beyond -10..10 dB.
    void stepLevelAxis(bool outward);

public slots:
    // The combined and filtered responses and the edited band's curve.
    void refreshResponseCurves();
    void drawCombinedResponse();
    void drawBandResponse(int band);
    void clearEachFilterCurves();

signals:
    // A response was asked for (drawn or held): the user is at work.
    void responseAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ResponseChartTestAccess;

    QtCharts::QLogValueAxis* axisX = nullptr;
    QtCharts::QValueAxis* axisY = nullptr;
    std::function<ActiveBandTable()> bands;
    Layers layers;
    CurveRows sourcePoints;
    CurveRows targetPoints;
    GridLevels combined{};
    // `combined` is not that of the table drawn last: no shown curve needed it.
    bool combinedStale = false;
    // The band last edited (1..11), 0 for none.
    int editedBand = 0;
    int holds = 0;
    bool stale = false;
    // The chart's drawing of each series, by series index; empty if not found.
    QVector<QGraphicsObject*> seriesDrawings;

    // True (and the chart marked for the hold's end) while drawing is held.
    bool held();
    // Every computed layer from the table and the layer switches.
    void redrawLayers();
    void drawFilteredFr();
    void drawEachFilterCurves();
    void drawSourceCurve();
    void drawTargetCurve();
    // Points and pens go to a series only when they differ from what it has.
    static void setSeriesPen(QtCharts::QSplineSeries* series, const QPen& pen);
    static void setSeriesPoints(QtCharts::QSplineSeries* series, const QVector<QPointF>& points);
    static void clearSeries(QtCharts::QSplineSeries* series);
    // Unchanged curves are not drawn again when another one changes.
    void cacheSeriesDrawings();
    // Grid and axis lines kept as pictures like the curves; at scale 1 the
    // grid's pens are cosmetic.
    void keepSeriesPictures();
};
