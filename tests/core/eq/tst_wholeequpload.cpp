/*
 * Builds the frames that EqUpload::frames sends for a whole EQ and checks their commands, count
 * and data. Each upload opens with 0x9E01 carrying 1 and closes with 0x9E01 carrying 0, with
 * per-band frames for each channel in between. uploadFrames sets the global gainInTenthDb before
 * each build, so gain codes follow the row's unit. Band commands come from
 * DeviceCommand::bandCode, with sub-codes 1 to 5 and 6 to 10 for the two channels.
 */
#include "core/device/DeviceCommand.h"
#include "core/eq/EqUpload.h"
#include "core/model/DeviceState.h"
#include "support/OwnTable.h"

#include <QtTest>

namespace {

using Frames = QVector<kv_hid_new::CustomHidFrameInfo>;

// Gives the command codes in frame order, so a whole sequence can be compared at once.
QVector<quint32> commands(const Frames& frames)
{
    QVector<quint32> out;
    for (const auto& f : frames)
        out.append(f.cmd);
    return out;
}

// Returns the data of the first frame sent to cmd. When no frame matches, it returns a fixed
// fallback that none of the expected values below equals, so the compare fails.
quint32 dataOf(const Frames& frames, quint32 cmd)
{
    for (const auto& f : frames) {
        if (f.cmd == cmd)
            return f.data;
    }
    return 0xDEADBEEF;
}

// The unit global must be set before the build, because the gain frames are encoded from it;
// registers are chosen by band status.
Frames uploadFrames(EditChannels channels, const BandTable& left, const BandTable& right, bool otherChannel,
                    bool tenthDb)
{
    gainInTenthDb = tenthDb;
    return EqUpload::frames(channels, left, right, otherChannel, EqUpload::Registers::ByStatus);
}

} // namespace

class tst_wholeequpload : public QObject
{
    Q_OBJECT
private slots:
    void everythingOffInBothChannelsMode()
    {
        OwnTable l, r;
        const Frames frames = uploadFrames(EditChannels::Both, l.table, r.table, false, false);
        // 26 frames = 3 opening frames + 11 bands × 2 status frames (one per channel) + 1 closing
        // frame.
        QCOMPARE(frames.size(), 26);
        QVector<quint32> expected{0x9E01, 0x9C02, 0x9C04};
        for (int n = 1; n <= 11; ++n)
            expected << DeviceCommand::bandCode(n, 5) << DeviceCommand::bandCode(n, 10);
        expected << 0x9E01;
        QCOMPARE(commands(frames), expected);
        // Every frame is a single frame (total 1, current 1) with protocol 0x20.
        QCOMPARE(frames.first().data, 1u);
        QCOMPARE(frames.last().data, 0u);
        for (const auto& f : frames) {
            QCOMPARE(f.total, quint8(1));
            QCOMPARE(f.current, quint8(1));
            QCOMPARE(f.protocol, 0x20u);
        }
    }

    void everythingOnGivesTheLongestUpload()
    {
        OwnTable l, r;
        for (auto& rec : l.records)
            rec.status = 1;
        // Turning every left record on adds 90 frames to the all-off count of 26.
        QCOMPARE(uploadFrames(EditChannels::Both, l.table, r.table, false, false).size(), 116);
    }

    void gainAndQEncodings_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("expectedGain");
        QTest::newRow("-3.5 dB, half steps") << -3.5 << false << -7;
        QTest::newRow("-3.5 dB, tenth steps") << -3.5 << true << -35;
        // Half-dB steps truncate toward zero: -3.7 dB is -7.4 steps and is sent as -7, while tenth
        // steps give -37.
        QTest::newRow("-3.7 dB truncates") << -3.7 << false << -7;
        QTest::newRow("-3.7 dB, tenth steps") << -3.7 << true << -37;
    }

    void gainAndQEncodings()
    {
        QFETCH(double, gain);
        QFETCH(bool, tenthDb);
        QFETCH(int, expectedGain);
        OwnTable l, r;
        l.records[3] = BandRecord{1, FilterPeaking, 1000, gain, 0.707};
        const Frames frames = uploadFrames(EditChannels::Both, l.table, r.table, false, tenthDb);
        // In Both mode band 3's gain goes out under sub-codes 3 and 8. Q 0.707 is sent times
        // 10000, as 7070, under sub-codes 4 and 9.
        QCOMPARE(qint32(dataOf(frames, 0x9303)), expectedGain);
        QCOMPARE(qint32(dataOf(frames, 0x9308)), expectedGain);
        QCOMPARE(qint32(dataOf(frames, 0x9304)), 7070);
        QCOMPARE(qint32(dataOf(frames, 0x9309)), 7070);
    }

    void otherChannelOnlyWhenTwoChannelEqIsOn_data()
    {
        QTest::addColumn<int>("eqStatus");
        QTest::addColumn<bool>("leftFramesSent");
        QTest::newRow("128") << 128 << false;
        QTest::newRow("192") << 192 << false;
        QTest::newRow("129") << 129 << true;
        QTest::newRow("193") << 193 << true;
    }

    void otherChannelOnlyWhenTwoChannelEqIsOn()
    {
        QFETCH(int, eqStatus);
        QFETCH(bool, leftFramesSent);
        OwnTable l, r;
        const Frames frames =
            uploadFrames(EditChannels::Second, l.table, r.table,
                         (status_bar_value.device_eq_status = eqStatus, EqUpload::twoChannelEqOn()), false);
        QCOMPARE(commands(frames).contains(0x9105), leftFramesSent);
        QVERIFY(commands(frames).contains(0x910A));
        // With everything off, Second mode gives 26 frames when the other channel is included and
        // 14 when it is not.
        QCOMPARE(frames.size(), leftFramesSent ? 26 : 14);
    }

    void leftModeRightBandOffSendsZeroStatus()
    {
        OwnTable l, r;
        l.records[5].status = 1;
        r.records[5].status = 0;
        // In First mode with otherChannel set, band 5's left status 1 is followed directly by
        // 0x950A carrying 0. An off band on the other side is still written out as off.
        const Frames frames = uploadFrames(EditChannels::First, l.table, r.table, true, false);
        const QVector<quint32> cmds = commands(frames);
        const int at = cmds.indexOf(0x9505);
        QVERIFY(at > 0);
        QCOMPARE(frames[at].data, 1u);
        QCOMPARE(cmds.at(at + 1), 0x950Au);
        QCOMPARE(frames[at + 1].data, 0u);
    }
};

QTEST_APPLESS_MAIN(tst_wholeequpload)
#include "tst_wholeequpload.moc"
