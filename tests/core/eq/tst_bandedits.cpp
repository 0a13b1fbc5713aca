/*
 * Runs each kind of band edit through BandEditor and BandEnableSwitch the way the window's slot
 * would, against an emulated device link, and checks the written frames, the record afterwards,
 * the other channel and the text returned for the field. init resets the shared globals and
 * connects the link before every test, and cleanup disconnects it. The table-driven edit test
 * takes its rows from bandedits and hands them to runEdit, which picks the calls by kind. The
 * other tests cover the send gate, an active table keeping its gain unit, a stored type outside
 * 1..5, the type row step and the enable switch.
 */
#include "core/eq/BandEditor.h"
#include "core/eq/BandEnableSwitch.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLock.h"
#include "support/BandEditCases.h"
#include "support/BandText.h"
#include "support/EmulatedLink.h"
#include "support/OwnBandTables.h"
#include "support/Restore.h"

#include <QtTest>

// Every kind of band edit as the main window's slot runs it, read back from
// the emulated device: the exact frames in order and the record afterwards.
class tst_bandedits : public QObject
{
    Q_OBJECT

    OwnBandTables tables;
    // References into the owned tables, so tests can read a band's record straight after an edit;
    // sendGate, for example, checks left[3] after editing band 3.
    BandRecord (&left)[BandTableSize] = tables.left;
    BandRecord (&right)[BandTableSize] = tables.right;

    // Refills both tables with the edit fixture. The status comes from the row in edit and is 1
    // everywhere else.
    void fixture(int status) { tables.fillForEdits(status); }

    // The slot's sequence: a field that moves its knob through the knob's
    // emitting setter runs the knob's edit first; a pass type does the same
    // with the gain knob before its own frames.
    static QString runEdit(const QString& kind, const ActiveBandTable& active, int band, const QString& input)
    {
        // Returns the text the field would show. The type, enable and preampEnable kinds return an
        // empty string, and a kind not listed here returns "unknown kind".
        if (kind == QLatin1String("freqKnob"))
            return BandEditor::frequencyKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("freqText"))
            return BandEditor::frequencyTextFinished(active, band, input).text;
        if (kind == QLatin1String("gainKnob"))
            return BandEditor::gainKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("gainText")) {
            // The entry is parsed in the active table's gain unit. Its knob edit runs with the
            // flag set before the text edit, so the knob's frames come first, and the caller gets
            // entry.text rather than either call's result.
            const BandEditor::GainEntry entry = BandEditor::gainEntry(active.gainUnit, input);
            BandEditor::gainKnobChanged(active, band, entry.knobValue, true);
            BandEditor::gainTextFinished(active, band, entry);
            return entry.text;
        }
        if (kind == QLatin1String("qKnob"))
            return BandEditor::qKnobChanged(active, band, input.toInt());
        if (kind == QLatin1String("qText"))
            return BandEditor::qTextFinished(active, band, input).text;
        if (kind == QLatin1String("type")) {
            // When chooseType asks for a gain reset, the gain edit to 0 runs before sendType, so
            // its frames precede the type frames.
            const BandEditor::TypeRowStep step = BandEditor::chooseType(active, band, input.toInt());
            if (step.resetGainKnob)
                BandEditor::gainKnobChanged(active, band, 0);
            BandEditor::sendType(active, band, input.toInt());
            return QString();
        }
        if (kind == QLatin1String("enable")) {
            // Stored types count from 1 while the index counts from 0, so type 1 gives index 0.
            // The band number also goes in as the last argument, which enableSwitchRow fills with
            // the count of bands in use.
            const int typeIndex = BandEditor::record(active, band).type - 1;
            BandEnableSwitch::bandClicked(active, band, input == QLatin1String("on"), typeIndex, band);
            return QString();
        }
        if (kind == QLatin1String("preampKnob"))
            return BandEditor::preampKnobChanged(active, input.toInt());
        if (kind == QLatin1String("preampText")) {
            const BandEditor::GainEntry entry = BandEditor::preampEntry(input);
            BandEditor::preampKnobChanged(active, entry.knobValue, true);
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
        // Resets every global a row may change, so one row's band tables, gain unit or eq status
        // cannot leak into the next. The link has to come up, or the test stops here.
        initCurrentBandTables();
        QVERIFY(EmulatedLink::connectReady());
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
    }
    void cleanup() { EmulatedLink::disconnect(); }

    void edit_data()
    {
        // Columns and Core rows are defined in the support header shared with other band-edit
        // tests.
        bandedits::addColumns();
        bandedits::addRows(bandedits::Core);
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

        // Order matters here. The tables are refilled and the globals set before activeBandTable
        // is called, because an active table keeps the gain unit it was made with (see
        // editKeepsItsGainUnit).
        fixture(status);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = eqStatus;
        // "R" selects the right side and "L+R" the linked mode; any other mode, such as "L", gives
        // the L/R table on the left side.
        const bool rightSide = mode == QLatin1String("R");
        const ActiveBandTable active = activeBandTable(
            mode == QLatin1String("L+R") ? QStringLiteral("L+R") : QStringLiteral("L/R"), rightSide);
        // Snapshot of the opposite channel. Even in L+R mode, an edit made through the left table
        // must leave right[band] as it was.
        const BandRecord otherBefore = rightSide ? left[band] : right[band];

        const QString text = runEdit(kind, active, band, input);

        // Frames are compared as parsed lists, so both their order and their count must match.
        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        // Band 0 is described with the second argument set to true.
        QCOMPARE(describeBand(BandEditor::record(active, band), band == 0), after);
        QVERIFY2((rightSide ? left[band] : right[band]) == otherBefore, "the other channel's record changed");
        // The caption index of a type or enable row is the window's to show.
        if (kind != QLatin1String("type") && kind != QLatin1String("enable") && !shown.isEmpty())
            QCOMPARE(text, shown);
    }

    // While sending is not allowed (no device, a refresh holding sends, or a
    // gate value other than 1) an edit changes the record and writes nothing.
    void sendGate_data()
    {
        QTest::addColumn<int>("gate");
        // Two gate values that block sending: 0, and 2, which is not exactly 1.
        QTest::newRow("held") << 0;
        QTest::newRow("not exactly one") << 2;
    }
    void sendGate()
    {
        QFETCH(int, gate);
        fixture(1);
        // The gate is set after the fixture. Five edits follow (gain, frequency text, Q, disabling
        // band 3, preamp), and not one frame may be written.
        sendEnabled = gate;
        const ActiveBandTable active = activeBandTable(QStringLiteral("L+R"), false);
        BandEditor::gainKnobChanged(active, 3, 40);
        BandEditor::frequencyTextFinished(active, 3, QStringLiteral("500"));
        BandEditor::qKnobChanged(active, 3, 22);
        BandEnableSwitch::bandClicked(active, 3, false, 0, 3);
        BandEditor::preampKnobChanged(active, 20);
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
        // The record still takes the frequency text of 500, and left[0] is checked after the
        // preamp edit.
        QCOMPARE(describeBand(left[3], false), QStringLiteral("0 1 500 2 0.707"));
        QCOMPARE(left[0].gain, 1.0);
    }

    // Every frame of an edit is written in the gain unit the edit was given
    // with its table, whatever the device state says meanwhile.
    void editKeepsItsGainUnit_data()
    {
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<QString>("frames");
        // Both rows expect the same eleven frames; only the values of the 9403 frames differ,
        // while the 9402 and 9404 values are the same.
        QTest::newRow("tenth") << true
                               << "9401:1 9403:5 9405:1 9401:1 9403:54 9405:1 "
                                  "9401:1 9402:1000 9403:54 9404:7070 9405:1";
        QTest::newRow("half") << false
                              << "9401:1 9403:1 9405:1 9401:1 9403:11 9405:1 "
                                 "9401:1 9402:1000 9403:11 9404:7070 9405:1";
    }
    void editKeepsItsGainUnit()
    {
        QFETCH(bool, tenthDb);
        QFETCH(QString, frames);
        fixture(1);
        gainInTenthDb = tenthDb;
        const ActiveBandTable active = activeBandTable(QStringLiteral("L/R"), false);
        // The global unit is flipped to the opposite value after the table is made and reset
        // before the check, so only active.gainUnit can account for the expected frames.
        gainInTenthDb = !tenthDb;
        BandEditor::gainKnobChanged(active, 4, 10);
        // "5.37" is parsed in the table's unit, not the global one.
        const BandEditor::GainEntry entry = BandEditor::gainEntry(active.gainUnit, QStringLiteral("5.37"));
        BandEditor::gainKnobChanged(active, 4, entry.knobValue, true);
        BandEditor::gainTextFinished(active, 4, entry);
        BandEnableSwitch::bandClicked(active, 4, true, 0, 4);
        gainInTenthDb = false;
        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
    }

    // A stored type outside 1..5 never reaches the device: its type frame is left out.
    void invalidStoredTypeIsNotSent()
    {
        fixture(1);
        // Type 0 lies outside 1..5. The frequency edit to knob 49 is then expected to write only
        // its frequency frame and the closing frame.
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
        // Restore puts both globals back when the test ends. The locked column picks one of the
        // two marker values.
        const Restore keepMarker(biaozhi_name);
        const Restore keepName(selectedDeviceConfigName);
        deviceConfigSupported = false;
        biaozhi_name = locked ? QStringLiteral("yyyy") : QStringLiteral("xxxx");
        selectedDeviceConfigName = QStringLiteral("Warm");
        const BandEditor::TypeRowStep s =
            BandEditor::chooseType(activeBandTable(QStringLiteral("L+R"), false), band, index);
        // The gain look is reduced to one letter so the whole step fits in a single string.
        const char look = s.look == BandEditor::GainLook::Active     ? 'A'
                          : s.look == BandEditor::GainLook::Inactive ? 'I'
                                                                     : 'U';
        // The six fields are joined in the order of the step column's comment. For example, "no
        // entry" with index -1 gives "0 -1 1 1 U 0": the row is left alone and there is no
        // caption.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(int(s.touchesRow))
                     .arg(s.captionIndex)
                     .arg(int(s.gainKnobEnabled))
                     .arg(int(s.gainFieldEnabled))
                     .arg(QLatin1Char(look))
                     .arg(int(s.resetGainKnob)),
                 step);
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
        // eq_num starts at 0, so the count text comes from bandsInUse alone. For example, "off"
        // with 4 bands in use gives EQ:3, while 0 stays at EQ:0.
        status_bar_value.eq_num = 0;
        const BandEnableSwitch::BandResult result = BandEnableSwitch::bandClicked(
            activeBandTable(QStringLiteral("L+R"), false), 2, checked, typeIndex, bandsInUse);
        QCOMPARE(result.captionIndex, caption);
        QCOMPARE(result.captionEnabled, captionEnabled);
        QCOMPARE(result.countText, count);
        QVERIFY(status_bar_value.eq_num >= 0);
        // Turning a band on with index i stores type i+1 (index 1 gives 2, index 4 gives 5). With
        // index -1, or when turning it off, the filled type 1 is kept.
        QCOMPARE(left[2].type, type);
    }
};

// Runs without a GUI. The moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(tst_bandedits)
#include "tst_bandedits.moc"
