/*
 * Checks that FilterImportBatch::frames turns a left and a right band table into the exact ordered
 * register run uploaded after a new-configuration import. Tables builds two tables whose every
 * field depends on index and channel, so a swapped band or channel shows up. expected rebuilds the
 * same run independently as readable "cmd:data" strings. Each row sets the shared gainInTenthDb
 * flag, which changes how band gains are scaled.
 */
#include "core/curves/FilterImportBatch.h"
#include "core/model/DeviceState.h"
#include "core/model/ValueEncodings.h"

#include <QtTest>

namespace {

// l and r point into this object's own arrays, so a copy of a Tables would still point at the
// original's records.
struct Tables
{
    BandRecord left[BandTableSize];
    BandRecord right[BandTableSize];
    BandTable l{};
    BandTable r{};
    Tables()
    {
        for (int i = 0; i < BandTableSize; ++i) {
            // For i = 3, left is status 1, type 4, 400 Hz, -1.5 dB, Q 1.25, and right is status 0,
            // type 2, 600 Hz, +1.5 dB, Q 1.375.
            left[i] = BandRecord{quint8(i % 2), 1 + i % 5, 100 * (i + 1), -0.5 * i, 0.5 + 0.25 * i};
            right[i] = BandRecord{quint8((i + 1) % 2), 5 - i % 5, 150 * (i + 1), 0.5 * i, 1.0 + 0.125 * i};
            l[i] = &left[i];
            r[i] = &right[i];
        }
        left[0].gain = -15.0; // beyond the device's range: sent as -12 dB
        right[0].gain = 4.3;
    }
};

QString token(quint32 cmd, qint32 data)
{
    // token(0x9C02, 1) gives "9C02:1". Comparing string lists makes a failing QCOMPARE show the
    // register and value that differ.
    return QString::number(cmd, 16).toUpper() + ':' + QString::number(data);
}

// The frames the upload after a new-configuration import must carry, in order,
// written out from the register map: begin, the four preamp registers, ten
// registers per band (channel 1 from `one`, channel 2 from `two`), end.
QStringList expected(const BandRecord* one, const BandRecord* two, bool tenthDb)
{
    QStringList t{token(0x9E01, 1)};
    t << token(0x9C01, qint32(encodePreampRegister(one[0].gain))) << token(0x9C02, one[0].status)
      << token(0x9C03, qint32(encodePreampRegister(two[0].gain))) << token(0x9C04, two[0].status);
    // Bands 1 to 11 use 0x91xx to 0x9Bxx. For band 1, channel 1 uses 0x9101-0x9105 and channel 2
    // uses 0x9106-0x910A, so the run holds 1 + 4 + 11 × 10 + 1 = 116 frames.
    for (int n = 1; n <= 11; ++n) {
        const quint32 base = quint32(0x90 + n) << 8;
        for (int channel = 0; channel < 2; ++channel) {
            const BandRecord& b = channel == 0 ? one[n] : two[n];
            const quint32 first = base + 1 + 5 * channel;
            // Gains go out in the device's unit and the cast truncates them: -1.5 dB is -15 in
            // tenths or -3 in half steps. Q 1.25 becomes 12500.
            t << token(first, b.type) << token(first + 1, b.center_frequency)
              << token(first + 2, qint32(tenthDb ? b.gain * 10 : b.gain * 2))
              << token(first + 3, qRound(b.q * 10000)) << token(first + 4, b.status);
        }
    }
    t << token(0x9E01, 0);
    return t;
}

} // namespace

class tst_filterimportbatch : public QObject
{
    Q_OBJECT
private slots:
    void everyRegisterOfBothChannelsInOrder_data()
    {
        QTest::addColumn<bool>("separateChannels");
        QTest::addColumn<bool>("tenthDb");
        QTest::newRow("L+R, half dB") << false << false;
        QTest::newRow("L+R, tenth dB") << false << true;
        QTest::newRow("L/R, half dB") << true << false;
        QTest::newRow("L/R, tenth dB") << true << true;
    }
    void everyRegisterOfBothChannelsInOrder()
    {
        QFETCH(bool, separateChannels);
        QFETCH(bool, tenthDb);
        const bool savedUnit = gainInTenthDb;
        // The guard restores the flag even when a failed QCOMPARE returns early, so later tests
        // see the unit they started with.
        auto restore = qScopeGuard([savedUnit] { gainInTenthDb = savedUnit; });
        gainInTenthDb = tenthDb;
        Tables t;

        const RegisterRun run = FilterImportBatch::frames(t.l, separateChannels ? t.r : t.l);

        QCOMPARE(run.size(), FilterImportBatch::FrameCount);
        QCOMPARE(run.size(), 116);
        QStringList got;
        for (const auto& f : run) {
            QCOMPARE(f.total, quint8(1));
            QCOMPARE(f.current, quint8(1));
            QCOMPARE(f.protocol, quint32(0x20));
            got << token(f.cmd, qint32(f.data));
        }
        QCOMPARE(got, expected(t.left, separateChannels ? t.right : t.left, tenthDb));
        // the left preamp of -15 dB goes out as the -12 dB code
        QCOMPARE(quint32(run[1].data), quint32(0x00809BB6));
    }
};

QTEST_GUILESS_MAIN(tst_filterimportbatch)
#include "tst_filterimportbatch.moc"
