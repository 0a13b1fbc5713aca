/*
 * Checks how a device configuration is packed into 32-bit words and sent as one HID frame per
 * word. A block holds a 16-byte name field, a preamp status and code for each channel, and three
 * words for each of bands 1 to 11 per channel, so the one-channel family gives 39 words and the
 * two-channel family 74. buildNew and buildForSave fill the shared block from the device stores,
 * words and bytes read it back, and sendNew and send hand each word to a frame sender, either a
 * FrameRecorder or the default one writing through the current HID device. init clears the stores,
 * counts, family tag and both block buffers before each row.
 */
#include "EmulatedDevice.h"
#include "core/device/DeviceCommand.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/DeviceConfigBlock.h"

#include <QScopeGuard>
#include <QtTest>

#include <cstring>

namespace {

using Frame = kv_hid_new::CustomHidFrameInfo;

// Keeps every frame a send passes to it so each frame's fields can be checked afterwards.
struct FrameRecorder
{
    QVector<Frame> frames;
    DeviceConfigBlock::FrameSender sender()
    {
        // The lambda captures this, so the recorder must outlive every call of the returned
        // sender; it reports 16 for each frame.
        return [this](const Frame& f) {
            frames.append(f);
            return 16;
        };
    }
};

void setDefaultConfig(EqConfig& c, const QString& name)
{
    // Band 0 is the preamp, here on at -3 dB; band 1 is on with type 1, frequency 20, gain +3 and
    // Q 0.2; the remaining bands get DefaultBandRecord. All twelve records are overwritten, so a
    // config reused across builds keeps nothing from earlier.
    c.config_name = name;
    *c.bands[0] = BandRecord{1, 0, 0, -3.0, 0.0};
    *c.bands[1] = BandRecord{1, 1, 20, 3.0, 0.2};
    for (int i = 2; i <= 11; ++i)
        *c.bands[i] = DefaultBandRecord;
}

QByteArray bandBytes(const BandRecord& band, bool tenthDb)
{
    quint8 record[12];
    // The 0xAB fill shows which bytes packBand writes.
    std::memset(record, 0xAB, sizeof record); // byte 3 must stay untouched
    DeviceConfigBlock::packBand(record, band, tenthDb);
    return QByteArray(reinterpret_cast<const char*>(record), 12);
}

} // namespace

class tst_deviceconfigblock : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        DeviceState::resetAll();
        allocateDeviceConfigStores();
        device_config_count = 0;
        device_config_count_R = 0;
        setDeviceFamilyTag(QString());
        deviceConfigBlock = EQConfigArray_t{};
        deviceConfigBlock2 = EQConfigArray_t2{};
    }

    void bandRecordBytes()
    {
        const BandRecord band{1, 1, 1000, 3.0, 0.707};
        // In half-dB units: bytes 0 and 1 copy the first two fields, byte 2 is the gain code 6
        // (3.0 × 2), byte 3 keeps its fill, bytes 4 to 7 hold 1000 and bytes 8 to 11 hold 7070
        // (0.707 × 10000), both little-endian.
        QCOMPARE(bandBytes(band, false), QByteArray::fromHex("010106ABE80300009E1B0000"));
        // Packed into a zeroed block this time, so the untouched byte 3 reads as 0 in the first
        // word.
        quint8 block[12] = {};
        DeviceConfigBlock::packBand(block, band, false);
        const QVector<quint32> words =
            DeviceCommand::blockToWords(QByteArray(reinterpret_cast<const char*>(block), 12));
        QCOMPARE(words, (QVector<quint32>{0x00060101, 0x000003E8, 0x00001B9E}));
        // On the wire each word travels most significant byte first.
        const HidReport report = kv_hid_new::encodeReport(DeviceCommand::frame(0x110B, words[0], 39, 6));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(report.data() + 8), 4),
                 QByteArray::fromHex("00060101"));
    }

    // Halves multiply the gain by two and tenths by ten, both truncated toward zero: -2.95 gives
    // -29 (0xE3) and -0.75 gives -1 (0xFF). The rows show a ceiling of 120 tenths and a floor of
    // -24 halves (0xE8), both 12 dB, applied before the byte is taken so +20 dB does not wrap;
    // 1e300 clamps the same way and NaN gives 0.
    void gainCodes_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("code");
        QTest::newRow("+3.0 halves") << 3.0 << false << 0x06;
        QTest::newRow("+3.0 tenths") << 3.0 << true << 0x1E;
        QTest::newRow("-3.0 tenths") << -3.0 << true << 0xE2;
        QTest::newRow("-2.95 tenths truncates") << -2.95 << true << 0xE3;
        QTest::newRow("0.25 halves truncates") << 0.25 << false << 0x00;
        QTest::newRow("-0.75 halves truncates") << -0.75 << false << 0xFF;
        QTest::newRow("+20 tenths clamps, no wrap") << 20.0 << true << 120;
        QTest::newRow("-100 halves clamps") << -100.0 << false << 0xE8;
        QTest::newRow("huge") << 1e300 << true << 120;
        QTest::newRow("not a number") << std::nan("") << true << 0;
    }
    void gainCodes()
    {
        QFETCH(double, gain);
        QFETCH(bool, tenthDb);
        // Byte 2 is the gain code, read as unsigned so a negative code compares as its
        // two's-complement byte.
        QTEST(int(quint8(bandBytes(BandRecord{1, 1, 100, gain, 1.0}, tenthDb)[2])), "code");
    }

    void oneChannelDefaultBlock()
    {
        setDeviceFamilyTag("QAZWS");
        setDefaultConfig(*deviceConfigs[0], "Default");
        // With the count at zero the new configuration comes from slot 0. Words 0 to 3 are the
        // name field, "Default" as little-endian bytes with the rest zero; word 4 is the preamp
        // status and word 5 the -3 dB preamp code; then band 1 and ten default bands at three
        // words each.
        QVERIFY(DeviceConfigBlock::buildNew("Default"));
        QVector<quint32> expected{0x61666544, 0x00746C75, 0,    0,    0x00000001,
                                  0x016A77C4, 0x00060101, 0x14, 0x7D0};
        for (int b = 2; b <= 11; ++b)
            expected << 0x00000100 << 0x00000278 << 0x00001B9E;
        QCOMPARE(DeviceConfigBlock::words(), expected);
        QCOMPARE(DeviceConfigBlock::bytes().size(), 156);
    }

    // The codes fit 2^25 × 10^(dB/20): 0 dB is 0x02000000 and -3 dB about 0.708 of it. The code
    // saturates at the +12 dB value, so +30 dB gives the same word.
    void preampCodes_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<quint32>("code");
        QTest::newRow("0 dB") << 0.0 << quint32(0x02000000);
        QTest::newRow("-12 dB") << -12.0 << quint32(0x00809BB6);
        QTest::newRow("+12 dB") << 12.0 << quint32(0x07F64EF0);
        QTest::newRow("+30 dB saturates") << 30.0 << quint32(0x07F64EF0);
        QTest::newRow("-3 dB") << -3.0 << quint32(0x016A77C4);
    }
    void preampCodes()
    {
        QFETCH(double, gain);
        setDeviceFamilyTag("QAZWS");
        setDefaultConfig(*deviceConfigs[0], "p");
        // Only band 0's gain changes between rows, and word 5 holds the left preamp code.
        deviceConfigs[0]->bands[0]->gain = gain;
        QVERIFY(DeviceConfigBlock::buildNew("p"));
        QTEST(DeviceConfigBlock::words()[5], "code");
    }

    void twoChannelBlockCarriesBothSides()
    {
        setDeviceFamilyTag("ABCD");
        // With both counts at two, the new configuration is read from slot 2 on each side.
        device_config_count = device_config_count_R = 2;
        setDefaultConfig(*deviceConfigs[2], "LR");
        setDefaultConfig(*deviceConfigs_R[2], "LR");
        *deviceConfigs_R[2]->bands[0] = BandRecord{0, 0, 0, 0.0, 0.0};
        *deviceConfigs_R[2]->bands[1] = BandRecord{1, 5, 8000, -6.0, 1.0};
        *deviceConfigs_R[2]->bands[11] = BandRecord{1, 3, 22000, 1.0, 15.0};
        QVERIFY(DeviceConfigBlock::buildNew("LR"));
        const QVector<quint32> w = DeviceConfigBlock::words();
        QCOMPARE(w.size(), 74);
        // Words 4 and 5 are the left preamp, words 6 and 7 the right one, which is off and at 0
        // dB, hence 0 and 0x02000000. Left bands take words 8 to 40 and right bands 41 to 73.
        QCOMPARE(w.mid(0, 8), (QVector<quint32>{0x524C, 0, 0, 0, 1, 0x016A77C4, 0, 0x02000000}));
        QCOMPARE(w.mid(8, 3), (QVector<quint32>{0x00060101, 0x14, 0x7D0}));    // left band 1
        // Right band 1's -6.0 dB becomes -12 halves (0xF4 in byte 2) and its Q 1.0 becomes 10000;
        // band 11's Q 15.0 becomes 150000.
        QCOMPARE(w.mid(41, 3), (QVector<quint32>{0x00F40501, 8000, 10000}));   // right band 1 (-12 halves)
        QCOMPARE(w.mid(71, 3), (QVector<quint32>{0x00020301, 22000, 150000})); // right band 11
        const QByteArray b = DeviceConfigBlock::bytes();
        // Byte 24 is the low byte of word 6.
        QCOMPARE(quint8(b[24]), quint8(0)); // right preamp status
    }

    void nameField_data()
    {
        // The field is 16 bytes ending in at least one zero: a build keeps up to 15 bytes and a
        // save up to 14. The cut counts UTF-8 bytes, not characters: eight Ä take sixteen bytes,
        // and byte 14 is the first byte of the eighth.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QByteArray>("field");
        const QString fifteen = "ABCDEFGHIJKLMNO";
        QTest::newRow("15 kept by a build") << fifteen << false << QByteArray("ABCDEFGHIJKLMNO\0", 16);
        QTest::newRow("15 cut to 14 by a save") << fifteen << true << QByteArray("ABCDEFGHIJKLMN\0\0", 16);
        QTest::newRow("longer cut") << QString("ABCDEFGHIJKLMNOPQRST") << false
                                    << QByteArray("ABCDEFGHIJKLMNO\0", 16);
        QTest::newRow("empty") << QString() << false << QByteArray(16, '\0');
        QTest::newRow("cut inside a character")
            << QString::fromUtf8("ÄÄÄÄÄÄÄÄ") << false
            << QByteArray("\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3"
                          "\x84\xC3\0",
                          16);
    }
    void nameField()
    {
        QFETCH(QString, name);
        QFETCH(bool, save);
        setDeviceFamilyTag("QAZWS");
        // A longer name first: the shorter one must clear its bytes.
        setDefaultConfig(*deviceConfigs[0], "ZZZZZZZZZZZZZZZZZZZZ");
        // buildForSave(100) reads slot 0.
        QVERIFY(DeviceConfigBlock::buildForSave(100));
        setDefaultConfig(*deviceConfigs[0], name);
        QVERIFY(save ? DeviceConfigBlock::buildForSave(100) : DeviceConfigBlock::buildNew(name));
        QTEST(DeviceConfigBlock::bytes().left(16), "field");
    }

    void unknownFamilyBuildsAndSendsNothing_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << QString("abcd");
        QTest::newRow("other text") << QString("QAZWS ");
    }
    void unknownFamilyBuildsAndSendsNothing()
    {
        // Only the exact tags QAZWS and ABCD are known; a lowercase form or a trailing blank
        // counts as unknown. Nothing is written to either block, and sendNew returns 0 without
        // calling the sender even with sending enabled.
        QFETCH(QString, tag);
        setDeviceFamilyTag(tag);
        setDefaultConfig(*deviceConfigs[0], "x");
        QVERIFY(!DeviceConfigBlock::buildNew("x"));
        QVERIFY(!DeviceConfigBlock::buildName("x"));
        QCOMPARE(deviceConfigBlock.bytes, EQConfigArray_t{}.bytes);
        QCOMPARE(deviceConfigBlock2.bytes, EQConfigArray_t2{}.bytes);
        sendEnabled = 1;
        FrameRecorder r;
        QCOMPARE(DeviceConfigBlock::sendNew(r.sender()), 0);
        QVERIFY(r.frames.isEmpty());
    }

    void transferOneFramePerWord_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("total");
        QTest::newRow("one channel") << QString("QAZWS") << 39;
        QTest::newRow("two channels") << QString("ABCD") << 74;
    }
    void transferOneFramePerWord()
    {
        QFETCH(QString, tag);
        QFETCH(int, total);
        setDeviceFamilyTag(tag);
        setDefaultConfig(*deviceConfigs[0], "Default");
        setDefaultConfig(*deviceConfigs_R[0], "Default");
        QVERIFY(DeviceConfigBlock::buildNew("Default"));

        FrameRecorder r;
        sendEnabled = 0; // not connected: built, but nothing sent
        QCOMPARE(DeviceConfigBlock::sendNew(r.sender()), 0);
        QVERIFY(r.frames.isEmpty());

        sendEnabled = 1;
        // The return value is the number of frames handed to the sender.
        QCOMPARE(DeviceConfigBlock::sendNew(r.sender()), total);
        const QVector<quint32> words = DeviceConfigBlock::words();
        QCOMPARE(r.frames.size(), total);
        // Each frame carries command 0x110B, its word, the block's word count as total, its
        // zero-based index as current, and protocol 0x20.
        for (int i = 0; i < total; ++i) {
            QCOMPARE(r.frames[i].cmd, quint32(0x110B));
            QCOMPARE(r.frames[i].data, words[i]);
            QCOMPARE(int(r.frames[i].total), total);
            QCOMPARE(int(r.frames[i].current), i);
            QCOMPARE(r.frames[i].protocol, quint32(0x20));
        }

        // A name change sends the four name words only, with the block's total.
        r.frames.clear();
        QVERIFY(DeviceConfigBlock::buildName("Bass"));
        QCOMPARE(DeviceConfigBlock::send(DeviceCommand::Sa_rename_MCU_config_data,
                                         DeviceConfigBlock::NameWords, r.sender()),
                 4);
        QCOMPARE(r.frames.size(), 4);
        // The first name word holds "Bass" as little-endian bytes.
        QCOMPARE(r.frames[0].data, quint32(0x73736142));
        QCOMPARE(int(r.frames[3].current), 3);
        QCOMPARE(int(r.frames[3].total), total);

        // The default sender writes through the device link (no device here).
        QCOMPARE(DeviceConfigBlock::send(DeviceCommand::Sa_save_MCU_config_data), total);
        sendEnabled = 0;
    }

    void deviceStoresTheSentBlock_data()
    {
        QTest::addColumn<bool>("twoChannel");
        QTest::newRow("QAZWS") << false;
        QTest::newRow("ABCD") << true;
    }
    void deviceStoresTheSentBlock()
    {
        QFETCH(bool, twoChannel);
        // The block is sent to the emulated device through the HID API and what the device stored
        // is decoded and compared.
        kvemu::EmulatedDevice& device = kvemu::EmulatedDevice::instance();
        device.reset();
        device.setFamily(twoChannel, true);
        device.setStoredConfigs({});
        device.plug();
        hid_device* handle = hid_open(0x2B47, 0x7C51, nullptr);
        QVERIFY(handle != nullptr);
        // Closed and unplugged whatever the outcome.
        auto detach = qScopeGuard([&] {
            sendEnabled = 0;
            currentHidDevice = nullptr;
            hid_close(handle);
            device.reset();
        });
        currentHidDevice = handle;
        sendEnabled = 1;
        // Gains go out in tenths here, so band 2's -4.5 dB is stored as -45.
        gainInTenthDb = true;

        setDeviceFamilyTag(twoChannel ? "ABCD" : "QAZWS");
        setDefaultConfig(*deviceConfigs[0], "Warm");
        setDefaultConfig(*deviceConfigs_R[0], "Warm");
        *deviceConfigs[0]->bands[2] = BandRecord{1, 4, 120, -4.5, 0.9};
        deviceConfigs_R[0]->bands[0]->gain = -6.0;
        QVERIFY(DeviceConfigBlock::buildNew("Warm"));
        const int words = twoChannel ? 74 : 39;
        QCOMPARE(DeviceConfigBlock::sendNew(), words);
        // The stored list is read only after the device has seen all frames of the command.
        QVERIFY(device.waitForCommand(0x110B, words, 2000));

        QCOMPARE(device.storedConfigCount(), 1);
        const kvemu::ConfigBlock stored =
            kvemu::ConfigBlock::fromWords(device.storedConfigs().at(0), twoChannel);
        QCOMPARE(QString::fromStdString(stored.name), QString("Warm"));
        QCOMPARE(int(stored.preampStatus[0]), 1);
        QCOMPARE(stored.preampCode[0], quint32(0x016A77C4));
        QCOMPARE(int(stored.bands[0][1].type), 4);
        QCOMPARE(int(stored.bands[0][1].gainCode), -45);
        QCOMPARE(stored.bands[0][1].frequency, 120);
        QCOMPARE(stored.bands[0][1].qCode, 9000);
        // The right preamp at -6 dB gives 2^25 × 10^(-6/20), about 0x01009B95.
        if (twoChannel)
            QCOMPARE(stored.preampCode[1], quint32(0x01009B95)); // -6 dB on the right
    }

    void storeLimitsAreKept()
    {
        // A new configuration needs a free slot, so a count at capacity refuses the build.
        // buildForSave takes 100 plus a slot index: 110 and -1 are refused, while 109 reads slot
        // 9, whose name then opens the bytes.
        setDeviceFamilyTag("QAZWS");
        device_config_count = DeviceConfigCapacity;
        QVERIFY(!DeviceConfigBlock::buildNew("x"));
        device_config_count = 0;
        QVERIFY(!DeviceConfigBlock::buildForSave(110));
        QVERIFY(!DeviceConfigBlock::buildForSave(-1));
        setDefaultConfig(*deviceConfigs[9], "nine");
        QVERIFY(DeviceConfigBlock::buildForSave(109));
        QCOMPARE(DeviceConfigBlock::bytes().left(4), QByteArray("nine"));
    }
};

QTEST_GUILESS_MAIN(tst_deviceconfigblock)
#include "tst_deviceconfigblock.moc"
