/*
 * Makes band and preamp edits through the main window's own knobs, fields, combos and check boxes,
 * then checks the result on the emulated device link and in the window: the frames written in
 * order, the left or right record, the text shown, the knob position and the chart curves. The
 * fixture's window and attached device last for the whole run. Each test therefore first picks a
 * channel mode, refills the tables with fillTables, sets the globals gainInTenthDb,
 * status_bar_value.device_eq_status and, where needed, sendEnabled, then refreshes the widgets and
 * clears the written frames, so only the edit's own frames are compared. drive maps a kind name
 * onto one gesture, and edit takes its cases from bandedits.
 */
#include "support/BandEditCases.h"
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/Restore.h"

#include "core/eq/BandEditor.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

// Every kind of band edit made through the main window's own widgets, read
// back from the emulated device: the frames in order, then the record, the
// field, the knob and the chart.
class tst_bandwindow : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    // Runs one edit; returns what the row shows afterwards and where its knob stands.
    void drive(const QString& kind, int band, const QString& input, QString* shown, int* knob)
    {
        using namespace bandwindow;
        MainWindow* w = f.w.get();
        const BandRowWidgets row = f.row(band);
        // Each kind ends by reading the text and the knob of the control it moved. Kinds with no
        // knob leave INT_MIN, which callers take as nothing to compare.
        if (kind == QLatin1String("freqKnob")) {
            turnTo(row.freqKnob, input.toInt(), -1, &Balance2::Line_setValue);
            *shown = row.freqEdit->text();
            *knob = row.freqKnob->knob().value;
        } else if (kind == QLatin1String("freqText")) {
            typeInto(row.freqEdit, input);
            *shown = row.freqEdit->text();
            *knob = row.freqKnob->knob().value;
        } else if (kind == QLatin1String("gainKnob")) {
            turnTo(row.gainKnob, input.toInt() / 10, -24, &Balance1::Line_setValue); // ten per notch
            *shown = row.gainEdit->text();
            *knob = row.gainKnob->knob().value;
        } else if (kind == QLatin1String("gainText")) {
            typeInto(row.gainEdit, input);
            *shown = row.gainEdit->text();
            *knob = row.gainKnob->knob().value;
        } else if (kind == QLatin1String("qKnob")) {
            turnTo(row.qKnob, input.toInt(), -1, &Balance::Q_setValue);
            *shown = row.qEdit->text();
            *knob = row.qKnob->knob().value;
        } else if (kind == QLatin1String("qText")) {
            typeInto(row.qEdit, input);
            *shown = row.qEdit->text();
            *knob = row.qKnob->knob().value;
        } else if (kind == QLatin1String("type")) {
            // For a type change the shown value is the caption combo's index as text, and the knob
            // read is the gain knob.
            row.typeCombo->setCurrentIndex(input.toInt());
            *shown = QString::number(row.captionCombo->currentIndex());
            *knob = row.gainKnob->knob().value;
        } else if (kind == QLatin1String("enable")) {
            // The input names the state wanted, so the box must start in the other state; the
            // click then flips it once through the box's real signal path.
            const bool on = input == QLatin1String("on");
            QCOMPARE(row.enableBox->isChecked(), !on);
            row.enableBox->click();
            *shown = QString::number(row.captionCombo->currentIndex());
            *knob = INT_MIN;
        } else if (kind == QLatin1String("preampKnob")) {
            // The preamp knob takes the same ten-per-notch input as a band's gain knob: "60" turns
            // it to 6, and integer division drops any remainder, so "65" also gives 6.
            turnTo(MainWindowTestAccess::ui(*w)->gbox1_BL1, input.toInt() / 10, -24,
                   &Balance1::Line_setValue);
            *shown = MainWindowTestAccess::ui(*w)->gbox1_lineEdit->text();
            *knob = MainWindowTestAccess::ui(*w)->gbox1_BL1->knob().value;
        } else if (kind == QLatin1String("preampText")) {
            typeInto(MainWindowTestAccess::ui(*w)->gbox1_lineEdit, input);
            *shown = MainWindowTestAccess::ui(*w)->gbox1_lineEdit->text();
            *knob = MainWindowTestAccess::ui(*w)->gbox1_BL1->knob().value;
        } else if (kind == QLatin1String("preampEnable")) {
            // The preamp's enable box has no field or knob to read, so shown is empty and the knob
            // is INT_MIN.
            MainWindowTestAccess::ui(*w)->checkBox->click();
            *shown = QString();
            *knob = INT_MIN;
        } else {
            // A kind not listed above fails the test row at once.
            QFAIL("unknown kind");
        }
    }

private slots:
    void initTestCase()
    {
        f.start();
        // Every later check reads the frames from the attached emulated device, so a failed attach
        // here stops the whole test case.
        QVERIFY(f.attach());
        // the edited band's own curve shows too
        f.w->on_checkBox_each_clicked(true);
    }
    void cleanupTestCase() { f.stop(); }

    void edit_data()
    {
        // Columns and rows come from the shared bandedits cases, taking the set marked Window.
        bandedits::addColumns();
        bandedits::addRows(bandedits::Window);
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
        QFETCH(int, knob);
        QFETCH(QString, frames);
        QFETCH(QString, after);

        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, mode);
        // The mode is picked before the tables are filled and the unit and EQ status globals are
        // set, all before the refresh, so the widgets show the filled records before anything is
        // edited.
        f.fillTables(status);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = eqStatus;
        // Every row is shown whatever the filled tables put in use, so any band's controls can be
        // driven.
        for (int b = 1; b <= BandCount; ++b)
            f.row(b).row->show();
        // Frames are cleared before the refresh and checked empty after it, so the frames compared
        // later come from the edit alone.
        EmulatedLink::device().clearWritten();
        w->refreshBandWidgets();
        QCOMPARE(EmulatedLink::writtenFrames(), QString()); // the refresh sends nothing
        // Own band curves are cleared so that a non-empty own curve after the edit can only have
        // been drawn by the edit.
        w->responseChart()->clearEachFilterCurves();

        const bool rightSide = mode == QLatin1String("R");
        // The record on the side that is not edited. In "L+R" the left record is edited and the
        // right one must stay exactly as it was.
        const BandRecord otherBefore = rightSide ? f.left[band] : f.right[band];
        QString text;
        int position = INT_MIN;
        drive(kind, band, input, &text, &position);

        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        const BandRecord& edited = rightSide ? f.right[band] : f.left[band];
        // describeBand is told whether the record is the preamp, band 0.
        QCOMPARE(describeBand(edited, band == 0), after);
        if (mode != QLatin1String("L+R"))
            QVERIFY2((rightSide ? f.left[band] : f.right[band]) == otherBefore,
                     "the other side's record changed");
        else
            QVERIFY2(f.right[band] == otherBefore, "\"L+R\" changed the right table");
        QCOMPARE(text, shown);
        // INT_MIN from drive means the kind has no knob position to check.
        if (knob != INT_MIN)
            QCOMPARE(position, knob);
        if (kind == QLatin1String("enable")) {
            // A band turned off enables its caption combo again, and the box must follow the
            // record's status.
            QCOMPARE(f.row(band).captionCombo->isEnabled(), edited.status == 0);
            QCOMPARE(f.row(band).enableBox->isChecked(), edited.status != 0);
        }

        // The chart shows the record as it is now: the combined curve, and the
        // edited band's own curve while the band is on.
        const QVector<QPointF> combined = bandwindow::points(w, ResponseChart::CombinedSeries);
        // Redrawing the combined curve must give the points already there, which shows the edit
        // left the chart up to date.
        w->responseChart()->drawCombinedResponse();
        QCOMPARE(bandwindow::points(w, ResponseChart::CombinedSeries), combined);
        if (band >= 1) {
            // Series band + 3 holds the band's own curve. It must be drawn exactly while the band
            // is on and match what a fresh drawBandResponse gives.
            const QVector<QPointF> own = bandwindow::points(w, band + 3);
            if (edited.status == 1) {
                QVERIFY2(!own.isEmpty(), "the edited band's own curve was not drawn");
                w->responseChart()->drawBandResponse(band);
                QCOMPARE(bandwindow::points(w, band + 3), own);
            } else {
                QVERIFY(own.isEmpty());
            }
            // The window records the last edited band as each_EQ_num.
            QCOMPARE(MainWindowTestAccess::each_EQ_num(*w), band);
        }
    }

    // A gain knob left between notches (dragged, a fine wheel step, or set to
    // tenths by the emitting setter): a half-dB device receives the knob
    // position truncated toward zero, a tenth-dB device the shown gain in
    // tenths, truncated. Positions .6 to .9 tell truncation from rounding.
    void gainKnobBetweenNotches_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<QString>("gesture"); // "drag": dy pixels; "wheel": delta; "set": knob value
        QTest::addColumn<int>("from");        // whole position before the gesture
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("value"); // what the knob reports
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<double>("gain");
        // Band 7 starts at 12 and is dragged 2 pixels up; the knob reports 126, shown as 6.3 dB.
        // The half-dB device receives 12 and the tenth-dB device 63. Frames start with 97, the
        // band 7 code that everyControlReachesItsOwnBand derives as 0x90 + band.
        QTest::newRow("half drag up 12.6")
            << 7 << false << QStringLiteral("drag") << 12 << -2 << 126 << QStringLiteral("6.3dB")
            << QStringLiteral("9701:1 9703:12 9705:1") << 6.3;
        QTest::newRow("half drag down -12.6")
            << 2 << false << QStringLiteral("drag") << -12 << 2 << -126 << QStringLiteral("-6.3dB")
            << QStringLiteral("9201:1 9203:-12 9205:1") << -6.3;
        QTest::newRow("half wheel 5.8")
            << 3 << false << QStringLiteral("wheel") << 5 << 96 << 58 << QStringLiteral("2.9dB")
            << QStringLiteral("9301:1 9303:5 9305:1") << 2.9;
        // A direct set reports the value it was given. In these frames the one carrying the value
        // comes first, unlike the drag and wheel rows.
        QTest::newRow("half set 12.7")
            << 1 << false << QStringLiteral("set") << 0 << 127 << 127 << QStringLiteral("6.3dB")
            << QStringLiteral("9103:12 9101:1 9105:1") << 6.3;
        // -12.7 truncates toward zero to -12, not -13, and -6.35 dB is shown as -6.3 dB; band 11's
        // frames start with 9B.
        QTest::newRow("half set -12.7")
            << 11 << false << QStringLiteral("set") << 0 << -127 << -127 << QStringLiteral("-6.3dB")
            << QStringLiteral("9B01:1 9B03:-12 9B05:1") << -6.3;
        QTest::newRow("tenth set 12.7")
            << 1 << true << QStringLiteral("set") << 0 << 127 << 127 << QStringLiteral("6.3dB")
            << QStringLiteral("9103:63 9101:1 9105:1") << 6.3;
        QTest::newRow("tenth set -12.7")
            << 11 << true << QStringLiteral("set") << 0 << -127 << -127 << QStringLiteral("-6.3dB")
            << QStringLiteral("9B01:1 9B03:-63 9B05:1") << -6.3;
        QTest::newRow("tenth drag up 12.6")
            << 7 << true << QStringLiteral("drag") << 12 << -2 << 126 << QStringLiteral("6.3dB")
            << QStringLiteral("9701:1 9703:63 9705:1") << 6.3;
    }
    void gainKnobBetweenNotches()
    {
        QFETCH(int, band);
        QFETCH(bool, tenthDb);
        QFETCH(QString, gesture);
        QFETCH(int, from);
        QFETCH(int, amount);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(QString, frames);
        QFETCH(double, gain);

        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, QStringLiteral("L"));
        f.fillTables(1);
        // Restore puts gainInTenthDb back when the test ends, since other tests read it.
        const Restore keepUnit(gainInTenthDb);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = 0;
        f.row(band).row->show();
        w->refreshBandWidgets();
        Balance1* knob = f.row(band).gainKnob;
        // The whole starting position is set before the frames are cleared, so only the gesture's
        // own frames are compared.
        knob->Line_setValue(from);
        EmulatedLink::device().clearWritten();
        // The gesture must emit exactly one valueChanged, carrying the knob's value in tenths of a
        // notch, for example 126 for 12.6.
        QSignalSpy reported(knob, &KnobWidget::valueChanged);

        const QPoint centre = knob->rect().center();
        if (gesture == QLatin1String("drag")) {
            QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(knob, &press);
            // amount is a vertical pixel offset: a negative one moves up and raises the knob, as
            // in the 12 to 12.6 row.
            const QPoint to = centre + QPoint(0, amount);
            QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(knob, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(knob, &release);
        } else if (gesture == QLatin1String("wheel")) {
            // amount is the vertical angle delta: 96 from position 5 reports 58 in the data, sent
            // to a half-dB device as 5.
            QWheelEvent wheel(centre, knob->mapToGlobal(centre), QPoint(), QPoint(0, amount), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(knob, &wheel);
        } else {
            knob->setValue(amount);
        }

        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).toInt(), value);
        QCOMPARE(f.row(band).gainEdit->text(), shown);
        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        // The record holds the gain as shown, not the truncated value sent to a half-dB device.
        QCOMPARE(f.left[band].gain, gain);
    }

    // A gain or preamp knob set to where it stands still runs its edit and
    // sends: a pass type picked while the gain is 0 dB sends the gain knob's
    // frames before the type's, and a double-click at 0 dB sends 0 dB.
    void knobAtItsValueStillSends_data()
    {
        QTest::addColumn<QString>("gesture"); // "low-pass", "high-pass" or "double-click"
        QTest::addColumn<int>("band");        // 0: the preamp
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("frames");
        // Frame prefixes follow the band: 91 for band 1, 93 for band 3, 9A for band 10. The
        // preamp's double-click writes frames starting with 9C.
        QTest::newRow("low-pass, band 1, L+R")
            << "low-pass" << 1 << "L+R"
            << "9103:0 9101:2 9105:1 9108:0 9106:2 910A:1 "
               "9101:2 9102:1000 9103:0 9104:7070 9105:1 9106:2 9107:1000 9108:0 9109:7070 910A:1";
        QTest::newRow("high-pass, band 3, R")
            << "high-pass" << 3 << "R"
            << "9306:3 9308:0 930A:1 9306:3 9307:2000 9308:0 9309:10000 930A:1";
        QTest::newRow("low-pass, band 10, L")
            << "low-pass" << 10 << "L"
            << "9A01:2 9A03:0 9A05:1 9A01:2 9A02:1000 9A03:0 9A04:7070 9A05:1";
        QTest::newRow("double-click, band 4, L") << "double-click" << 4 << "L"
                                                 << "9401:1 9403:0 9405:1";
        QTest::newRow("double-click, preamp, L+R") << "double-click" << 0 << "L+R"
                                                   << "9C01:0x02000000 9C02:1 9C03:0x02000000 9C04:1";
    }
    void knobAtItsValueStillSends()
    {
        QFETCH(QString, gesture);
        QFETCH(int, band);
        QFETCH(QString, mode);
        QFETCH(QString, frames);

        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, mode);
        f.fillTables(1);
        const Restore keepUnit(gainInTenthDb);
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
        // In "R" the right record is edited; in "L" and "L+R" the left one.
        BandRecord& edited = mode == QLatin1String("R") ? f.right[band] : f.left[band];
        // With the gain at 0 the knob stands at 0 before the gesture, so the edit sets it to the
        // value it already has.
        edited.gain = 0.0;
        if (band >= 1)
            f.row(band).row->show();
        w->refreshBandWidgets();
        Balance1* knob = band == 0 ? MainWindowTestAccess::ui(*w)->gbox1_BL1 : f.row(band).gainKnob;
        QCOMPARE(knob->knob().value, 0);
        EmulatedLink::device().clearWritten();

        // In the type combo, index 1 is low-pass and index 2 is high-pass.
        if (gesture == QLatin1String("double-click"))
            QTest::mouseDClick(knob, Qt::LeftButton);
        else
            f.row(band).typeCombo->setCurrentIndex(gesture == QLatin1String("low-pass") ? 1 : 2);

        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        // The gesture must still write its frames while the gain stays at 0 dB.
        QCOMPARE(edited.gain, 0.0);
    }

    // The band row table: every control of every row edits its own band's
    // record and nothing else, and the device hears of that band only.
    void everyControlReachesItsOwnBand_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        // Eight edits for every band from 1 to BandCount, so the table grows with BandCount.
        const std::pair<const char*, const char*> edits[] = {
            {"freqKnob", "30"}, {"freqText", "250"}, {"gainKnob", "60"}, {"gainText", "4.5"},
            {"qKnob", "30"},    {"qText", "2.5"},    {"type", "3"},      {"enable", "off"}};
        for (int band = 1; band <= BandCount; ++band) {
            for (const auto& edit : edits)
                QTest::addRow("band %d %s", band, edit.first)
                    << band << QString(edit.first) << QString(edit.second);
        }
    }
    void everyControlReachesItsOwnBand()
    {
        QFETCH(int, band);
        QFETCH(QString, kind);
        QFETCH(QString, input);
        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, QStringLiteral("L"));
        f.fillTables(1);
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
        for (int b = 1; b <= BandCount; ++b)
            f.row(b).row->show();
        w->refreshBandWidgets();
        EmulatedLink::device().clearWritten();
        // A copy of the whole left table, preamp included, to compare every record after the edit.
        BandRecord before[BandTableSize];
        std::copy(std::begin(f.left), std::end(f.left), before);

        QString shown;
        int knob = INT_MIN;
        drive(kind, band, input, &shown, &knob);

        const QString written = EmulatedLink::writtenFrames();
        QVERIFY(!written.isEmpty());
        // Frames for band b start with 0x90 + b in upper-case hex, for example 9A for band 10, so
        // every written frame must carry the edited band's code.
        const QString bandCode = QString::number(0x90 + band, 16).toUpper();
        for (const QString& frame : written.split(QLatin1Char(' ')))
            QVERIFY2(frame.startsWith(bandCode), qPrintable(written));
        for (int b = 0; b < BandTableSize; ++b)
            QVERIFY2((f.left[b] == before[b]) == (b != band), qPrintable(QStringLiteral("record %1").arg(b)));
    }

    // Return in a focused field ends the editing once: the focus the slot takes
    // away does not run the edit a second time.
    void returnInAFocusedFieldEditsOnce()
    {
        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, QStringLiteral("L+R"));
        f.fillTables(1);
        gainInTenthDb = false;
        w->refreshBandWidgets();
        EmulatedLink::device().clearWritten();
        QApplication::setActiveWindow(w);
        CustomLineEdit* edit = f.row(3).freqEdit;
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        bandwindow::typeInto(edit, QStringLiteral("500"));
        // Ending the edit takes the focus from the field. The frames must then show one write per
        // side in "L+R", not a second run from losing the focus.
        QVERIFY(!edit->hasFocus());
        QCOMPARE(EmulatedLink::writtenFrames(),
                 EmulatedLink::frames(QStringLiteral("9301:1 9302:500 9305:1 9306:1 9307:500 930A:1")));
        QCOMPARE(f.left[3].center_frequency, 500);
    }

    // With no device (or sends held) an edit still changes record, field and
    // chart, and nothing is written.
    void noDeviceNothingIsSent()
    {
        MainWindow* w = f.w.get();
        bandwindow::selectMode(w, QStringLiteral("L+R"));
        f.fillTables(1);
        w->refreshBandWidgets();
        EmulatedLink::device().clearWritten();
        {
            // Restore puts sendEnabled back at the end of this block. While it is 0, the three
            // edits change the record and the field but write nothing.
            const Restore keepGate(sendEnabled);
            sendEnabled = 0;
            bandwindow::typeInto(f.row(2).gainEdit, QStringLiteral("4"));
            bandwindow::turnTo(f.row(2).qKnob, 28, -1, &Balance::Q_setValue);
            f.row(2).typeCombo->setCurrentIndex(4);
        }
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
        // The record holds all three edits: gain 4 from the field, the Q from knob position 28 and
        // type index 4.
        QCOMPARE(describeBand(f.left[2], false), QStringLiteral("1 5 1000 4 2.0213"));
        QCOMPARE(f.row(2).gainEdit->text(), QStringLiteral("4.0dB"));
    }
};

QTEST_MAIN(tst_bandwindow)
#include "tst_bandwindow.moc"
