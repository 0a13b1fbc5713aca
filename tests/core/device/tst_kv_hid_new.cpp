// The frame record on the wire: every command the program sends, formed with
// its data, total and current, and the checks applied to received reports.
#include "core/device/DeviceCommand.h"
#include "core/device/kv_hid_new.h"
#include "core/model/ValueEncodings.h"
#include "support/LogCapture.h"

#include <EmulatedDevice.h>

#include <QtTest>

using kvemu::EmulatedDevice;

namespace {
// Formats bytes as upper-case hex pairs separated by single spaces, the same form as the expected
// wire strings, so a mismatch prints readable bytes on both sides.
QByteArray hex(const quint8* bytes, int n)
{
    return QByteArray(reinterpret_cast<const char*>(bytes), n).toHex(' ').toUpper();
}
} // namespace

class tst_kv_hid_new : public QObject
{
    Q_OBJECT
    EmulatedDevice& emu = EmulatedDevice::instance();

private slots:
    void initTestCase() { LogCapture::install(); }
    // Each test starts with a fresh emulator, no open handle and an empty log, because several
    // tests count writes, open handles or captured log lines.
    void init()
    {
        emu.reset();
        currentHidDevice = nullptr;
        LogCapture::clear();
    }
    void cleanup()
    {
        // exchange takes the handle and clears the shared pointer in one step, so a handle a test
        // left open is closed exactly once, and a test that already released it leaves nothing to
        // close.
        if (hid_device* d = currentHidDevice.exchange(nullptr))
            hid_close(d);
    }

    // Each row gives the command, data, total and current passed to DeviceCommand::frame and the
    // 16 bytes expected on the wire: a 00 first byte, the 22 33 start marker, the 20 protocol
    // byte, total, current, the command high byte first, the data as four bytes high byte first,
    // two 00 bytes and the 66 77 end marker.
    void sentCommandBytes_data()
    {
        using C = DeviceCommand;
        QTest::addColumn<quint32>("cmd");
        QTest::addColumn<qint64>("data");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("current");
        QTest::addColumn<QByteArray>("wire");
        auto row = [](const char* name, quint32 cmd, qint64 data, int total, int current, const char* wire) {
            QTest::newRow(name) << cmd << data << total << current << QByteArray(wire);
        };
        row("connect state", C::Sa_connect_state, 1, 1, 1, "00 22 33 20 01 01 11 01 00 00 00 01 00 00 66 77");
        row("echo answer", C::Sa_echo, 7, 1, 1, "00 22 33 20 01 01 11 04 00 00 00 07 00 00 66 77");
        row("delete config", C::Sa_delete_MCU_config, 2, 1, 1,
            "00 22 33 20 01 01 11 0A 00 00 00 02 00 00 66 77");
        // Total and current are single bytes, so 39 is sent as 27 and the first word of a block
        // has current 0; the data 0x44434241 goes out high byte first as 44 43 42 41.
        row("add config first word", C::Sa_add_MCU_config, 0x44434241, 39, 0,
            "00 22 33 20 27 00 11 0B 44 43 42 41 00 00 66 77");
        row("add config last word two-channel", C::Sa_add_MCU_config, 0x1B9E, 74, 73,
            "00 22 33 20 4A 49 11 0B 00 00 1B 9E 00 00 66 77");
        row("rename config", C::Sa_rename_MCU_config, 1, 1, 1,
            "00 22 33 20 01 01 11 0C 00 00 00 01 00 00 66 77");
        row("rename data word 3", C::Sa_rename_MCU_config_data, 0x00414141, 74, 3,
            "00 22 33 20 4A 03 11 0D 00 41 41 41 00 00 66 77");
        // Negative data is sent as its 32-bit two's complement: -1 gives FF FF FF FF, and -7 in
        // the band 10 row gives FF FF FF F9.
        row("switch to none", C::Sa_switch_MCU_config, -1, 1, 1,
            "00 22 33 20 01 01 11 0E FF FF FF FF 00 00 66 77");
        row("switch to slot 4", C::Sa_switch_MCU_config, 4, 1, 1,
            "00 22 33 20 01 01 11 0E 00 00 00 04 00 00 66 77");
        row("save config", C::Sa_save_MCU_config, 3, 1, 1, "00 22 33 20 01 01 11 0F 00 00 00 03 00 00 66 77");
        row("save data last one-channel word", C::Sa_save_MCU_config_data, 0x00001B9E, 39, 38,
            "00 22 33 20 27 26 11 10 00 00 1B 9E 00 00 66 77");
        row("app quit", C::Sa_app_quit, 1, 1, 1, "00 22 33 20 01 01 11 11 00 00 00 01 00 00 66 77");
        row("L/R slot mask", C::Sa_eq_ui, 0x205, 1, 1, "00 22 33 20 01 01 11 12 00 00 02 05 00 00 66 77");
        row("high-rate mute on", C::Sa_hight_sample_auto_mute, 1, 1, 1,
            "00 22 33 20 01 01 11 16 00 00 00 01 00 00 66 77");
        row("high-rate mute off", C::Sa_hight_sample_auto_mute, 0, 1, 1,
            "00 22 33 20 01 01 11 16 00 00 00 00 00 00 66 77");
        row("import user config", C::Sa_import_user_config, 2, 1, 1,
            "00 22 33 20 01 01 11 19 00 00 00 02 00 00 66 77");
        row("auto-mute query", C::Sa_auto_mute_query, 1, 1, 1,
            "00 22 33 20 01 01 11 20 00 00 00 01 00 00 66 77");
        // bandCode puts 0x90 plus the band number in the high command byte and the register kind
        // in the low byte: band 1 Type1 is 91 01, band 5 Frequency2 is 95 07 carrying 18665 =
        // 0x48E9, band 10 Gain1 is 9A 03.
        row("band 1 type", C::bandCode(1, C::Type1), 1, 1, 1,
            "00 22 33 20 01 01 91 01 00 00 00 01 00 00 66 77");
        row("band 5 frequency ch2", C::bandCode(5, C::Frequency2), 18665, 1, 1,
            "00 22 33 20 01 01 95 07 00 00 48 E9 00 00 66 77");
        row("band 10 gain negative", C::bandCode(10, C::Gain1), -7, 1, 1,
            "00 22 33 20 01 01 9A 03 FF FF FF F9 00 00 66 77");
        row("band 2 Q", C::bandCode(2, C::Q1), 7070, 1, 1, "00 22 33 20 01 01 92 04 00 00 1B 9E 00 00 66 77");
        row("band 11 status ch2", C::bandCode(11, C::Status2), 0, 1, 1,
            "00 22 33 20 01 01 9B 0A 00 00 00 00 00 00 66 77");
        row("preamp gain 0 dB", C::PreampGain1, 0x02000000, 1, 1,
            "00 22 33 20 01 01 9C 01 02 00 00 00 00 00 66 77");
        row("preamp status ch2", C::PreampStatus2, 1, 1, 1,
            "00 22 33 20 01 01 9C 04 00 00 00 01 00 00 66 77");
        row("keep-alive answer", C::Sa_keep_alive, 7, 1, 1,
            "00 22 33 20 01 01 9D 01 00 00 00 07 00 00 66 77");
        // Opening and closing a batch use the same command; only the last data byte tells the two
        // rows apart.
        row("batch open", C::Sa_eq_batch, 1, 1, 1, "00 22 33 20 01 01 9E 01 00 00 00 01 00 00 66 77");
        row("batch close", C::Sa_eq_batch, 0, 1, 1, "00 22 33 20 01 01 9E 01 00 00 00 00 00 00 66 77");
    }

    // Through the send operation into the device: the bytes it receives and the log line.
    void sentCommandBytes()
    {
        QFETCH(quint32, cmd);
        QFETCH(qint64, data);
        QFETCH(int, total);
        QFETCH(int, current);
        QFETCH(QByteArray, wire);
        // The emulator must be plugged before hid_open can return a handle; the handle is stored
        // in currentHidDevice, the pointer sendFrame writes through.
        emu.plug();
        currentHidDevice = hid_open(0x2B47, 0x7C51, nullptr);
        QVERIFY(currentHidDevice.load());

        // data is a qint64 column so that both -1 and values up to 0xFFFFFFFF fit; the cast keeps
        // the low 32 bits, and total and current are cut to one byte each.
        const auto frame = DeviceCommand::frame(cmd, quint32(data), quint8(total), quint8(current));
        // sendFrame returns the number of bytes written, 16 for a full report including the
        // leading 00.
        QCOMPARE(kv_hid_new::sendFrame(frame), 16);

        const auto written = emu.written();
        // Exactly one write per frame: a split or missing write fails here before the bytes are
        // compared.
        QCOMPARE(int(written.size()), 1);
        QCOMPARE(hex(written[0].bytes.data(), int(written[0].bytes.size())), wire);
        // The expected log line prints data as a signed 32-bit number, so the -1 row logs data:-1
        // and 0x44434241 logs 1145258561; on a mismatch QVERIFY2 prints every captured line.
        const QString logLine = QString::asprintf("send cmd:0x%X data:%d total:%d current:%d protocl:0x20",
                                                  cmd, qint32(quint32(data)), total, current);
        QVERIFY2(LogCapture::lines().contains(logLine), qPrintable(LogCapture::lines().join('\n')));
    }

    // encodeReport keeps only the low 16 bits of cmd (0x12345 becomes 23 45) and the low 8 bits of
    // protocol (0x1FF becomes FF), without spilling into the neighbouring total, current or
    // start-marker bytes.
    void wideValuesAreCutToTheirFields()
    {
        kv_hid_new::CustomHidFrameInfo f;
        f.cmd = 0x12345;
        f.protocol = 0x1FF;
        f.data = 0xFFFFFFFF;
        f.total = 1;
        f.current = 1;
        const HidReport r = kv_hid_new::encodeReport(f);
        QCOMPARE(hex(r.data(), 16), QByteArray("00 22 33 FF 01 01 23 45 FF FF FF FF 00 00 66 77"));
    }

    void sendWithoutDeviceWritesNothing()
    {
        // Plugged but never opened: currentHidDevice stays null from init, so sendFrame returns -1
        // and the emulator records no write.
        emu.plug(); // present but not opened
        QCOMPARE(kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_app_quit, 1)), -1);
        QCOMPARE(int(emu.writtenCount()), 0);
    }

    void sendAfterReleaseWritesNothing()
    {
        emu.plug();
        hid_device* d = hid_open(0x2B47, 0x7C51, nullptr);
        currentHidDevice = d;
        // releaseDevice both clears currentHidDevice and closes the handle, so no handle stays
        // open and a later send finds no device.
        kv_hid_new::releaseDevice(d);
        QVERIFY(!currentHidDevice.load());
        QCOMPARE(emu.openHandles(), 0);
        QCOMPARE(kv_hid_new::sendFrame(DeviceCommand::frame(DeviceCommand::Sa_app_quit, 1)), -1);
        QCOMPARE(int(emu.writtenCount()), 0);
    }

    void bandRegisterCodes()
    {
        // The band number is added to 0x90, so band 10 is 0x9A and band 11 is 0x9B; Status2 is low
        // byte 0A.
        QCOMPARE(DeviceCommand::bandCode(1, DeviceCommand::Type1), 0x9101u);
        QCOMPARE(DeviceCommand::bandCode(10, DeviceCommand::Type1), 0x9A01u);
        QCOMPARE(DeviceCommand::bandCode(10, DeviceCommand::Status2), 0x9A0Au);
        QCOMPARE(DeviceCommand::bandCode(11, DeviceCommand::Type1), 0x9B01u);
        QCOMPARE(DeviceCommand::bandCode(11, DeviceCommand::Status2), 0x9B0Au);
    }

    // Gains are scaled to half decibels (tenth false, times 2) or tenths (tenth true, times 10)
    // and cut toward zero: -3.75 gives -7.5 then -7 or -37.5 then -37, and -0.25 in halves gives
    // 0. The 2.3 row checks that 2.3 times 10, just under 23 in double arithmetic, still yields
    // 23.
    void registerValues_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("tenth");
        QTest::addColumn<int>("expected");
        QTest::newRow("-0.25 halves") << -0.25 << false << 0;
        QTest::newRow("-0.25 tenths") << -0.25 << true << -2;
        QTest::newRow("-3.75 halves") << -3.75 << false << -7;
        QTest::newRow("-3.75 tenths") << -3.75 << true << -37;
        QTest::newRow("-2.95 tenths") << -2.95 << true << -29;
        QTest::newRow("0.25 halves") << 0.25 << false << 0;
        QTest::newRow("-0.75 halves") << -0.75 << false << -1;
        QTest::newRow("2.3 tenths, not 22") << 2.3 << true << 23;
        QTest::newRow("3.0 halves") << 3.0 << false << 6;
        QTest::newRow("12 tenths") << 12.0 << true << 120;
    }
    void registerValues()
    {
        QFETCH(double, gain);
        QFETCH(bool, tenth);
        QFETCH(int, expected);
        QCOMPARE(encodeGainRegister(gain, tenth), expected);
    }

    void qRegisterValues()
    {
        // Q is scaled by 10000: 0.707 gives 7070, and 7070/10000.0, a value read back from a
        // register, encodes to the same 7070, so a round trip does not drift by one.
        QCOMPARE(encodeQRegister(15.0), 150000);
        QCOMPARE(encodeQRegister(0.1), 1000);
        QCOMPARE(encodeQRegister(0.707), 7070);
        QCOMPARE(encodeQRegister(7070 / 10000.0), 7070);
    }

    void blockWordsAreLittleEndianGroups()
    {
        // A peaking band on at 1000 Hz, +3 dB in half decibels, Q 0.707.
        const QByteArray band = QByteArray::fromHex("010106 00 E8030000 9E1B0000");
        // blockToWords reads each four block bytes as a little-endian word: 01 01 06 00 becomes
        // 0x00060101, E8 03 00 00 is 1000 and 9E 1B 00 00 is 7070; wordsToBlock must restore the
        // exact bytes.
        const QVector<quint32> words = DeviceCommand::blockToWords(band);
        QCOMPARE(words, (QVector<quint32>{0x00060101, 0x000003E8, 0x00001B9E}));
        QCOMPARE(DeviceCommand::wordsToBlock(words), band);

        // 39 words with start 0 and count 4 give four frames, each with total 39 (the whole block)
        // and its own index as current.
        const auto frames = DeviceCommand::blockFrames(DeviceCommand::Sa_rename_MCU_config_data,
                                                       QVector<quint32>(39, 0x11), 0, 4);
        QCOMPARE(frames.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(int(frames[i].total), 39);
            QCOMPARE(int(frames[i].current), i);
            QCOMPARE(frames[i].protocol, 0x20u);
        }
        // On the wire the word goes high byte first, so block bytes 01 01 06 00 appear at report
        // offsets 8 to 11 as 00 06 01 01; data starts at offset 8 because of the leading 00.
        const HidReport r = kv_hid_new::encodeReport(DeviceCommand::blockFrames(0x1110, words)[0]);
        QCOMPARE(hex(r.data() + 8, 4), QByteArray("00 06 01 01"));
    }

    // Received reports have no leading 00: 22 33 at offsets 0 and 1, protocol at 2, total at 3,
    // current at 4, command at 5 and 6, data at 7 to 10, and 66 77 at 13 and 14; bytes 11, 12 and
    // 15 are not checked, as the AA BB and CC in the first row show.
    void decodeReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("cmd");
        QTest::addColumn<quint32>("data");
        QTest::addColumn<QStringList>("logLines");
        const QStringList none;
        QTest::newRow("keep-alive, trailing bytes ignored")
            << QByteArray::fromHex("22332001019D0100000005AABB6677CC") << true << 0x9D01u << 5u
            << QStringList{"recive cmd:0x9D01 data:5 total:1 current:1 protocl:0x20"};
        QTest::newRow("negative data")
            << QByteArray::fromHex("22 33 20 01 01 12 06 FF FF FF FF 00 00 66 77 00") << true << 0x1206u
            << 0xFFFFFFFFu << QStringList{"recive cmd:0x1206 data:-1 total:1 current:1 protocl:0x20"};
        QTest::newRow("wrong end marker")
            << QByteArray::fromHex("22332001019D01000000050000667800") << false << 0u << 0u << none;
        QTest::newRow("wrong start marker")
            << QByteArray::fromHex("22342001019D01000000050000667700") << false << 0u << 0u << none;
        // A report with command 0 is rejected even though both markers are right, and nothing is
        // logged for it.
        QTest::newRow("command 0") << QByteArray::fromHex("22332001010000000000050000667700") << false << 0u
                                   << 0u << none;
        // Command 0x1207 is logged in a short form before the markers are checked, so even a
        // rejected one leaves that line, and an accepted one logs it ahead of the full line.
        QTest::newRow("second identification, bad markers")
            << QByteArray::fromHex("00002001011207000000000000000000") << false << 0u << 0u
            << QStringList{"recive cmd:0x1207"};
        QTest::newRow("second identification")
            << QByteArray::fromHex("22332001011207000000000000667700") << true << 0x1207u << 0u
            << QStringList{"recive cmd:0x1207", "recive cmd:0x1207 data:0 total:1 current:1 protocl:0x20"};
    }
    void decodeReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(bool, valid);
        QFETCH(quint32, cmd);
        QFETCH(quint32, data);
        QFETCH(QStringList, logLines);
        // decodeReport takes a bare pointer, so each row is checked to hold a full 16 bytes before
        // it is read.
        QCOMPARE(report.size(), 16);
        kv_hid_new::CustomHidFrameInfo f;
        QCOMPARE(kv_hid_new::decodeReport(reinterpret_cast<const quint8*>(report.constData()), &f), valid);
        QCOMPARE(LogCapture::lines(), logLines);
        // Fields of a rejected report are not compared; then only the return value and the log
        // lines matter.
        if (valid) {
            QCOMPARE(f.cmd, cmd);
            QCOMPARE(f.data, data);
            QCOMPARE(int(f.total), 1);
            QCOMPARE(int(f.current), 1);
            QCOMPARE(f.protocol, 0x20u);
        }
    }
};

QTEST_MAIN(tst_kv_hid_new)
#include "tst_kv_hid_new.moc"
