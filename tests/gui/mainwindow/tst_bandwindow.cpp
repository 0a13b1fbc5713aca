#include "support/BandText.h"
#include "support/BandWindowFixture.h"

#include "core/eq/BandEditor.h"

#include <climits>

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
        if (kind == QLatin1String("freqKnob")) {
            turnTo(row.freqKnob, input.toInt(), -1, &Balance2::Line_setValue);
            *shown = row.freqEdit->text();
            *knob = row.freqKnob->knob().value;
        } else if (kind == QLatin1String("freqText")) {
            typeInto(row.freqEdit, input);
            *shown = row.freqEdit->text();
            *knob = row.freqKnob->knob().value;
        } else if (kind == QLatin1String("gainKnob")) {
            turnTo(row.gainKnob, input.toInt(), -24, &Balance1::Line_setValue);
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
            row.typeCombo->setCurrentIndex(input.toInt());
            *shown = QString::number(row.captionCombo->currentIndex());
            *knob = row.gainKnob->knob().value;
        } else if (kind == QLatin1String("enable")) {
            const bool on = input == QLatin1String("on");
            QCOMPARE(row.enableBox->isChecked(), !on);
            row.enableBox->click();
            *shown = QString::number(row.captionCombo->currentIndex());
            *knob = INT_MIN;
        } else if (kind == QLatin1String("preampKnob")) {
            turnTo(w->ui->gbox1_BL1, input.toInt(), -24, &Balance1::Line_setValue);
            *shown = w->ui->gbox1_lineEdit->text();
            *knob = w->ui->gbox1_BL1->knob().value;
        } else if (kind == QLatin1String("preampText")) {
            typeInto(w->ui->gbox1_lineEdit, input);
            *shown = w->ui->gbox1_lineEdit->text();
            *knob = w->ui->gbox1_BL1->knob().value;
        } else if (kind == QLatin1String("preampEnable")) {
            w->ui->checkBox->click();
            *shown = QString();
            *knob = INT_MIN;
        } else {
            QFAIL("unknown kind");
        }
    }

private slots:
    void initTestCase()
    {
        f.start();
        QVERIFY(f.attach());
        // the edited band's own curve shows too
        f.w->on_checkBox_each_clicked(true);
    }
    void cleanupTestCase() { f.stop(); }

    void edit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown"); // field text; caption index for type and enable
        QTest::addColumn<int>("knob");      // knob position (the gain knob for type); INT_MIN: none
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("after");

        // unit "half", "tenth" or "any" (a row for each).
        const auto row = [](const char* kind, int band, const char* mode, const char* unit, int eqStatus,
                            int status, const char* input, const char* shown, int knob, const char* frames,
                            const char* after) {
            for (bool tenth : {false, true}) {
                if ((tenth && qstrcmp(unit, "half") == 0) || (!tenth && qstrcmp(unit, "tenth") == 0))
                    continue;
                QTest::addRow("%s b%d %s %s eq%d st%d '%s'", kind, band, mode, tenth ? "tenth" : "half",
                              eqStatus, status, input)
                    << QString(kind) << band << QString(mode) << tenth << eqStatus << status << QString(input)
                    << QString(shown) << knob << QString(frames) << QString(after);
            }
        };
        const int none = INT_MIN;

        // Frequency knob: band 2 sends the frequency first.
        row("freqKnob", 2, "L+R", "any", 0, 1, "56", "1026Hz", 56,
            "9202:1026 9201:1 9205:1 9207:1026 9206:1 920A:1", "1 1 1026 -3 0.707");
        row("freqKnob", 2, "R", "any", 0, 1, "56", "1026Hz", 56, "9207:1026 9206:4 920A:1", "1 4 1026 2 1");
        row("freqKnob", 9, "L", "any", 0, 0, "-1", "20Hz", -1, "9901:1 9902:20 9905:0", "0 1 20 -3 0.707");
        // Frequency field: stored as typed, the knob at the nearest table entry.
        row("freqText", 3, "L+R", "any", 0, 1, "0001250hz", "1250Hz", 59,
            "9301:1 9302:1250 9305:1 9306:1 9307:1250 930A:1", "1 1 1250 -3 0.707");
        row("freqText", 3, "R", "any", 0, 1, "30000", "22000Hz", 100, "9306:4 9307:22000 930A:1",
            "1 4 22000 2 1");
        row("freqText", 11, "L", "any", 0, 1, "19", "632Hz", 49, "9B01:1 9B02:632 9B05:1",
            "1 1 632 -3 0.707");

        // Gain knob one notch: band 1 sends the gain first.
        row("gainKnob", 1, "L+R", "half", 0, 1, "1", "0.5dB", 1, "9103:1 9101:1 9105:1 9108:1 9106:1 910A:1",
            "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "L+R", "tenth", 0, 1, "1", "0.5dB", 1, "9103:5 9101:1 9105:1 9108:5 9106:1 910A:1",
            "1 1 1000 0.5 0.707");
        row("gainKnob", 1, "R", "half", 0, 1, "1", "0.5dB", 1, "9108:1 9106:4 910A:1", "1 4 2000 0.5 1");
        row("gainKnob", 1, "R", "tenth", 0, 1, "1", "0.5dB", 1, "9108:5 9106:4 910A:1", "1 4 2000 0.5 1");
        row("gainKnob", 2, "L", "half", 0, 1, "-24", "-12.0dB", -24, "9201:1 9203:-24 9205:1",
            "1 1 1000 -12 0.707");
        row("gainKnob", 2, "L", "tenth", 0, 1, "-24", "-12.0dB", -24, "9201:1 9203:-120 9205:1",
            "1 1 1000 -12 0.707");
        row("gainKnob", 11, "L", "tenth", 0, 1, "6", "3.0dB", 6, "9B01:1 9B03:30 9B05:1", "1 1 1000 3 0.707");

        // Gain field: the knob's run, then the field's own (gain first).
        row("gainText", 4, "L+R", "half", 0, 1, "-10.0000dB", "-10.0dB", -20,
            "9401:1 9403:-20 9405:1 9406:1 9408:-20 940A:1 9403:-20 9401:1 9405:1 9408:-20 9406:1 940A:1",
            "1 1 1000 -10 0.707");
        row("gainText", 4, "L+R", "tenth", 0, 1, "-10.0000dB", "-10.0dB", -20,
            "9401:1 9403:-100 9405:1 9406:1 9408:-100 940A:1 9403:-100 9401:1 9405:1 9408:-100 9406:1 940A:1",
            "1 1 1000 -10 0.707");
        row("gainText", 4, "R", "tenth", 0, 1, "20dB", "12.0dB", 24,
            "9406:4 9408:120 940A:1 9408:120 9406:4 940A:1", "1 4 2000 12 1");
        // A half-dB device holds no 5.4: the typed gain goes to its nearest step everywhere.
        row("gainText", 5, "L", "half", 0, 1, "5.37", "5.5dB", 11,
            "9501:1 9503:11 9505:1 9503:11 9501:1 9505:1", "1 1 1000 5.5 0.707");
        row("gainText", 5, "L", "half", 0, 1, "5.2", "5.0dB", 10,
            "9501:1 9503:10 9505:1 9503:10 9501:1 9505:1", "1 1 1000 5 0.707");
        row("gainText", 5, "L", "tenth", 0, 1, "5.37", "5.4dB", 10,
            "9501:1 9503:54 9505:1 9503:54 9501:1 9505:1", "1 1 1000 5.4 0.707");

        // Q knob: band 1 sends Q first.
        row("qKnob", 1, "L+R", "any", 0, 1, "45", "15.0000", 45,
            "9104:150000 9101:1 9105:1 9109:150000 9106:1 910A:1", "1 1 1000 -3 15");
        row("qKnob", 1, "R", "any", 0, 1, "45", "15.0000", 45, "9109:150000 9106:4 910A:1", "1 4 2000 2 15");
        row("qKnob", 8, "L", "any", 0, 1, "24", "1.1642", 24, "9801:1 9804:11642 9805:1",
            "1 1 1000 -3 1.1642");
        // Q field.
        row("qText", 6, "L+R", "any", 0, 1, "0.57", "0.5700", 20,
            "9601:1 9604:5700 9605:1 9606:1 9609:5700 960A:1", "1 1 1000 -3 0.57");
        row("qText", 6, "R", "any", 0, 1, "abc", "0.7070", 22, "9606:4 9609:7070 960A:1", "1 4 2000 2 0.707");

        // Type: a pass type drops the gain through the gain knob's run first.
        row("type", 1, "L+R", "any", 0, 1, "1", "1", 0,
            "9103:0 9101:2 9105:1 9108:0 9106:2 910A:1 "
            "9101:2 9102:1000 9103:0 9104:7070 9105:1 9106:2 9107:1000 9108:0 9109:7070 910A:1",
            "1 2 1000 0 0.707");
        row("type", 1, "L", "half", 0, 1, "1", "1", 0,
            "9103:0 9101:2 9105:1 9101:2 9102:1000 9103:0 9104:7070 9105:1", "1 2 1000 0 0.707");
        row("type", 1, "R", "tenth", 0, 1, "1", "1", 0,
            "9108:0 9106:2 910A:1 9106:2 9107:2000 9108:0 9109:10000 910A:1", "1 2 2000 0 1");
        row("type", 3, "L+R", "tenth", 0, 1, "3", "1", -6,
            "9301:4 9302:1000 9303:-30 9304:7070 9305:1 9306:4 9307:1000 9308:-30 9309:7070 930A:1",
            "1 4 1000 -3 0.707");
        row("type", 3, "R", "half", 0, 0, "4", "1", 4, "9306:5 9307:2000 9308:4 9309:10000 930A:0",
            "0 5 2000 2 1");
        // Band 11 keeps its gain on a pass type.
        row("type", 11, "R", "tenth", 0, 1, "2", "1", 4, "9B06:3 9B07:2000 9B08:20 9B09:10000 9B0A:1",
            "1 3 2000 2 1");

        // Enable boxes: on sends the five registers, off the status.
        row("enable", 2, "L+R", "half", 0, 0, "on", "0", none,
            "9201:1 9202:1000 9203:-6 9204:7070 9205:1 9206:1 9207:1000 9208:-6 9209:7070 920A:1",
            "1 1 1000 -3 0.707");
        row("enable", 2, "L+R", "tenth", 0, 0, "on", "0", none,
            "9201:1 9202:1000 9203:-30 9204:7070 9205:1 9206:1 9207:1000 9208:-30 9209:7070 920A:1",
            "1 1 1000 -3 0.707");
        row("enable", 2, "L+R", "any", 0, 1, "off", "0", none, "9205:0 920A:0", "0 1 1000 -3 0.707");
        row("enable", 5, "R", "half", 0, 0, "on", "1", none, "9506:4 9507:2000 9508:4 9509:10000 950A:1",
            "1 4 2000 2 1");
        row("enable", 5, "R", "any", 0, 1, "off", "1", none, "950A:0", "0 4 2000 2 1");
        row("enable", 5, "L", "tenth", 0, 0, "on", "0", none, "9501:1 9502:1000 9503:-30 9504:7070 9505:1",
            "1 1 1000 -3 0.707");
        row("enable", 10, "L", "any", 0, 1, "off", "0", none, "9A05:0", "0 1 1000 -3 0.707");

        // Preamp knob one notch down; the other channel only in the two-channel-on state.
        row("preampKnob", 0, "L+R", "any", 129, 1, "-1", "-0.5dB", -1,
            "9C01:0x01E35BD5 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
        row("preampKnob", 0, "L", "any", 129, 1, "-1", "-0.5dB", -1,
            "9C01:0x01E35BD5 9C02:1 9C03:0x01009B95 9C04:1", "1 -0.5");
        row("preampKnob", 0, "R", "any", 193, 1, "-1", "-0.5dB", -1,
            "9C01:0x016A77C4 9C02:1 9C03:0x01E35BD5 9C04:1", "1 -0.5");
        row("preampKnob", 0, "R", "any", 192, 1, "-1", "-0.5dB", -1, "9C03:0x01E35BD5 9C04:1", "1 -0.5");
        // Preamp field: the knob's run, then its own; the left side sends nothing more while off.
        row("preampText", 0, "L+R", "any", 0, 1, "3.27", "3.3dB", 6,
            "9C01:0x02ECA276 9C02:1 9C03:0x02ECA276 9C04:1 9C01:0x02ECA276 9C02:1 9C03:0x02ECA276 9C04:1",
            "1 3.3");
        row("preampText", 0, "L", "any", 0, 0, "3.27", "3.3dB", 6, "9C01:0x02ECA276 9C02:0", "0 3.3");
        row("preampText", 0, "R", "any", 0, 1, "3.27", "3.3dB", 6,
            "9C03:0x02ECA276 9C04:1 9C03:0x02ECA276 9C04:1", "1 3.3");
        // Preamp enable box.
        row("preampEnable", 0, "L+R", "any", 0, 0, "on", "", none,
            "9C01:0x016A77C4 9C02:1 9C03:0x016A77C4 9C04:1", "1 -3");
        row("preampEnable", 0, "R", "any", 0, 1, "off", "", none, "9C04:0", "0 -6");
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
        f.fillTables(status);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = eqStatus;
        for (int b = 1; b <= BandCount; ++b)
            f.row(b).row->show();
        EmulatedLink::device().clearWritten();
        w->refreshBandWidgets();
        QCOMPARE(EmulatedLink::writtenFrames(), QString()); // the refresh sends nothing
        w->clearEachFilterCurves();

        const bool rightSide = mode == QLatin1String("R");
        const BandRecord otherBefore = rightSide ? f.left[band] : f.right[band];
        QString text;
        int position = INT_MIN;
        drive(kind, band, input, &text, &position);

        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(frames));
        const BandRecord& edited = rightSide ? f.right[band] : f.left[band];
        QCOMPARE(describeBand(edited, band == 0), after);
        if (mode != QLatin1String("L+R"))
            QVERIFY2((rightSide ? f.left[band] : f.right[band]) == otherBefore,
                     "the other side's record changed");
        else
            QVERIFY2(f.right[band] == otherBefore, "\"L+R\" changed the right table");
        QCOMPARE(text, shown);
        if (knob != INT_MIN)
            QCOMPARE(position, knob);
        if (kind == QLatin1String("enable")) {
            QCOMPARE(f.row(band).captionCombo->isEnabled(), edited.status == 0);
            QCOMPARE(f.row(band).enableBox->isChecked(), edited.status != 0);
        }

        // The chart shows the record as it is now: the combined curve, and the
        // edited band's own curve while the band is on.
        const QVector<QPointF> combined = bandwindow::points(w, MainWindow::CombinedSeries);
        w->drawCombinedResponse();
        QCOMPARE(bandwindow::points(w, MainWindow::CombinedSeries), combined);
        if (band >= 1) {
            const QVector<QPointF> own = bandwindow::points(w, band + 3);
            if (edited.status == 1) {
                QVERIFY2(!own.isEmpty(), "the edited band's own curve was not drawn");
                w->drawBandResponse(band);
                QCOMPARE(bandwindow::points(w, band + 3), own);
            } else {
                QVERIFY(own.isEmpty());
            }
            QCOMPARE(w->each_EQ_num, band);
        }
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
        sendEnabled = 0;
        bandwindow::typeInto(f.row(2).gainEdit, QStringLiteral("4"));
        bandwindow::turnTo(f.row(2).qKnob, 28, -1, &Balance::Q_setValue);
        f.row(2).typeCombo->setCurrentIndex(4);
        sendEnabled = 1;
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
        QCOMPARE(describeBand(f.left[2], false), QStringLiteral("1 5 1000 4 2.0213"));
        QCOMPARE(f.row(2).gainEdit->text(), QStringLiteral("4.0dB"));
    }
};

QTEST_MAIN(tst_bandwindow)
#include "tst_bandwindow.moc"
