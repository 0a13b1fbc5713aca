/*
 * Checks the text rules of the band editor fields: how typed frequency, gain and Q text is read,
 * limited or replaced by a default, and what a gain entry stores, shows and gives its knob. Each
 * parser takes a bool out-parameter that reports whether the text was a number, and each data row
 * pairs an input with both the value and that flag. The later slots check that all three parsers
 * share one acceptance rule and that the text helpers round and format consistently.
 */
#include "core/eq/BandEditor.h"
#include "core/eq/BandFieldText.h"
#include "core/model/DeviceState.h"

#include <QtTest>

#include <cmath>

// Reading the band fields: whatever the length, the entry is read and then
// limited; what cannot be read gives the field's default.
class tst_bandfieldtext : public QObject
{
    Q_OBJECT
private slots:
    // `number` false: the text is no number, and the field shows its value again.
    void frequency_data()
    {
        // The limits are not symmetric: a readable value under 20 Hz, including a negative or a
        // long run of zeros ending in 5, gives the default 632 with the flag still true, while
        // anything above 22000, even text too long for an int, is clamped to 22000.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hz");
        QTest::addColumn<bool>("number");
        QTest::newRow("below 20") << "19" << 632 << true;
        QTest::newRow("lowest") << "20" << 20 << true;
        QTest::newRow("unit in any case") << "1000hz" << 1000 << true;
        QTest::newRow("blank before unit") << "1000 Hz" << 1000 << true;
        // The unit is removed wherever it sits, so "10hZ00" reads as 1000.
        QTest::newRow("unit anywhere") << "10hZ00" << 1000 << true;
        QTest::newRow("highest") << "22000" << 22000 << true;
        QTest::newRow("above") << "22001" << 22000 << true;
        QTest::newRow("seven digits") << "1000000" << 22000 << true;
        QTest::newRow("leading zeros are read") << "0001000" << 1000 << true;
        QTest::newRow("too long for an int") << "123456789012345678901234567890" << 22000 << true;
        QTest::newRow("long zeros then small") << "000000000000000000005" << 632 << true;
        QTest::newRow("long letters") << "abcdefg" << 632 << false;
        QTest::newRow("letters") << "abc" << 632 << false;
        QTest::newRow("empty") << "" << 632 << false;
        // Fractions round to the nearest hertz, half up: 1000.5 gives 1001 and 1000.49 gives 1000;
        // a comma works as the decimal point.
        QTest::newRow("decimal point, to the nearest Hz") << "1000.5" << 1001 << true;
        QTest::newRow("decimal point, down") << "1000.49" << 1000 << true;
        QTest::newRow("decimal comma") << "1000,5" << 1001 << true;
        QTest::newRow("fraction of a long number") << "99999999999999.9" << 22000 << true;
        // A kilo prefix is not understood: "1k" and "1 kHz" are no number and fall back to 632.
        QTest::newRow("kHz") << "1 kHz" << 632 << false;
        QTest::newRow("k") << "1k" << 632 << false;
        QTest::newRow("negative") << "-5" << 632 << true;
        QTest::newRow("blanks around") << "  440  " << 440 << true;
        QTest::newRow("a point alone") << "." << 632 << false;
    }
    void frequency()
    {
        QFETCH(QString, text);
        bool number = false;
        QTEST(BandFieldText::parseFrequency(text, &number), "hz");
        QTEST(number, "number");
    }

    void gain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("number");
        // Out-of-range gain is limited to plus or minus 12 dB rather than refused: 20 gives 12.0
        // and -15 gives -12.0. Text that is no number gives 0.0 with the flag false.
        QTest::newRow("limit") << "20dB" << 12.0 << true;
        QTest::newRow("negative limit") << "-15" << -12.0 << true;
        QTest::newRow("unreadable") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("unit lower case") << "6db" << 6.0 << true;
        QTest::newRow("unit upper case") << "6DB" << 6.0 << true;
        QTest::newRow("ten characters, negative") << "-10.0000dB" << -10.0 << true;
        QTest::newRow("long valid cut") << "-3.000000000000dB" << -3.0 << true;
        QTest::newRow("long beyond limit") << "1200000000dB" << 12.0 << true;
        // NaN, infinities and exponent notation are refused, so a gain can only come from plain
        // decimal digits.
        QTest::newRow("not a number") << "nan" << 0.0 << false;
        QTest::newRow("infinite") << "inf" << 0.0 << false;
        QTest::newRow("minus infinite") << "-inf" << 0.0 << false;
        QTest::newRow("exponent") << "1e1" << 0.0 << false;
        QTest::newRow("many digits below the limit")
            << "-0000000000000000000000000000000000000003" << -3.0 << true;
        // 400 nines are too many for any integer type, yet still read as a number, which is then
        // clamped to 12.0.
        QTest::newRow("more digits than a double holds") << QString(400, QLatin1Char('9')) << 12.0 << true;
        QTest::newRow("blanks") << " 2.5 dB " << 2.5 << true;
        QTest::newRow("decimal comma") << "-3,5" << -3.5 << true;
        QTest::newRow("decimal comma with unit") << "6,1dB" << 6.1 << true;
        QTest::newRow("two separators") << "1,000.5" << 0.0 << false;
    }
    void gain()
    {
        QFETCH(QString, text);
        bool number = false;
        QTEST(BandFieldText::parseGain(text, &number), "gain");
        QTEST(number, "number");
    }

    void qCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("number");
        // The Q code is Q times 10000 as an integer: 0.7 gives 7000 and 2.5 gives 25000.
        QTest::newRow("0.7") << "0.7" << 7000 << true;
        // In double arithmetic 0.57 * 10000 lies just under 5700, so the code has to round rather
        // than truncate to reach 5700.
        QTest::newRow("0.57 is not cut to 5699") << "0.57" << 5700 << true;
        QTest::newRow("2.5") << "2.5" << 25000 << true;
        // Codes are capped at 150000, which is Q 15: 15.5, 1000 and eight digits all give 150000.
        QTest::newRow("15") << "15" << 150000 << true;
        QTest::newRow("15.5") << "15.5" << 150000 << true;
        QTest::newRow("1000") << "1000" << 150000 << true;
        QTest::newRow("eight characters, valid") << "0.123456" << 1235 << true;
        QTest::newRow("eight digits") << "12345678" << 150000 << true;
        // Zero, negatives and values whose code is below 1 before rounding get the default 7070
        // but still count as numbers. For example, 0.00009 gives 0.9, which is not rounded up to
        // 1, while 0.0001 gives exactly 1.
        QTest::newRow("zero") << "0" << 7070 << true;
        QTest::newRow("negative") << "-1" << 7070 << true;
        QTest::newRow("letters") << "abc" << 7070 << false;
        QTest::newRow("empty") << "" << 7070 << false;
        QTest::newRow("below a unit") << "0.00004" << 7070 << true;
        QTest::newRow("just below a unit, not rounded up") << "0.00009" << 7070 << true;
        QTest::newRow("smallest") << "0.0001" << 1 << true;
        QTest::newRow("not a number") << "nan" << 7070 << false;
        QTest::newRow("infinite") << "inf" << 7070 << false;
        QTest::newRow("plus infinite") << "+inf" << 7070 << false;
        QTest::newRow("minus infinite") << "-inf" << 7070 << false;
        QTest::newRow("decimal comma") << "1,5" << 15000 << true;
    }
    void qCode()
    {
        QFETCH(QString, text);
        bool number = false;
        QTEST(BandFieldText::parseQCode(text, &number), "code");
        QTEST(number, "number");
    }

    // One reading rule in every field: a plain decimal number or nothing.
    void oneReadingRuleInEveryField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // The refused spellings are infinities, NaN, exponents, hex, inner blanks, mixed
        // separators and misplaced signs. The accepted ones are a single sign, a bare leading or
        // trailing point, a comma decimal, surrounding blanks and leading zeros.
        for (const char* text : {"inf", "-inf", "+inf", "Infinity", "nan", "1e3", "1E3", "2e-1", "5e", "0x10",
                                 "5 5", "1,000.5", "", ".", "--5", "+-5", "5-"})
            QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(text))) << QString(text) << false;
        for (const char* text : {"5", "+5", "-5", "5.", ".5", "5,5", " 5 ", "007"})
            QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(text))) << QString(text) << true;
    }
    void oneReadingRuleInEveryField()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        // Each flag starts at the opposite of the expected answer, so a parser that never wrote
        // its flag would fail the comparison.
        bool frequency = !number;
        bool gain = !number;
        bool q = !number;
        BandFieldText::parseFrequency(text, &frequency);
        BandFieldText::parseGain(text, &gain);
        BandFieldText::parseQCode(text, &q);
        QCOMPARE(frequency, number);
        QCOMPARE(gain, number);
        QCOMPARE(q, number);
    }

    // The stored gain is the number its text shows; the field moves its knob
    // by the truncated gain x 20 (emitting) and x 2 (silent).
    void gainEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("preamp");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("knobValue");
        QTest::addColumn<int>("knobPosition");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("tenthDb");
        // Here "5.37" on a tenth-dB band stores 5.4. Then 5.4 x 20 gives knob value 108, and 5.4 x
        // 2 = 10.8 truncates to position 10.
        QTest::newRow("band rounds to what it shows")
            << "5.37" << false << 5.4 << 108 << 10 << "5.4dB" << true;
        // A half-dB device: the nearest half decibel is stored, shown and sent.
        QTest::newRow("half-dB device, up") << "5.3" << false << 5.5 << 110 << 11 << "5.5dB" << false;
        QTest::newRow("half-dB device, down") << "5.2" << false << 5.0 << 100 << 10 << "5.0dB" << false;
        // Half way between half steps goes away from zero: -5.25 stores -5.5, with value -110 and
        // position -11.
        QTest::newRow("half-dB device, half way")
            << "-5.25" << false << -5.5 << -110 << -11 << "-5.5dB" << false;
        // A cut of -0.2 rounds to zero and is shown without a minus sign.
        QTest::newRow("half-dB device, small cut") << "-0.2" << false << 0.0 << 0 << 0 << "0.0dB" << false;
        // The 12 dB limit is applied before the knob numbers: 13 gives 240 and 24.
        QTest::newRow("half-dB device, limit") << "13" << false << 12.0 << 240 << 24 << "12.0dB" << false;
        QTest::newRow("preamp rounds") << "3.27" << true << 3.3 << 66 << 6 << "3.3dB" << true;
        // The preamp register holds tenths on every device.
        QTest::newRow("preamp on a half-dB device") << "3.27" << true << 3.3 << 66 << 6 << "3.3dB" << false;
        QTest::newRow("preamp limit") << "-20" << true << -12.0 << -240 << -24 << "-12.0dB" << false;
    }
    void gainEntry()
    {
        QFETCH(QString, text);
        QFETCH(bool, preamp);
        QFETCH(double, stored);
        QFETCH(int, knobValue);
        QFETCH(int, knobPosition);
        QFETCH(QString, shown);
        QFETCH(bool, tenthDb);
        // preampEntry takes no unit, so tenthDb only matters for band rows; both preamp rows give
        // identical results whatever the device.
        const BandEditor::GainEntry e =
            preamp ? BandEditor::preampEntry(text)
                   : BandEditor::gainEntry(tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb, text);
        QCOMPARE(e.gain, stored);
        QCOMPARE(e.knobValue, knobValue);
        QCOMPARE(e.knobPosition, knobPosition);
        QCOMPARE(e.text, shown);
    }

    void knobGain()
    {
        // knobGain divides the knob value by 20: 10 gives 0.5 and -240 gives -12.0. For 123 it
        // gives 6.15, which gainText and roundedGain both turn into 6.2.
        QCOMPARE(BandFieldText::knobGain(10), 0.5);
        QCOMPARE(BandFieldText::knobGain(-240), -12.0);
        QCOMPARE(BandFieldText::gainText(BandFieldText::knobGain(123)), QStringLiteral("6.2dB"));
        QCOMPARE(BandFieldText::roundedGain(BandFieldText::knobGain(123)), 6.2);
        QCOMPARE(BandFieldText::frequencyText(632), QStringLiteral("632Hz"));
        // Q text keeps four decimals, so 0.707 shows as "0.7070".
        QCOMPARE(BandFieldText::qText(0.707), QStringLiteral("0.7070"));
        // A cut too small to show is no gain, not a negative zero.
        QCOMPARE(BandFieldText::gainText(-0.04), QStringLiteral("0.0dB"));
        // std::signbit detects a negative zero, so this fails if roundedGain returns -0.0 for a
        // tiny cut.
        QVERIFY(!std::signbit(BandFieldText::roundedGain(-0.04)));
    }
};

QTEST_GUILESS_MAIN(tst_bandfieldtext)
#include "tst_bandfieldtext.moc"
