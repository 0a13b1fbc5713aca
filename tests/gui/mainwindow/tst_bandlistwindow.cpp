#include "support/BandWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/Restore.h"

#include "core/eq/BandPanelRules.h"
#include "core/model/ConfigStores.h"
#include "core/model/PresetLock.h"
#include "gui/mainwindow/StatusLabels.h"

#include <QLabel>
#include <QTimer>

#include <atomic>

#include <dlfcn.h>
#include <pthread.h>

// Every thread the process starts (QThread, std::thread, pools) passes here:
// counted, then started by the system's own function.
static std::atomic<int> threadsStarted{0};

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    ++threadsStarted;
    return next(thread, attr, start, arg);
}

// The band list through the main window: adding and removing rows, counting
// the enabled bands, resetting bands, the whole-equalizer upload and its
// deferred runs, and the read-only panel of a built-in preset.
class tst_bandlistwindow : public QObject
{
    Q_OBJECT

    BandWindowFixture f;

    MainWindow* w() const { return f.w.get(); }

    // Bands 1..`used` in use and on, with their own frequencies (100 Hz x band)
    // and gains (band dB); the rest blank; the preamp off.
    void bandsInUseTable(int used)
    {
        f.fillTables(0);
        for (int b = 1; b <= BandCount; ++b) {
            f.left[b] = b <= used ? BandRecord{1, FilterPeaking, 100 * b, double(b), 1.0} : DefaultBandRecord;
            f.right[b] =
                b <= used ? BandRecord{1, FilterPeaking, 50 * b, -double(b), 2.0} : DefaultBandRecord;
        }
    }

    QList<int> shownRows() const
    {
        QList<int> rows;
        for (int b = 1; b <= BandCount; ++b) {
            if (f.row(b).row->isVisible())
                rows << b;
        }
        return rows;
    }

    static QList<int> upTo(int last)
    {
        QList<int> rows;
        for (int b = 1; b <= last; ++b)
            rows << b;
        return rows;
    }

    static std::vector<kvemu::Frame> frames() { return EmulatedLink::device().writtenFrames(); }

    static int batches(const std::vector<kvemu::Frame>& all)
    {
        int n = 0;
        for (const kvemu::Frame& fr : all)
            n += fr.cmd == 0x9E01 ? 1 : 0;
        return n;
    }

    static quint32 reg(int band, int param)
    {
        return EmulatedLink::device()
            .registerValue(kvemu::code::bandRegister(band, param))
            .value_or(0xDEADBEEF);
    }

    // The right channel of a cleared table as an upload writes it (the left
    // one not, the device in the one-channel state): the status registers
    // only, or every register.
    static QString clearedRightUpload(bool everyRegister)
    {
        QStringList t{QStringLiteral("9E01:1")};
        if (everyRegister)
            t << QStringLiteral("9C03:0x02000000");
        t << QStringLiteral("9C04:0");
        for (int b = 1; b <= BandCount; ++b) {
            const QString h = QString::number(0x90 + b, 16).toUpper();
            if (everyRegister)
                t << h + QStringLiteral("06:1") << h + QStringLiteral("07:632") << h + QStringLiteral("08:0")
                  << h + QStringLiteral("09:7070");
            t << h + QStringLiteral("0A:0");
        }
        t << QStringLiteral("9E01:0");
        return t.join(QLatin1Char(' '));
    }

    // Lays the panel out for the table, as a preset switch does, and forgets what it sent.
    void layOut(const QString& mode)
    {
        bandwindow::selectMode(w(), mode);
        EmulatedLink::device().clearWritten();
        w()->config_update_ui();
        // on the right side the upload is deferred: let it run before the test goes on
        if (deviceConnected == 1)
            QTRY_COMPARE(batches(frames()), 2);
        EmulatedLink::device().clearWritten();
    }

private slots:
    void initTestCase() { f.start(); }
    void cleanupTestCase() { f.stop(); }
    void init()
    {
        QVERIFY(f.attach());
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
        deviceConfigSupported = true;
    }
    void cleanup() { EmulatedLink::disconnect(); }

    // Removing row 3 of 5: bands 4 and 5 move up, row 5 goes, record 5 is
    // left as an enabled flat band, and the device gets the shifted equalizer.
    void removeMovesLaterBandsUpAndUploads_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("L+R") << "L+R";
        QTest::newRow("right side") << "R";
    }
    void removeMovesLaterBandsUpAndUploads()
    {
        QFETCH(QString, mode);
        const bool right = mode == QLatin1String("R");
        bandsInUseTable(5);
        layOut(mode);
        QCOMPARE(bandsInUse, 5);
        QCOMPARE(shownRows(), upTo(5));
        const BandRecord untouched2 = right ? f.left[2] : f.right[2];

        f.row(3).removeButton->click();

        BandRecord* table = right ? f.right : f.left;
        QCOMPARE(bandsInUse, 4);
        QCOMPARE(shownRows(), upTo(4));
        QCOMPARE(table[3].center_frequency, right ? 200 : 400);
        QCOMPARE(table[4].center_frequency, right ? 250 : 500);
        QVERIFY(table[5] == FreeBandRecord);
        QCOMPARE(f.row(3).freqEdit->text(), right ? QStringLiteral("200Hz") : QStringLiteral("400Hz"));
        QVERIFY2((right ? f.left[2] : f.right[2]) == untouched2, "the other table changed");

        // one bracketed upload, sent before the click returned
        const std::vector<kvemu::Frame> sent = frames();
        QCOMPARE(batches(sent), 2);
        QCOMPARE(sent.front().cmd, quint16(0x9E01));
        QCOMPARE(sent.back().cmd, quint16(0x9E01));
        const int channelOffset = right ? 5 : 0;
        QCOMPARE(reg(3, 2 + channelOffset), right ? 200u : 400u);
        QCOMPARE(reg(5, 2 + channelOffset), 632u);
        QCOMPARE(reg(5, 5 + channelOffset), 1u);
        // "L+R": 4 preamp-off + bands 1..5 on (10 each) + 6..11 off (2 each); one side: half of it
        QCOMPARE(int(sent.size()), right ? 2 + 1 + 5 * 5 + 6 : 2 + 2 + 5 * 10 + 6 * 2);
    }

    // Removing the last row moves nothing; removing row 1 twice leaves no row,
    // and Add brings row 1 back.
    void removeDownToNoRow()
    {
        bandsInUseTable(2);
        layOut(QStringLiteral("L+R"));
        f.row(2).removeButton->click();
        QCOMPARE(bandsInUse, 1);
        QCOMPARE(f.left[1].center_frequency, 100);
        QVERIFY(f.left[2] == FreeBandRecord);
        f.row(1).removeButton->click();
        QCOMPARE(bandsInUse, 0);
        QCOMPARE(shownRows(), QList<int>());
        QVERIFY(MainWindowTestAccess::ui(*w())->groupBox_23->isVisible());
        EmulatedLink::device().clearWritten();
        MainWindowTestAccess::ui(*w())->PButton_AddEQ->click();
        QCOMPARE(shownRows(), upTo(1));
        QCOMPARE(frames().size(), size_t(0));
    }

    // Add shows one more row up to ten; the add row goes with the tenth. Add
    // touches no record and sends nothing; a row with a ticked box is counted.
    void addUpToTenRows()
    {
        bandsInUseTable(2);
        f.left[5].status = 1;
        f.left[5].center_frequency = 632;
        layOut(QStringLiteral("L+R"));
        QCOMPARE(shownRows(), upTo(2));
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:2   "));
        const BandRecord before5 = f.left[5];
        for (int n = 3; n <= 10; ++n) {
            MainWindowTestAccess::ui(*w())->PButton_AddEQ->click();
            QCOMPARE(bandsInUse, n);
            QCOMPARE(shownRows(), upTo(n));
            QCOMPARE(MainWindowTestAccess::ui(*w())->groupBox_23->isVisible(), n < 10);
        }
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:3   "));
        QVERIFY(f.left[5] == before5);
        QCOMPARE(frames().size(), size_t(0));
        // a remove brings the add row back
        f.row(4).removeButton->click();
        QCOMPARE(bandsInUse, 9);
        QVERIFY(MainWindowTestAccess::ui(*w())->groupBox_23->isVisible());
    }

    // The enable boxes keep the count of enabled rows in use in the status bar.
    void enableBoxesKeepTheCount()
    {
        bandsInUseTable(4);
        f.left[4].status = 0;
        f.left[4].center_frequency = 3000;
        layOut(QStringLiteral("L+R"));
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:3   "));
        f.row(4).enableBox->click();
        QCOMPARE(status_bar_value.eq_num, 4);
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:4   "));
        f.row(1).enableBox->click();
        f.row(4).enableBox->click();
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:2   "));
        w()->update_EQ_NUM();
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:2   "));
    }

    // One band back to the default: the widgets at once, the upload after the
    // current event, in the mode found then.
    void resetBandUploadsAfterTheEvent_data()
    {
        QTest::addColumn<QString>("modeAtRun");
        QTest::newRow("same mode") << "L+R";
        QTest::newRow("switched to the right side before it ran") << "R";
    }
    void resetBandUploadsAfterTheEvent()
    {
        QFETCH(QString, modeAtRun);
        bandsInUseTable(5);
        layOut(QStringLiteral("L+R"));

        w()->resetBand(4);

        QVERIFY(f.left[4] == DefaultBandRecord);
        QCOMPARE(f.row(4).freqEdit->text(), QStringLiteral("632Hz"));
        QVERIFY(!f.row(4).enableBox->isChecked());
        QCOMPARE(bandsInUse, 5);
        QCOMPARE(frames().size(), size_t(0));
        bandwindow::selectMode(w(), modeAtRun);

        QTRY_COMPARE(batches(frames()), 2);
        const std::vector<kvemu::Frame> sent = frames();
        bool channelOne = false;
        for (const kvemu::Frame& fr : sent)
            channelOne |= (fr.cmd & 0xFF) >= 1 && (fr.cmd & 0xFF) <= 5 && fr.cmd >= 0x9100 && fr.cmd < 0x9C00;
        QCOMPARE(channelOne, modeAtRun == QLatin1String("L+R"));
        if (modeAtRun == QLatin1String("L+R"))
            QCOMPARE(reg(4, 5), 0u);
    }

    void resetPreamp()
    {
        bandsInUseTable(2);
        f.left[0] = BandRecord{1, FilterPeaking, 632, -4.0, 0.707};
        layOut(QStringLiteral("L+R"));
        w()->resetBand(0);
        QCOMPARE(f.left[0].status, quint8(0));
        QCOMPARE(f.left[0].gain, 0.0);
        QCOMPARE(MainWindowTestAccess::ui(*w())->gbox1_lineEdit->text(), QStringLiteral("0.0dB"));
        QTRY_COMPARE(batches(frames()), 2);
    }

    // "Clear all filters": every record of the side back to the default, two
    // rows, the count 0, and after the event the whole equalizer with every
    // register of the side.
    void clearAllPushesEveryRegister_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<int>("frameCount");
        QTest::newRow("L+R") << "L+R" << 0 << 116;
        QTest::newRow("right, one-channel state") << "R" << 128 << 59;
        QTest::newRow("right, two channels on") << "R" << 129 << 59 + 1 + 6 * 5 + 5;
    }
    void clearAllPushesEveryRegister()
    {
        QFETCH(QString, mode);
        QFETCH(int, eqStatus);
        QFETCH(int, frameCount);
        bandsInUseTable(6);
        layOut(mode);
        status_bar_value.device_eq_status = eqStatus;
        BandRecord* other = mode == QLatin1String("R") ? f.left : f.right;
        const BandRecord otherBand3 = other[3];

        w()->resetAllBands();

        BandRecord* side = mode == QLatin1String("R") ? f.right : f.left;
        for (int b = 0; b < BandTableSize; ++b)
            QVERIFY(side[b] == DefaultBandRecord);
        QVERIFY(other[3] == otherBand3);
        QCOMPARE(bandsInUse, 2);
        QCOMPARE(shownRows(), upTo(2));
        QVERIFY(MainWindowTestAccess::ui(*w())->PButton_AddEQ->isVisible());
        QCOMPARE(eqNumLabel->text(), QStringLiteral("   EQ:0   "));
        for (int b = 1; b <= BandCount; ++b)
            QVERIFY(f.row(b).captionCombo->isEnabled());
        QCOMPARE(frames().size(), size_t(0));

        QTRY_COMPARE(batches(frames()), 2);
        const std::vector<kvemu::Frame> sent = frames();
        QCOMPARE(int(sent.size()), frameCount);
        if (mode == QLatin1String("L+R")) {
            QStringList expected{QStringLiteral("9E01:1"), QStringLiteral("9C01:0x02000000"),
                                 QStringLiteral("9C02:0"), QStringLiteral("9C03:0x02000000"),
                                 QStringLiteral("9C04:0")};
            for (int b = 1; b <= BandCount; ++b) {
                for (int p : {1, 6}) {
                    const QString h = QString::number(0x90 + b, 16).toUpper();
                    expected << QStringLiteral("%1%2:1").arg(h).arg(p, 2, 10, QLatin1Char('0'))
                             << QStringLiteral("%1%2:632").arg(h).arg(p + 1, 2, 10, QLatin1Char('0'))
                             << QStringLiteral("%1%2:0").arg(h).arg(p + 2, 2, 10, QLatin1Char('0'))
                             << QStringLiteral("%1%2:7070").arg(h).arg(p + 3, 2, 10, QLatin1Char('0'))
                             << QStringLiteral("%1%2:0").arg(h).arg(p + 4, 2, 16, QLatin1Char('0')).toUpper();
                }
            }
            expected << QStringLiteral("9E01:0");
            QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(expected.join(QLatin1Char(' '))));
        }
    }

    // Two deferred calls issued within one event run after it, in the order
    // issued, on the GUI thread: a right-side refresh defers its upload by
    // status, "Clear all filters" its upload of every register. Nothing is
    // written while the issuing event runs, and no thread is started.
    void deferredCallsRunInIssueOrder_data()
    {
        QTest::addColumn<bool>("refreshFirst");
        QTest::newRow("refresh, then clear all") << true;
        QTest::newRow("clear all, then refresh") << false;
    }
    void deferredCallsRunInIssueOrder()
    {
        QFETCH(bool, refreshFirst);
        bandsInUseTable(6);
        layOut(QStringLiteral("R"));
        const int threadsBefore = threadsStarted.load();

        size_t writtenInTheEvent = 1;
        QTimer::singleShot(0, w(), [this, refreshFirst, &writtenInTheEvent] {
            if (refreshFirst)
                w()->config_update_ui();
            w()->resetAllBands();
            if (!refreshFirst)
                w()->config_update_ui();
            writtenInTheEvent = EmulatedLink::device().writtenCount();
        });
        QTRY_COMPARE(batches(frames()), 4);

        QCOMPARE(writtenInTheEvent, size_t(0));
        // Both ran on the right side's table as it was by then: cleared.
        const QString byStatus = clearedRightUpload(false);
        const QString everyRegister = clearedRightUpload(true);
        QCOMPARE(EmulatedLink::writtenFrames(),
                 EmulatedLink::frames(refreshFirst ? byStatus + ' ' + everyRegister
                                                   : everyRegister + ' ' + byStatus));
        QCOMPARE(threadsStarted.load(), threadsBefore);
    }

    // A refresh fills every widget with sends held: the slots it sets off
    // (gain knobs, type combos, the direct type calls) write nothing, and a
    // pass band's gain is dropped by its type slot even when the combo does
    // not change.
    void refreshSendsNothingAndTypeSlotsRun()
    {
        bandsInUseTable(3);
        f.left[2].type = FilterLowPass;
        f.left[2].gain = 0.0;
        layOut(QStringLiteral("L+R"));
        QCOMPARE(f.row(2).typeCombo->currentIndex(), 1);
        f.left[2].gain = 5.0;
        f.left[1].gain = 3.33;
        f.left[11] = BandRecord{1, FilterLowPass, 1000, 5.0, 0.707};

        w()->refreshBandWidgets();
        QCOMPARE(frames().size(), size_t(0));
        QCOMPARE(sendEnabled.load(), 1);
        QCOMPARE(f.left[2].gain, 0.0);
        QCOMPARE(f.left[1].gain, 3.3);
        QCOMPARE(f.left[11].gain, 5.0);
        QVERIFY(!f.row(2).gainEdit->isEnabled());

        f.left[2].gain = 5.0;
        w()->syncEqToUiAndDevice();
        const std::vector<kvemu::Frame> sent = frames();
        QCOMPARE(sent.front().cmd, quint16(0x9E01)); // nothing before the opening bracket
        QCOMPARE(batches(sent), 2);
        QCOMPARE(reg(2, 3), 0u);
        QCOMPARE(f.left[2].gain, 0.0);
    }

    // With no device the upload only fills the widgets.
    void noDeviceNoUpload()
    {
        bandsInUseTable(3);
        layOut(QStringLiteral("L+R"));
        EmulatedLink::disconnect();
        f.left[1].center_frequency = 777;
        w()->syncEqToUiAndDevice();
        QCOMPARE(f.row(1).freqEdit->text(), QStringLiteral("777Hz"));
        QCOMPARE(sendEnabled.load(), 0);
        QCOMPARE(EmulatedLink::device().written().size(), size_t(0));
    }

    // A built-in preset of a model without editable configurations is applied
    // (and uploaded) but its panel takes no edit.
    void lockedPresetIsAppliedButNotEdited()
    {
        const Restore keepMarker(biaozhi_name);
        const Restore keepName(selectedDeviceConfigName);
        bandsInUseTable(3);
        layOut(QStringLiteral("L+R"));
        deviceConfigSupported = false;
        w()->recive_device_name(QStringLiteral("Warm"));
        QVERIFY(isPresetLocked());

        w()->config_update_ui();
        QCoreApplication::processEvents();
        QCOMPARE(batches(frames()), 2); // applied
        QCOMPARE(reg(3, 2), 300u);
        EmulatedLink::device().clearWritten();

        const BandRowWidgets r = f.row(2);
        QVERIFY(!r.freqEdit->isEnabled());
        QVERIFY(!r.gainEdit->isEnabled()); // the type slot keeps it closed
        QVERIFY(!r.qEdit->isEnabled());
        QVERIFY(!r.typeCombo->isEnabled());
        QVERIFY(!r.enableBox->isEnabled());
        QVERIFY(!r.removeButton->isEnabled());
        QVERIFY(!MainWindowTestAccess::ui(*w())->PButton_AddEQ->isEnabled());
        QVERIFY(!MainWindowTestAccess::ui(*w())->gbox1_lineEdit->isEnabled());

        const BandRecord before = f.left[2];
        bandwindow::notch(r.gainKnob, 1);
        bandwindow::notch(r.freqKnob, 1);
        bandwindow::notch(r.qKnob, 1);
        bandwindow::notch(MainWindowTestAccess::ui(*w())->gbox1_BL1, 1);
        r.enableBox->click();
        QVERIFY(f.left[2] == before);
        QCOMPARE(f.left[0].gain, -3.0);
        QCOMPARE(frames().size(), size_t(0));

        // another name unlocks
        w()->recive_device_name(QStringLiteral("warm"));
        QVERIFY(r.gainEdit->isEnabled());
        bandwindow::notch(r.gainKnob, 1);
        QCOMPARE(f.left[2].gain, before.gain + 0.5);
        QCOMPARE(frames().size(), size_t(6));
    }
};

QTEST_MAIN(tst_bandlistwindow)
#include "tst_bandlistwindow.moc"
