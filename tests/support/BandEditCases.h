#pragma once

// The band edits as cases for two layers: the band editor below the widgets
// (tests/core/eq/tst_bandedits) and the main window's own widgets
// (tests/gui/mainwindow/tst_bandwindow). Both start from
// OwnBandTables::fillForEdits(status) and read back the same frames and
// record; a row names the layers that run it. The window runs the edits a
// user makes with notches, typing, picking and clicking; the core also runs
// what only its inputs reach (a dragged knob position, a combo with no entry)
// and the channel variants the window's rows leave out.

#include <QString>
#include <QtTest>

#include <climits>

namespace bandedits {

enum Layer
{
    Core = 1,
    Window = 2,
    Both = Core | Window,
};

// Columns: kind, band (0 the preamp), mode ("L+R", "L" the left side of
// "L/R", "R"), tenthDb, eqStatus (the device's EQ state), status (of every
// record before the edit), input, shown, knob, frames, after.
// - input: a knob's input is the value it reports (frequency and Q knobs
//   their position, gain knobs ten per notch), a field's the typed text, a
//   type combo's the index, a box's "on" or "off".
// - shown: the field text afterwards; for type and enable the caption
//   combo's index, which only the window has.
// - knob: the knob position the window shows afterwards (the gain knob for
//   type); INT_MIN: not looked at.
// - frames: what the device receives, in order (see EmulatedLink::frames).
// - after: the edited record (describeBand).
inline void addColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("tenthDb");
    QTest::addColumn<int>("eqStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("knob");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("after");
}

// The rows `layer` runs.
inline void addRows(Layer layer)
{
    // unit "half", "tenth" or "any" (a row for each).
    const auto row = [layer](int layers, const char* kind, int band, const char* mode, const char* unit,
                             int eqStatus, int status, const char* input, const char* shown, int knob,
                             const char* frames, const char* after) {
        if (!(layers & layer))
            return;
        for (bool tenth : {false, true}) {
            if ((tenth && qstrcmp(unit, "half") == 0) || (!tenth && qstrcmp(unit, "tenth") == 0))
                continue;
            QTest::addRow("%s b%d %s %s eq%d st%d '%s'", kind, band, mode, tenth ? "tenth" : "half", eqStatus,
                          status, input)
                << QString(kind) << band << QString(mode) << tenth << eqStatus << status << QString(input)
                << QString(shown) << knob << QString(frames) << QString(after);
        }
    };
    const int none = INT_MIN;

    // Frequency knob: band 2 sends the frequency first.
    row(Both, "freqKnob", 2, "L+R", "any", 0, 1, "56", "1026Hz", 56,
        "9202:1026 9201:1 9205:1 9207:1026 9206:1 920A:1", "1 1 1026 -3 0.707");
    row(Core, "freqKnob", 2, "L", "any", 0, 1, "56", "1026Hz", none, "9202:1026 9201:1 9205:1",
        "1 1 1026 -3 0.707");
    row(Both, "freqKnob", 2, "R", "any", 0, 1, "56", "1026Hz", 56, "9207:1026 9206:4 920A:1", "1 4 1026 2 1");
    row(Core, "freqKnob", 9, "L+R", "any", 0, 0, "-1", "20Hz", none,
        "9901:1 9902:20 9905:0 9906:1 9907:20 990A:0", "0 1 20 -3 0.707");
    row(Both, "freqKnob", 9, "L", "any", 0, 0, "-1", "20Hz", -1, "9901:1 9902:20 9905:0", "0 1 20 -3 0.707");
    // Frequency field: a long but valid entry is read, not turned into the
    // limit; the knob goes to the nearest table entry.
    row(Both, "freqText", 3, "L+R", "any", 0, 1, "0001250hz", "1250Hz", 59,
        "9301:1 9302:1250 9305:1 9306:1 9307:1250 930A:1", "1 1 1250 -3 0.707");
    row(Core, "freqText", 3, "L", "any", 0, 1, "0001250hz", "1250Hz", none, "9301:1 9302:1250 9305:1",
        "1 1 1250 -3 0.707");
    row(Both, "freqText", 3, "R", "any", 0, 1, "30000", "22000Hz", 100, "9306:4 9307:22000 930A:1",
        "1 4 22000 2 1");
    row(Both, "freqText", 11, "L", "any", 0, 1, "19", "632Hz", 49, "9B01:1 9B02:632 9B05:1",
        "1 1 632 -3 0.707");

    // Gain knob one notch up: band 1 sends the gain first.
    row(Both, "gainKnob", 1, "L+R", "half", 0, 1, "10", "0.5dB", 1,
        "9103:1 9101:1 9105:1 9108:1 9106:1 910A:1", "1 1 1000 0.5 0.707");
    row(Both, "gainKnob", 1, "L+R", "tenth", 0, 1, "10", "0.5dB", 1,
        "9103:5 9101:1 9105:1 9108:5 9106:1 910A:1", "1 1 1000 0.5 0.707");
    row(Core, "gainKnob", 1, "L", "half", 0, 1, "10", "0.5dB", none, "9103:1 9101:1 9105:1",
        "1 1 1000 0.5 0.707");
    row(Core, "gainKnob", 1, "L", "tenth", 0, 1, "10", "0.5dB", none, "9103:5 9101:1 9105:1",
        "1 1 1000 0.5 0.707");
    row(Both, "gainKnob", 1, "R", "half", 0, 1, "10", "0.5dB", 1, "9108:1 9106:4 910A:1", "1 4 2000 0.5 1");
    row(Both, "gainKnob", 1, "R", "tenth", 0, 1, "10", "0.5dB", 1, "9108:5 9106:4 910A:1", "1 4 2000 0.5 1");
    // The knob's lower end.
    row(Both, "gainKnob", 2, "L", "half", 0, 1, "-240", "-12.0dB", -24, "9201:1 9203:-24 9205:1",
        "1 1 1000 -12 0.707");
    row(Both, "gainKnob", 2, "L", "tenth", 0, 1, "-240", "-12.0dB", -24, "9201:1 9203:-120 9205:1",
        "1 1 1000 -12 0.707");
    row(Both, "gainKnob", 11, "L", "tenth", 0, 1, "60", "3.0dB", 6, "9B01:1 9B03:30 9B05:1",
        "1 1 1000 3 0.707");
    // A dragged position with a decimal: every band stores and sends the rounded gain it shows.
    row(Core, "gainKnob", 7, "L", "half", 0, 1, "123", "6.2dB", none, "9701:1 9703:12 9705:1",
        "1 1 1000 6.2 0.707");
    row(Core, "gainKnob", 7, "L", "tenth", 0, 1, "123", "6.2dB", none, "9701:1 9703:62 9705:1",
        "1 1 1000 6.2 0.707");
    row(Core, "gainKnob", 10, "R", "tenth", 0, 1, "123", "6.2dB", none, "9A06:4 9A08:62 9A0A:1",
        "1 4 2000 6.2 1");
    row(Core, "gainKnob", 10, "L", "tenth", 0, 1, "123", "6.2dB", none, "9A01:1 9A03:62 9A05:1",
        "1 1 1000 6.2 0.707");
    row(Core, "gainKnob", 11, "L", "tenth", 0, 1, "123", "6.2dB", none, "9B01:1 9B03:62 9B05:1",
        "1 1 1000 6.2 0.707");
    // 12.7 tells truncation from rounding: half code 12 (not 13), tenth code 63 (not 64).
    row(Core, "gainKnob", 7, "L", "half", 0, 1, "127", "6.3dB", none, "9701:1 9703:12 9705:1",
        "1 1 1000 6.3 0.707");
    row(Core, "gainKnob", 7, "L", "tenth", 0, 1, "127", "6.3dB", none, "9701:1 9703:63 9705:1",
        "1 1 1000 6.3 0.707");

    // Gain field: the knob's run sends the typed gain; the field's own finish then sends
    // nothing more, for one side or both.
    row(Both, "gainText", 4, "L+R", "half", 0, 1, "-10.0000dB", "-10.0dB", -20,
        "9401:1 9403:-20 9405:1 9406:1 9408:-20 940A:1", "1 1 1000 -10 0.707");
    row(Both, "gainText", 4, "L+R", "tenth", 0, 1, "-10.0000dB", "-10.0dB", -20,
        "9401:1 9403:-100 9405:1 9406:1 9408:-100 940A:1", "1 1 1000 -10 0.707");
    row(Core, "gainText", 4, "L", "half", 0, 1, "-10.0000dB", "-10.0dB", none, "9401:1 9403:-20 9405:1",
        "1 1 1000 -10 0.707");
    row(Core, "gainText", 4, "L", "tenth", 0, 1, "-10.0000dB", "-10.0dB", none, "9401:1 9403:-100 9405:1",
        "1 1 1000 -10 0.707");
    row(Core, "gainText", 4, "R", "half", 0, 1, "-10.0000dB", "-10.0dB", none, "9406:4 9408:-20 940A:1",
        "1 4 2000 -10 1");
    row(Both, "gainText", 4, "R", "tenth", 0, 1, "20dB", "12.0dB", 24, "9406:4 9408:120 940A:1",
        "1 4 2000 12 1");
    // A half-dB device holds no 5.4: the typed gain goes to its nearest step everywhere.
    row(Both, "gainText", 5, "L", "half", 0, 1, "5.37", "5.5dB", 11, "9501:1 9503:11 9505:1",
        "1 1 1000 5.5 0.707");
    row(Both, "gainText", 5, "L", "half", 0, 1, "5.2", "5.0dB", 10, "9501:1 9503:10 9505:1",
        "1 1 1000 5 0.707");
    row(Core, "gainText", 5, "L+R", "half", 0, 1, "-0.7", "-0.5dB", none,
        "9501:1 9503:-1 9505:1 9506:1 9508:-1 950A:1", "1 1 1000 -0.5 0.707");
    row(Both, "gainText", 5, "L", "tenth", 0, 1, "5.37", "5.4dB", 10, "9501:1 9503:54 9505:1",
        "1 1 1000 5.4 0.707");

    // Q knob: band 1 sends Q first; code 11642 survives the record's double.
    row(Both, "qKnob", 1, "L+R", "any", 0, 1, "45", "15.0000", 45,
        "9104:150000 9101:1 9105:1 9109:150000 9106:1 910A:1", "1 1 1000 -3 15");
    row(Core, "qKnob", 1, "L", "any", 0, 1, "45", "15.0000", none, "9104:150000 9101:1 9105:1",
        "1 1 1000 -3 15");
    row(Both, "qKnob", 1, "R", "any", 0, 1, "45", "15.0000", 45, "9109:150000 9106:4 910A:1",
        "1 4 2000 2 15");
    row(Both, "qKnob", 8, "L", "any", 0, 1, "24", "1.1642", 24, "9801:1 9804:11642 9805:1",
        "1 1 1000 -3 1.1642");
    // Q field: codes through the shared rounding; long entries are read.
    row(Both, "qText", 6, "L+R", "any", 0, 1, "0.57", "0.5700", 20,
        "9601:1 9604:5700 9605:1 9606:1 9609:5700 960A:1", "1 1 1000 -3 0.57");
    row(Core, "qText", 6, "L", "any", 0, 1, "0.123456", "0.1235", none, "9601:1 9604:1235 9605:1",
        "1 1 1000 -3 0.1235");
    // Not a number: the field shows its Q again and nothing is sent.
    row(Both, "qText", 6, "R", "any", 0, 1, "abc", "1.0000", 23, "", "1 4 2000 2 1");
    row(Both, "qText", 6, "R", "any", 0, 1, "1,5", "1.5000", 26, "9606:4 9609:15000 960A:1",
        "1 4 2000 2 1.5");

    // Type: a pass type drops the gain through the gain knob's run first.
    row(Both, "type", 1, "L+R", "any", 0, 1, "1", "1", 0,
        "9103:0 9101:2 9105:1 9108:0 9106:2 910A:1 "
        "9101:2 9102:1000 9103:0 9104:7070 9105:1 9106:2 9107:1000 9108:0 9109:7070 910A:1",
        "1 2 1000 0 0.707");
    row(Both, "type", 1, "L", "half", 0, 1, "1", "1", 0,
        "9103:0 9101:2 9105:1 9101:2 9102:1000 9103:0 9104:7070 9105:1", "1 2 1000 0 0.707");
    row(Both, "type", 1, "R", "tenth", 0, 1, "1", "1", 0,
        "9108:0 9106:2 910A:1 9106:2 9107:2000 9108:0 9109:10000 910A:1", "1 2 2000 0 1");
    row(Core, "type", 3, "L", "half", 0, 1, "3", "1", none, "9301:4 9302:1000 9303:-6 9304:7070 9305:1",
        "1 4 1000 -3 0.707");
    row(Both, "type", 3, "L+R", "tenth", 0, 1, "3", "1", -6,
        "9301:4 9302:1000 9303:-30 9304:7070 9305:1 9306:4 9307:1000 9308:-30 9309:7070 930A:1",
        "1 4 1000 -3 0.707");
    row(Both, "type", 3, "R", "half", 0, 0, "4", "1", 4, "9306:5 9307:2000 9308:4 9309:10000 930A:0",
        "0 5 2000 2 1");
    // Band 11 keeps its gain on a pass type.
    row(Both, "type", 11, "R", "tenth", 0, 1, "2", "1", 4, "9B06:3 9B07:2000 9B08:20 9B09:10000 9B0A:1",
        "1 3 2000 2 1");
    // No entry (index -1): nothing stored, nothing sent.
    row(Core, "type", 5, "L", "any", 0, 1, "-1", "", none, "", "1 1 1000 -3 0.707");

    // Enable boxes: on sends the five registers, off the status.
    row(Both, "enable", 2, "L+R", "half", 0, 0, "on", "0", none,
        "9201:1 9202:1000 9203:-6 9204:7070 9205:1 9206:1 9207:1000 9208:-6 9209:7070 920A:1",
        "1 1 1000 -3 0.707");
    row(Both, "enable", 2, "L+R", "tenth", 0, 0, "on", "0", none,
        "9201:1 9202:1000 9203:-30 9204:7070 9205:1 9206:1 9207:1000 9208:-30 9209:7070 920A:1",
        "1 1 1000 -3 0.707");
    row(Both, "enable", 2, "L+R", "any", 0, 1, "off", "0", none, "9205:0 920A:0", "0 1 1000 -3 0.707");
    row(Both, "enable", 5, "R", "half", 0, 0, "on", "1", none, "9506:4 9507:2000 9508:4 9509:10000 950A:1",
        "1 4 2000 2 1");
    row(Core, "enable", 5, "R", "tenth", 0, 0, "on", "1", none, "9506:4 9507:2000 9508:20 9509:10000 950A:1",
        "1 4 2000 2 1");
    row(Both, "enable", 5, "R", "any", 0, 1, "off", "1", none, "950A:0", "0 4 2000 2 1");
    row(Both, "enable", 5, "L", "tenth", 0, 0, "on", "0", none, "9501:1 9502:1000 9503:-30 9504:7070 9505:1",
        "1 1 1000 -3 0.707");
    row(Core, "enable", 5, "L", "any", 0, 1, "off", "0", none, "9505:0", "0 1 1000 -3 0.707");
    row(Both, "enable", 10, "L", "any", 0, 1, "off", "0", none, "9A05:0", "0 1 1000 -3 0.707");

    // Preamp knob one notch down; the other channel only in the two-channel-on state.
    row(Both, "preampKnob", 0, "L+R", "any", 129, 1, "-10", "-0.5dB", -1,
        "9C01:0x01E35BD5 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
    row(Core, "preampKnob", 0, "L", "any", 1, 1, "-10", "-0.5dB", none, "9C01:0x01E35BD5 9C02:1", "1 -0.5");
    row(Both, "preampKnob", 0, "L", "any", 129, 1, "-10", "-0.5dB", -1,
        "9C01:0x01E35BD5 9C02:1 9C03:0x01009B95 9C04:1", "1 -0.5");
    row(Both, "preampKnob", 0, "R", "any", 193, 1, "-10", "-0.5dB", -1,
        "9C01:0x016A77C4 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
    row(Both, "preampKnob", 0, "R", "any", 192, 1, "-10", "-0.5dB", -1, "9C03:0x01E35BD5 9C04:1", "1 -0.5");
    // Preamp field: the knob's run sends the typed level; the field's finish sends nothing more.
    row(Both, "preampText", 0, "L+R", "any", 0, 1, "3.27", "3.3dB", 6,
        "9C01:0x02ECA276 9C02:1 9C03:0x02ECA276 9C04:1", "1 3.3");
    row(Both, "preampText", 0, "L", "any", 0, 0, "3.27", "3.3dB", 6, "9C01:0x02ECA276 9C02:0", "0 3.3");
    row(Both, "preampText", 0, "R", "any", 0, 1, "3.27", "3.3dB", 6, "9C03:0x02ECA276 9C04:1", "1 3.3");
    row(Core, "preampText", 0, "L+R", "any", 0, 1, "-10.0000dB", "-10.0dB", none,
        "9C01:0x00A1E881 9C02:1 9C03:0x00A1E881 9C04:1", "1 -10");
    // Preamp enable box.
    row(Both, "preampEnable", 0, "L+R", "any", 0, 0, "on", "", none,
        "9C01:0x016A77C4 9C02:1 9C03:0x016A77C4 9C04:1", "1 -3");
    row(Core, "preampEnable", 0, "L+R", "any", 0, 1, "off", "", none, "9C02:0 9C04:0", "0 -3");
    row(Core, "preampEnable", 0, "R", "any", 0, 0, "on", "", none, "9C03:0x01009B95 9C04:1", "1 -6");
    row(Both, "preampEnable", 0, "R", "any", 0, 1, "off", "", none, "9C04:0", "0 -6");
    row(Core, "preampEnable", 0, "L", "any", 129, 1, "off", "", none, "9C02:0", "0 -3");
}

} // namespace bandedits
