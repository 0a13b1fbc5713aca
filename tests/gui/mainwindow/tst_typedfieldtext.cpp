/*
 * Types text into the preamp field and the band fields of the main window, finishes it with
 * Return, and checks three results: the text the field then shows, the edited band record, and
 * what reached the emulated device. The fixture is started and attached once for all rows. Each
 * row then selects the channel mode, refills the tables with known values, sets the gain step,
 * refreshes the widgets and clears the device's written log before it types. field and knobValue
 * turn a row's kind and band into the widget to use. A row whose reg is 0 expects no frames and an
 * unmoved knob; any other row expects that register to hold the row's value.
 */
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/device/DeviceCommand.h"
#include "core/model/ValueEncodings.h"

#include <QtTest>

// Text typed into the band fields of the window and finished with Return: a
// text that is no number puts back what the field showed and sends nothing;
// a decimal comma is a decimal point; numbers out of range keep their limits.
class tst_typedfieldtext : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    // For preamp the band is ignored. Any kind other than preamp, freq or gain selects the Q
    // field.
    CustomLineEdit* field(const QString& kind, int band) const
    {
        if (kind == QLatin1String("preamp"))
            return MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit;
        const BandRowWidgets row = f.row(band);
        if (kind == QLatin1String("freq"))
            return row.freqEdit;
        if (kind == QLatin1String("gain"))
            return row.gainEdit;
        return row.qEdit;
    }
    // Uses the same kind-to-widget mapping as field, but reads the knob. The test uses it to show
    // that a rejected text left the knob where it was.
    int knobValue(const QString& kind, int band) const
    {
        if (kind == QLatin1String("preamp"))
            return MainWindowTestAccess::ui(*f.w)->gbox1_BL1->knob().value;
        const BandRowWidgets row = f.row(band);
        if (kind == QLatin1String("freq"))
            return row.freqKnob->knob().value;
        if (kind == QLatin1String("gain"))
            return row.gainKnob->knob().value;
        return row.qKnob->knob().value;
    }

private slots:
    void initTestCase()
    {
        // The window is started once for every row. If attach fails, QVERIFY in initTestCase ends
        // the whole test case.
        f.start();
        QVERIFY(f.attach());
    }
    void cleanupTestCase() { f.stop(); }

    // Left band n: on, peaking, 1000 Hz, -3 dB, Q 0.707; right band n: low
    // shelf, 2000 Hz, +2 dB, Q 1. Preamps: left -3 dB, right -6 dB.
    // `reg` is the register of the edited value on the side's channel; 0 when
    // nothing may be sent.
    void typed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<QString>("text");
        // shown is never fetched with QFETCH; QTEST in the test compares the field's text against
        // it by column name.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("reg");
        QTest::addColumn<qint64>("value");

        // not a number: the shown value back, nothing sent
        for (const char* text : {"abc", "1k", "", "1 kHz", "12..5"})
            QTest::newRow(qPrintable(QStringLiteral("freq '%1'").arg(text)))
                << "freq" << 4 << "L+R" << false << text << "1000Hz"
                << "1 1 1000 -3 0.707" << 0 << qint64(0);
        // In R mode the right band's record is edited, so the value put back is the right band's
        // 2000 Hz.
        QTest::newRow("freq 'abc' right") << "freq" << 4 << "R" << false << "abc"
                                          << "2000Hz"
                                          << "1 4 2000 2 1" << 0 << qint64(0);
        for (const char* text : {"abc", "", "nan", "-3,5,0", "dB"})
            QTest::newRow(qPrintable(QStringLiteral("gain '%1'").arg(text)))
                << "gain" << 2 << "L+R" << false << text << "-3.0dB"
                << "1 1 1000 -3 0.707" << 0 << qint64(0);
        // With tenth-dB steps the gain field still shows one decimal, here 2.0dB for the right
        // band.
        QTest::newRow("gain 'abc' right, tenth dB") << "gain" << 2 << "R" << true << "abc"
                                                    << "2.0dB"
                                                    << "1 4 2000 2 1" << 0 << qint64(0);
        for (const char* text : {"abc", "", "inf", "1,5,5"})
            QTest::newRow(qPrintable(QStringLiteral("q '%1'").arg(text)))
                << "q" << 7 << "L+R" << false << text << "0.7070"
                << "1 1 1000 -3 0.707" << 0 << qint64(0);
        QTest::newRow("preamp 'abc'") << "preamp" << 0 << "L+R" << false << "abc"
                                      << "-3.0dB"
                                      << "1 -3" << 0 << qint64(0);
        QTest::newRow("preamp 'abc' right") << "preamp" << 0 << "R" << false << "abc"
                                            << "-6.0dB"
                                            << "1 -6" << 0 << qint64(0);

        // infinities and exponents are no numbers in any field
        const struct
        {
            const char* kind;
            int band;
            const char* shown;
            const char* after;
        } fields[] = {{"freq", 4, "1000Hz", "1 1 1000 -3 0.707"},
                      {"gain", 2, "-3.0dB", "1 1 1000 -3 0.707"},
                      {"q", 7, "0.7070", "1 1 1000 -3 0.707"},
                      {"preamp", 0, "-3.0dB", "1 -3"}};
        for (const auto& field : fields) {
            // Each of the four fields gets all four texts, which adds sixteen rows that all expect
            // nothing to be sent.
            for (const char* text : {"inf", "-inf", "1e3", "2E-1"})
                QTest::newRow(qPrintable(QStringLiteral("%1 '%2', no number").arg(field.kind, text)))
                    << field.kind << field.band << "L+R" << false << text << field.shown << field.after << 0
                    << qint64(0);
        }

        // a decimal comma is a decimal point
        QTest::newRow("gain '-3,5' half dB")
            << "gain" << 2 << "L+R" << false << "-3,5"
            << "-3.5dB"
            << "1 1 1000 -3.5 0.707" << int(DeviceCommand::bandCode(2, 3)) << qint64(-7);
        // With half-dB steps the register holds the gain times two. So -3,5 gives -7 in the row
        // above, and 6,1 is shown as the 6.0 step and sent as 12.
        QTest::newRow("gain '6,1' half dB, the device's step")
            << "gain" << 2 << "L+R" << false << "6,1"
            << "6.0dB"
            << "1 1 1000 6 0.707" << int(DeviceCommand::bandCode(2, 3)) << qint64(12);
        // With tenth-dB steps 6.1 is sent as 61, and a trailing dB after the comma decimal is
        // still read as a number.
        QTest::newRow("gain '6,1dB' tenth dB, right")
            << "gain" << 2 << "R" << true << "6,1dB"
            << "6.1dB"
            << "1 4 2000 6.1 1" << int(DeviceCommand::bandCode(2, 8)) << qint64(61);
        // The Q register holds Q times 10000, so 1.5 is sent as 15000.
        QTest::newRow("q '1,5'") << "q" << 7 << "L+R" << false << "1,5"
                                 << "1.5000"
                                 << "1 1 1000 -3 1.5" << int(DeviceCommand::bandCode(7, 4)) << qint64(15000);
        // 440.5 is shown as 441Hz, and the register receives that same 441.
        QTest::newRow("freq '440,5'")
            << "freq" << 4 << "L+R" << false << "440,5"
            << "441Hz"
            << "1 1 441 -3 0.707" << int(DeviceCommand::bandCode(4, 2)) << qint64(441);
        // The expected preamp value is whatever encodePreampRegister gives for -6.5.
        QTest::newRow("preamp '-6,5'") << "preamp" << 0 << "L+R" << false << "-6,5"
                                       << "-6.5dB"
                                       << "1 -6.5" << 0x9C01 << qint64(encodePreampRegister(-6.5));

        // numbers out of range keep their limits
        QTest::newRow("freq '19'") << "freq" << 4 << "L+R" << false << "19"
                                   << "632Hz"
                                   << "1 1 632 -3 0.707" << int(DeviceCommand::bandCode(4, 2)) << qint64(632);
        // -20 is held at -12 dB, which is sent as -24 in half-dB steps.
        QTest::newRow("gain '-20'") << "gain" << 2 << "L+R" << false << "-20"
                                    << "-12.0dB"
                                    << "1 1 1000 -12 0.707" << int(DeviceCommand::bandCode(2, 3))
                                    << qint64(-24);
        // a Q of 0 gives 0.707, which band 7 has already: nothing to send
        QTest::newRow("q '0'") << "q" << 7 << "L+R" << false << "0"
                               << "0.7070"
                               << "1 1 1000 -3 0.707" << 0 << qint64(0);
    }
    void typed()
    {
        QFETCH(QString, kind);
        QFETCH(int, band);
        QFETCH(QString, mode);
        QFETCH(bool, tenthDb);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, reg);
        QFETCH(qint64, value);

        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, mode);
        // The tables are refilled for every row, so an edit made by an earlier row cannot change
        // the values this row expects.
        f.fillTables(1);
        // The gain step is set before the refresh, so the gain fields are formatted with that
        // step.
        gainInTenthDb = tenthDb;
        // All band rows are shown so that fields such as band 7's can take typed text.
        for (int b = 1; b <= BandCount; ++b)
            f.row(b).row->show();
        w->refreshBandWidgets();
        // The log is cleared so that only this row's writes are checked.
        EmulatedLink::device().clearWritten();
        const bool right = mode == QLatin1String("R");
        // Band 0 stands for the preamp; describeBand is told this with band == 0.
        const BandRecord& edited = right ? f.right[band] : f.left[band];
        const int knobBefore = knobValue(kind, band);

        bandwindow::typeInto(field(kind, band), text);

        QTEST(field(kind, band)->text(), "shown");
        QCOMPARE(describeBand(edited, band == 0), after);
        // reg 0 means nothing may be sent: the written frames must be empty and the knob
        // unchanged.
        if (reg == 0) {
            QCOMPARE(EmulatedLink::writtenFrames(), QString());
            QCOMPARE(knobValue(kind, band), knobBefore);
        } else {
            QVERIFY(!EmulatedLink::device().written().empty());
            // registerValue gives an optional value, and the QVERIFY on the next line checks that
            // it is present. Both sides then go through qint32, so -7 is compared as a signed
            // value.
            const auto held = EmulatedLink::device().registerValue(quint16(reg));
            QVERIFY(held);
            QCOMPARE(qint64(qint32(*held)), qint64(qint32(value)));
        }
    }
};

QTEST_MAIN(tst_typedfieldtext)
#include "tst_typedfieldtext.moc"
