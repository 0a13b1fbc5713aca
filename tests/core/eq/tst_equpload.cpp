/*
 * Drives EqUpload::releaseAndUpload against an emulated device link and checks the frames it
 * writes, as space-separated "register:value" tokens. Each test fills the left and right band
 * tables and sets the shared globals: gain unit, device EQ state, connection and send gate. It
 * then compares the whole written list, its length, or the frames of one band picked out by
 * register prefix. Every non-empty upload in these checks opens with 9E01:1 and closes with
 * 9E01:0. The preamp registers start with 9C, and band n uses prefix 0x90 + n.
 */
#include "core/eq/EqUpload.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"
#include "support/EmulatedLink.h"
#include "support/OwnBandTables.h"

#include <QtTest>

namespace {
// Holds the message texts that collect gathers while it is the installed Qt message handler.
QStringList logLines;
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    logLines << text;
}
} // namespace

// The whole equalizer as the emulated device receives it.
class tst_equpload : public QObject
{
    Q_OBJECT

    OwnBandTables own;
    // References into own, so writes through left and right change the records that own binds.
    BandRecord (&left)[BandTableSize] = own.left;
    BandRecord (&right)[BandTableSize] = own.right;

    void tables(int leftStatus, int rightStatus)
    {
        for (int i = 0; i < BandTableSize; ++i) {
            // Left bands are peaking at 1000 + i Hz, -1 dB and Q 0.707. Right bands are high-shelf
            // at 2000 + i Hz, +1.5 dB and Q 2.0. This way every frame value shows which table it
            // came from.
            left[i] = BandRecord{quint8(leftStatus), FilterPeaking, 1000 + i, -1.0, 0.707};
            right[i] = BandRecord{quint8(rightStatus), FilterHighShelf, 2000 + i, 1.5, 2.0};
        }
        own.bind();
    }

    static ActiveBandTable side(const QString& mode)
    {
        // "L+R" maps to the "L+R" table. "L" and "R" both map to "L/R", and the second argument is
        // true only for "R".
        return activeBandTable(mode == QLatin1String("L+R") ? QStringLiteral("L+R") : QStringLiteral("L/R"),
                               mode == QLatin1String("R"));
    }

    // Frames of one band (0 the preamp) out of a written list.
    static QString itemFrames(const QString& written, int item)
    {
        // Prefixes are upper-case hex, so band 3 selects the "93" frames and band 11 the "9B"
        // frames.
        const QString prefix = item == 0 ? QStringLiteral("9C") : QString::number(0x90 + item, 16).toUpper();
        QStringList mine;
        for (const QString& t : written.split(QLatin1Char(' ')))
            if (t.startsWith(prefix))
                mine << t;
        return mine.join(QLatin1Char(' '));
    }

private slots:
    void init()
    {
        // Each test starts from fresh band tables, a connected emulated device, half-dB gains and
        // device EQ state 0; cleanup disconnects again.
        initCurrentBandTables();
        QVERIFY(EmulatedLink::connectReady());
        gainInTenthDb = false;
        status_bar_value.device_eq_status = 0;
    }
    void cleanup() { EmulatedLink::disconnect(); }

    void allOffBothChannels()
    {
        tables(0, 0);
        // With every band off, 26 frames go out. These are the opening frame, the preamp status
        // frames 9C02 and 9C04, two frames per band for bands 1 to 11 (registers ending in 05 and
        // 0A), and the closing frame: 1 + 2 + 22 + 1.
        QCOMPARE(EqUpload::releaseAndUpload(EditChannels::Both, EqUpload::Registers::ByStatus), 26);
        QString expected = QStringLiteral("9E01:1 9C02:0 9C04:0");
        for (int n = 1; n <= 11; ++n)
            expected +=
                QStringLiteral(" %1:0 %2:0").arg((0x90 + n) << 8 | 5, 0, 16).arg((0x90 + n) << 8 | 10, 0, 16);
        expected += QStringLiteral(" 9E01:0");
        QCOMPARE(EmulatedLink::writtenFrames(), EmulatedLink::frames(expected));
    }

    void count_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("everything");
        QTest::addColumn<int>("count");
        for (int eq : {128, 129, 192, 193}) {
            // Device EQ states 129 and 193 are the two-channel rows here; 128 and 192 are
            // one-channel.
            const bool two = eq == 129 || eq == 193;
            for (int status : {0, 1}) {
                QTest::addRow("L+R eq%d status %d", eq, status)
                    << "L+R" << eq << status << false << (status ? 116 : 26);
                QTest::addRow("L+R push eq%d status %d", eq, status) << "L+R" << eq << status << true << 116;
                for (const char* mode : {"L", "R"}) {
                    const int byStatus = two ? (status ? 116 : 26) : (status ? 59 : 14);
                    const int push = two ? (status ? 116 : 71) : 59;
                    QTest::addRow("%s eq%d status %d", mode, eq, status)
                        << mode << eq << status << false << byStatus;
                    QTest::addRow("%s push eq%d status %d", mode, eq, status)
                        << mode << eq << status << true << push;
                }
            }
        }
    }
    void count()
    {
        QFETCH(QString, mode);
        QFETCH(int, eqStatus);
        QFETCH(int, status);
        QFETCH(bool, everything);
        QFETCH(int, count);
        tables(status, status);
        status_bar_value.device_eq_status = eqStatus;
        const EqUpload::Registers registers =
            everything ? EqUpload::Registers::All : EqUpload::Registers::ByStatus;
        QCOMPARE(EqUpload::releaseAndUpload(side(mode).channels, registers), count);
        const QStringList written = EmulatedLink::writtenFrames().split(QLatin1Char(' '));
        QCOMPARE(written.size(), count);
        QCOMPARE(written.first(), QStringLiteral("9E01:1"));
        QCOMPARE(written.last(), QStringLiteral("9E01:0"));
        QVERIFY(!written.contains(QStringLiteral("bad")));
    }

    // Per item, what each mode sends (band 3 and the preamp), by device EQ state.
    void items_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("leftStatus");
        QTest::addColumn<int>("rightStatus");
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QString>("preamp");
        QTest::addColumn<QString>("band3");

        // Left preamp -1 dB, right +1.5 dB.
        const char* l = "0x01C851EB";
        const char* r = "0x02608355";
        // In L+R the left table supplies both halves, so 9C03 and 9306 to 930A repeat the left
        // values. On a half-dB device -1 dB is sent as -2, on a tenth-dB device as -10; Q 0.707
        // goes as 7070 and band 3 as 1003 Hz.
        QTest::newRow("L+R on, half dB")
            << "L+R" << 0 << false << 1 << 0 << false
            << QStringLiteral("9C01:%1 9C02:1 9C03:%1 9C04:1").arg(l)
            << "9301:1 9302:1003 9303:-2 9304:7070 9305:1 9306:1 9307:1003 9308:-2 9309:7070 930A:1";
        QTest::newRow("L+R on, tenth dB")
            << "L+R" << 193 << true << 1 << 0 << false
            << QStringLiteral("9C01:%1 9C02:1 9C03:%1 9C04:1").arg(l)
            << "9301:1 9302:1003 9303:-10 9304:7070 9305:1 9306:1 9307:1003 9308:-10 9309:7070 930A:1";
        // A one-channel "R" upload sends only the right half from the right table: 1.5 dB as 15
        // tenths, Q 2.0 as 20000, and 2003 Hz.
        QTest::newRow("right, one channel")
            << "R" << 192 << true << 1 << 1 << false << QStringLiteral("9C03:%1 9C04:1").arg(r)
            << "9306:5 9307:2003 9308:15 9309:20000 930A:1";
        QTest::newRow("right, two channels: left first")
            << "R" << 193 << true << 1 << 1 << false
            << QStringLiteral("9C01:%1 9C02:1 9C03:%2 9C04:1").arg(l, r)
            << "9301:1 9302:1003 9303:-10 9304:7070 9305:1 9306:5 9307:2003 9308:15 9309:20000 930A:1";
        // When the left table is off in a two-channel upload by status, the left half is cut down
        // to its status frames 9C02:0 and 9305:0.
        QTest::newRow("right, two channels, left off")
            << "R" << 129 << false << 0 << 1 << false << QStringLiteral("9C02:0 9C03:%1 9C04:1").arg(r)
            << "9305:0 9306:5 9307:2003 9308:3 9309:20000 930A:1";
        // A left status of 2 sends no left frame at all, not even a status frame; the right half
        // sends only its zero status frames.
        QTest::newRow("right, two channels, left status 2: nothing of it")
            << "R" << 129 << false << 2 << 0 << false << "9C04:0"
            << "930A:0";
        QTest::newRow("left, two channels, right off")
            << "L" << 129 << false << 1 << 0 << false << QStringLiteral("9C01:%1 9C02:1 9C04:0").arg(l)
            << "9301:1 9302:1003 9303:-2 9304:7070 9305:1 930A:0";
        QTest::newRow("left off, one channel") << "L" << 1 << false << 0 << 1 << false << "9C02:0"
                                               << "9305:0";
        // Registers::All sends the values of a band that is off as well, with its status frame 0.
        QTest::newRow("push, left off, one channel")
            << "L" << 1 << false << 0 << 1 << true << QStringLiteral("9C01:%1 9C02:0").arg(l)
            << "9301:1 9302:1003 9303:-2 9304:7070 9305:0";
        QTest::newRow("push, right off, two channels")
            << "R" << 193 << true << 0 << 0 << true << QStringLiteral("9C02:0 9C03:%1 9C04:0").arg(r)
            << "9305:0 9306:5 9307:2003 9308:15 9309:20000 930A:0";
        QTest::newRow("push L+R off")
            << "L+R" << 0 << false << 0 << 0 << true << QStringLiteral("9C01:%1 9C02:0 9C03:%1 9C04:0").arg(l)
            << "9301:1 9302:1003 9303:-2 9304:7070 9305:0 9306:1 9307:1003 9308:-2 9309:7070 930A:0";
    }
    void items()
    {
        QFETCH(QString, mode);
        QFETCH(int, eqStatus);
        QFETCH(bool, tenthDb);
        QFETCH(int, leftStatus);
        QFETCH(int, rightStatus);
        QFETCH(bool, everything);
        QFETCH(QString, preamp);
        QFETCH(QString, band3);
        tables(leftStatus, rightStatus);
        gainInTenthDb = tenthDb;
        status_bar_value.device_eq_status = eqStatus;
        EqUpload::releaseAndUpload(side(mode).channels,
                                   everything ? EqUpload::Registers::All : EqUpload::Registers::ByStatus);
        const QString written = EmulatedLink::writtenFrames();
        QCOMPARE(itemFrames(written, 0), EmulatedLink::frames(preamp));
        QCOMPARE(itemFrames(written, 3), EmulatedLink::frames(band3));
    }

    // Gains are truncated toward zero in the device's unit.
    void gainCodes_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("code");
        // Gains are truncated toward zero: -3.7 dB is -7.4 half steps and goes out as -7, while
        // -3.5 is exactly -7.
        QTest::newRow("-3.5 half") << -3.5 << false << -7;
        QTest::newRow("-3.5 tenth") << -3.5 << true << -35;
        QTest::newRow("-3.7 half") << -3.7 << false << -7;
        QTest::newRow("-3.7 tenth") << -3.7 << true << -37;
    }
    void gainCodes()
    {
        QFETCH(double, gain);
        QFETCH(bool, tenthDb);
        QFETCH(int, code);
        tables(0, 0);
        // Only left band 3 is switched on. Under EditChannels::Both its values fill both the 9301
        // to 9305 and the 9306 to 930A frames.
        left[3] = BandRecord{1, FilterPeaking, 1000, gain, 0.707};
        gainInTenthDb = tenthDb;
        EqUpload::releaseAndUpload(EditChannels::Both, EqUpload::Registers::ByStatus);
        QCOMPARE(itemFrames(EmulatedLink::writtenFrames(), 3),
                 EmulatedLink::frames(QStringLiteral("9301:1 9302:1000 9303:%1 9304:7070 9305:1 "
                                                     "9306:1 9307:1000 9308:%1 9309:7070 930A:1")
                                          .arg(code)));
    }

    // The gate of the upload: a connected device is written even while the
    // refresh held sends off; without a device only an allowed send goes out.
    void gate_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("gate");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("gateAfter");
        // A connected device receives all 26 frames even with the gate at 0, and the gate ends at
        // 1 in both connected rows.
        QTest::newRow("connected, held") << 1 << 0 << 26 << 1;
        QTest::newRow("connected, allowed") << 1 << 1 << 26 << 1;
        QTest::newRow("no device, sending disabled") << 0 << 0 << 0 << 0;
        // Without a device, a gate value other than 1 blocks the upload, and the value is left as
        // it was.
        QTest::newRow("not connected, not exactly one") << 0 << 2 << 0 << 2;
    }
    void gate()
    {
        QFETCH(int, connected);
        QFETCH(int, gate);
        QFETCH(int, written);
        QFETCH(int, gateAfter);
        tables(0, 0);
        deviceConnected = connected;
        sendEnabled = gate;
        QCOMPARE(EqUpload::releaseAndUpload(EditChannels::Both, EqUpload::Registers::ByStatus), written);
        // Counts what actually reached the emulated device, as well as the count returned by the
        // upload.
        QCOMPARE(int(EmulatedLink::device().writtenFrames().size()), written);
        QCOMPARE(int(sendEnabled), gateAfter);
    }

    void noDeviceAttached()
    {
        EmulatedLink::disconnect();
        tables(1, 1);
        // After the link is disconnected, even a full upload of enabled tables writes nothing and
        // returns 0.
        QCOMPARE(EqUpload::releaseAndUpload(EditChannels::Both, EqUpload::Registers::All), 0);
        QCOMPARE(int(EmulatedLink::device().writtenFrames().size()), 0);
    }

    void holdOnlyWhileConnected()
    {
        deviceConnected = 1;
        sendEnabled = 1;
        // holdSends clears the gate only while deviceConnected is set; without a device the gate
        // stays at 1.
        EqUpload::holdSends();
        QCOMPARE(int(sendEnabled), 0);
        deviceConnected = 0;
        sendEnabled = 1;
        EqUpload::holdSends();
        QCOMPARE(int(sendEnabled), 1);
    }

    // The duration is logged for "L+R" uploads only.
    void durationLine()
    {
        tables(0, 0);
        logLines.clear();
        // The previous handler is kept and reinstalled below, so later tests log normally.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        EqUpload::releaseAndUpload(EditChannels::First, EqUpload::Registers::ByStatus);
        // Counting after each call ties lines to one upload: none after EditChannels::First,
        // exactly one after Both.
        const int afterSide = logLines.filter(QStringLiteral("任务运行时间: ")).size();
        EqUpload::releaseAndUpload(EditChannels::Both, EqUpload::Registers::ByStatus);
        const int afterBoth = logLines.filter(QStringLiteral("任务运行时间: ")).size();
        qInstallMessageHandler(previous);
        QCOMPARE(afterSide, 0);
        QCOMPARE(afterBoth, 1);
    }
};

QTEST_GUILESS_MAIN(tst_equpload)
#include "tst_equpload.moc"
