// The chart on its own, fed by a band source it asks at each drawing: it
// draws the table the source gives at that moment; drawing asked for under a
// hold is done once, when the outermost hold ends, and not at all when
// nothing was asked; the wheel's steps keep the level axis within its bounds.
#include "support/OwnTable.h"
#include "support/ResponseChartTestAccess.h"

#include "core/curves/ResponseComputation.h"
#include "gui/chart/ResponseChart.h"

#include <QSignalSpy>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

void setBand(OwnTable& t, int band, double gain)
{
    BandRecord& r = t.records[band];
    r.status = 1;
    r.type = FilterPeaking;
    r.center_frequency = 1000;
    r.gain = gain;
    r.q = 1.0;
}

QVector<QPointF> combinedOf(const BandTable& table)
{
    GridLevels levels;
    computeCombinedLevels(table, levels);
    return gridPoints(levels, preampLevelDb(table));
}

QVector<QPointF> bandOf(const BandRecord& record)
{
    GridLevels levels;
    computeBandLevels(record, levels);
    return gridPoints(levels);
}

} // namespace

class tst_responsechart : public QObject
{
    Q_OBJECT

    OwnTable first;
    OwnTable second;
    BandTable* current = nullptr;
    std::unique_ptr<ResponseChart> chart;

    QVector<QPointF> points(int series) const { return chart->series(series)->pointsVector(); }

private slots:
    void init()
    {
        for (OwnTable* t : {&first, &second}) {
            for (int k = 0; k < BandTableSize; ++k)
                t->records[k] = DefaultBandRecord;
        }
        setBand(first, 1, 6.0);
        setBand(first, 2, -3.0);
        setBand(second, 1, -9.0);
        current = &first.table;
        chart = std::make_unique<ResponseChart>();
        chart->setBandSource([this] {
            return ActiveBandTable{current, EditChannels::Both, GainUnit::HalfDb};
        });
    }
    void cleanup() { chart.reset(); }

    // The source is asked anew at each drawing: switched between two drawings
    // (a channel-mode change), the curves follow it.
    void drawsTheTableTheSourceGivesNow()
    {
        chart->showEach(true);
        chart->drawCombinedResponse();
        QCOMPARE(points(ResponseChart::CombinedSeries), combinedOf(first.table));
        QCOMPARE(points(ResponseChart::FirstBandSeries + 1), bandOf(first.records[2]));

        current = &second.table;
        chart->bandEdited(1);
        QCOMPARE(points(ResponseChart::CombinedSeries), combinedOf(second.table));
        QCOMPARE(points(ResponseChart::FirstBandSeries), bandOf(second.records[1]));
        chart->redrawBandLayers();
        QVERIFY(points(ResponseChart::FirstBandSeries + 1).isEmpty()); // band 2 is off in the second table
    }

    // Under nested holds nothing is drawn; the outermost end draws each shown
    // curve once, from the table of that moment, or nothing if nothing was asked.
    void holdDrawsOnceAtItsEnd_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<bool>("each");
        QTest::addColumn<bool>("asked");
        QTest::newRow("combined only") << false << false << true;
        QTest::newRow("filtered and each band") << true << true << true;
        QTest::newRow("nothing asked") << true << true << false;
    }
    void holdDrawsOnceAtItsEnd()
    {
        QFETCH(bool, filtered);
        QFETCH(bool, each);
        QFETCH(bool, asked);
        ResponseChart::Layers layers;
        layers.filtered = filtered;
        layers.each = each;
        chart->setLayers(layers);
        const std::vector<int> watched{ResponseChart::CombinedSeries, ResponseChart::FilteredSeries,
                                       ResponseChart::FirstBandSeries};
        std::vector<std::unique_ptr<QSignalSpy>> changes;
        for (int s : watched)
            changes.push_back(
                std::make_unique<QSignalSpy>(chart->series(s), &QtCharts::QXYSeries::pointsReplaced));
        const auto changed = [&](std::size_t i) { return changes[i]->count(); };

        {
            const ResponseChart::Hold outer(*chart);
            current = &second.table;
            {
                const ResponseChart::Hold inner(*chart);
                if (asked) {
                    chart->refreshResponseCurves();
                    chart->bandEdited(1);
                    chart->drawCombinedResponse();
                    chart->redrawBandLayers();
                }
            }
            for (std::size_t i = 0; i < watched.size(); ++i)
                QCOMPARE(changed(i), 0);
        }
        QCOMPARE(changed(0), asked ? 1 : 0);
        QCOMPARE(changed(1), asked && filtered ? 1 : 0);
        QCOMPARE(changed(2), asked && each ? 1 : 0);
        if (asked) {
            QCOMPARE(points(ResponseChart::CombinedSeries), combinedOf(second.table));
            if (each)
                QCOMPARE(points(ResponseChart::FirstBandSeries), bandOf(second.records[1]));
        }
    }

    void levelAxisSteps_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<bool>("outward");
        QTest::addColumn<QPointF>("range");
        QTest::newRow("out") << QPointF(-20, 20) << true << QPointF(-21, 21);
        QTest::newRow("in") << QPointF(-20, 20) << false << QPointF(-19, 19);
        QTest::newRow("in at the inner bound") << QPointF(-10, 10) << false << QPointF(-10, 10);
        QTest::newRow("out at the outer bound") << QPointF(-98, 98) << true << QPointF(-98, 98);
        QTest::newRow("uneven, in") << QPointF(-30, 10.5) << false << QPointF(-29, 10);
    }
    void levelAxisSteps()
    {
        QFETCH(QPointF, start);
        QFETCH(bool, outward);
        QFETCH(QPointF, range);
        QtCharts::QValueAxis* axis = ResponseChartTestAccess::axisY(*chart);
        axis->setRange(start.x(), start.y());
        chart->stepLevelAxis(outward);
        QCOMPARE(QPointF(axis->min(), axis->max()), range);
    }
};

QTEST_MAIN(tst_responsechart)
#include "tst_responsechart.moc"
