/*
 * Checks the filter math against values worked out independently. It covers the 182-point display
 * grid and each biquad kind's level at chosen grid points. It also compares whole-grid levels with
 * the closed-form |H(jw)|² in closedFormLevel. Both routes must agree with the reference: the
 * complex one (responseOnDisplayGrid, then levelDb) and the fast ones (levelsOnDisplayGrid,
 * combinedLevelsOnDisplayGrid). It also pins how bandFilter maps a band type to a filter kind, how
 * out-of-range external bands and preamps are corrected, and that a zero Q yields NaN instead of a
 * fault.
 */
#include "core/model/BandRecord.h"
#include "core/model/FilterMath.h"

#include <QtTest>

#include <cmath>
#include <random>

// Levels in dB computed independently with 40-digit arithmetic from the
// textbook prototypes, at grid frequencies.
namespace {

// These kinds belong to the test: Peaking is 0 here, while band type 1 is peaking.
// bandFilterFollowsType maps the two explicitly, so kind and type are not interchangeable.
enum FilterKind
{
    Peaking,
    LowPass,
    HighPass,
    LowShelf,
    HighShelf
};

// Any kind outside LowPass to HighShelf, Peaking included, falls to makePeaking; the two pass
// kinds take no gain.
BiquadCoeffs make(int kind, double f0, double gain, double q)
{
    switch (kind) {
    case LowPass:
        return makeLowPass(f0, q);
    case HighPass:
        return makeHighPass(f0, q);
    case LowShelf:
        return makeLowShelf(f0, gain, q);
    case HighShelf:
        return makeHighShelf(f0, gain, q);
    default:
        return makePeaking(f0, gain, q);
    }
}

// An exact compare works because rows only name frequencies that are grid entries. It returns -1
// when the frequency is not on the grid, and referenceLevels checks for that.
int gridIndexOf(double hz)
{
    for (int i = 0; i < DisplayGridSize; ++i) {
        if (DisplayFrequencyGrid[i] == hz)
            return i;
    }
    return -1;
}

// Closed-form |H(jw)|^2 of each prototype, written out in real arithmetic.
double closedFormLevel(int kind, double f0, double g, double q, double f)
{
    // Every term has the same degree in w0 and w, so the 2π factor cancels in the ratio; the level
    // would be the same in Hz.
    const double w0 = 2 * M_PI * f0, w = 2 * M_PI * f;
    // A = 10^(g/40) is the gain factor of the peaking and shelf filters, and r = √A = 10^(g/80)
    // appears in the shelves' middle terms.
    const double A = std::pow(10.0, g / 40.0), r = std::pow(10.0, g / 80.0);
    const double x = w0 * w0 - w * w;
    double num = 0, den = 0;
    switch (kind) {
    case Peaking:
        // At f = f0, x = 0 and num/den = A⁴, so the level is 40·log10(A) = g: a 6 dB peak reads 6
        // dB at 1 kHz.
        num = x * x + std::pow(A * w0 * w / q, 2);
        den = x * x + std::pow(w0 * w / (A * q), 2);
        break;
    case LowPass:
        // At f = f0 this is q², so Q 0.707 gives 20·log10(0.707) ≈ -3.0116 dB, the value of the
        // "at f0" rows.
        num = std::pow(w0, 4);
        den = x * x + std::pow(w0 * w / q, 2);
        break;
    case HighPass:
        num = std::pow(w, 4);
        den = x * x + std::pow(w0 * w / q, 2);
        break;
    case LowShelf:
        // As w goes to 0 the ratio tends to A⁴, which is the full gain. At f0, with r² = A, the
        // ratio reduces to A², which is half the gain in dB: 3 dB for a 6 dB shelf.
        num = std::pow(A * w0 * w0 - w * w, 2) + std::pow(r * w0 * w / q, 2);
        den = std::pow(w0 * w0 / A - w * w, 2) + std::pow(w0 * w / (r * q), 2);
        break;
    case HighShelf:
        num = std::pow(w0 * w0 - A * w * w, 2) + std::pow(r * w0 * w / q, 2);
        den = std::pow(w0 * w0 - w * w / A, 2) + std::pow(w0 * w / (r * q), 2);
        break;
    }
    // The ratio is a power ratio, hence 10·log10 rather than 20·log10.
    return 10.0 * std::log10(num / den);
}

} // namespace

class tst_filtermath : public QObject
{
    Q_OBJECT
private slots:
    void grid()
    {
        // The grid runs from 20 Hz to 22 kHz, with 20 kHz at index 180 and one point above it.
        QCOMPARE(int(DisplayFrequencyGrid.size()), 182);
        QCOMPARE(DisplayFrequencyGrid.front(), 20.0);
        QCOMPARE(DisplayFrequencyGrid[DisplayGrid500Hz], 500.0);
        QCOMPARE(DisplayFrequencyGrid[DisplayGrid1000Hz], 1000.0);
        QCOMPARE(DisplayFrequencyGrid[180], 20000.0);
        QCOMPARE(DisplayFrequencyGrid.back(), 22000.0);
        // Each entry must be larger than the one before; the index goes into the failure message.
        double sum = 0;
        for (int i = 0; i < DisplayGridSize; ++i) {
            if (i > 0)
                QVERIFY2(DisplayFrequencyGrid[i] > DisplayFrequencyGrid[i - 1],
                         qPrintable(QString::number(i)));
            sum += DisplayFrequencyGrid[i];
        }
        // Sum of the published list; catches a mistyped entry anywhere.
        QCOMPARE(sum, 552014.0);
        // A few irregular spots of the list.
        QCOMPARE(DisplayFrequencyGrid[23], 50.0);
        QCOMPARE(DisplayFrequencyGrid[71], 300.0);
        QCOMPARE(DisplayFrequencyGrid[144], 5000.0);
        QCOMPARE(DisplayFrequencyGrid[177], 18500.0);
    }

    void referenceLevels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("hz");
        QTest::addColumn<double>("expectedDb");
        // At f0 a peak reads its set gain. It is symmetric in log frequency: 500 Hz and 2 kHz both
        // read 1.8838 dB for a 6 dB, Q 1 peak at 1 kHz.
        QTest::newRow("peak at f0 is its gain") << int(Peaking) << 1000.0 << 6.0 << 1.0 << 1000.0 << 6.0;
        QTest::newRow("peak octave below")
            << int(Peaking) << 1000.0 << 6.0 << 1.0 << 500.0 << 1.88384382930787;
        QTest::newRow("peak octave above")
            << int(Peaking) << 1000.0 << 6.0 << 1.0 << 2000.0 << 1.88384382930787;
        QTest::newRow("cut at f0") << int(Peaking) << 100.0 << -9.5 << 4.0 << 100.0 << -9.5;
        QTest::newRow("narrow cut near") << int(Peaking) << 100.0 << -9.5 << 4.0 << 95.0 << -7.96852770549686;
        QTest::newRow("narrow cut off") << int(Peaking) << 100.0 << -9.5 << 4.0 << 120.0 << -3.15152265187163;
        // The corner reads -3.0116 dB, not -3.0103, because 0.707 is slightly below 1/√2.
        QTest::newRow("lp at f0 -3.01")
            << int(LowPass) << 1000.0 << 0.0 << 0.707 << 1000.0 << -3.01161172406201;
        QTest::newRow("lp 1 oct") << int(LowPass) << 1000.0 << 0.0 << 0.707 << 2000.0 << -12.3051065654547;
        // A decade beyond the corner, the second-order roll-off gives about -40 dB.
        QTest::newRow("lp 1 dec") << int(LowPass) << 1000.0 << 0.0 << 0.707 << 10000.0 << -40.0004605093767;
        QTest::newRow("lp 20k") << int(LowPass) << 1000.0 << 0.0 << 0.707 << 20000.0 << -52.0412335296613;
        QTest::newRow("hp at f0 -3.01")
            << int(HighPass) << 1000.0 << 0.0 << 0.707 << 1000.0 << -3.01161172406201;
        QTest::newRow("hp 1 dec") << int(HighPass) << 1000.0 << 0.0 << 0.707 << 100.0 << -40.0004605093767;
        QTest::newRow("hp 50") << int(HighPass) << 1000.0 << 0.0 << 0.707 << 50.0 << -52.0412335296613;
        QTest::newRow("ls low end") << int(LowShelf) << 1000.0 << 6.0 << 0.707 << 20.0 << 5.99999822229102;
        // A shelf reads half its gain at f0, so 6 dB gives 3.0 dB and a -12 dB cut gives -6.0 dB.
        QTest::newRow("ls at f0 half") << int(LowShelf) << 1000.0 << 6.0 << 0.707 << 1000.0 << 3.0;
        QTest::newRow("ls high end") << int(LowShelf) << 1000.0 << 6.0 << 0.707 << 22000.0
                                     << 3.15187479980396e-5;
        QTest::newRow("ls cut low end")
            << int(LowShelf) << 200.0 << -12.0 << 0.5 << 20.0 << -11.8718238586822;
        QTest::newRow("ls cut at f0") << int(LowShelf) << 200.0 << -12.0 << 0.5 << 200.0 << -6.0;
        QTest::newRow("hs low end") << int(HighShelf) << 1000.0 << -6.0 << 0.707 << 20.0
                                    << -1.77770898326129e-6;
        QTest::newRow("hs at f0 half") << int(HighShelf) << 1000.0 << -6.0 << 0.707 << 1000.0 << -3.0;
        QTest::newRow("hs high end") << int(HighShelf) << 1000.0 << -6.0 << 0.707 << 22000.0
                                     << -5.999968481252;
        // With Q 2 a high shelf overshoots: 12.61 dB at 22 kHz, above its 12 dB gain.
        QTest::newRow("hs resonant") << int(HighShelf) << 5000.0 << 12.0 << 2.0 << 22000.0
                                     << 12.6095346465122;
    }

    // Both routes, the complex one and the fast one, against values worked out
    // elsewhere.
    void referenceLevels()
    {
        QFETCH(int, kind);
        QFETCH(double, f0);
        QFETCH(double, gain);
        QFETCH(double, q);
        QFETCH(double, hz);
        QFETCH(double, expectedDb);
        // Only grid frequencies have a point, so a row naming any other frequency fails here.
        const int i = gridIndexOf(hz);
        QVERIFY(i >= 0);
        const BiquadCoeffs c = make(kind, f0, gain, q);
        // The complex route and the fast route must each match the reference within 1e-9 dB.
        QVERIFY(std::abs(levelDb(responseOnDisplayGrid(c)[i]) - expectedDb) < 1e-9);
        GridLevels fast;
        levelsOnDisplayGrid(c, fast);
        QVERIFY(std::abs(fast[i] - expectedDb) < 1e-9);
    }

    void wholeGridAgainstClosedForm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");
        QTest::newRow("peaking boost") << int(Peaking) << 632.0 << 12.0 << 0.707;
        QTest::newRow("peaking cut narrow") << int(Peaking) << 3000.0 << -12.0 << 15.0;
        QTest::newRow("peaking wide") << int(Peaking) << 20.0 << 3.0 << 0.2;
        QTest::newRow("low-pass") << int(LowPass) << 5000.0 << 0.0 << 2.0;
        QTest::newRow("high-pass") << int(HighPass) << 80.0 << 0.0 << 0.5;
        QTest::newRow("low shelf") << int(LowShelf) << 150.0 << 7.5 << 1.0;
        QTest::newRow("high shelf") << int(HighShelf) << 8000.0 << -4.0 << 0.707;
    }

    void wholeGridAgainstClosedForm()
    {
        QFETCH(int, kind);
        QFETCH(double, f0);
        QFETCH(double, gain);
        QFETCH(double, q);
        const BiquadCoeffs c = make(kind, f0, gain, q);
        const GridResponse h = responseOnDisplayGrid(c);
        GridLevels fast;
        levelsOnDisplayGrid(c, fast);
        for (int i = 0; i < DisplayGridSize; ++i) {
            const double expected = closedFormLevel(kind, f0, gain, q, DisplayFrequencyGrid[i]);
            // The grid index goes into the message, so a failure names the frequency point.
            QVERIFY2(std::abs(levelDb(h[i]) - expected) < 1e-8, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(fast[i] - expected) < 1e-8, qPrintable(QString::number(i)));
        }
    }

    void zeroGainPeakingIsFlat()
    {
        // Gain 0 gives A = 1, so both coefficient sets are equal and |H| compares equal to 1.0 at
        // every grid point.
        const BiquadCoeffs c = makePeaking(1234.0, 0.0, 3.3);
        QCOMPARE(c.b, c.a);
        for (const std::complex<double>& h : responseOnDisplayGrid(c))
            QCOMPARE(std::abs(h), 1.0);
    }

    void passSlopesAreTwelveDbPerOctave()
    {
        const GridResponse lp = responseOnDisplayGrid(makeLowPass(1000.0, 0.707));
        const GridResponse hp = responseOnDisplayGrid(makeHighPass(1000.0, 0.707));
        // 5 kHz -> 10 kHz and 100 Hz -> 50 Hz, well away from the corner.
        const double lpOctave = levelDb(lp[gridIndexOf(10000)]) - levelDb(lp[gridIndexOf(5000)]);
        const double hpOctave = levelDb(hp[gridIndexOf(50)]) - levelDb(hp[gridIndexOf(100)]);
        QVERIFY(std::abs(lpOctave + 12.04) < 0.05);
        QVERIFY(std::abs(hpOctave + 12.04) < 0.05);
    }

    void shelvesReachGainAtFarEnd_data()
    {
        QTest::addColumn<double>("gain");
        QTest::newRow("+6") << 6.0;
        QTest::newRow("-6") << -6.0;
        QTest::newRow("+12") << 12.0;
    }

    void shelvesReachGainAtFarEnd()
    {
        QFETCH(double, gain);
        const GridResponse low = responseOnDisplayGrid(makeLowShelf(1000.0, gain, 0.707));
        const GridResponse high = responseOnDisplayGrid(makeHighShelf(1000.0, gain, 0.707));
        // With a 1 kHz corner, each shelf is within 0.01 dB of its gain at its own end of the grid
        // and within 0.01 dB of 0 dB at the other end.
        QVERIFY(std::abs(levelDb(low.front()) - gain) < 0.01);
        QVERIFY(std::abs(levelDb(low.back())) < 0.01);
        QVERIFY(std::abs(levelDb(high.front())) < 0.01);
        QVERIFY(std::abs(levelDb(high.back()) - gain) < 0.01);
    }

    void zeroQGivesNaNWithoutFault()
    {
        // With Q 0, every complex point must have both parts NaN and every fast level must be NaN,
        // and computing them must not fault.
        const BiquadCoeffs sections[] = {makePeaking(1000.0, 6.0, 0.0), makeLowPass(1000.0, 0.0)};
        for (const BiquadCoeffs& c : sections) {
            for (const std::complex<double>& h : responseOnDisplayGrid(c))
                QVERIFY(std::isnan(h.real()) && std::isnan(h.imag()));
            GridLevels fast;
            levelsOnDisplayGrid(c, fast);
            for (double v : fast)
                QVERIFY(std::isnan(v));
        }
    }

    void bandFilterFollowsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("1 peaking") << 1 << int(Peaking);
        QTest::newRow("2 low-pass") << 2 << int(LowPass);
        QTest::newRow("3 high-pass") << 3 << int(HighPass);
        QTest::newRow("4 low shelf") << 4 << int(LowShelf);
        QTest::newRow("5 high shelf") << 5 << int(HighShelf);
        // Types outside 1 to 5, including 0 and negative values, are drawn as peaking.
        QTest::newRow("0 drawn as peaking") << 0 << int(Peaking);
        QTest::newRow("6 drawn as peaking") << 6 << int(Peaking);
        QTest::newRow("-1 drawn as peaking") << -1 << int(Peaking);
    }

    void bandFilterFollowsType()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        const BandRecord band{1, type, 2000, 4.5, 1.5};
        // The pass kinds are built with gain 0, so the band's 4.5 dB must have no effect on them.
        const BiquadCoeffs expected =
            make(kind, 2000.0, kind == LowPass || kind == HighPass ? 0.0 : 4.5, 1.5);
        const BiquadCoeffs got = bandFilter(band);
        QCOMPARE(got.b, expected.b);
        QCOMPARE(got.a, expected.a);
    }

    void externalBandIsBroughtIntoRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<double>("expectedGain");
        QTest::addColumn<double>("expectedQ");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("in range untouched") << 4 << -7.5 << 2.5 << false << 4 << -7.5 << 2.5;
        // Any positive Q is kept, however small. Zero, negative, NaN and infinite Q become 0.707.
        QTest::newRow("tiny positive Q kept") << 1 << 0.0 << 0.0001 << false << 1 << 0.0 << 0.0001;
        QTest::newRow("Q zero") << 2 << 0.0 << 0.0 << true << 2 << 0.0 << 0.707;
        QTest::newRow("Q negative") << 1 << 3.0 << -1.0 << true << 1 << 3.0 << 0.707;
        QTest::newRow("Q NaN") << 5 << 3.0 << nan << true << 5 << 3.0 << 0.707;
        QTest::newRow("Q inf") << 5 << 3.0 << inf << true << 5 << 3.0 << 0.707;
        // A gain that is not finite becomes 0, and a type outside 1 to 5 becomes 1. The return
        // value says whether anything was changed.
        QTest::newRow("gain NaN") << 1 << nan << 1.0 << true << 1 << 0.0 << 1.0;
        QTest::newRow("gain -inf") << 4 << -inf << 1.0 << true << 4 << 0.0 << 1.0;
        QTest::newRow("type 0") << 0 << 2.0 << 1.0 << true << 1 << 2.0 << 1.0;
        QTest::newRow("type 6") << 6 << 2.0 << 1.0 << true << 1 << 2.0 << 1.0;
        QTest::newRow("type -128") << -128 << 2.0 << 1.0 << true << 1 << 2.0 << 1.0;
    }

    void externalBandIsBroughtIntoRange()
    {
        QFETCH(int, type);
        QFETCH(double, gain);
        QFETCH(double, q);
        QFETCH(bool, changed);
        QFETCH(int, expectedType);
        QFETCH(double, expectedGain);
        QFETCH(double, expectedQ);
        BandRecord band{1, type, 1000, gain, q};
        QCOMPARE(sanitizeExternalBand(band), changed);
        QCOMPARE(band.type, expectedType);
        QCOMPARE(band.gain, expectedGain);
        QCOMPARE(band.q, expectedQ);
        // Frequency and status stay as they were in every row, and every corrected band must give
        // a finite response at every point.
        QCOMPARE(band.center_frequency, 1000);
        QCOMPARE(int(band.status), 1);
        for (const std::complex<double>& h : responseOnDisplayGrid(bandFilter(band)))
            QVERIFY(std::isfinite(h.real()) && std::isfinite(h.imag()));
    }

    void externalPreamp()
    {
        // A NaN preamp gain becomes 0 and reports a change; a finite gain such as -3.5 is kept and
        // reports none.
        BandRecord preamp{1, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0.0};
        QVERIFY(sanitizeExternalPreamp(preamp));
        QCOMPARE(preamp.gain, 0.0);
        preamp.gain = -3.5;
        QVERIFY(!sanitizeExternalPreamp(preamp));
        QCOMPARE(preamp.gain, -3.5);
    }

    // The fast combination must draw the same curve as the complex product.
    void combinedFastRouteMatchesComplexProduct()
    {
        // The seed is fixed, so the 200 random rounds are the same on every run and a failure can
        // be repeated.
        std::mt19937 rng(20261214);
        std::uniform_int_distribution<int> type(1, 5), position(0, 101);
        std::uniform_real_distribution<double> gain(-12.0, 12.0), q(0.1, 15.0), preamp(-12.0, 12.0);
        for (int round = 0; round < 200; ++round) {
            BiquadCoeffs sections[BandCountForTest];
            GridResponse product;
            // The reference multiplies all 11 complex responses and then adds the offset in dB;
            // the fast route must give the same within 1e-9 dB.
            product.fill(1.0);
            for (BiquadCoeffs& section : sections) {
                static const int hz[] = {20, 25, 40, 63, 100, 250, 632, 1000, 2500, 6300, 12000, 20000};
                // The 0-to-101 draw is reduced with % 12, so each section gets one of the 12
                // listed frequencies.
                section = bandFilter(BandRecord{1, type(rng), hz[position(rng) % 12], gain(rng), q(rng)});
                const GridResponse h = responseOnDisplayGrid(section);
                for (int i = 0; i < DisplayGridSize; ++i)
                    product[i] *= h[i];
            }
            const double offset = preamp(rng);
            GridLevels fast;
            combinedLevelsOnDisplayGrid(sections, BandCountForTest, offset, fast);
            for (int i = 0; i < DisplayGridSize; ++i)
                QVERIFY2(std::abs(fast[i] - (levelDb(product[i]) + offset)) < 1e-9,
                         qPrintable(QString::number(i)));
        }
    }

    void combinedOfNothingIsTheOffset()
    {
        GridLevels levels;
        // With no sections the product is 1 (0 dB), so every level equals the offset; a null
        // pointer is passed with a count of 0.
        combinedLevelsOnDisplayGrid(nullptr, 0, -3.0, levels);
        for (double v : levels)
            QCOMPARE(v, -3.0);
    }

    void combinedWithZeroQBandIsNaN()
    {
        // A single zero-Q section makes every combined level NaN, even with a valid section beside
        // it.
        const BiquadCoeffs sections[] = {makePeaking(100.0, 3.0, 1.0), makeHighPass(500.0, 0.0)};
        GridLevels levels;
        combinedLevelsOnDisplayGrid(sections, 2, 0.0, levels);
        for (double v : levels)
            QVERIFY(std::isnan(v));
    }

private:
    // The number of sections drawn in each random round.
    static constexpr int BandCountForTest = 11;
};

QTEST_APPLESS_MAIN(tst_filtermath)
#include "tst_filtermath.moc"
