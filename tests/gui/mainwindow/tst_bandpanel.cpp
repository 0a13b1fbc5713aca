/*
 * Drives the main window's band panel through MainWindowFixture and checks what config_update_ui
 * and the single-row show and hide calls make of the global left and right band tables. It checks
 * how many rows are shown, whether the add-row box is visible, what the fields, knobs and enable
 * boxes read, the EQ count label, and which response curves the chart holds. Before each test,
 * init puts the channel selector on "L+R" without emitting and blanks the left table, so a test
 * only sets the records it cares about. The window lives for the whole run, so tests that touch
 * the right table or the window's curves put them back with a scope guard.
 */
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/eq/BandPanelRules.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StatusLabels.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/widgets/Balance.h"
#include "gui/widgets/Balance1.h"
#include "gui/widgets/Balance2.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QtCharts/QSplineSeries>
#include <QtTest>

#include <cmath>
#include <memory>

class tst_bandpanel : public QObject
{
    Q_OBJECT
private:
    // One window for every test: started in initTestCase and stopped in cleanupTestCase, so state
    // one test leaves behind is seen by the next unless init or a scope guard resets it.
    MainWindowFixture f;
    // Shorthand bound to the fixture's window pointer; being a reference, it follows the fixture
    // if that pointer is replaced.
    std::unique_ptr<MainWindow>& w = f.w;

    // Resets record 0 through resetPreampRecord and sets band records 1 to BandCount to
    // DefaultBandRecord; only the left table is touched, the one "L+R" shows.
    void blankTable()
    {
        resetPreampRecord(*EQ_L[0]);
        for (int band = 1; band <= BandCount; ++band)
            *EQ_L[band] = DefaultBandRecord;
    }

    // Collects the numbers of the bands whose row widget is visible, in ascending order. Comparing
    // this list with rowsUpTo checks both the count and that the shown rows are a run starting at
    // band 1.
    QList<int> shownRows() const
    {
        QList<int> rows;
        for (int band = 1; band <= BandCount; ++band) {
            if (MainWindowTestAccess::ui(*w)->bandRow(band).row->isVisible())
                rows << band;
        }
        return rows;
    }

    // Builds the list 1..last; for last of 0 or below it is empty.
    static QList<int> rowsUpTo(int last)
    {
        QList<int> rows;
        for (int band = 1; band <= last; ++band)
            rows << band;
        return rows;
    }

private slots:
    void initTestCase()
    {
        f.start();
        // Runs pending events so work posted while the fixture started is done before the first
        // test reads any widget.
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { f.stop(); }

    void init()
    {
        // "L+R": the panel shows EQ_L (the selector's own change is tested by itself)
        const QSignalBlocker quiet(MainWindowTestAccess::channelModeCombo(*w));
        // The blocker lasts to the end of init, so no slot runs for this change and the panel is
        // rebuilt only when a test calls config_update_ui.
        MainWindowTestAccess::channelModeCombo(*w)->setCurrentIndex(0);
        blankTable();
    }

    void blankTableShowsTwoRows()
    {
        // A blank table still shows rows 1 and 2 and the add-row box. Every caption combo is
        // enabled because no band holds data, and the count label pads "EQ:0" with three spaces on
        // each side.
        w->config_update_ui();
        QCOMPARE(bandsInUse, 2);
        QCOMPARE(shownRows(), rowsUpTo(2));
        QVERIFY(MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        for (int band = 1; band <= BandCount; ++band)
            QVERIFY(MainWindowTestAccess::ui(*w)->bandRow(band).captionCombo->isEnabled());
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:0   "));
    }

    // Each row changes one band's status and frequency on a blank table. A non-default frequency
    // puts a band in use even when it is off: band 5 at 1000 Hz gives 5 rows. Status alone does
    // not: band 7 on at 632 Hz, the default band 1 shows, gives only 2 rows. Band 10 in use hides
    // the add-row box.
    void rowsInUse_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("addRowShown");
        QTest::newRow("band 5 off at 1000 Hz") << 5 << 0 << 1000 << 5 << true;
        QTest::newRow("band 7 on at the defaults") << 7 << 1 << 632 << 2 << true;
        QTest::newRow("band 9 in use") << 9 << 0 << 100 << 9 << true;
        QTest::newRow("band 10 in use") << 10 << 1 << 100 << 10 << false;
    }

    void rowsInUse()
    {
        QFETCH(int, band);
        QFETCH(int, status);
        QFETCH(int, frequency);
        QFETCH(int, rows);
        QFETCH(bool, addRowShown);
        EQ_L[band]->status = quint8(status);
        EQ_L[band]->center_frequency = frequency;
        w->config_update_ui();
        QCOMPARE(bandsInUse, rows);
        QCOMPARE(shownRows(), rowsUpTo(rows));
        QCOMPARE(MainWindowTestAccess::ui(*w)->groupBox_23->isVisible(), addRowShown);
        // a band that is not blank keeps its caption combo disabled, shown or not
        QVERIFY(!MainWindowTestAccess::ui(*w)->bandRow(band).captionCombo->isEnabled());
        // Only a band that is on and inside the shown rows counts. Band 7 on at the defaults lies
        // beyond row 2, so the label reads EQ:0, while band 10 on reads EQ:1.
        QCOMPARE(eqNumLabel->text(), eqNumText(status != 0 && band <= rows ? 1 : 0));
    }

    void bandElevenIsResetOnEveryRefresh()
    {
        *EQ_L[11] = BandRecord{1, FilterLowPass, 5000, 4.0, 2.0};
        // The refresh overwrites record 11 with DefaultBandRecord whatever it held, and
        // groupBox_22 stays hidden.
        w->config_update_ui();
        QCOMPARE(*EQ_L[11], DefaultBandRecord);
        QVERIFY(!MainWindowTestAccess::ui(*w)->groupBox_22->isVisible());
    }

    void refreshFillsTheWidgetsFromTheTable()
    {
        EQ_L[0]->status = 1;
        EQ_L[0]->gain = -3.0;
        *EQ_L[2] = BandRecord{1, FilterHighShelf, 1000, -4.5, 1.5};
        w->config_update_ui();
        const BandRowWidgets band1 = MainWindowTestAccess::ui(*w)->bandRow(1);
        // Band 1 is blank, so its field and knobs show the default record, with the enable box
        // unchecked.
        QCOMPARE(band1.freqEdit->text(), QStringLiteral("632Hz"));
        QCOMPARE(band1.gainEdit->text(), QStringLiteral("0.0dB"));
        QCOMPARE(band1.qEdit->text(), QStringLiteral("0.7070"));
        QCOMPARE(band1.freqKnob->knob().value, 49);
        QCOMPARE(band1.gainKnob->knob().value, 0);
        QCOMPARE(band1.qKnob->knob().value, 22);
        QVERIFY(!band1.enableBox->isChecked());
        const BandRowWidgets band2 = MainWindowTestAccess::ui(*w)->bandRow(2);
        QVERIFY(band2.enableBox->isChecked());
        // FilterHighShelf appears as index 4 in the type combo.
        QCOMPARE(band2.typeCombo->currentIndex(), 4);
        QCOMPARE(band2.freqEdit->text(), QStringLiteral("1000Hz"));
        QCOMPARE(band2.gainEdit->text(), QStringLiteral("-4.5dB"));
        QCOMPARE(band2.qEdit->text(), QStringLiteral("1.5000"));
        QCOMPARE(MainWindowTestAccess::ui(*w)->gbox1_lineEdit->text(), QStringLiteral("-3.0dB"));
        // A -3.0 dB preamp gain stands at -6 on its knob: -3.0 / 0.5, half a dB per notch.
        QCOMPARE(MainWindowTestAccess::ui(*w)->gbox1_BL1->knob().value, -6);
        QVERIFY(MainWindowTestAccess::ui(*w)->checkBox->isChecked());
    }

    void rightChannelIsShownOnlyOutsideBothChannelsMode()
    {
        const BandRecord right3 = *EQ_R[3];
        // Unchecks the right-channel button and restores right record 3 even when a check fails,
        // since both outlive this test.
        auto restore = qScopeGuard([&] {
            MainWindowTestAccess::rightChannelButton(*w)->setChecked(false);
            *EQ_R[3] = right3;
        });
        *EQ_R[3] = BandRecord{1, FilterPeaking, 2000, 2.0, 1.0};
        MainWindowTestAccess::rightChannelButton(*w)->setChecked(true);
        w->config_update_ui(); // "L+R": the left table whatever the switch says
        // Band 3 on the right is ignored here: only the blank left table's two rows count.
        QCOMPARE(bandsInUse, 2);
        {
            const QSignalBlocker quiet(MainWindowTestAccess::channelModeCombo(*w));
            // Leaving "L+R" while the right-channel button is checked makes the next refresh read
            // EQ_R; the blocker keeps the selector's own slot from running.
            MainWindowTestAccess::channelModeCombo(*w)->setCurrentIndex(1);
        }
        w->config_update_ui();
        // Right band 3, on at 2000 Hz, makes three rows.
        QCOMPARE(bandsInUse, 3);
        // the right side fills its widgets once the current event is done
        QTRY_COMPARE(MainWindowTestAccess::ui(*w)->bandRow(3).freqEdit->text(), QStringLiteral("2000Hz"));
    }

    void storedLayersAreAppliedAfterEveryRefresh()
    {
        // The marks are set in the stored settings only; the refresh has to carry them to the
        // check boxes and the curves.
        SystemSettings::setCombined_Mark(true);
        SystemSettings::setEach_Mark(true);
        SystemSettings::setFiltered_Mark(false);
        EQ_L[4]->status = 1;
        EQ_L[4]->gain = 6.0;
        w->config_update_ui();
        QVERIFY(MainWindowTestAccess::ui(*w)->checkBox_EQ->isChecked());
        QVERIFY(MainWindowTestAccess::ui(*w)->checkBox_each->isChecked());
        QVERIFY(!MainWindowTestAccess::ui(*w)->checkBox_combined->isChecked());
        // Band series are offset from FirstBandSeries by band minus one, so +3 is band 4, the only
        // band on. Band 4's curve gets one point per grid step while band 1's stays empty.
        QCOMPARE(w->responseChart()->series(ResponseChart::CombinedSeries)->count(), DisplayGridSize);
        QCOMPARE(w->responseChart()->series(ResponseChart::FirstBandSeries + 3)->count(), DisplayGridSize);
        QCOMPARE(w->responseChart()->series(ResponseChart::FirstBandSeries)->count(), 0);
        QCOMPARE(w->responseChart()->series(ResponseChart::FilteredSeries)->count(), 0);

        // All three marks are flipped and the refresh is run again. The combined and band curves
        // must empty and the filtered one fill, so the marks are applied on every refresh, not
        // only the first.
        SystemSettings::setCombined_Mark(false);
        SystemSettings::setEach_Mark(false);
        SystemSettings::setFiltered_Mark(true);
        w->config_update_ui();
        QCOMPARE(w->responseChart()->series(ResponseChart::CombinedSeries)->count(), 0);
        QCOMPARE(w->responseChart()->series(ResponseChart::FirstBandSeries + 3)->count(), 0);
        QCOMPARE(w->responseChart()->series(ResponseChart::FilteredSeries)->count(), DisplayGridSize);
        QVERIFY(MainWindowTestAccess::filteredShown(*w) && !MainWindowTestAccess::eachShown(*w) &&
                !MainWindowTestAccess::combinedShown(*w));
    }

    void combinedCurveFollowsTheTable()
    {
        SystemSettings::setCombined_Mark(true);
        EQ_L[0]->status = 1;
        EQ_L[0]->gain = -3.0;
        w->config_update_ui();
        const QVector<QPointF> points =
            w->responseChart()->series(ResponseChart::CombinedSeries)->pointsVector();
        QCOMPARE(points.size(), DisplayGridSize);
        // With every band at its default and only the preamp on at -3 dB, every grid point lies at
        // -3 dB, from 20 Hz to 22000 Hz.
        for (const QPointF& p : points)
            QCOMPARE(p.y(), -3.0);
        QCOMPARE(points.first().x(), 20.0);
        QCOMPARE(points.last().x(), 22000.0);
    }

    void noPointThatIsNotFiniteReachesASeries()
    {
        SystemSettings::setCombined_Mark(true);
        SystemSettings::setEach_Mark(true);
        SystemSettings::setFiltered_Mark(true);
        const CurveRows source = MainWindowTestAccess::sourceFrPoints(*w);
        const CurveRows target = MainWindowTestAccess::targetPoints(*w);
        const BandRecord left2 = *EQ_L[2];
        // The window's source and target curves and left record 2 are used by later tests, so they
        // are put back on exit.
        auto restore = qScopeGuard([&] {
            MainWindowTestAccess::sourceFrPoints(*w) = source;
            MainWindowTestAccess::targetPoints(*w) = target;
            *EQ_L[2] = left2;
        });
        MainWindowTestAccess::sourceFrPoints(*w).resize(10); // a short source curve
        MainWindowTestAccess::targetPoints(*w).clear();      // and no target at all
        w->config_update_ui();
        // the missing rows count as 0 dB
        QCOMPARE(w->responseChart()->series(ResponseChart::FilteredSeries)->count(), DisplayGridSize);

        *EQ_L[2] = BandRecord{1, FilterPeaking, 1000, 3.0, 0.0}; // a stored Q of 0: no finite level
        w->config_update_ui();
        for (int index : {int(ResponseChart::CombinedSeries), int(ResponseChart::FilteredSeries),
                          int(ResponseChart::FirstBandSeries) + 1}) {
            const QVector<QPointF> points = w->responseChart()->series(index)->pointsVector();
            // Each of these series must end up shorter than the grid: combined, filtered and band
            // 2's own. Every level that remains must be finite.
            QVERIFY(points.size() < DisplayGridSize);
            for (const QPointF& p : points)
                QVERIFY(std::isfinite(p.y()));
        }
    }

    void showAndHideSingleRows()
    {
        w->config_update_ui();
        // eq_num is set by hand so the +1 from showing a checked row can be seen: 4 becomes 5.
        status_bar_value.eq_num = 4;
        MainWindowTestAccess::ui(*w)->bandRow(10).enableBox->setChecked(true);
        w->showBandRow(10);
        QVERIFY(MainWindowTestAccess::ui(*w)->bandRow(10).row->isVisible());
        // Showing row 10 hides the add-row box; hiding it brings the box back.
        QVERIFY(!MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        QCOMPARE(status_bar_value.eq_num, 5);
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:5   "));
        w->hideBandRow(10);
        QVERIFY(MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        MainWindowTestAccess::ui(*w)->groupBox_23->hide();
        // hideBandRow(11) leaves the box hidden after it was hidden by hand.
        w->hideBandRow(11);
        QVERIFY(!MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        // Is_Show_EQ_ui is false for 0 and 12 and true for shown row 1.
        QVERIFY(!w->Is_Show_EQ_ui(0));
        QVERIFY(!w->Is_Show_EQ_ui(12));
        QVERIFY(w->Is_Show_EQ_ui(1));
        // hideBandRows still leaves rows 1 and 2 visible, the same two a blank table shows.
        w->hideBandRows();
        QVERIFY(MainWindowTestAccess::ui(*w)->bandRow(1).row->isVisible() &&
                MainWindowTestAccess::ui(*w)->bandRow(2).row->isVisible());
    }
};

QTEST_MAIN(tst_bandpanel)
#include "tst_bandpanel.moc"
