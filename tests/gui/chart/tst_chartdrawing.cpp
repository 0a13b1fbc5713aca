// The chart's drawing: a band-panel refresh draws each curve once and leaves
// the curves the six layer handlers leave when run one by one; a curve kept
// as a picture looks exactly as one drawn directly; the device hears the same
// frames in the same order for a knob notch and a refresh.
#include "support/BandWindowFixture.h"
#include "support/LayerMarksRestored.h"
#include "support/MainWindowTestAccess.h"
#include "support/Restore.h"

#include "core/shell/SystemSettings.h"
#include "gui/chart/KeptItemPicture.h"

#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QImage>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

// The marks the layer boxes keep, in the order of the box row.
struct Marks
{
    // Each flag goes to the SystemSettings mark of the same name in setMarks. The Marks{...} rows
    // in the test data list their values in this field order, so reordering the fields changes
    // which layer every row turns on.
    bool raw, filtered, combined, each, source, target;
};
// This lets QTest::addColumn<Marks> and QFETCH carry the struct through data rows.
Q_DECLARE_METATYPE(Marks)

namespace {

// This only writes the six settings and redraws nothing. prepare calls config_update_ui afterwards
// so the chart reads them.
void setMarks(const Marks& m)
{
    SystemSettings::setRaw_Mark(m.raw);
    SystemSettings::setFiltered_Mark(m.filtered);
    SystemSettings::setCombined_Mark(m.combined);
    SystemSettings::setEach_Mark(m.each);
    SystemSettings::setSource_Mark(m.source);
    SystemSettings::setTarget_Mark(m.target);
}

// A measured-looking curve of `rows` rows on the display grid.
CurveRows curveRows(int rows, double swing, double phase)
{
    // Row i sits at DisplayFrequencyGrid[i] with level swing * sin(i / 9 + phase). For example,
    // row 0 with swing 4.0 and phase 0.3 gives about 1.18. rows must stay within the grid's
    // length, because each row indexes the grid directly.
    CurveRows out;
    for (int i = 0; i < rows; ++i)
        out << QPointF(DisplayFrequencyGrid[size_t(i)], swing * std::sin(i / 9.0 + phase));
    return out;
}

// Counts every change of a series' points.
class SeriesChanges : public QObject
{
public:
    // This connects all four point-changing signals of every series to one counter per series.
    // `this` is the connection context, so the connections end when a local spy goes out of scope.
    explicit SeriesChanges(MainWindow* w)
    {
        for (int i = 0; i < ResponseChart::SeriesCount; ++i) {
            QtCharts::QSplineSeries* s = w->responseChart()->series(i);
            // i is captured by value, so each series counts into its own slot rather than the last
            // index.
            const auto count = [this, i] { ++changes[i]; };
            connect(s, &QtCharts::QXYSeries::pointsReplaced, this, count);
            connect(s, &QtCharts::QXYSeries::pointsRemoved, this, count);
            connect(s, &QtCharts::QXYSeries::pointAdded, this, count);
            connect(s, &QtCharts::QXYSeries::pointReplaced, this, count);
        }
    }
    // The array is indexed by the ResponseChart series index and starts at zero.
    int changes[ResponseChart::SeriesCount] = {};
    // This sums over all series, so one check can assert that a refresh touched nothing at all.
    int total() const { return std::accumulate(std::begin(changes), std::end(changes), 0); }
    // This zeroes the counts but keeps the connections, so the same spy can measure a second
    // refresh.
    void reset() { std::fill(std::begin(changes), std::end(changes), 0); }
};

// This takes a snapshot of every series' points in series-index order. The vectors are values, so
// clearing the series afterwards leaves the snapshot intact.
QVector<QVector<QPointF>> allPoints(MainWindow* w)
{
    QVector<QVector<QPointF>> out;
    for (int i = 0; i < ResponseChart::SeriesCount; ++i)
        out << w->responseChart()->series(i)->pointsVector();
    return out;
}

// The chart's items kept as pictures.
QList<QGraphicsItem*> cachedItems(QGraphicsItem* root)
{
    // The search goes depth first. It keeps only items whose effect is an enabled KeptItemPicture,
    // and it still descends into the children of matched items.
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : root->childItems()) {
        // qobject_cast on an item without an effect yields null, so plain items are skipped.
        if (qobject_cast<KeptItemPicture*>(item->graphicsEffect()) && item->graphicsEffect()->isEnabled())
            found << item;
        found += cachedItems(item);
    }
    return found;
}

} // namespace

// One fixture serves every test slot, and the slots run in declaration order. Bands and marks are
// reset by prepare, but anything prepare does not touch, such as the level axis range, carries
// over from one test to the next.
class tst_chartdrawing : public QObject
{
    Q_OBJECT

    BandWindowFixture f;
    const LayerMarksRestored keepLayers;

    // Six bands of different shapes on the left, five on the right.
    void fillBands()
    {
        // fillTables(0) runs first so that the records written below override it for the bands
        // they set.
        f.fillTables(0);
        // Type cycles 1 + band % 3 over 2, 3, 1, 2, 3, 1. Frequency is 60·band², from 60 up to
        // 2160. Gain is +4.5 on odd bands and −6 on even ones. Q rises from 0.8 to 2.3. Band 3,
        // for example, gets type 1, frequency 540, gain 4.5 and Q 1.4.
        for (int band = 1; band <= 6; ++band)
            f.left[band] = BandRecord{1, quint8(1 + band % 3), 60 * band * band, band % 2 ? 4.5 : -6.0,
                                      0.5 + band * 0.3};
        // The right side's bands are all peaking, with frequency 150·band² (150 to 3750), gain −2
        // on odd bands and 3.5 on even ones, and Q 1.4.
        for (int band = 1; band <= 5; ++band)
            f.right[band] = BandRecord{1, FilterPeaking, 150 * band * band, band % 2 ? -2.0 : 3.5, 1.4};
        // Entry 0 lies outside both loops and gets its own record. Left and right differ there
        // only in gain.
        f.left[0] = BandRecord{1, FilterPeaking, 632, -2.5, 0.707};
        f.right[0] = BandRecord{1, FilterPeaking, 632, -1.0, 0.707};
    }

    // Mode, bands, curves and marks are all set before one config_update_ui. The processEvents
    // call then flushes the queued chart work, so every test starts from a fully drawn chart.
    void prepare(const QString& mode, const Marks& marks)
    {
        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, mode);
        fillBands();
        // The source curve covers the whole display grid. The target covers only its first 120
        // rows.
        MainWindowTestAccess::sourceFrPoints(*w) = curveRows(DisplayGridSize, 4.0, 0.3);
        MainWindowTestAccess::targetPoints(*w) = curveRows(120, 2.0, 1.1);
        setMarks(marks);
        w->config_update_ui();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        f.start();
        QVERIFY(f.attach());
    }
    void cleanupTestCase() { f.stop(); }

    // Two tests share these rows through their own _data slots. Each Marks value follows field
    // order: raw, filtered, combined, each, source, target.
    void layers_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Marks>("marks");
        QTest::newRow("L+R, combined only") << "L+R" << Marks{false, false, true, false, false, false};
        QTest::newRow("L+R, computed layers") << "L+R" << Marks{false, true, true, true, false, false};
        QTest::newRow("L+R, every layer, raw") << "L+R" << Marks{false, true, true, true, true, true};
        QTest::newRow("L, every layer, compensated") << "L" << Marks{true, true, true, true, true, true};
        QTest::newRow("R, every layer") << "R" << Marks{false, true, true, true, true, true};
        // With every layer hidden, the exact counts below expect zero changes even though the
        // gains moved.
        QTest::newRow("L+R, no layer") << "L+R" << Marks{false, false, false, false, false, false};
    }

    // A refresh changes each curve at most once, and one that finds nothing
    // changed changes none.
    void refreshDrawsEachCurveOnce_data() { layers_data(); }
    void refreshDrawsEachCurveOnce()
    {
        QFETCH(QString, mode);
        QFETCH(Marks, marks);
        MainWindow* w = f.w.get();
        prepare(mode, marks);
        // Something to redraw: every shown band's gain moves.
        BandRecord* table = mode == QLatin1String("R") ? f.right : f.left;
        // Every band up to BandCount gets 1.5 more gain and entry 0 gets 1.0 less, so the next
        // refresh has real changes to draw.
        for (int band = 1; band <= BandCount; ++band)
            table[band].gain += 1.5;
        table[0].gain -= 1.0;

        // The spy is created after prepare, so it counts only the refresh below.
        SeriesChanges spy(w);
        w->config_update_ui();
        QCoreApplication::processEvents();
        for (int i = 0; i < ResponseChart::SeriesCount; ++i)
            QVERIFY2(spy.changes[i] <= 1,
                     qPrintable(QStringLiteral("series %1 changed %2 times").arg(i).arg(spy.changes[i])));
        // A shown layer must redraw exactly once and a hidden one not at all. The series two past
        // FirstBandSeries stands in for the per-band curves.
        QCOMPARE(spy.changes[ResponseChart::CombinedSeries], marks.combined ? 1 : 0);
        QCOMPARE(spy.changes[ResponseChart::FilteredSeries], marks.filtered ? 1 : 0);
        QCOMPARE(spy.changes[ResponseChart::FirstBandSeries + 2], marks.each ? 1 : 0);

        // A second refresh with no data changed must emit no point signal on any series.
        spy.reset();
        w->config_update_ui();
        QCoreApplication::processEvents();
        QCOMPARE(spy.total(), 0);
    }

    // The refresh leaves every curve as the six layer handlers leave it when
    // each one draws by itself, point by point.
    void refreshMatchesTheHandlersOneByOne_data() { layers_data(); }
    void refreshMatchesTheHandlersOneByOne()
    {
        QFETCH(QString, mode);
        QFETCH(Marks, marks);
        MainWindow* w = f.w.get();
        prepare(mode, marks);
        const QVector<QVector<QPointF>> refreshed = allPoints(w);
        // The combined series holds one point per display-grid row when shown and is empty when
        // hidden.
        QCOMPARE(refreshed[ResponseChart::CombinedSeries].size(), marks.combined ? DisplayGridSize : 0);

        // Emptying every series first means whatever the handlers leave cannot be leftovers from
        // the refresh.
        for (int i = 0; i < ResponseChart::SeriesCount; ++i)
            w->responseChart()->series(i)->clear();
        // Each slot receives the mark its box stands for, and the pairing does not follow the
        // names. For example, on_checkBox_combined_clicked gets filtered, on_checkBox_open_clicked
        // gets raw, on_checkBox_frequency_clicked gets source and on_checkBox_EQ_clicked gets
        // combined.
        const std::pair<const char*, bool> handlers[] = {
            {"on_checkBox_target_clicked", marks.target},     {"on_checkBox_each_clicked", marks.each},
            {"on_checkBox_combined_clicked", marks.filtered}, {"on_checkBox_open_clicked", marks.raw},
            {"on_checkBox_frequency_clicked", marks.source},  {"on_checkBox_EQ_clicked", marks.combined},
        };
        // invokeMethod returns false when no invokable of that name takes a bool, so a renamed
        // slot fails here instead of silently drawing nothing.
        for (const auto& h : handlers)
            QVERIFY(QMetaObject::invokeMethod(w, h.first, Q_ARG(bool, h.second)));
        QCoreApplication::processEvents();
        const QVector<QVector<QPointF>> oneByOne = allPoints(w);
        // The vectors are compared exactly, so even a last-bit difference in one point fails the
        // series.
        for (int i = 0; i < ResponseChart::SeriesCount; ++i)
            QVERIFY2(refreshed[i] == oneByOne[i], qPrintable(QStringLiteral("series %1 differs").arg(i)));
    }

    // With every layer shown, after knob notches, a resized chart, a zoomed
    // level axis or a layer switched off and on, the chart looks the same
    // pixel for pixel whether unchanged curves and grid lines are kept as
    // pictures or everything is drawn afresh, the grid with the theme's pens.
    void keptPicturesLookTheSame_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("knob notches") << "notches";
        QTest::newRow("chart resized") << "resize";
        QTest::newRow("level axis zoomed") << "zoom";
        QTest::newRow("band layer off and on") << "layer";
        QTest::newRow("bands refreshed") << "refresh";
    }
    void keptPicturesLookTheSame()
    {
        QFETCH(QString, step);
        MainWindow* w = f.w.get();
        // Every layer except raw is shown, so all computed, source and target curves have pictures
        // to keep.
        prepare(QStringLiteral("L+R"), Marks{false, true, true, true, true, true});
        // A fixed size makes the two grabs below comparable, and the resize row shrinks the chart
        // from this known size.
        MainWindowTestAccess::chartView(*w)->resize(900, 420);
        QCoreApplication::processEvents();
        // First a picture of every curve, then the step.
        MainWindowTestAccess::chartView(*w)->grab();
        if (step == QLatin1String("notches")) {
            // This gives three rounds of three notches on different bands and knobs, with a grab
            // after each round. Pictures are therefore made mid-turn, not only at rest.
            for (int n = 0; n < 3; ++n) {
                bandwindow::notch(f.row(3).gainKnob, 1);
                bandwindow::notch(f.row(5).qKnob, -1);
                bandwindow::notch(f.row(1).freqKnob, 1);
                QCoreApplication::processEvents();
                MainWindowTestAccess::chartView(*w)->grab();
            }
        } else if (step == QLatin1String("resize")) {
            MainWindowTestAccess::chartView(*w)->resize(760, 380);
        } else if (step == QLatin1String("zoom")) {
            // One notch moves the axis maximum by one unit, as levelAxisStepShowsAtOnce also
            // checks, so two outward notches from 20 give 22. The zoom stays in place for the rows
            // that follow.
            bandwindow::notch(MainWindowTestAccess::chartView(*w), 1);
            bandwindow::notch(MainWindowTestAccess::chartView(*w), 1);
            QCOMPARE(MainWindowTestAccess::axisY(*w)->max(), 22.0);
        } else if (step == QLatin1String("layer")) {
            // The band layer is hidden and painted, band 2 is changed while hidden, and then the
            // layer is shown again. The shown curves must reflect the new gain rather than a
            // picture from before.
            MainWindowTestAccess::ui(*w)->checkBox_each->click();
            QCoreApplication::processEvents();
            MainWindowTestAccess::chartView(*w)->grab();
            f.left[2].gain = 9.0;
            MainWindowTestAccess::ui(*w)->checkBox_each->click();
        } else {
            // Band 4 is reshaped and band 6's status is cleared, then a full refresh runs, so one
            // refresh changes several curves at once.
            f.left[4] = BandRecord{1, FilterPeaking, 3000, 8.0, 2.0};
            f.left[6].status = 0;
            w->config_update_ui();
        }
        QCoreApplication::processEvents();
        const QImage kept =
            MainWindowTestAccess::chartView(*w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);

        QtCharts::QChart* chart = MainWindowTestAccess::chartView(*w)->chart();
        const QList<QGraphicsItem*> cached = cachedItems(chart);
        // At least one kept item per series must exist, and at least one grid line must also be
        // kept. Otherwise the comparison would not exercise the pictures at all.
        QVERIFY(cached.size() >= ResponseChart::SeriesCount);
        QVERIFY(std::any_of(cached.begin(), cached.end(),
                            [](QGraphicsItem* item) { return item->type() == QGraphicsLineItem::Type; }));
        for (QGraphicsItem* item : cached)
            item->graphicsEffect()->setEnabled(false);
        // The direct image draws the grid with the theme's pens set to width 1.0. The old pens are
        // stored so they can be put back.
        QList<std::pair<QtCharts::QAbstractAxis*, std::pair<QPen, QPen>>> gridPens;
        for (QtCharts::QAbstractAxis* axis : chart->axes()) {
            gridPens << std::make_pair(axis, std::make_pair(axis->gridLinePen(), axis->minorGridLinePen()));
            QPen grid = axis->gridLinePen();
            grid.setWidthF(1.0);
            axis->setGridLinePen(grid);
            QPen minor = axis->minorGridLinePen();
            minor.setWidthF(1.0);
            axis->setMinorGridLinePen(minor);
        }
        // QVERIFY and QCOMPARE return early on failure. The guard still re-enables the effects and
        // restores the pens so that later rows start unchanged. Both lists are captured by copy.
        auto restore = qScopeGuard([cached, gridPens] {
            for (QGraphicsItem* item : cached)
                item->graphicsEffect()->setEnabled(true);
            for (const auto& p : gridPens) {
                p.first->setGridLinePen(p.second.first);
                p.first->setMinorGridLinePen(p.second.second);
            }
        });
        // Without this update, the grab could reuse what was painted with the effects still
        // enabled.
        chart->update();
        QCoreApplication::processEvents();
        const QImage direct =
            MainWindowTestAccess::chartView(*w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Setting this variable saves both images for inspection. The test result does not depend
        // on it.
        if (qEnvironmentVariableIsSet("KO_SAVE_IMAGES")) {
            kept.save(QStringLiteral("/tmp/kept.png"));
            direct.save(QStringLiteral("/tmp/direct.png"));
        }
        QCOMPARE(kept.size(), direct.size());
        // Any single differing pixel fails the test; there is no tolerance here.
        int differing = 0;
        for (int y = 0; y < kept.height(); ++y) {
            for (int x = 0; x < kept.width(); ++x)
                differing += kept.pixel(x, y) != direct.pixel(x, y) ? 1 : 0;
        }
        QCOMPARE(differing, 0);
    }

    // A wheel step over the chart moves the level axis, and the very next
    // paint shows the curves at their new places, as drawn directly: the
    // grabs follow the step with no event between, so no later repaint can
    // make up for a picture kept from before.
    void levelAxisStepShowsAtOnce_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("outward") << 1;
        QTest::newRow("inward") << -1;
    }
    void levelAxisStepShowsAtOnce()
    {
        QFETCH(int, direction);
        MainWindow* w = f.w.get();
        QtCharts::QChartView* view = MainWindowTestAccess::chartView(*w);
        prepare(QStringLiteral("L+R"), Marks{false, true, true, true, true, true});
        view->resize(900, 420);
        // A known ±15 range makes one notch land exactly on 16 (outward) or 14 (inward).
        MainWindowTestAccess::axisY(*w)->setRange(-15, 15);
        QCoreApplication::processEvents();
        // At rest: every picture made for this very grab.
        view->grab();
        // The first grab makes the pictures and this second one paints from them, so `before`
        // shows the kept state at rest.
        const QImage before = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);

        bandwindow::notch(view, direction);
        // The guard is declared after the notch so the range returns to ±20 even if a check fails.
        // It runs after `restore`, because guards unwind in reverse order.
        auto back = qScopeGuard([w] {
            MainWindowTestAccess::axisY(*w)->setRange(-20, 20);
            QCoreApplication::processEvents();
        });
        QCOMPARE(MainWindowTestAccess::axisY(*w)->max(), 15.0 + direction);
        const QImage kept = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);

        const QList<QGraphicsItem*> cached = cachedItems(view->chart());
        QVERIFY(cached.size() >= ResponseChart::SeriesCount);
        for (QGraphicsItem* item : cached)
            item->graphicsEffect()->setEnabled(false);
        auto restore = qScopeGuard([cached] {
            for (QGraphicsItem* item : cached)
                item->graphicsEffect()->setEnabled(true);
        });
        const QImage direct = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (qEnvironmentVariableIsSet("KO_SAVE_IMAGES")) {
            before.save(QStringLiteral("/tmp/step-before.png"));
            kept.save(QStringLiteral("/tmp/step-kept.png"));
            direct.save(QStringLiteral("/tmp/step-direct.png"));
        }
        QCOMPARE(kept.size(), direct.size());
        // QRect's bottom() and right() are inclusive, so the loops use <= to cover the whole area.
        const auto differing = [](const QImage& a, const QImage& b, const QRect& area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
            return count;
        };
        // The curves themselves moved at once (not only the axis labels):
        // otherwise the comparison below would prove nothing.
        QtCharts::QChart* chart = view->chart();
        // The plot area is mapped from chart coordinates through the scene to the view. It is then
        // clipped to the image so the pixel loop never reads outside it.
        const QRect plot =
            view->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect() & direct.rect();
        QVERIFY(differing(before, direct, plot) > 0);
        QCOMPARE(differing(kept, direct, direct.rect()), 0);
    }

    // What the device receives for a knob notch (band 3's gain up one step)
    // and for a refresh, in order: the frames the program sent before the
    // chart's drawing was batched.
    void framesToTheDevice_data()
    {
        // Each row pairs a mode with the frames expected for one gain notch on band 3 and for a
        // refresh. Both expectations are space-separated text passed through EmulatedLink::frames
        // before comparison.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("notch");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("L+R")
            << "L+R" << QStringLiteral("9301:1 9303:10 9305:1 9306:1 9308:10 930A:1")
            << QStringLiteral(
                   "9E01:1 9C01:25162267 9C02:1 9C03:25162267 9C04:1 9101:2 9102:60 9103:0 9104:8000 9105:1 "
                   "9106:2 9107:60 9108:0 9109:8000 910A:1 9201:3 9202:240 9203:0 9204:11000 9205:1 9206:3 "
                   "9207:240 9208:0 9209:11000 920A:1 9301:1 9302:540 9303:10 9304:14000 9305:1 9306:1 "
                   "9307:540 9308:10 9309:14000 930A:1 9401:2 9402:960 9403:0 9404:17000 9405:1 9406:2 "
                   "9407:960 9408:0 9409:17000 940A:1 9501:3 9502:1500 9503:0 9504:20000 9505:1 9506:3 "
                   "9507:1500 9508:0 9509:20000 950A:1 9601:1 9602:2160 9603:-12 9604:23000 9605:1 9606:1 "
                   "9607:2160 9608:-12 9609:23000 960A:1 9705:0 970A:0 9805:0 980A:0 9905:0 990A:0 9A05:0 "
                   "9A0A:0 9B05:0 9B0A:0 9E01:0");
        QTest::newRow("L")
            << "L" << QStringLiteral("9301:1 9303:10 9305:1")
            << QStringLiteral(
                   "9E01:1 9C01:25162267 9C02:1 9101:2 9102:60 9103:0 9104:8000 9105:1 9201:3 9202:240 "
                   "9203:0 9204:11000 9205:1 9301:1 9302:540 9303:10 9304:14000 9305:1 9401:2 9402:960 "
                   "9403:0 9404:17000 9405:1 9501:3 9502:1500 9503:0 9504:20000 9505:1 9601:1 9602:2160 "
                   "9603:-12 9604:23000 9605:1 9705:0 9805:0 9905:0 9A05:0 9B05:0 9E01:0");
        QTest::newRow("R")
            << "R" << QStringLiteral("9306:1 9308:-3 930A:1")
            << QStringLiteral(
                   "9E01:1 9C03:29905387 9C04:1 9106:1 9107:150 9108:-4 9109:14000 910A:1 9206:1 9207:600 "
                   "9208:7 9209:14000 920A:1 9306:1 9307:1350 9308:-3 9309:14000 930A:1 9406:1 9407:2400 "
                   "9408:7 9409:14000 940A:1 9506:1 9507:3750 9508:-4 9509:14000 950A:1 960A:0 970A:0 "
                   "980A:0 990A:0 9A0A:0 9B0A:0 9E01:0");
    }
    void framesToTheDevice()
    {
        QFETCH(QString, mode);
        QFETCH(QString, notch);
        QFETCH(QString, refresh);
        MainWindow* w = f.w.get();
        prepare(mode, Marks{false, true, true, true, true, true});
        // Clearing the device log here keeps the frames written by prepare out of the notch's
        // read.
        EmulatedLink::device().clearWritten();
        bandwindow::notch(f.row(3).gainKnob, 1);
        QCoreApplication::processEvents();
        // The notch's frames are read only after processEvents, so anything the notch queues is
        // included.
        const QString notchFrames = EmulatedLink::writtenFrames();
        w->config_update_ui();
        QCoreApplication::processEvents();
        const QString refreshFrames = EmulatedLink::writtenFrames();
        // Both reads are taken before either comparison, so a notch mismatch still leaves the
        // refresh captured under the same conditions.
        QCOMPARE(notchFrames, EmulatedLink::frames(notch));
        QCOMPARE(refreshFrames, EmulatedLink::frames(refresh));
    }
};

// QTEST_MAIN supplies main() and runs the private slots in declaration order, which is why state
// such as the axis zoom reaches later tests. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(tst_chartdrawing)
#include "tst_chartdrawing.moc"
