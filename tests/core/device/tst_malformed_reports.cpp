// Whatever the device sends, the receive path never crashes and delivers
// exactly the reports that pass the marker test and carry a command.
#include "core/device/kv_hid_new.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/DeviceState.h"
#include "support/DeviceThreads.h"
#include "support/LogCapture.h"

#include <EmulatedDevice.h>

#include <QScopeGuard>
#include <QtTest>

#include <random>

using kvemu::EmulatedDevice;

namespace {
// Mirrors the acceptance rule the decoder is held to: 16 bytes, 22 33 at the start, 66 77 at bytes
// 13 and 14, and a nonzero command in bytes 5 and 6.
bool passes(const std::vector<uint8_t>& r)
{
    return r.size() == 16 && r[0] == 0x22 && r[1] == 0x33 && r[13] == 0x66 && r[14] == 0x77 &&
           (r[5] | r[6]) != 0;
}

// Random bytes, lengths 0..20; some reports get valid markers so that both
// the accepted and the rejected paths are taken often.
std::vector<uint8_t> randomReport(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255), len(0, 20), kind(0, 9);
    const int k = kind(rng);
    std::vector<uint8_t> r(size_t(k < 6 ? 16 : len(rng)));
    for (auto& b : r)
        b = uint8_t(byte(rng));
    // kind 0 to 5 gives 16 bytes, 6 to 9 any length from 0 to 20; of the 16-byte reports, kinds 1
    // and 2 get both markers, 3 only the start marker, and 0 both markers with command 0.
    if (r.size() == 16 && k < 4) {
        r[0] = 0x22;
        r[1] = 0x33;
        if (k < 3) {
            r[13] = 0x66;
            r[14] = 0x77;
        }
        if (k == 0)
            r[5] = r[6] = 0; // command 0
    }
    return r;
}
} // namespace

class tst_malformed_reports : public QObject
{
    Q_OBJECT
    EmulatedDevice& emu = EmulatedDevice::instance();

private slots:
    void initTestCase() { LogCapture::install(); }
    void init()
    {
        emu.reset();
        DeviceState::resetAll();
        currentHidDevice = nullptr;
    }

    void decodingRandomBytes()
    {
        // A fixed seed makes every run decode the same 300000 reports, so a failure repeats.
        std::mt19937 rng(20261214);
        std::uniform_int_distribution<int> byte(0, 255);
        int accepted = 0;
        for (int i = 0; i < 300000; ++i) {
            std::vector<uint8_t> r = randomReport(rng);
            // Reports of other lengths are cut or padded to 16 with one random byte, because
            // decodeReport is given only a pointer.
            r.resize(16, uint8_t(byte(rng)));
            kv_hid_new::CustomHidFrameInfo f;
            const bool ok = kv_hid_new::decodeReport(r.data(), &f);
            QCOMPARE(ok, passes(r));
            if (ok) {
                ++accepted;
                QCOMPARE(f.cmd, quint32(r[5] << 8 | r[6]));
            }
            // Accepted reports add log lines; clearing now and then keeps the capture from growing
            // over the whole run.
            if (i % 50000 == 0)
                LogCapture::clear();
        }
        // Guards that the accepting path was really taken: about a fifth of the reports are built
        // with both markers.
        QVERIFY(accepted > 10000);
    }

    void receivingRandomReports()
    {
        const int reports = 300000;
        std::mt19937 rng(4711);
        QVector<quint32> expected;
        emu.plug();
        for (int i = 0; i < reports; ++i) {
            const std::vector<uint8_t> r = randomReport(rng);
            if (passes(r))
                expected.append(quint32(r[5] << 8 | r[6]) ^ (quint32(r[10]) << 16));
            emu.injectReport(r);
        }
        // Every report is queued before the device is opened, so the receiver reads them back to
        // back.
        currentHidDevice = hid_open(0x2B47, 0x7C51, nullptr);
        QVERIFY(currentHidDevice.load());

        QVector<quint32> got;
        kv_hid_new_recv receiver;
        connect(&receiver, &kv_hid_new_recv::kv_hid_new_recv_update, this,
                [&](kv_hid_new::CustomHidFrameInfo f) { got.append(f.cmd ^ ((f.data & 0xFF) << 16)); });
        QSignalSpy lost(&receiver, &kv_hid_new_recv::HidDeviceDisconnected);
        receiver.start(QThread::InheritPriority);
        // The guard stops the receiver thread even when a check below returns early.
        auto endThread = qScopeGuard([&receiver] { endDeviceThreads(nullptr, &receiver); });
        QTRY_VERIFY_WITH_TIMEOUT(emu.pendingReports() == 0, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), expected.size(), 30000);
        QCOMPARE(got, expected);
        QCOMPARE(lost.count(), 0);
        LogCapture::clear();

        // Unplugging ends the read loop: the thread must finish, report the disconnect once and
        // leave no handle open.
        emu.unplug();
        QVERIFY(receiver.wait(5000));
        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(emu.openHandles(), 0);
    }
};

QTEST_MAIN(tst_malformed_reports)
#include "tst_malformed_reports.moc"
