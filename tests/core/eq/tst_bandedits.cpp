#include "core/eq/BandEditor.h"
#include "core/eq/BandEnableSwitch.h"
#include "core/eq/PresetLock.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "support/BandText.h"
#include "support/EmulatedLink.h"

#include <QtTest>

// Every kind of band edit as the main window's slot runs it, read back from
// the emulated device: the exact frames in order and the record afterwards.
class tst_bandedits : public QObject
{
    Q_OBJECT

    BandRecord left[BandTableSize];
    BandRecord right[BandTableSize];

    // Left band n: on, peaking, 1000 Hz, -3 dB, Q 0.707; right band n: on,
    // low shelf, 2000 Hz, +2 dB, Q 1. Preamps: left -3 dB, right -6 dB.
    void fixture(int status)
    {
        for (int i = 1; i < BandTableSize; ++i) {
            left[i] = BandRecord{quint8(status), FilterPeaking, 1000, -3.0, 0.707};
            right[i] = BandRecord{quint8(status), FilterLowShelf, 2000, 2.0, 1.0};
        }
        left[0] = BandRecord{quint8(status), 0, 0, -3.0, 0.0};
        right[0] = BandRecord{quint8(status), 0, 0, -6.0, 0.0};
        for (int i = 0; i < BandTableSize; ++i) {
            EQ_L[i] = &left[i];
            EQ_R[i] = &right[i];
        }
    }

    // The slot's sequence: a field that moves its knob through the knob's
    // emitting setter runs the knob's edit first; a pass type does the same
    // with the gain knob before its own frames.
    static QString runEdit(const QString& kind, const ActiveBandTable& active, int band, const QString& input)
    {
        if (kind == QLatin1String("freqKnob"))
            return BandEditor::frequencyKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("freqText"))
            return BandEditor::frequencyTextFinished(active, band, input).text;
        if (kind == QLatin1String("gainKnob"))
            return BandEditor::gainKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("gainText")) {
            const BandEditor::GainEntry entry = BandEditor::gainEntry(input);
            BandEditor::gainKnobChanged(active, band, entry.knobValue);
            BandEditor::gainTextFinished(active, band, entry);
            return entry.text;
        }
        if (kind == QLatin1String("qKnob"))
            return BandEditor::qKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("qText"))
            return BandEditor::qTextFinished(active, band, input).text;
        if (kind == QLatin1String("type")) {
            const BandEditor::TypeRowStep step = BandEditor::chooseType(active, band, input.toInt());
            if (step.resetGainKnob)
                BandEditor::gainKnobChanged(active, band, 0);
            BandEditor::sendType(active, band, input.toInt());
            return QString();
        }
        if (kind == QLatin1String("enable")) {
            const int typeIndex = BandEditor::record(active, band).type - 1;
            BandEnableSwitch::bandClicked(active, band, input == QLatin1String("on"), typeIndex, band);
            return QString();
        }
        if (kind == QLatin1String("preampKnob"))
            return BandEditor::preampKnobChanged(active, input.toInt());
        if (kind == QLatin1String("preampText")) {
            const BandEditor::GainEntry entry = BandEditor::preampEntry(input);
            BandEditor::preampKnobChanged(active, entry.knobValue);
            BandEditor::preampTextFinished(active, entry);
            return entry.text;
        }
        if (kind == QLatin1String("preampEnable")) {
            BandEnableSwitch::preampClicked(active, input == QLatin1String("on"));
            return QString();
        }
        return QStringLiteral("unknown kind");
    }

private slots:
    void init()
    {
        initCurrentBandTables();
        QVERIFY(EmulatedLink::connectReady());
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
    }
    void cleanup() { EmulatedLink::disconnect(); }

    void edit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("after");

        // unit "half", "tenth" or "any" (a row for each).
        const auto row = [](const char* kind, int band, const char* mode, const char* unit, int eqStatus,
                            int status, const char* input, const char* shown, const char* frames,
                            const char* after) {
            for (bool tenth : {false, true}) {
                if ((tenth && qstrcmp(unit, "half") == 0) || (!tenth && qstrcmp(unit, "tenth") == 0))
                    continue;
                QTest::addRow("%s b%d %s %s eq%d st%d '%s'", kind, band, mode, tenth ? "tenth" : "half",
                              eqStatus, status, input)
                    << QString(kind) << band << QString(mode) << tenth << eqStatus << status << QString(input)
                    << QString(shown) << QString(frames) << QString(after);
            }
        };

        // Frequency knob: band 2 sends the frequency first.
        row("freqKnob", 2, "L+R", "any", 0, 1, "56", "1026Hz",
            "9202:1026 9201:1 9205:1 9207:1026 9206:1 920A:1", "1 1 1026 -3 0.707");
        row("freqKnob", 2, "L", "any", 0, 1, "56", "1026Hz", "9202:1026 9201:1 9205:1", "1 1 1026 -3 0.707");
        row("freqKnob", 2, "R", "any", 0, 1, "56", "1026Hz", "9207:1026 9206:4 920A:1", "1 4 1026 2 1");
        row("freqKnob", 9, "L+R", "any", 0, 0, "-1", "20Hz", "9901:1 9902:20 9905:0 9906:1 9907:20 990A:0",
            "0 1 20 -3 0.707");
        // Frequency field: a long but valid entry is read, not turned into the limit.
        row("freqText", 3, "L+R", "any", 0, 1, "0001250hz", "1250Hz",
            "9301:1 9302:1250 9305:1 9306:1 9307:1250 930A:1", "1 1 1250 -3 0.707");
        row("freqText", 3, "L", "any", 0, 1, "0001250hz", "1250Hz", "9301:1 9302:1250 9305:1",
            "1 1 1250 -3 0.707");
        row("freqText", 3, "R", "any", 0, 1, "30000", "22000Hz", "9306:4 9307:22000 930A:1", "1 4 22000 2 1");

        // Gain knob one notch up: band 1 sends the gain first.
        row("gainKnob", 1, "L+R", "half", 0, 1, "10", "0.5dB", "9103:1 9101:1 9105:1 9108:1 9106:1 910A:1",
            "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "L+R", "tenth", 0, 1, "10", "0.5dB", "9103:5 9101:1 9105:1 9108:5 9106:1 910A:1",
            "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "L", "half", 0, 1, "10", "0.5dB", "9103:1 9101:1 9105:1", "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "L", "tenth", 0, 1, "10", "0.5dB", "9103:5 9101:1 9105:1", "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "R", "half", 0, 1, "10", "0.5dB", "9108:1 9106:4 910A:1", "1 4 2000 0.5 1");
        row("gainKnob", 1, "R", "tenth", 0, 1, "10", "0.5dB", "9108:5 9106:4 910A:1", "1 4 2000 0.5 1");
        // A dragged position with a decimal: every band stores and sends the rounded gain it shows.
        row("gainKnob", 7, "L", "half", 0, 1, "123", "6.2dB", "9701:1 9703:12 9705:1", "1 1 1000 6.2 0.707");
        row("gainKnob", 7, "L", "tenth", 0, 1, "123", "6.2dB", "9701:1 9703:62 9705:1", "1 1 1000 6.2 0.707");
        row("gainKnob", 10, "R", "tenth", 0, 1, "123", "6.2dB", "9A06:4 9A08:62 9A0A:1", "1 4 2000 6.2 1");
        row("gainKnob", 10, "L", "tenth", 0, 1, "123", "6.2dB", "9A01:1 9A03:62 9A05:1",
            "1 1 1000 6.2 0.707");
        row("gainKnob", 11, "L", "tenth", 0, 1, "123", "6.2dB", "9B01:1 9B03:62 9B05:1",
            "1 1 1000 6.2 0.707");

        // Gain field: the knob's run, then the field's own (gain first), for one side or both.
        row("gainText", 4, "L+R", "half", 0, 1, "-10.0000dB", "-10.0dB",
            "9401:1 9403:-20 9405:1 9406:1 9408:-20 940A:1 9403:-20 9401:1 9405:1 9408:-20 9406:1 940A:1",
            "1 1 1000 -10 0.707");
        row("gainText", 4, "L+R", "tenth", 0, 1, "-10.0000dB", "-10.0dB",
            "9401:1 9403:-100 9405:1 9406:1 9408:-100 940A:1 9403:-100 9401:1 9405:1 9408:-100 9406:1 940A:1",
            "1 1 1000 -10 0.707");
        row("gainText", 4, "L", "half", 0, 1, "-10.0000dB", "-10.0dB",
            "9401:1 9403:-20 9405:1 9403:-20 9401:1 9405:1", "1 1 1000 -10 0.707");
        row("gainText", 4, "L", "tenth", 0, 1, "-10.0000dB", "-10.0dB",
            "9401:1 9403:-100 9405:1 9403:-100 9401:1 9405:1", "1 1 1000 -10 0.707");
        row("gainText", 4, "R", "half", 0, 1, "-10.0000dB", "-10.0dB",
            "9406:4 9408:-20 940A:1 9408:-20 9406:4 940A:1", "1 4 2000 -10 1");
        row("gainText", 4, "R", "tenth", 0, 1, "20dB", "12.0dB",
            "9406:4 9408:120 940A:1 9408:120 9406:4 940A:1", "1 4 2000 12 1");
        // A half-dB device holds no 5.4: the typed gain goes to its nearest step everywhere.
        row("gainText", 5, "L", "half", 0, 1, "5.37", "5.5dB", "9501:1 9503:11 9505:1 9503:11 9501:1 9505:1",
            "1 1 1000 5.5 0.707");
        row("gainText", 5, "L", "half", 0, 1, "5.2", "5.0dB", "9501:1 9503:10 9505:1 9503:10 9501:1 9505:1",
            "1 1 1000 5 0.707");
        row("gainText", 5, "L+R", "half", 0, 1, "-0.7", "-0.5dB",
            "9501:1 9503:-1 9505:1 9506:1 9508:-1 950A:1 9503:-1 9501:1 9505:1 9508:-1 9506:1 950A:1",
            "1 1 1000 -0.5 0.707");
        row("gainText", 5, "L", "tenth", 0, 1, "5.37", "5.4dB", "9501:1 9503:54 9505:1 9503:54 9501:1 9505:1",
            "1 1 1000 5.4 0.707");

        // Q knob: band 1 sends Q first; code 11642 survives the record's double.
        row("qKnob", 1, "L+R", "any", 0, 1, "45", "15.0000",
            "9104:150000 9101:1 9105:1 9109:150000 9106:1 910A:1", "1 1 1000 -3 15");
        row("qKnob", 1, "L", "any", 0, 1, "45", "15.0000", "9104:150000 9101:1 9105:1", "1 1 1000 -3 15");
        row("qKnob", 1, "R", "any", 0, 1, "45", "15.0000", "9109:150000 9106:4 910A:1", "1 4 2000 2 15");
        row("qKnob", 8, "L", "any", 0, 1, "24", "1.1642", "9801:1 9804:11642 9805:1", "1 1 1000 -3 1.1642");
        // Q field: codes through the shared rounding; long entries are read.
        row("qText", 6, "L+R", "any", 0, 1, "0.57", "0.5700",
            "9601:1 9604:5700 9605:1 9606:1 9609:5700 960A:1", "1 1 1000 -3 0.57");
        row("qText", 6, "L", "any", 0, 1, "0.123456", "0.1235", "9601:1 9604:1235 9605:1",
            "1 1 1000 -3 0.1235");
        row("qText", 6, "R", "any", 0, 1, "abc", "0.7070", "9606:4 9609:7070 960A:1", "1 4 2000 2 0.707");

        // Type: a pass type drops the gain through the gain knob's run first.
        row("type", 1, "L+R", "any", 0, 1, "1", "",
            "9103:0 9101:2 9105:1 9108:0 9106:2 910A:1 "
            "9101:2 9102:1000 9103:0 9104:7070 9105:1 9106:2 9107:1000 9108:0 9109:7070 910A:1",
            "1 2 1000 0 0.707");
        row("type", 1, "L", "half", 0, 1, "1", "",
            "9103:0 9101:2 9105:1 9101:2 9102:1000 9103:0 9104:7070 9105:1", "1 2 1000 0 0.707");
        row("type", 1, "R", "tenth", 0, 1, "1", "",
            "9108:0 9106:2 910A:1 9106:2 9107:2000 9108:0 9109:10000 910A:1", "1 2 2000 0 1");
        row("type", 3, "L", "half", 0, 1, "3", "", "9301:4 9302:1000 9303:-6 9304:7070 9305:1",
            "1 4 1000 -3 0.707");
        row("type", 3, "L+R", "tenth", 0, 1, "3", "",
            "9301:4 9302:1000 9303:-30 9304:7070 9305:1 9306:4 9307:1000 9308:-30 9309:7070 930A:1",
            "1 4 1000 -3 0.707");
        row("type", 3, "R", "half", 0, 0, "4", "", "9306:5 9307:2000 9308:4 9309:10000 930A:0",
            "0 5 2000 2 1");
        // Band 11 keeps its gain on a pass type.
        row("type", 11, "R", "tenth", 0, 1, "2", "", "9B06:3 9B07:2000 9B08:20 9B09:10000 9B0A:1",
            "1 3 2000 2 1");
        // No entry (index -1): nothing stored, nothing sent.
        row("type", 5, "L", "any", 0, 1, "-1", "", "", "1 1 1000 -3 0.707");

        // Enable switches: on sends the five registers, off the status.
        row("enable", 2, "L+R", "half", 0, 0, "on", "",
            "9201:1 9202:1000 9203:-6 9204:7070 9205:1 9206:1 9207:1000 9208:-6 9209:7070 920A:1",
            "1 1 1000 -3 0.707");
        row("enable", 2, "L+R", "tenth", 0, 0, "on", "",
            "9201:1 9202:1000 9203:-30 9204:7070 9205:1 9206:1 9207:1000 9208:-30 9209:7070 920A:1",
            "1 1 1000 -3 0.707");
        row("enable", 2, "L+R", "any", 0, 1, "off", "", "9205:0 920A:0", "0 1 1000 -3 0.707");
        row("enable", 5, "R", "half", 0, 0, "on", "", "9506:4 9507:2000 9508:4 9509:10000 950A:1",
            "1 4 2000 2 1");
        row("enable", 5, "R", "tenth", 0, 0, "on", "", "9506:4 9507:2000 9508:20 9509:10000 950A:1",
            "1 4 2000 2 1");
        row("enable", 5, "R", "any", 0, 1, "off", "", "950A:0", "0 4 2000 2 1");
        row("enable", 5, "L", "tenth", 0, 0, "on", "", "9501:1 9502:1000 9503:-30 9504:7070 9505:1",
            "1 1 1000 -3 0.707");
        row("enable", 5, "L", "any", 0, 1, "off", "", "9505:0", "0 1 1000 -3 0.707");

        // Preamp knob one notch down; the other channel only in the two-channel-on state.
        row("preampKnob", 0, "L+R", "any", 129, 1, "-10", "-0.5dB",
            "9C01:0x01E35BD5 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
        row("preampKnob", 0, "L", "any", 1, 1, "-10", "-0.5dB", "9C01:0x01E35BD5 9C02:1", "1 -0.5");
        row("preampKnob", 0, "L", "any", 129, 1, "-10", "-0.5dB",
            "9C01:0x01E35BD5 9C02:1 9C03:0x01009B95 9C04:1", "1 -0.5");
        row("preampKnob", 0, "R", "any", 193, 1, "-10", "-0.5dB",
            "9C01:0x016A77C4 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
        row("preampKnob", 0, "R", "any", 192, 1, "-10", "-0.5dB", "9C03:0x01E35BD5 9C04:1", "1 -0.5");
        // Preamp field: the knob's run, then its own; the left side sends nothing more while off.
        row("preampText", 0, "L+R", "any", 0, 1, "3.27", "3.3dB",
            "9C01:0x02ECA276 9C02:1 9C03:0x02ECA276 9C04:1 9C01:0x02ECA276 9C02:1 9C03:0x02ECA276 9C04:1",
            "1 3.3");
        row("preampText", 0, "L", "any", 0, 0, "3.27", "3.3dB", "9C01:0x02ECA276 9C02:0", "0 3.3");
        row("preampText", 0, "R", "any", 0, 1, "3.27", "3.3dB",
            "9C03:0x02ECA276 9C04:1 9C03:0x02ECA276 9C04:1", "1 3.3");
        row("preampText", 0, "L+R", "any", 0, 1, "-10.0000dB", "-10.0dB",
            "9C01:0x00A1E881 9C02:1 9C03:0x00A1E881 9C04:1 9C01:0x00A1E881 9C02:1 9C03:0x00A1E881 9C04:1",
            "1 -10");
        // Preamp enable box.
        row("preampEnable", 0, "L+R", "any", 0, 0, "on", "", "9C01:0x016A77C4 9C02:1 9C03:0x016A77C4 9C04:1",
            "1 -3");
        row("preampEnable", 0, "L+R", "any", 0, 1, "off", "", "9C02:0 9C04:0", "0 -3");
        row("preampEnable", 0, "R", "any", 0, 0, "on", "", "9C03:0x01009B95 9C04:1", "1 -6");
        row("preampEnable", 0, "L", "any", 129, 1, "off", "", "9C02:0", "0 -3");
    }

    void edit()
    {
        QFETCH(QString, kind);
        QFETCH(int, band);
        QFETCH(QString, mode);
        QFETCH(bool, tenthDb);
        QFETCH(int, eqStatus);
        QFETCH(int, status);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(QString, frames);
        QFETCH(QString, after);

        fixture(status);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = eqStatus;
        const bool rightSide = mode == QLatin1String("R");
        const ActiveBandTable active = activeBandTable(
            mode == QLatin1String("L+R") ? QStringLiteral("L+R") : QStringLiteral("L/R"), rightSide);
        const BandRecord otherBefore = rightSide ? left[band] : right[band];

        const QString text = runEdit(kind, active, band, input);

        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        QCOMPARE(describeBand(BandEditor::record(active, band), band == 0), after);
        QVERIFY2((rightSide ? left[band] : right[band]) == otherBefore, "the other channel's record changed");
        if (!shown.isEmpty())
            QCOMPARE(text, shown);
    }

    // While sending is not allowed (no device, a refresh holding sends, or a
    // gate value other than 1) an edit changes the record and writes nothing.
    void sendGate_data()
    {
        QTest::addColumn<int>("gate");
        QTest::newRow("held") << 0;
        QTest::newRow("not exactly one") << 2;
    }
    void sendGate()
    {
        QFETCH(int, gate);
        fixture(1);
        sendEnabled = gate;
        const ActiveBandTable active = activeBandTable(QStringLiteral("L+R"), false);
        BandEditor::gainKnobChanged(active, 3, 40);
        BandEditor::frequencyTextFinished(active, 3, QStringLiteral("500"));
        BandEditor::qKnobChanged(active, 3, 22);
        BandEnableSwitch::bandClicked(active, 3, false, 0, 3);
        BandEditor::preampKnobChanged(active, 20);
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
        QCOMPARE(describeBand(left[3], false), QStringLiteral("0 1 500 2 0.707"));
        QCOMPARE(left[0].gain, 1.0);
    }

    // A stored type outside 1..5 never reaches the device: its type frame is left out.
    void invalidStoredTypeIsNotSent()
    {
        fixture(1);
        left[4].type = 0;
        BandEditor::frequencyKnobChanged(activeBandTable(QStringLiteral("L/R"), false), 4, 49);
        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(QStringLiteral("9402:632 9405:1")));
    }

    // What the type slot does to its row, told for the widgets.
    void typeRowStep_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("step"); // touches caption knob field look reset
        QTest::newRow("peaking") << 2 << 0 << false << "1 0 1 1 A 0";
        QTest::newRow("peaking locked") << 2 << 0 << true << "1 0 1 0 A 0";
        QTest::newRow("low-pass") << 2 << 1 << false << "1 1 0 0 I 1";
        QTest::newRow("high-pass locked") << 10 << 2 << true << "1 1 0 0 I 1";
        QTest::newRow("high shelf") << 4 << 4 << false << "1 1 1 1 A 0";
        QTest::newRow("band 11 peaking locked") << 11 << 0 << true << "1 0 1 1 U 0";
        QTest::newRow("band 11 low-pass") << 11 << 1 << false << "1 1 0 0 U 0";
        QTest::newRow("band 11 low shelf") << 11 << 3 << false << "0 -1 1 1 U 0";
        QTest::newRow("no entry") << 2 << -1 << false << "0 -1 1 1 U 0";
    }
    void typeRowStep()
    {
        QFETCH(int, band);
        QFETCH(int, index);
        QFETCH(bool, locked);
        QFETCH(QString, step);
        fixture(1);
        deviceConfigSupported = false;
        biaozhi_name = locked ? QStringLiteral("yyyy") : QStringLiteral("xxxx");
        selectedDeviceConfigName = QStringLiteral("Warm");
        const BandEditor::TypeRowStep s =
            BandEditor::chooseType(activeBandTable(QStringLiteral("L+R"), false), band, index);
        const char look = s.look == BandEditor::GainLook::Active     ? 'A'
                          : s.look == BandEditor::GainLook::Inactive ? 'I'
                                                                     : 'U';
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(int(s.touchesRow))
                     .arg(s.captionIndex)
                     .arg(int(s.gainKnobEnabled))
                     .arg(int(s.gainFieldEnabled))
                     .arg(QLatin1Char(look))
                     .arg(int(s.resetGainKnob)),
                 step);
        biaozhi_name = QStringLiteral("xxxx");
        selectedDeviceConfigName.clear();
    }
    // What a band's enable box leaves for its row and the status bar. The
    // count is recounted over the rows in use, so it cannot go below zero.
    void enableSwitchRow_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("bandsInUse");
        QTest::addColumn<int>("caption");
        QTest::addColumn<bool>("captionEnabled");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("type");
        QTest::newRow("on, peaking") << true << 0 << 4 << 0 << false << "   EQ:4   " << 1;
        QTest::newRow("on, low-pass shown") << true << 1 << 4 << 1 << false << "   EQ:4   " << 2;
        QTest::newRow("on, shelf shown") << true << 4 << 3 << 1 << false << "   EQ:3   " << 5;
        QTest::newRow("on, no entry shown") << true << -1 << 4 << -1 << false << "   EQ:4   " << 1;
        QTest::newRow("off") << false << 0 << 4 << -1 << true << "   EQ:3   " << 1;
        QTest::newRow("off, count already 0") << false << 0 << 0 << -1 << true << "   EQ:0   " << 1;
    }
    void enableSwitchRow()
    {
        QFETCH(bool, checked);
        QFETCH(int, typeIndex);
        QFETCH(int, bandsInUse);
        QFETCH(int, caption);
        QFETCH(bool, captionEnabled);
        QFETCH(QString, count);
        QFETCH(int, type);
        fixture(1);
        status_bar_value.eq_num = 0;
        const BandEnableSwitch::BandResult result = BandEnableSwitch::bandClicked(
            activeBandTable(QStringLiteral("L+R"), false), 2, checked, typeIndex, bandsInUse);
        QCOMPARE(result.captionIndex, caption);
        QCOMPARE(result.captionEnabled, captionEnabled);
        QCOMPARE(result.countText, count);
        QVERIFY(status_bar_value.eq_num >= 0);
        QCOMPARE(left[2].type, type);
    }
};

QTEST_GUILESS_MAIN(tst_bandedits)
#include "tst_bandedits.moc"
