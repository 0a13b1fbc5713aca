/*
 * Checks the equaliser chart's response arithmetic: the bands' combined level on the display
 * frequency grid, the preamp offset, the filtered curve built against source and target curves
 * with optional alignment and compensation, and the step that turns levels into plot points. Two
 * helpers build the combined-plus-preamp reference curve and flat curves sampled on the grid.
 * Tests that use the shared EQ_L table first call initCurrentBandTables, and the one that edits it
 * calls it again afterwards. The other tests use an OwnTable, where record 0 is the preamp and
 * records 1 onward are bands.
 */
#include "core/curves/ResponseComputation.h"
#include "core/model/BandTables.h"
#include "support/OwnTable.h"

#include <QtTest>

#include <cmath>

namespace {

// Adds the table's preamp level to each point of the bands' combined level. computeCombinedLevels
// alone leaves the preamp out, which the complex-product test relies on.
GridLevels combinedLevels(const BandTable& table)
{
    GridLevels h;
    computeCombinedLevels(table, h);
    const double preamp = preampLevelDb(table);
    GridLevels out;
    for (int i = 0; i < DisplayGridSize; ++i)
        out[i] = h[i] + preamp;
    return out;
}

// Takes the first rows of the display frequency grid at one flat level. A rows count below
// DisplayGridSize gives a short curve, which the short-curve test needs.
CurveRows flatCurve(int rows, double level)
{
    CurveRows curve;
    for (int i = 0; i < rows; ++i)
        curve.append(QPointF(DisplayFrequencyGrid[i], level));
    return curve;
}

} // namespace

class tst_responsecomputation : public QObject
{
    Q_OBJECT
private slots:
    void startTablesGiveZeroAtTwentyHertz()
    {
        initCurrentBandTables();
        const GridLevels levels = combinedLevels(EQ_L);
        // band 1 peaks +3 dB at 20 Hz, the preamp takes 3 dB off
        QVERIFY(std::abs(levels[0]) < 1e-9);
        // Away from the 20 Hz peak only the preamp's cut is left, so 1 kHz sits near -3 dB. The
        // bound of -2.5 leaves room for the band's tail.
        QVERIFY(levels[DisplayGrid1000Hz] < -2.5);
    }

    void flatCases_data()
    {
        QTest::addColumn<int>("preampStatus");
        QTest::addColumn<double>("expected");
        QTest::newRow("preamp on at -3 dB") << 1 << -3.0;
        QTest::newRow("preamp off") << 0 << 0.0;
        QTest::newRow("preamp status 2 counts as on") << 2 << -3.0;
    }

    void flatCases()
    {
        QFETCH(int, preampStatus);
        QFETCH(double, expected);
        OwnTable t;
        // Record 0 is the preamp, and any nonzero status applies its gain. So status 1 and status
        // 2 both give -3 dB at every point, while status 0 gives exactly 0.
        t.records[0].status = quint8(preampStatus);
        t.records[0].gain = -3.0;
        const GridLevels levels = combinedLevels(t.table);
        for (double level : levels)
            QCOMPARE(level, expected);
    }

    void disabledBandsCountAsOneWhateverTheirValues()
    {
        OwnTable t;
        // A disabled band at +12 dB must add nothing, so every point stays at exactly 0 dB and not
        // merely near it.
        t.records[4] = BandRecord{0, FilterPeaking, 1000, 12.0, 2.0};
        for (double level : combinedLevels(t.table))
            QCOMPARE(level, 0.0);
    }

    void unknownTypeDrawsAsPeaking()
    {
        OwnTable peak, odd;
        peak.records[2] = BandRecord{1, FilterPeaking, 1000, 6.0, 1.0};
        // Type 9 is none of the named filter types, yet the combined curve must equal the peaking
        // one exactly.
        odd.records[2] = BandRecord{1, 9, 1000, 6.0, 1.0};
        QCOMPARE(combinedLevels(odd.table), combinedLevels(peak.table));
    }

    void combinedLevelsMatchTheComplexProduct()
    {
        // The chart's real-arithmetic route against the plain complex product.
        OwnTable t;
        // Ten bands of every filter type, with Q from 0.3 to 8, go into records 1 to 10, leaving
        // record 0 as the preamp. The disabled sixth band is skipped in the reference product too.
        const BandRecord bands[] = {
            {1, FilterPeaking, 31, 4.5, 0.7},      {1, FilterLowPass, 18000, 0.0, 0.7},
            {1, FilterHighPass, 25, 0.0, 1.2},     {1, FilterLowShelf, 105, 6.0, 0.71},
            {1, FilterHighShelf, 9000, -4.0, 0.9}, {0, FilterPeaking, 1000, 12.0, 2.0},
            {1, FilterPeaking, 2500, -7.5, 4.0},   {1, FilterPeaking, 6300, 3.0, 8.0},
            {1, FilterPeaking, 150, -2.0, 0.3},    {1, FilterPeaking, 700, 1.5, 1.4}};
        for (int k = 0; k < 10; ++k)
            t.records[k + 1] = bands[k];
        GridResponse product;
        product.fill(std::complex<double>(1.0, 0.0));
        for (const BandRecord& band : bands) {
            if (band.status == 0)
                continue;
            const GridResponse h = responseOnDisplayGrid(bandFilter(band));
            for (int i = 0; i < DisplayGridSize; ++i)
                product[i] *= h[i];
        }
        // No preamp is added here, because the reference product holds only the bands.
        GridLevels fast;
        computeCombinedLevels(t.table, fast);
        // The failing grid index is passed as the message so a mismatch can be located.
        for (int i = 0; i < DisplayGridSize; ++i)
            QVERIFY2(std::abs(fast[i] - levelDb(product[i])) < 1e-9, qPrintable(QString::number(i)));
    }

    void filteredEqualsCombinedWithFlatCurvesAndNoAlignment()
    {
        initCurrentBandTables();
        GridLevels h;
        computeCombinedLevels(EQ_L, h);
        const double preamp = preampLevelDb(EQ_L);
        GridLevels filtered;
        // With 0 dB source and target and both compensation and alignment off, the filtered curve
        // reduces to the combined level plus the preamp.
        computeFilteredLevels(h, preamp, flatCurve(DisplayGridSize, 0.0), flatCurve(DisplayGridSize, 0.0),
                              false, false, filtered);
        const GridLevels combined = combinedLevels(EQ_L);
        for (int i = 0; i < DisplayGridSize; ++i)
            QVERIFY(std::abs(filtered[i] - combined[i]) < 1e-12);
    }

    void alignmentPassesThroughThePreampAt500Hz_data()
    {
        QTest::addColumn<bool>("compensated");
        QTest::addColumn<double>("expectedAt500");
        QTest::newRow("raw view") << false << -3.0;
        // the target is not taken out by the alignment
        QTest::newRow("compensated view") << true << -3.0 - 2.0;
    }

    void alignmentPassesThroughThePreampAt500Hz()
    {
        QFETCH(bool, compensated);
        QFETCH(double, expectedAt500);
        initCurrentBandTables();
        // Band 3 of the shared left table becomes a +6 dB band at 500 Hz, so alignment has a band
        // level to cancel there. The tables are reset at the end because EQ_L outlives this test.
        EQ_L[3]->status = 1;
        EQ_L[3]->center_frequency = 500;
        EQ_L[3]->gain = 6.0;
        GridLevels h;
        computeCombinedLevels(EQ_L, h);
        GridLevels filtered;
        // The source sits at 4 dB and the target at 2 dB. Aligned, the 500 Hz point drops the band
        // and the source and keeps only the start tables' -3 dB preamp. The compensated view also
        // takes off the 2 dB target, giving -5.
        computeFilteredLevels(h, preampLevelDb(EQ_L), flatCurve(DisplayGridSize, 4.0),
                              flatCurve(DisplayGridSize, 2.0), compensated, true, filtered);
        QVERIFY(std::abs(filtered[DisplayGrid500Hz] - expectedAt500) < 1e-9);
        // without alignment the same point carries the band, the source and the preamp
        GridLevels unaligned;
        computeFilteredLevels(h, preampLevelDb(EQ_L), flatCurve(DisplayGridSize, 4.0),
                              flatCurve(DisplayGridSize, 2.0), compensated, false, unaligned);
        // Unaligned, the raw view's 500 Hz point is -3 + 4 + h at 500 Hz.
        QVERIFY(std::abs(unaligned[DisplayGrid500Hz] - (expectedAt500 + 4.0 + h[DisplayGrid500Hz])) < 1e-9);
        initCurrentBandTables();
    }

    void shortAndEmptyCurvesReadAsZeroDb_data()
    {
        QTest::addColumn<int>("sourceRows");
        QTest::addColumn<int>("targetRows");
        QTest::newRow("empty source") << 0 << DisplayGridSize;
        QTest::newRow("short source, no 500 Hz row") << 40 << DisplayGridSize;
        QTest::newRow("empty target") << DisplayGridSize << 0;
        QTest::newRow("both short") << 10 << 5;
    }

    void shortAndEmptyCurvesReadAsZeroDb()
    {
        QFETCH(int, sourceRows);
        QFETCH(int, targetRows);
        OwnTable t;
        GridLevels h;
        computeCombinedLevels(t.table, h);
        GridLevels filtered;
        // h is all zero and the preamp is passed as 0, so only the curves count. Rows past a
        // curve's end read as 0 dB.
        computeFilteredLevels(h, 0.0, flatCurve(sourceRows, 5.0), flatCurve(targetRows, 1.0), true, true,
                              filtered);
        for (int i = 0; i < DisplayGridSize; ++i) {
            const double s = i < sourceRows ? 5.0 : 0.0;
            const double tg = i < targetRows ? 1.0 : 0.0;
            const double s85 = DisplayGrid500Hz < sourceRows ? 5.0 : 0.0;
            // s85 is the source value at the 500 Hz row, which alignment subtracts everywhere. For
            // the 40-row source, points below row 40 give 5 - 1 - 0 = 4, and later points give 0 -
            // 1 - 0 = -1.
            QCOMPARE(filtered[i], s - tg - s85);
        }
    }

    void pointsThatAreNotFiniteNeverReachASeries()
    {
        OwnTable t;
        t.records[1] = BandRecord{1, FilterPeaking, 1000, 3.0, 0.0}; // a stored Q of 0
        GridLevels h;
        computeCombinedLevels(t.table, h);
        // The test expects that Q to leave at least one level non-finite. gridPoints must drop
        // such points, so fewer than DisplayGridSize come back and all are finite.
        const QVector<QPointF> points = gridPoints(h);
        QVERIFY(points.size() < DisplayGridSize);
        for (const QPointF& p : points)
            QVERIFY(std::isfinite(p.y()));
    }
};

// Runs without an application object, since these tests do plain computation only.
QTEST_APPLESS_MAIN(tst_responsecomputation)
#include "tst_responsecomputation.moc"
