/*
 * Drives the format check of a DeviceConversation by setting sendEnabled and the status-bar
 * strings, starting the check and firing one tick by hand. Each tick either stops the repeating
 * timer and logs Is_Language:1, or keeps it running. For DSD or high sample rates the tick also
 * locks the band panel and zeroes the EQ counts. The other tests check the 3000 ms repeat and what
 * starts the check: a connection while a locked format is still shown, or a 0x1125 report carrying
 * a high rate.
 */
#include "support/DispatcherTestKit.h"

#include <QTimer>
#include <QtTest>

// The repeating format check: which runs stop it, which lock the band panel.
class tst_formatcheck : public QObject
{
    Q_OBJECT

private slots:
    // sendEnabled and status_bar_value are process-wide, so each test and row starts from a reset
    // state.
    void init() { resetProcessState(); }

    // ready becomes sendEnabled; with it at 0 the tick stops the check even for DSD and locks
    // nothing.
    void run_data()
    {
        QTest::addColumn<int>("ready");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("locks");
        QTest::newRow("PCM 48") << 1 << "PCM"
                                << "48kHz" << true << false;
        QTest::newRow("PCM 192") << 1 << "PCM"
                                 << "192kHz" << true << false;
        QTest::newRow("DSD") << 1 << "DSD"
                             << "5.64MHz" << false << true;
        QTest::newRow("PCM 352.8") << 1 << "PCM"
                                   << "352.8kHz" << false << true;
        QTest::newRow("placeholder rate") << 1 << "AudioCode"
                                          << "Sample" << false << false;
        QTest::newRow("Chinese placeholder") << 1 << "音频编码"
                                             << "采样率" << false << false;
        // With the link down nothing plays into the panel: stop, lock nothing.
        QTest::newRow("gone while DSD") << 0 << "DSD"
                                        << "2.82MHz" << true << false;
    }
    void run()
    {
        QFETCH(int, ready);
        QFETCH(QString, code);
        QFETCH(QString, rate);
        QFETCH(bool, stops);
        QFETCH(bool, locks);
        DeviceConversation conv;
        SignalLog log(conv.dispatcher());
        sendEnabled = ready;
        status_bar_value.audio_code = code;
        status_bar_value.sampling_rate = rate;
        // Nonzero counts, so that a lock zeroing them shows up in the comparisons.
        status_bar_value.eq_num = 4;
        status_bar_value.eq_max_num = 10;
        conv.formatCheck()->start();
        // Runs one tick directly instead of waiting out the timer's interval.
        conv.formatCheck()->timeoutSlot2();

        QCOMPARE(!conv.formatCheck()->formatCheckTimer()->isActive(), stops);
        QCOMPARE(log.entries.contains("Is_Language:1"), stops);
        QCOMPARE(log.count("lockBandPanel"), locks ? 1 : 0);
        QCOMPARE(status_bar_value.eq_num, locks ? 0 : 4);
        QCOMPARE(status_bar_value.eq_max_num, locks ? 0 : 10);
        // When locked, the EQ label shows a count of 0 padded with three spaces on each side;
        // otherwise it stays empty.
        QCOMPARE(conv.labels()->text(StatusLabelModel::EqNumLabel),
                 locks ? QString("   EQ:0   ") : QString());
        QCOMPARE(conv.dispatcher()->bandPanelLocked(), locks);
    }

    void repeatsEveryThreeSeconds()
    {
        DeviceConversation conv;
        QTimer* timer = conv.formatCheck()->formatCheckTimer();
        conv.formatCheck()->start();
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 3000);
    }

    void connectStartsItForALockedFormat_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("started");
        QTest::newRow("placeholders") << "Audio Code"
                                      << "Sample" << false;
        QTest::newRow("Chinese placeholders") << "音频编码"
                                              << "采样率" << false;
        QTest::newRow("DSD left over") << "DSD"
                                       << "2.82MHz" << true;
        QTest::newRow("high rate left over") << "PCM"
                                             << "384kHz" << true;
        QTest::newRow("allowed rate") << "PCM"
                                      << "96kHz" << false;
    }
    void connectStartsItForALockedFormat()
    {
        QFETCH(QString, code);
        QFETCH(QString, rate);
        status_bar_value.audio_code = code;
        status_bar_value.sampling_rate = rate;
        DeviceConversation conv;
        conv.deal_HidDeviceConnected();
        // Compares against the row's started column.
        QTEST(conv.formatCheck()->formatCheckTimer()->isActive(), "started");
    }

    void highRateReportStartsIt()
    {
        DeviceConversation conv;
        sendEnabled = 1;
        conv.dispatcher()->do_cmd_S(reportFrame(0x1125, 705600));
        QVERIFY(conv.formatCheck()->formatCheckTimer()->isActive());
        conv.dispatcher()->do_cmd_S(reportFrame(0x1125, 44100));
        // After 44100 arrives, the next tick stops the check and the panel stays unlocked.
        conv.formatCheck()->timeoutSlot2();
        QVERIFY(!conv.formatCheck()->formatCheckTimer()->isActive());
        QVERIFY(!conv.dispatcher()->bandPanelLocked());
    }
};

QTEST_MAIN(tst_formatcheck)
#include "tst_formatcheck.moc"
