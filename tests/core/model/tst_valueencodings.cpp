/*
 * Pins the value encodings between knob positions, register codes and user units: the frequency
 * and Q tables with lookups in both directions, the Q25 preamp gain tables with their step
 * conversions, and the gain, Q and preamp register encoders. Positions start at -1, so position p
 * reads table entry p + 1, and inputs outside a table are clamped or mapped to -1. Round-trip
 * tests walk each whole range, with the single shared preamp code as the one value that comes back
 * different.
 */
#include "core/model/ValueEncodings.h"

#include <QtTest>

#include <climits>
#include <cmath>

class tst_valueencodings : public QObject
{
    Q_OBJECT
private slots:
    void frequencyTableFollowsItsRule()
    {
        // 102 entries: indices 0 to 100 follow the rule, and index 101 holds 22000, which lies off
        // the curve.
        QCOMPARE(int(FrequencyIndexTable.size()), 102);
        for (int i = 0; i <= 100; ++i)
            QCOMPARE(FrequencyIndexTable[i], std::round(20.0 * std::pow(10.0, 0.03 * i)));
        // Worked case: 20 * 10^1.5 = 20 * 31.62 = 632.46, rounded to 632.
        QCOMPARE(FrequencyIndexTable[50], 632.0);
        QCOMPARE(FrequencyIndexTable[99], 18665.0);
        QCOMPARE(FrequencyIndexTable[101], 22000.0);
    }

    void qTable()
    {
        QCOMPARE(int(QIndexTable.size()), 47);
        QCOMPARE(QIndexTable.front(), 1000.0);
        QCOMPARE(QIndexTable[23], 7070.0);
        QCOMPARE(QIndexTable[25], 11642.0);
        QCOMPARE(QIndexTable.back(), 150000.0);
        double sum = 0;
        // Strict increase plus the sum checks every one of the 47 entries without listing them.
        for (int i = 0; i < QIndexCount; ++i) {
            if (i > 0)
                QVERIFY(QIndexTable[i] > QIndexTable[i - 1]);
            sum += QIndexTable[i];
        }
        QCOMPARE(sum, 1203523.0); // sum of the published list
    }

    // Every code lies within 35 units of 2^25 * 10^(dB/20), except the three
    // entries the device really uses off the curve.
    void preampTablesAreTheDevicesCodes()
    {
        // 0x02000000 is 2^25, unity gain, so index 0 of both tables is 0 dB; index i stands for i
        // tenths of a dB up or down.
        QCOMPARE(Q25GainTables.positive[0], 0x02000000u);
        QCOMPARE(Q25GainTables.negative[0], 0x02000000u);
        QCOMPARE(Q25GainTables.positive[120], 0x07F64EF0u);
        QCOMPARE(Q25GainTables.negative[120], 0x00809BB6u);
        QCOMPARE(Q25GainTables.positive[25], 0x02ABA12Bu);
        QCOMPARE(Q25GainTables.positive[35], 0x02FC1615u);
        QCOMPARE(Q25GainTables.negative[48], 0x01269FF0u);
        // Steps -4.8 and -4.9 share one code, so that code can only decode to one of them.
        QCOMPARE(Q25GainTables.negative[49], 0x01269FF0u);
        QStringList off;
        for (int i = 0; i < Q25GainTableSize; ++i) {
            for (int sign : {1, -1}) {
                // For sign * i tenths of a dB the ideal code is 2^25 * 10^(sign * i / 200), since
                // i / 10 dB divided by 20 gives the exponent i / 200.
                const double ideal = 33554432.0 * std::pow(10.0, sign * i / 200.0);
                const double code = sign > 0 ? Q25GainTables.positive[i] : Q25GainTables.negative[i];
                if (std::abs(code - ideal) > 35)
                    off << QString::number(sign * i);
            }
        }
        QCOMPARE(off, QStringList({"25", "35", "-49"}));
    }

    void indexToFreq_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("hz");
        // Position p reads FrequencyIndexTable[p + 1]: -1 gives entry 0 (20 Hz), 0 gives 21, 99
        // gives entry 100 (20000 Hz) and 100 gives the extra 22000 entry.
        QTest::newRow("-1") << -1 << 20;
        QTest::newRow("0") << 0 << 21;
        QTest::newRow("49") << 49 << 632;
        QTest::newRow("56") << 56 << 1026;
        QTest::newRow("99") << 99 << 20000;
        QTest::newRow("100") << 100 << 22000;
        QTest::newRow("-2 clamped") << -2 << 20;
        QTest::newRow("101 clamped") << 101 << 22000;
        QTest::newRow("INT_MIN clamped") << INT_MIN << 20;
        QTest::newRow("INT_MAX clamped") << INT_MAX << 22000;
    }
    void indexToFreq()
    {
        QFETCH(int, position);
        QFETCH(int, hz);
        QCOMPARE(::indexToFreq(position), hz);
    }

    void freqToIndex_data()
    {
        QTest::addColumn<int>("hz");
        QTest::addColumn<int>("position");
        QTest::newRow("632") << 632 << 49;
        // 22 lies 1 Hz from both 21 (position 0) and 23 (position 1), and ties go to the lower
        // position; 21000 sits midway between 20000 and 22000 the same way.
        QTest::newRow("22 tie to lower") << 22 << 0;
        QTest::newRow("21") << 21 << 0;
        QTest::newRow("1000 -> 1026") << 1000 << 56;
        QTest::newRow("21000 tie to lower") << 21000 << 99;
        QTest::newRow("20") << 20 << -1;
        QTest::newRow("0") << 0 << -1;
        QTest::newRow("-5") << -5 << -1;
        QTest::newRow("22000") << 22000 << 100;
        // 43999 still snaps to 22000, but 44000, twice that entry, and anything above give -1, as
        // do 20 Hz and below.
        QTest::newRow("43999") << 43999 << 100;
        QTest::newRow("44000") << 44000 << -1;
        QTest::newRow("INT_MAX") << INT_MAX << -1;
        QTest::newRow("INT_MIN") << INT_MIN << -1;
    }
    void freqToIndex()
    {
        QFETCH(int, hz);
        QFETCH(int, position);
        QCOMPARE(::freqToIndex(hz), position);
    }

    void freqKnobRoundTrip()
    {
        // Every knob position must survive a trip to hertz and back, which needs the rounded
        // entries in the knob range to stay distinct.
        for (int p = FrequencyKnobMin; p <= FrequencyKnobMax; ++p)
            QCOMPARE(::freqToIndex(::indexToFreq(p)), p);
    }

    void indexToQ_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("q");
        // Same offset as frequency: p reads QIndexTable[p + 1], so -1 gives 1000 and 45 gives the
        // last entry, 150000.
        QTest::newRow("-1") << -1 << 1000;
        QTest::newRow("22") << 22 << 7070;
        QTest::newRow("24") << 24 << 11642;
        QTest::newRow("45") << 45 << 150000;
        QTest::newRow("-2 clamped") << -2 << 1000;
        QTest::newRow("46 clamped") << 46 << 150000;
        QTest::newRow("INT_MAX clamped") << INT_MAX << 150000;
    }
    void indexToQ()
    {
        QFETCH(int, position);
        QFETCH(int, q);
        QCOMPARE(::indexToQ(position), q);
    }

    void qToIndex_data()
    {
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("position");
        QTest::newRow("7070") << 7070 << 22;
        // 1020 is the midpoint between 1000 (position -1) and the next entry, so the tie falls to
        // -1 and 1021 is the first value to reach position 0.
        QTest::newRow("1020 tie to lower") << 1020 << -1;
        QTest::newRow("1021") << 1021 << 0;
        QTest::newRow("10000 -> 9030") << 10000 << 23;
        QTest::newRow("150000") << 150000 << 45;
        // Inputs below twice the last entry still snap to it; 300000 or more gives -1.
        QTest::newRow("299999 still near") << 299999 << 45;
        QTest::newRow("300000 too far") << 300000 << -1;
        QTest::newRow("0") << 0 << -1;
        QTest::newRow("INT_MIN") << INT_MIN << -1;
    }
    void qToIndex()
    {
        QFETCH(int, q);
        QFETCH(int, position);
        QCOMPARE(::qToIndex(q), position);
    }

    void gainStepToQ25_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<uint>("code");
        QTest::newRow("0") << 0 << 0x02000000u;
        QTest::newRow("-30") << -30 << 0x016A77C4u;
        // Codes come straight from the tables, with steps beyond ±120 held at the end codes, so
        // -49 yields the code it shares with -48.
        QTest::newRow("-49 same as -48") << -49 << 0x01269FF0u;
        QTest::newRow("25") << 25 << 0x02ABA12Bu;
        QTest::newRow("35") << 35 << 0x02FC1615u;
        QTest::newRow("1") << 1 << 0x0205EDAEu;
        QTest::newRow("-1") << -1 << 0x01FA239Eu;
        QTest::newRow("120") << 120 << 0x07F64EF0u;
        QTest::newRow("121") << 121 << 0x07F64EF0u;
        QTest::newRow("200") << 200 << 0x07F64EF0u;
        QTest::newRow("-120") << -120 << 0x00809BB6u;
        QTest::newRow("-121") << -121 << 0x00809BB6u;
        QTest::newRow("INT_MIN") << INT_MIN << 0x00809BB6u;
        QTest::newRow("INT_MAX") << INT_MAX << 0x07F64EF0u;
    }
    void gainStepToQ25()
    {
        QFETCH(int, step);
        QFETCH(uint, code);
        QCOMPARE(uint(::gainStepToQ25(step)), code);
    }

    void q25ToGainStep_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("step");
        QTest::newRow("unity") << 0x02000000u << 0;
        QTest::newRow("-3.0") << 0x016A77C4u << -30;
        QTest::newRow("shared code reads -4.8") << 0x01269FF0u << -48;
        QTest::newRow("+2.5 off-curve") << 0x02ABA12Bu << 25;
        QTest::newRow("+3.5 off-curve") << 0x02FC1615u << 35;
        QTest::newRow("+12") << 0x07F64EF0u << 120;
        QTest::newRow("-12") << 0x00809BB6u << -120;
        // Codes of no table entry: nearest level, never a silent 0 dB.
        QTest::newRow("about -6 dB") << 0x01000000u << -60;
        // This code is 33 above the table's -3 dB code 0x016A77C4 and still reads as -30.
        QTest::newRow("factory -3 dB") << 0x016A77E5u << -30;
        QTest::newRow("just above unity") << 0x02000001u << 0;
        QTest::newRow("above +12") << 0x08000000u << 120;
        QTest::newRow("largest positive") << 0x7FFFFFFFu << 120;
        // Read as a signed int, zero and 0xFFFFFFFF (-1) fall to the lowest level, -120.
        QTest::newRow("zero") << 0x00000000u << -120;
        QTest::newRow("negative as signed") << 0xFFFFFFFFu << -120;
    }
    void q25ToGainStep()
    {
        QFETCH(uint, code);
        QFETCH(int, step);
        QCOMPARE(::q25ToGainStep(int(code)), step);
        QCOMPARE(decodePreampRegister(code), step / 10.0);
    }

    void preampRoundTrip()
    {
        for (int step = -PreampStepLimit; step <= PreampStepLimit; ++step)
            QCOMPARE(::q25ToGainStep(int(::gainStepToQ25(step))), step == -49 ? -48 : step);
    }

    void gainRegister_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<bool>("tenth");
        QTest::addColumn<int>("value");
        // With tenth false the register counts half-dB units, with tenth true tenths; the product
        // is truncated toward zero, so -3.75 gives -7.5 -> -7 and -37.5 -> -37, and -0.25 gives
        // -0.5 -> 0.
        QTest::newRow("3.0 half") << 3.0 << false << 6;
        QTest::newRow("3.0 tenth") << 3.0 << true << 30;
        QTest::newRow("-3.75 half") << -3.75 << false << -7;
        QTest::newRow("-3.75 tenth") << -3.75 << true << -37;
        QTest::newRow("-0.25 half") << -0.25 << false << 0;
        QTest::newRow("-0.25 tenth") << -0.25 << true << -2;
        QTest::newRow("1.15 half") << 1.15 << false << 2;
        QTest::newRow("1.15 tenth") << 1.15 << true << 11;
        QTest::newRow("-12 half") << -12.0 << false << -24;
        QTest::newRow("12 tenth") << 12.0 << true << 120;
        // NaN encodes as 0, and out-of-range values saturate at INT_MAX or INT_MIN.
        QTest::newRow("NaN") << std::nan("") << true << 0;
        QTest::newRow("huge") << 1e300 << false << INT_MAX;
        QTest::newRow("-huge") << -1e300 << true << INT_MIN;
    }
    void gainRegister()
    {
        QFETCH(double, db);
        QFETCH(bool, tenth);
        QFETCH(int, value);
        QCOMPARE(int(encodeGainRegister(db, tenth)), value);
    }

    // Every gain the knob produces (k/20 dB) and every typed tenth keeps its step.
    void gainRegisterKeepsKnobSteps()
    {
        for (int k = -240; k <= 240; ++k) {
            // k / 20 dB is k / 10 half-dB units and k / 2 tenths; C++ integer division also
            // truncates toward zero, so for k = -15 (-0.75 dB) both sides give -1 and -7.
            QCOMPARE(int(encodeGainRegister(k / 20.0, false)), k / 10);
            QCOMPARE(int(encodeGainRegister(k / 20.0, true)), k / 2);
        }
        for (int k = -120; k <= 120; ++k)
            QCOMPARE(int(encodeGainRegister(k / 10.0, true)), k);
    }

    void qRegister_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("value");
        QTest::newRow("0.707") << 0.707 << 7070;
        // The row names show that a plain truncation of q * 10000 would give 11641 and 5699 here;
        // the encoder rounds to nearest, as 0.12345 rounding up to 1235 also shows.
        QTest::newRow("1.1642 not 11641") << 1.1642 << 11642;
        QTest::newRow("typed 0.57 not 5699") << 0.57 << 5700;
        QTest::newRow("0.1") << 0.1 << 1000;
        QTest::newRow("15") << 15.0 << 150000;
        QTest::newRow("half unit rounds up") << 0.12345 << 1235;
        QTest::newRow("NaN") << std::nan("") << 0;
        QTest::newRow("huge") << 1e12 << INT_MAX;
    }
    void qRegister()
    {
        QFETCH(double, q);
        QFETCH(int, value);
        QCOMPARE(int(encodeQRegister(q)), value);
    }

    // Every four-decimal Q, however it arrived (typed, knob, device), goes back
    // out as the same code.
    void qRegisterRoundTripsEveryFourDecimalValue()
    {
        int lost = 0;
        // Failures are counted rather than stopping at the first, so one check covers all 150000
        // codes; each Q knob value, turned into a decimal Q, must then encode back to the same
        // code.
        for (int units = 1; units <= 150000; ++units) {
            if (encodeQRegister(decodeQRegister(units)) != units)
                ++lost;
        }
        QCOMPARE(lost, 0);
        for (int p = QKnobMin; p <= QKnobMax; ++p)
            QCOMPARE(int(encodeQRegister(::indexToQ(p) / 10000.0)), ::indexToQ(p));
    }

    void qDecodeIsExact()
    {
        QCOMPARE(decodeQRegister(7070), 0.707); // the blank-band test compares exactly
        // QCOMPARE on doubles is a fuzzy comparison, so this == check pins exact equality.
        QVERIFY(decodeQRegister(7070) == 0.707);
    }

    void preampRegister_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<uint>("code");
        QTest::newRow("0") << 0.0 << 0x02000000u;
        QTest::newRow("-3") << -3.0 << 0x016A77C4u;
        QTest::newRow("-4.9") << -4.9 << 0x01269FF0u;
        QTest::newRow("2.5") << 2.5 << 0x02ABA12Bu;
        // The dB value is truncated toward zero to tenths before the table lookup: -0.05 becomes
        // step 0 (unity) and -3.75 becomes -37; values past ±12 dB take the end codes.
        QTest::newRow("-0.05 truncated") << -0.05 << 0x02000000u;
        QTest::newRow("-3.75 truncated") << -3.75 << 0x014E670Eu;
        QTest::newRow("12.5 limited") << 12.5 << 0x07F64EF0u;
        QTest::newRow("-20 limited") << -20.0 << 0x00809BB6u;
    }
    void preampRegister()
    {
        QFETCH(double, db);
        QFETCH(uint, code);
        QCOMPARE(uint(encodePreampRegister(db)), code);
    }

    void preampLevelsRoundTrip()
    {
        for (int step = -PreampStepLimit; step <= PreampStepLimit; ++step) {
            const double db = step / 10.0;
            // -4.9 dB is the one level that reads back as another, -4.8, because the two share a
            // code.
            QCOMPARE(decodePreampRegister(encodePreampRegister(db)), step == -49 ? -4.8 : db);
        }
    }
};

QTEST_APPLESS_MAIN(tst_valueencodings)
#include "tst_valueencodings.moc"
