// The response chart of the main window: its series and axes, the six layer
// switches and the drawing of the computed curves.
#include "gui/mainwindow/MainWindow.h"

#include "core/shell/SystemSettings.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/KeptItemPicture.h"

#include <QCheckBox>
#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>

using namespace QtCharts;

namespace {

const QColor kBandColours[BandCount] = {QColor(0, 200, 0),     QColor(38, 73, 155),  QColor(140, 28, 140),
                                        QColor(146, 51, 57),   QColor(58, 43, 166),  QColor(29, 102, 83),
                                        QColor(61, 82, 96),    QColor(174, 201, 93), QColor(135, 192, 215),
                                        QColor(211, 135, 135), QColor(132, 214, 185)};

const char* const kChannelModeComboSheet =
    "QComboBox{background-color: rgb(0, 0, 0);border: 2px solid rgb(56, 56, 56);border-radius: 10px;"
    "color: rgb(255, 255, 255);font-family: \"微软雅黑\";padding-left: 8px;}"
    "QComboBox::drop-down{border: none;}"
    "QComboBox::down-arrow{image: url(:ThirdPartyResources/images/ArrowDownBold.png);width: 10px;height: "
    "10px;}"
    "QComboBox::down-arrow:on{image: url(:ThirdPartyResources/images/ArrowUpBold.png);width: 12px;height: "
    "12px;}"
    "QComboBox QAbstractItemView{color: rgb(255, 255, 255);background-color: rgb(0, 0, 0);"
    "selection-background-color: gray;outline: 0px;}"
    "QComboBox QAbstractItemView::item{height: 30px;}"
    "QComboBox QAbstractItemView::item:hover{background-color: gray;}"
    "QComboBox QAbstractItemView::item:selected{background-color: gray;}";

} // namespace

QSplineSeries* MainWindow::chartSeries(int index) const
{
    return static_cast<QSplineSeries*>(chart->series().at(index));
}

void MainWindow::setSeriesPen(QSplineSeries* series, const QPen& pen)
{
    if (series->pen() != pen)
        series->setPen(pen);
}

void MainWindow::setSeriesPoints(QSplineSeries* series, const QVector<QPointF>& points)
{
    // A replaced series is laid out and painted again; most refreshes leave
    // most curves as they were.
    if (series->count() == points.size() && series->pointsVector() == points)
        return;
    series->replace(points);
}

void MainWindow::clearSeries(QSplineSeries* series)
{
    if (series->count() > 0)
        series->clear();
}

MainWindow::ChartBatch::ChartBatch(MainWindow& window) : w(window)
{
    ++w.chartHold;
}

MainWindow::ChartBatch::~ChartBatch()
{
    if (--w.chartHold == 0 && w.chartStale) {
        w.chartStale = false;
        w.redrawLayers();
    }
}

bool MainWindow::chartHeld()
{
    if (chartHold == 0)
        return false;
    chartStale = true;
    return true;
}

void MainWindow::redrawLayers()
{
    drawCombinedResponse();
    if (filteredShown)
        drawFilteredFr();
    else
        clearSeries(chartSeries(FilteredSeries));
    if (eachShown)
        drawEachFilterCurves();
    else
        clearEachFilterCurves();
}

void MainWindow::setupChart()
{
    QList<QSplineSeries*> series;
    for (int i = 0; i < ChartSeriesCount; ++i)
        series.append(new QSplineSeries(this));
    series[CombinedSeries]->setName(QStringLiteral("spline"));
    series[SourceSeries]->setName(QStringLiteral("spline1"));
    series[TargetSeries]->setName(QStringLiteral("spline2"));
    series[FilteredSeries]->setName(QStringLiteral("spline3"));

    chart->legend()->hide();
    for (QSplineSeries* s : series)
        chart->addSeries(s);
    chartView->setChart(chart);
    chartView->setRenderHint(QPainter::Antialiasing);

    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    axisX->setRange(20, 22000);
    axisX->setBase(10);
    axisX->setMinorTickCount(8);
    axisY->setRange(-20, 20);

    chartView->installEventFilter(this);

    for (QSplineSeries* s : series) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }

    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setTheme(QChart::ChartThemeDark);
    chartView->setStyleSheet(QStringLiteral("border: 0px solid grey;"));
    // The chart's background covers the whole view: a new curve repaints the
    // view alone, not the five widgets it sits in.
    chartView->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    channelModeLabel = new QLabel(this);
    channelModeLabel->setText(QStringLiteral("PEQ Mode:"));
    channelModeLabel->setIndent(25);
    channelModeLabel->setStyleSheet(QStringLiteral("background: #000000; width: 5px;"));
    channelModeCombo->setStyleSheet(QString::fromUtf8(kChannelModeComboSheet));

    auto* left = new QHBoxLayout();
    left->setContentsMargins(0, 25, 0, 0);
    left->setSpacing(1);
    left->addWidget(channelModeLabel);
    left->addWidget(channelModeCombo);
    left->addSpacing(60);
    left->addWidget(new QLabel(this));
    left->addWidget(new QLabel(this));
    auto* right = new QHBoxLayout();
    right->setContentsMargins(0, 25, 0, 0);
    right->addWidget(new QLabel(this));
    right->addSpacing(100);
    right->addWidget(rightChannelButton);
    auto* top = new QHBoxLayout();
    top->addLayout(left);
    top->addLayout(right);
    auto* host = new QVBoxLayout();
    host->setContentsMargins(0, 0, 0, 0);
    host->addLayout(top);
    host->addWidget(chartView);
    ui->widget_3->setLayout(host);

    chart->setBackgroundBrush(QBrush(QColor(0, 0, 0)));
    cacheSeriesDrawings();

    drawCombinedResponse();
}

void MainWindow::cacheSeriesDrawings()
{
    // A change to one curve repaints the plot area and every curve in it, each
    // antialiased (most of them dashed) curve stroked again though unchanged.
    // Kept as a picture per curve, an unchanged one is only copied. A series'
    // drawing is the chart's line item that hides with it; if that does not
    // single out one item per series, every curve is drawn directly as before.
    QList<QGraphicsItem*> drawings;
    QList<QGraphicsItem*> pending = chart->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeLast();
        pending += item->childItems();
        const QGraphicsObject* object = item->toGraphicsObject();
        if (object && object->inherits("QtCharts::XYChart"))
            drawings << item;
    }
    QVector<QGraphicsObject*> drawingOf;
    for (int i = 0; i < ChartSeriesCount; ++i) {
        QSplineSeries* series = chartSeries(i);
        series->setVisible(false);
        QGraphicsItem* hidden = nullptr;
        int hiddenCount = 0;
        for (QGraphicsItem* item : drawings) {
            if (!item->isVisible()) {
                hidden = item;
                ++hiddenCount;
            }
        }
        series->setVisible(true);
        if (hiddenCount != 1)
            return;
        drawingOf << hidden->toGraphicsObject();
    }
    seriesDrawings = drawingOf;
    for (int i = 0; i < ChartSeriesCount; ++i) {
        // The item owns its picture keeper. The picture also notices the
        // item's own updates, but only once the scene has gathered them; a
        // paint may come first, so a change to what is drawn drops it now.
        auto* picture = new KeptItemPicture;
        seriesDrawings[i]->setGraphicsEffect(picture);
        const auto drop = [picture] { picture->dropPicture(); };
        QSplineSeries* series = chartSeries(i);
        connect(series, &QXYSeries::pointsReplaced, picture, drop);
        connect(series, &QXYSeries::pointsRemoved, picture, drop);
        connect(series, &QXYSeries::pointRemoved, picture, drop);
        connect(series, &QXYSeries::pointAdded, picture, drop);
        connect(series, &QXYSeries::pointReplaced, picture, drop);
        connect(series, &QXYSeries::penChanged, picture, drop);
        connect(chart, &QChart::plotAreaChanged, picture, drop);
        connect(axisX, &QLogValueAxis::rangeChanged, picture, drop);
        connect(axisY, &QValueAxis::rangeChanged, picture, drop);
    }
    keepSeriesPictures();
}

void MainWindow::keepSeriesPictures()
{
    // At scale 1 a cosmetic grid pen draws the very pixels of the theme's
    // 1 px pen, and a cosmetic line's bounds (asked for several times on each
    // repaint) need no stroked outline. At other scales the two differ.
    const qreal gridWidth = chartView->devicePixelRatioF() == 1.0 ? 0.0 : 1.0;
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
    QList<QGraphicsItem*> pending = chart->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeLast();
        pending += item->childItems();
        if (item->type() == QGraphicsLineItem::Type && !item->graphicsEffect())
            item->setGraphicsEffect(new KeptItemPicture);
    }
}

void MainWindow::refreshResponseCurves()
{
    if (chartHeld()) {
        restartIdleTimer();
        return;
    }
    drawCombinedResponse();
    if (filteredShown)
        drawFilteredFr();
    if (eachShown) {
        const ActiveBandTable active = activeTable();
        if (active.channels == EditChannels::Second)
            qDebug() << "each_EQ_num:" << each_EQ_num;
        if (each_EQ_num >= 1 && each_EQ_num <= BandCount && (*active.table)[each_EQ_num]->status == 1)
            drawBandResponse(each_EQ_num);
    }
}

void MainWindow::drawCombinedResponse()
{
    restartIdleTimer();
    if (chartHeld())
        return;
    QSplineSeries* series = chartSeries(CombinedSeries);
    setSeriesPen(series, QPen(QColor(255, 85, 0), 3));
    const BandTable& table = *activeTable().table;
    computeCombinedLevels(table, combinedLevels);
    setChartPreampDb(preampLevelDb(table));
    if (!combinedShown) {
        clearSeries(series);
        return;
    }
    setSeriesPoints(series, gridPoints(combinedLevels, chartPreampDb));
}

void MainWindow::drawFilteredFr()
{
    if (chartHeld())
        return;
    QSplineSeries* series = chartSeries(FilteredSeries);
    setSeriesPen(series, QPen(QColor(0, 255, 255), 2));
    GridLevels levels;
    computeFilteredLevels(combinedLevels, chartPreampDb, sourceFrPoints, targetPoints, compensatedView,
                          SystemSettings::Filtered_FR_alignment, levels);
    setSeriesPoints(series, gridPoints(levels));
}

void MainWindow::drawBandResponse(int band)
{
    if (band < 1 || band > BandCount || chartHeld())
        return;
    GridLevels levels;
    computeBandLevels(*(*activeTable().table)[band], levels);
    setSeriesPoints(chartSeries(band + 3), gridPoints(levels));
}

void MainWindow::drawEachFilterCurves()
{
    if (chartHeld())
        return;
    const BandTable& table = *activeTable().table;
    for (int band = 1; band <= BandCount; ++band) {
        QSplineSeries* series = chartSeries(band + 3);
        setSeriesPen(series, QPen(QBrush(kBandColours[band - 1]), 2, Qt::DashLine));
        if (table[band]->status != 1) {
            clearSeries(series);
            continue;
        }
        GridLevels levels;
        computeBandLevels(*table[band], levels);
        setSeriesPoints(series, gridPoints(levels));
    }
}

void MainWindow::clearEachFilterCurves()
{
    if (chartHeld())
        return;
    for (int band = 1; band <= BandCount; ++band)
        clearSeries(chartSeries(band + 3));
}

void MainWindow::redrawEachFilterCurves(const BandTable& table)
{
    if (chartHeld())
        return;
    for (int band = 1; band <= BandCount; ++band) {
        if (table[band]->status == 1)
            drawBandResponse(band);
        else
            clearSeries(chartSeries(band + 3));
    }
}

void MainWindow::on_checkBox_target_clicked(bool checked)
{
    SystemSettings::setTarget_Mark(checked);
    targetShown = checked;
    refreshResponseCurves();
    if (checked)
        tar_csv_draw(targetPoints);
    else
        clearSeries(chartSeries(TargetSeries));
    qDebug() << "on_checkBox_target_clicked:" << checked;
}

void MainWindow::on_checkBox_frequency_clicked(bool checked)
{
    SystemSettings::setSource_Mark(checked);
    sourceShown = checked;
    refreshResponseCurves();
    if (checked)
        fre_csv_draw(sourceFrPoints);
    else
        clearSeries(chartSeries(SourceSeries));
}

void MainWindow::on_checkBox_each_clicked(bool checked)
{
    SystemSettings::setEach_Mark(checked);
    eachShown = checked;
    if (checked)
        drawEachFilterCurves();
    else
        clearEachFilterCurves();
}

void MainWindow::on_checkBox_EQ_clicked(bool checked)
{
    SystemSettings::setCombined_Mark(checked);
    combinedShown = checked;
    if (checked)
        refreshResponseCurves();
    else
        clearSeries(chartSeries(CombinedSeries));
    qDebug() << "on_checkBox_EQ_clicked:" << checked;
}

void MainWindow::on_checkBox_combined_clicked(bool checked)
{
    SystemSettings::setFiltered_Mark(checked);
    filteredShown = checked;
    refreshResponseCurves();
    if (!checked)
        clearSeries(chartSeries(FilteredSeries));
}

void MainWindow::on_checkBox_open_clicked(bool checked)
{
    SystemSettings::setRaw_Mark(checked);
    compensatedView = checked;
    const bool english = SystemSettings::Language == 1;
    if (checked)
        ui->checkBox_open->setText(english ? QStringLiteral("Compensated") : QStringLiteral("补偿"));
    else
        ui->checkBox_open->setText(english ? QStringLiteral("Raw") : QStringLiteral("原始"));
    refreshResponseCurves();
    if (sourceShown)
        fre_csv_draw(sourceFrPoints);
    if (targetShown)
        tar_csv_draw(targetPoints);
    qDebug() << "on_checkBox_open_clicked:" << checked;
}

void MainWindow::CheckBox_Change_UI()
{
    ui->checkBox_open->setChecked(SystemSettings::Raw_Mark);
    ui->checkBox_combined->setChecked(SystemSettings::Filtered_Mark);
    ui->checkBox_EQ->setChecked(SystemSettings::Combined_Mark);
    ui->checkBox_each->setChecked(SystemSettings::Each_Mark);
    ui->checkBox_frequency->setChecked(SystemSettings::Source_Mark);
    ui->checkBox_target->setChecked(SystemSettings::Target_Mark);

    // What the six box handlers leave behind, with each curve drawn once.
    targetShown = SystemSettings::Target_Mark;
    eachShown = SystemSettings::Each_Mark;
    filteredShown = SystemSettings::Filtered_Mark;
    compensatedView = SystemSettings::Raw_Mark;
    sourceShown = SystemSettings::Source_Mark;
    combinedShown = SystemSettings::Combined_Mark;
    const bool english = SystemSettings::Language == 1;
    if (compensatedView)
        ui->checkBox_open->setText(english ? QStringLiteral("Compensated") : QStringLiteral("补偿"));
    else
        ui->checkBox_open->setText(english ? QStringLiteral("Raw") : QStringLiteral("原始"));
    if (!chartHeld())
        redrawLayers();
    if (sourceShown)
        fre_csv_draw(sourceFrPoints);
    else
        clearSeries(chartSeries(SourceSeries));
    if (targetShown)
        tar_csv_draw(targetPoints);
    else
        clearSeries(chartSeries(TargetSeries));
}
