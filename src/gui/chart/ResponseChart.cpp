#include "gui/chart/ResponseChart.h"

#include "core/shell/SystemSettings.h"
#include "gui/chart/KeptItemPicture.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

using namespace QtCharts;

namespace {

const QColor kBandColours[BandCount] = {QColor(0, 200, 0),     QColor(38, 73, 155),  QColor(140, 28, 140),
                                        QColor(146, 51, 57),   QColor(58, 43, 166),  QColor(29, 102, 83),
                                        QColor(61, 82, 96),    QColor(174, 201, 93), QColor(135, 192, 215),
                                        QColor(211, 135, 135), QColor(132, 214, 185)};

// The level axis never shows less than -10..10 dB nor more than -98..98 dB.
constexpr double kInnerLevel = 10.0;
constexpr double kOuterLevel = 98.0;

CurveRows flatCurve()
{
    CurveRows rows;
    rows.reserve(DisplayGridSize);
    for (double f : DisplayFrequencyGrid)
        rows.append(QPointF(f, 0.0));
    return rows;
}

// The chart points of a curve; in the compensated view the target's level of
// the same row is taken off (0 dB for a row the target does not have).
QVector<QPointF> curveChartPoints(const CurveRows& points, bool compensated, const CurveRows& target)
{
    QVector<QPointF> out;
    out.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        const double y = compensated ? points[i].y() - curveLevelAt(target, i) : points[i].y();
        if (std::isfinite(points[i].x()) && std::isfinite(y))
            out.append(QPointF(points[i].x(), y));
    }
    return out;
}

} // namespace

// The view takes the chart at construction: a view made without one creates
// its own, which setChart() would later orphan.
ResponseChart::ResponseChart(QWidget* parent)
    : QChartView(new QChart(), parent), axisX(new QLogValueAxis(this)), axisY(new QValueAxis(this)),
      sourcePoints(flatCurve()), targetPoints(flatCurve())
{
    QChart* c = chart();
    QList<QSplineSeries*> all;
    for (int i = 0; i < SeriesCount; ++i)
        all.append(new QSplineSeries(this));
    all[CombinedSeries]->setName(QStringLiteral("spline"));
    all[SourceSeries]->setName(QStringLiteral("spline1"));
    all[TargetSeries]->setName(QStringLiteral("spline2"));
    all[FilteredSeries]->setName(QStringLiteral("spline3"));

    c->legend()->hide();
    for (QSplineSeries* s : all)
        c->addSeries(s);
    setRenderHint(QPainter::Antialiasing);

    c->addAxis(axisX, Qt::AlignBottom);
    c->addAxis(axisY, Qt::AlignLeft);
    axisX->setRange(20, 22000);
    axisX->setBase(10);
    axisX->setMinorTickCount(8);
    axisY->setRange(-20, 20);

    // A change of screen is seen before the view handles it.
    installEventFilter(this);

    for (QSplineSeries* s : all) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }

    c->setMargins(QMargins(0, 0, 0, 0));
    c->setTheme(QChart::ChartThemeDark);
    setStyleSheet(QStringLiteral("border: 0px solid grey;"));
    // The chart's background covers the whole view: a new curve repaints the
    // view alone, not the widgets it sits in.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    c->setBackgroundBrush(QBrush(QColor(0, 0, 0)));
    cacheSeriesDrawings();
}

void ResponseChart::setBandSource(std::function<ActiveBandTable()> source)
{
    bands = std::move(source);
}

QSplineSeries* ResponseChart::series(int index) const
{
    return static_cast<QSplineSeries*>(chart()->series().at(index));
}

void ResponseChart::setSeriesPen(QSplineSeries* series, const QPen& pen)
{
    if (series->pen() != pen)
        series->setPen(pen);
}

void ResponseChart::setSeriesPoints(QSplineSeries* series, const QVector<QPointF>& points)
{
    // A replaced series is laid out and painted again; most refreshes leave
    // most curves as they were.
    if (series->count() == points.size() && series->pointsVector() == points)
        return;
    series->replace(points);
}

void ResponseChart::clearSeries(QSplineSeries* series)
{
    if (series->count() > 0)
        series->clear();
}

ResponseChart::Hold::Hold(ResponseChart& chart) : c(chart)
{
    ++c.holds;
}

ResponseChart::Hold::~Hold()
{
    if (--c.holds == 0 && c.stale) {
        c.stale = false;
        c.redrawLayers();
    }
}

bool ResponseChart::held()
{
    if (holds == 0)
        return false;
    stale = true;
    return true;
}

void ResponseChart::redrawLayers()
{
    drawCombinedResponse();
    if (layers.filtered)
        drawFilteredFr();
    else
        clearSeries(series(FilteredSeries));
    if (layers.each)
        drawEachFilterCurves();
    else
        clearEachFilterCurves();
}

void ResponseChart::cacheSeriesDrawings()
{
    // A change to one curve repaints the plot area and every curve in it, each
    // antialiased (most of them dashed) curve stroked again though unchanged.
    // Kept as a picture per curve, an unchanged one is only copied. A series'
    // drawing is the chart's line item that hides with it; if that does not
    // single out one item per series, every curve is drawn directly as before.
    QList<QGraphicsItem*> drawings;
    QList<QGraphicsItem*> pending = chart()->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeLast();
        pending += item->childItems();
        const QGraphicsObject* object = item->toGraphicsObject();
        if (object && object->inherits("QtCharts::XYChart"))
            drawings << item;
    }
    QVector<QGraphicsObject*> drawingOf;
    for (int i = 0; i < SeriesCount; ++i) {
        QSplineSeries* s = series(i);
        s->setVisible(false);
        QGraphicsItem* hidden = nullptr;
        int hiddenCount = 0;
        for (QGraphicsItem* item : drawings) {
            if (!item->isVisible()) {
                hidden = item;
                ++hiddenCount;
            }
        }
        s->setVisible(true);
        if (hiddenCount != 1)
            return;
        drawingOf << hidden->toGraphicsObject();
    }
    seriesDrawings = drawingOf;
    for (int i = 0; i < SeriesCount; ++i) {
        // The item owns its picture keeper. The picture also notices the
        // item's own updates, but only once the scene has gathered them; a
        // paint may come first, so a change to what is drawn drops it now.
        auto* picture = new KeptItemPicture;
        seriesDrawings[i]->setGraphicsEffect(picture);
        const auto drop = [picture] { picture->dropPicture(); };
        QSplineSeries* s = series(i);
        connect(s, &QXYSeries::pointsReplaced, picture, drop);
        connect(s, &QXYSeries::pointsRemoved, picture, drop);
        connect(s, &QXYSeries::pointRemoved, picture, drop);
        connect(s, &QXYSeries::pointAdded, picture, drop);
        connect(s, &QXYSeries::pointReplaced, picture, drop);
        connect(s, &QXYSeries::penChanged, picture, drop);
        connect(chart(), &QChart::plotAreaChanged, picture, drop);
        connect(axisX, &QLogValueAxis::rangeChanged, picture, drop);
        connect(axisY, &QValueAxis::rangeChanged, picture, drop);
    }
    keepSeriesPictures();
}

void ResponseChart::keepSeriesPictures()
{
    // At scale 1 a cosmetic grid pen draws the very pixels of the theme's
    // 1 px pen, and a cosmetic line's bounds (asked for several times on each
    // repaint) need no stroked outline. At other scales the two differ.
    const qreal gridWidth = devicePixelRatioF() == 1.0 ? 0.0 : 1.0;
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX), static_cast<QAbstractAxis*>(axisY)}) {
        QPen grid = axis->gridLinePen();
        if (grid.widthF() != gridWidth) {
            grid.setWidthF(gridWidth);
            axis->setGridLinePen(grid);
        }
        QPen minor = axis->minorGridLinePen();
        if (minor.widthF() != gridWidth) {
            minor.setWidthF(gridWidth);
            axis->setMinorGridLinePen(minor);
        }
    }
    // The grid and axis lines under a changed curve are drawn again with it;
    // kept as pictures they are copied. A line item's picture is made again
    // when the line moves or its pen changes.
    QList<QGraphicsItem*> pending = chart()->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeLast();
        pending += item->childItems();
        if (item->type() == QGraphicsLineItem::Type && !item->graphicsEffect())
            item->setGraphicsEffect(new KeptItemPicture);
    }
}

bool ResponseChart::eventFilter(QObject* watched, QEvent* event)
{
    // The kept pictures depend on the screen's scale.
    const QEvent::Type type = event->type();
    if (watched == this && (type == QEvent::Show || type == QEvent::ScreenChangeInternal))
        keepSeriesPictures();
    return QChartView::eventFilter(watched, event);
}

void ResponseChart::stepLevelAxis(bool outward)
{
    const double step = outward ? 1.0 : -1.0;
    const double lo = std::max(-kOuterLevel, std::min(axisY->min() - step, -kInnerLevel));
    const double hi = std::min(kOuterLevel, std::max(axisY->max() + step, kInnerLevel));
    axisY->setRange(lo, hi);
}

void ResponseChart::refreshResponseCurves()
{
    if (held()) {
        emit responseAsked();
        return;
    }
    drawCombinedResponse();
    if (layers.filtered)
        drawFilteredFr();
    if (layers.each) {
        const ActiveBandTable active = bands();
        if (active.channels == EditChannels::Second)
            qDebug() << "each_EQ_num:" << editedBand;
        if (editedBand >= 1 && editedBand <= BandCount && (*active.table)[editedBand]->status == 1)
            drawBandResponse(editedBand);
    }
}

void ResponseChart::bandEdited(int band)
{
    editedBand = band;
    refreshResponseCurves();
}

void ResponseChart::drawCombinedResponse()
{
    emit responseAsked();
    if (held())
        return;
    QSplineSeries* s = series(CombinedSeries);
    setSeriesPen(s, QPen(QColor(255, 85, 0), 3));
    const BandTable& table = *bands().table;
    setChartPreampDb(preampLevelDb(table));
    // The filtered curve is drawn from the combined one.
    combinedStale = !layers.combined && !layers.filtered;
    if (!combinedStale)
        computeCombinedLevels(table, combined);
    if (!layers.combined) {
        clearSeries(s);
        return;
    }
    setSeriesPoints(s, gridPoints(combined, chartPreampDb));
}

const GridLevels& ResponseChart::combinedLevels()
{
    if (combinedStale) {
        computeCombinedLevels(*bands().table, combined);
        combinedStale = false;
    }
    return combined;
}

void ResponseChart::drawFilteredFr()
{
    if (held())
        return;
    QSplineSeries* s = series(FilteredSeries);
    setSeriesPen(s, QPen(QColor(0, 255, 255), 2));
    GridLevels levels;
    computeFilteredLevels(combinedLevels(), chartPreampDb, sourcePoints, targetPoints, layers.compensated,
                          SystemSettings::Filtered_FR_alignment, levels);
    setSeriesPoints(s, gridPoints(levels));
}

void ResponseChart::drawBandResponse(int band)
{
    if (band < 1 || band > BandCount || held())
        return;
    GridLevels levels;
    computeBandLevels(*(*bands().table)[band], levels);
    setSeriesPoints(series(band + 3), gridPoints(levels));
}

void ResponseChart::drawEachFilterCurves()
{
    if (held())
        return;
    const BandTable& table = *bands().table;
    for (int band = 1; band <= BandCount; ++band) {
        QSplineSeries* s = series(band + 3);
        setSeriesPen(s, QPen(QBrush(kBandColours[band - 1]), 2, Qt::DashLine));
        if (table[band]->status != 1) {
            clearSeries(s);
            continue;
        }
        GridLevels levels;
        computeBandLevels(*table[band], levels);
        setSeriesPoints(s, gridPoints(levels));
    }
}

void ResponseChart::clearEachFilterCurves()
{
    if (held())
        return;
    for (int band = 1; band <= BandCount; ++band)
        clearSeries(series(band + 3));
}

void ResponseChart::redrawBandLayers()
{
    if (!layers.each || held())
        return;
    const BandTable& table = *bands().table;
    for (int band = 1; band <= BandCount; ++band) {
        if (table[band]->status == 1)
            drawBandResponse(band);
        else
            clearSeries(series(band + 3));
    }
}

void ResponseChart::clearBandResponse(int band)
{
    clearSeries(series(band + 3));
}

void ResponseChart::drawSourceCurve()
{
    QSplineSeries* s = series(SourceSeries);
    setSeriesPen(s, QPen(QColor(255, 0, 0), 2));
    setSeriesPoints(s, curveChartPoints(sourcePoints, layers.compensated, targetPoints));
}

void ResponseChart::drawTargetCurve()
{
    qDebug() << "tar_csv_draw:" << targetPoints;
    QSplineSeries* s = series(TargetSeries);
    setSeriesPen(s, QPen(QColor(216, 216, 216), 2));
    setSeriesPoints(s, curveChartPoints(targetPoints, layers.compensated, targetPoints));
}

void ResponseChart::showTarget(bool shown)
{
    layers.target = shown;
    refreshResponseCurves();
    if (shown)
        drawTargetCurve();
    else
        clearSeries(series(TargetSeries));
}

void ResponseChart::showSource(bool shown)
{
    layers.source = shown;
    refreshResponseCurves();
    if (shown)
        drawSourceCurve();
    else
        clearSeries(series(SourceSeries));
}

void ResponseChart::showEach(bool shown)
{
    layers.each = shown;
    if (shown)
        drawEachFilterCurves();
    else
        clearEachFilterCurves();
}

void ResponseChart::showCombined(bool shown)
{
    layers.combined = shown;
    if (shown)
        refreshResponseCurves();
    else
        clearSeries(series(CombinedSeries));
}

void ResponseChart::showFiltered(bool shown)
{
    layers.filtered = shown;
    refreshResponseCurves();
    if (!shown)
        clearSeries(series(FilteredSeries));
}

void ResponseChart::showCompensated(bool compensated)
{
    layers.compensated = compensated;
    refreshResponseCurves();
    if (layers.source)
        drawSourceCurve();
    if (layers.target)
        drawTargetCurve();
}

void ResponseChart::setLayers(const Layers& shown)
{
    layers = shown;
    if (!held())
        redrawLayers();
    if (layers.source)
        drawSourceCurve();
    else
        clearSeries(series(SourceSeries));
    if (layers.target)
        drawTargetCurve();
    else
        clearSeries(series(TargetSeries));
}

void ResponseChart::setSourceCurve(const CurveRows& rows)
{
    sourcePoints = rows;
    if (layers.source)
        drawSourceCurve();
    if (layers.filtered)
        refreshResponseCurves();
}

void ResponseChart::setTargetCurve(const CurveRows& rows)
{
    targetPoints = rows;
    if (layers.target)
        drawTargetCurve();
    refreshResponseCurves();
    // The compensated source is measured against the target: it follows it.
    if (layers.source && layers.compensated)
        drawSourceCurve();
}

void ResponseChart::removeSourceCurve()
{
    clearSeries(series(SourceSeries));
    sourcePoints = flatCurve();
}

void ResponseChart::removeTargetCurve()
{
    clearSeries(series(TargetSeries));
    targetPoints = flatCurve();
}

void ResponseChart::redrawCurveLayers()
{
    refreshResponseCurves();
    if (layers.source)
        drawSourceCurve();
    if (layers.target)
        drawTargetCurve();
}
