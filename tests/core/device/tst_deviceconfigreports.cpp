/*
 * Checks how the report dispatcher collects a device's configuration uploads, sent one 32-bit word
 * per frame, and decodes them into the left and right configuration stores. Block lays a
 * configuration out byte by byte, low byte first, and turns it back into the words the frames
 * carry; two builders make one-channel and two-channel blocks. The fixture's send helpers cut
 * blocks into frames. A one-channel upload is a single run of 201 words with the count at word
 * 195. A two-channel upload is a count frame followed by 78-word chunks. Most tests set
 * status_bar_value.device_eq_status first, which familyOf sorts into the one- or two-channel
 * family, then check stores, counts, flags and logged events.
 */
#include "support/DispatcherTestKit.h"

#include "core/device/DeviceConfigReports.h"
#include "core/device/ReportDispatcher.h"

#include <QtTest>

#include <vector>

namespace {

// A block laid out byte by byte, as the device keeps it.
struct Block
{
    // Holds the byte image of a block of the given number of 32-bit words, zero-filled so that
    // unset fields read as 0.
    std::vector<quint8> bytes;
    explicit Block(int words) : bytes(size_t(words) * 4, 0) {}
    // Writes v low byte first at byte offset at.
    void u32(int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[size_t(at + i)] = quint8(v >> (8 * i));
    }
    // Copies at most 16 bytes to the start of the block. A 16-byte name gets no terminating zero,
    // and bytes past a shorter name stay 0.
    void name(const QByteArray& n)
    {
        for (int i = 0; i < n.size() && i < 16; ++i)
            bytes[size_t(i)] = quint8(n[i]);
    }
    // Writes one 12-byte band: status, type and gain bytes, a spare zero byte, then frequency and
    // Q as words. The tests read the gain byte back in half dB (-24 gives -12.0) or in tenth dB,
    // and Q in ten-thousandths (7070 gives 0.707).
    void band(int at, quint8 status, qint8 type, qint8 gain, qint32 freq, qint32 q)
    {
        bytes[size_t(at)] = status;
        bytes[size_t(at + 1)] = quint8(type);
        bytes[size_t(at + 2)] = quint8(gain);
        u32(at + 4, quint32(freq));
        u32(at + 8, quint32(q));
    }
    std::vector<quint32> words() const
    {
        std::vector<quint32> w(bytes.size() / 4);
        // The top byte is widened to quint32 before the 24-bit shift, so a byte of 0x80 or more
        // does not shift into the sign bit of an int.
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                   quint32(bytes[4 * i + 3]) << 24;
        return w;
    }
};

Block oneChannelBlock(const QByteArray& name, quint32 preampCode, qint8 gain1 = 6)
{
    // Builds 39 words: the name in bytes 0 to 15, byte 16 set, the preamp code at byte 20, then 11
    // bands from byte 24 ending exactly at byte 156. Only band 1 is on, at 1000 Hz with gain byte
    // gain1.
    Block b(39);
    b.name(name);
    b.bytes[16] = 1;
    b.u32(20, preampCode);
    b.band(24, 1, 1, gain1, 1000, 7070);
    for (int k = 2; k <= 11; ++k)
        b.band(24 + 12 * (k - 1), 0, 1, 0, 632, 7070);
    return b;
}

Block twoChannelBlock(const QByteArray& name, qint8 gainL, qint8 gainR)
{
    // Builds 74 words. After the name and the left preamp code, byte 24 and the word at 28 hold
    // the right channel's preamp status and code, which the two-channel test reads back as status
    // 0 at -3 dB. Left bands start at byte 32 and right bands at 164, 11 each, ending at byte 296;
    // only band 1 of each side is on.
    Block b(74);
    b.name(name);
    b.bytes[16] = 1;
    b.u32(20, 0x02000000);
    b.bytes[24] = 0;
    b.u32(28, 0x016A77E5);
    for (int k = 1; k <= 11; ++k) {
        b.band(32 + 12 * (k - 1), k == 1, 1, k == 1 ? gainL : 0, 632, 7070);
        b.band(164 + 12 * (k - 1), k == 1, 4, k == 1 ? gainR : 0, 100, 10000);
    }
    return b;
}

} // namespace

// Collecting and decoding the device's configuration uploads, frame by frame.
class tst_deviceconfigreports : public QObject, private DispatcherRig
{
    Q_OBJECT

    void feed(quint32 cmd, quint32 data, quint8 total, quint8 current)
    {
        // Sends each word through the dispatcher as its own report frame, with current giving its
        // index out of total.
        dispatcher->do_cmd_S(reportFrame(cmd, data, total, current));
    }

    // Five one-channel blocks and the count word, as 201 words (or the
    // factory upload's 199).
    void sendOneChannel(quint32 cmd, const std::vector<Block>& blocks, quint32 count, int lastWord)
    {
        // Blocks sit at 39-word strides, so five blocks fill words 0 to 194. The count at word 195
        // is written only for the 201-word form; the 199-word factory form carries none.
        std::vector<quint32> w(size_t(lastWord) + 1, 0);
        for (size_t r = 0; r < blocks.size(); ++r) {
            const auto words = blocks[r].words();
            std::copy(words.begin(), words.end(), w.begin() + long(r) * 39);
        }
        if (lastWord == 200)
            w[195] = count;
        for (int i = 0; i <= lastWord; ++i)
            feed(cmd, w[size_t(i)], quint8(lastWord + 1), quint8(i));
    }

    void sendTwoChannel(const std::vector<Block>& blocks, quint32 count)
    {
        // The count frame, with total 2 and index 0, opens an upload. Called with no blocks, only
        // this frame is sent, which the two-channel test uses to start over.
        feed(0x1106, count, 2, 0);
        for (const Block& b : blocks) {
            auto words = b.words();
            // Pads the 74-word block to the 78 words of a chunk.
            words.resize(78, 0);
            for (int i = 0; i < 78; ++i)
                feed(0x1106, words[size_t(i)], 78, quint8(i));
        }
    }

private slots:
    void init() { start(this); }
    void cleanup() { stop(); }

    void familyOfEveryState()
    {
        // Walks all 256 states; only 128, 129, 192 and 193 must map to the two-channel family.
        for (int state = 0; state < 256; ++state) {
            const bool two = state == 128 || state == 129 || state == 192 || state == 193;
            QCOMPARE(DeviceConfigReports::familyOf(state) == DeviceConfigReports::Family::TwoChannel, two);
        }
    }

    void oneChannelUploadAnnouncesAtOnce()
    {
        status_bar_value.device_eq_status = 1;
        std::vector<Block> blocks;
        for (int r = 0; r < 5; ++r)
            blocks.push_back(oneChannelBlock("Slot " + QByteArray::number(r), 0x02000000, qint8(2 * r - 3)));
        sendOneChannel(0x1106, blocks, 3, 200);
        QCOMPARE(log->withoutRefresh(), QStringList{"device_config_upload"});
        // The count word says 3, yet all five blocks are stored by name; the count sets only
        // device_config_num.
        QCOMPARE(device_config_num, 3);
        QCOMPARE(deviceConfigUploaded, 1);
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(deviceConfigs[r]->config_name, "Slot " + QString::number(r));
            QCOMPARE(deviceConfigs[r]->bands[1]->gain, (2 * r - 3) * 0.5);
            QCOMPARE(deviceConfigs_R[r]->config_name, QString()); // the right store is not written
        }
        // Complete: later stored-configuration frames change nothing.
        log->clear();
        sendOneChannel(0x1106, {oneChannelBlock("Other", 0x02000000)}, 1, 200);
        QCOMPARE(deviceConfigs[0]->config_name, QString("Slot 0"));
        QCOMPARE(log->count("device_config_upload"), 0);
    }

    void absurdCounts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<int>("stored");
        // Counts are capped at the store size, 5 slots for one channel and 10 for two, and wrapped
        // negative words such as 0xFFFFFFFF or -7 read as 0. For example, 1000 on a one-channel
        // state stores 5.
        QTest::newRow("one channel, 1000") << 1 << 1000u << 5;
        QTest::newRow("one channel, -1") << 0 << 0xFFFFFFFFu << 0;
        QTest::newRow("one channel, 4") << 0 << 4u << 4;
        QTest::newRow("two channels, 50") << 129 << 50u << 10;
        QTest::newRow("two channels, -7") << 128 << quint32(-7) << 0;
    }
    void absurdCounts()
    {
        QFETCH(int, state);
        QFETCH(quint32, count);
        status_bar_value.device_eq_status = state;
        if (DeviceConfigReports::familyOf(state) == DeviceConfigReports::Family::OneChannel)
            sendOneChannel(0x1106, {oneChannelBlock("A", 0x02000000)}, count, 200);
        else
            feed(0x1106, count, 2, 0);
        QTEST(device_config_num, "stored");
    }

    void chunkWithoutCountFrameWritesNothing()
    {
        status_bar_value.device_eq_status = 129;
        // Words of a chunk whose start never came, ending at word 77.
        for (int i = 1; i < 78; ++i)
            feed(0x1106, 0x41414141, 78, quint8(i));
        // Neither the name nor receivedConfigCount moves, and nothing is logged: chunk words that
        // arrive before a count frame are not kept.
        QCOMPARE(deviceConfigs[0]->config_name, QString());
        QCOMPARE(receivedConfigCount, 0);
        QVERIFY(log->withoutRefresh().isEmpty());
        // More chunks than the stores hold: the eleventh is dropped.
        std::vector<Block> blocks(11, twoChannelBlock("X", 2, 2));
        sendTwoChannel(blocks, 10);
        // Ten chunks fill the stores and complete the upload; the extra chunk must leave
        // deviceConfigUploaded at 1.
        QCOMPARE(deviceConfigUploaded, 1);
    }

    void twoChannelAnnouncesForTovraOnly_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("announced");
        QTest::newRow("Tovra Discrete") << "Tovra Discrete" << true;
        QTest::newRow("Rodel") << "Rodel" << false;
    }
    void twoChannelAnnouncesForTovraOnly()
    {
        QFETCH(QString, model);
        QFETCH(bool, announced);
        status_bar_value.device_name = model;
        status_bar_value.device_eq_status = 129;
        // Two chunks of three, so nothing may be announced yet.
        sendTwoChannel({twoChannelBlock("One", 4, -4), twoChannelBlock("Two", 1, 1)}, 3);
        QVERIFY(log->withoutRefresh().isEmpty()); // two of three
        sendTwoChannel({}, 3);                    // a repeated count frame starts over
        sendTwoChannel(
            {twoChannelBlock("One", 4, -4), twoChannelBlock("Two", 1, 1), twoChannelBlock("Three", 2, 2)}, 3);
        // Completing the upload logs the event only for the first model row; for the other,
        // configUploadPending is left true instead.
        QCOMPARE(log->count("device_config_upload"), announced ? 1 : 0);
        QCOMPARE(configUploadPending, !announced);
        QCOMPARE(deviceConfigs[2]->config_name, QString("Three"));
        QCOMPARE(deviceConfigs_R[2]->config_name, QString("Three"));
        // Left gain byte 4 reads 2.0 and right byte -4 reads -2.0. The right side keeps its own
        // type 4, and its preamp from bytes 24 and 28 reads -3 dB with status 0.
        QCOMPARE(deviceConfigs[0]->bands[1]->gain, 2.0);
        QCOMPARE(deviceConfigs_R[0]->bands[1]->gain, -2.0);
        QCOMPARE(deviceConfigs_R[0]->bands[1]->type, 4);
        QCOMPARE(deviceConfigs_R[0]->bands[0]->gain, -3.0);
        QCOMPARE(deviceConfigs_R[0]->bands[0]->status, std::uint8_t(0));
    }

    void tenthDbGainsRederived()
    {
        status_bar_value.device_eq_status = 128;
        // State 128 first reads gain bytes in half dB, so -25 gives -12.5.
        sendTwoChannel({twoChannelBlock("T", -25, 25)}, 1);
        QCOMPARE(deviceConfigs[0]->bands[1]->gain, -12.5);
        // After a 0x1204 frame carrying 193, the stored bytes are decoded again in tenth dB: -25
        // becomes -2.5 and 25 becomes 2.5. The 100 Hz frequency, the Q of 1.0 from 10000 and the
        // name stay as they were.
        feed(0x1204, 193, 1, 1);
        QCOMPARE(deviceConfigs[0]->bands[1]->gain, -2.5);
        QCOMPARE(deviceConfigs_R[0]->bands[1]->gain, 2.5);
        QCOMPARE(deviceConfigs_R[0]->bands[1]->center_frequency, 100);
        QCOMPARE(deviceConfigs_R[0]->bands[1]->q, 1.0);
        QCOMPARE(deviceConfigs[0]->bands[0]->gain, 0.0);
        QCOMPARE(deviceConfigs[0]->config_name, QString("T"));
    }

    void factoryUpload()
    {
        status_bar_value.device_name = "Tovra Discrete";
        const QStringList names = {"Dynamic", "Warm", "Airy", "Bass 2", "Bass 1"};
        std::vector<Block> blocks;
        for (const QString& n : names)
            blocks.push_back(oneChannelBlock(n.toUtf8(), 0x016A77E5, -5));
        // The 0x1113 upload has 199 words and no count, and fills slots 5 to 9 of both stores.
        // Gain byte -5 reads as -2.5, and the preamp code as -3 dB.
        sendOneChannel(0x1113, blocks, 0, 198);
        QCOMPARE(log->withoutRefresh(), QStringList{"moren_device_config_upload"});
        // The factory event is logged once, after which factoryAnnounceAllowed is false.
        QVERIFY(!factoryAnnounceAllowed);
        for (int r = 0; r < 5; ++r) {
            for (EqConfig* c : {deviceConfigs[5 + r], deviceConfigs_R[5 + r]}) {
                QCOMPARE(c->config_name, names[r]);
                QCOMPARE(c->bands[0]->gain, -3.0);
                QCOMPARE(c->bands[1]->gain, -2.5);
            }
        }
        // Once per connection: a second factory upload waits for the identification.
        log->clear();
        sendOneChannel(0x1113, blocks, 0, 198);
        QVERIFY(log->withoutRefresh().isEmpty());
        QVERIFY(configUploadPending);
        // A device that keeps its own configurations sends no factory presets worth reading.
        deviceConfigSupported = true;
        deviceConfigs[5]->config_name = "kept";
        sendOneChannel(0x1113, blocks, 0, 198);
        QCOMPARE(deviceConfigs[5]->config_name, QString("kept"));
    }

    void decodedValues_data()
    {
        QTest::addColumn<quint32>("preampCode");
        QTest::addColumn<double>("preamp");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint32>("q");
        QTest::addColumn<int>("typeRead");
        QTest::addColumn<double>("qRead");
        // Type bytes 0, 9 and -3 read as 1, and a Q word of 0 or -5000 reads as 0.707. Other Q
        // words scale by ten-thousandths, so 150000 gives 15.0 and 20000 gives 2.0.
        QTest::newRow("exact codes") << 0x016A77C4u << -3.0 << 5 << 150000 << 5 << 15.0;
        QTest::newRow("device -3 dB code, one channel too") << 0x016A77E5u << -3.0 << 2 << 1000 << 2 << 0.1;
        QTest::newRow("code between the table entries") << 0x01000000u << -6.0 << 3 << 7070 << 3 << 0.707;
        QTest::newRow("type 0, Q 0") << 0x02000000u << 0.0 << 0 << 0 << 1 << 0.707;
        QTest::newRow("type 9, negative Q") << 0x07F64EF0u << 12.0 << 9 << -5000 << 1 << 0.707;
        QTest::newRow("negative type byte") << 0x00809BB6u << -12.0 << -3 << 20000 << 1 << 2.0;
    }
    void decodedValues()
    {
        QFETCH(quint32, preampCode);
        QFETCH(int, type);
        QFETCH(qint32, q);
        Block b = oneChannelBlock("Edge", preampCode);
        // Band 1 is rewritten with gain byte -24 at 20 Hz, which every row expects back as -12.0
        // dB and 20.
        b.band(24, 1, qint8(type), -24, 20, q);
        status_bar_value.device_eq_status = 0;
        sendOneChannel(0x1106, {b}, 1, 200);
        const EqConfig* c = deviceConfigs[0];
        QTEST(c->bands[0]->gain, "preamp");
        QTEST(c->bands[1]->type, "typeRead");
        QTEST(c->bands[1]->q, "qRead");
        QCOMPARE(c->bands[1]->gain, -12.0);
        QCOMPARE(c->bands[1]->center_frequency, 20);
    }

    void namesAreUtf8UpToTheFirstZero()
    {
        status_bar_value.device_eq_status = 1;
        // Exactly 16 bytes with no zero after them, so the whole field is the name.
        Block full = oneChannelBlock("Sixteen bytes!!!", 0x02000000);
        Block utf8 = oneChannelBlock(QString("Bäss ✓").toUtf8(), 0x02000000);
        // The zero after "Ab" ends the name, and the bytes after it are ignored.
        Block cut = oneChannelBlock(QByteArray("Ab\0cd", 5), 0x02000000);
        sendOneChannel(0x1106, {full, utf8, cut}, 3, 200);
        QCOMPARE(deviceConfigs[0]->config_name, QString("Sixteen bytes!!!"));
        QCOMPARE(deviceConfigs[1]->config_name, QString("Bäss ✓"));
        QCOMPARE(deviceConfigs[2]->config_name, QString("Ab"));
    }

    void oneChannelTenthDbDevice()
    {
        // State 194 is one-channel, and with gainInTenthDb set the byte -25 reads as -2.5 and not
        // -12.5.
        status_bar_value.device_eq_status = 194;
        gainInTenthDb = true;
        sendOneChannel(0x1106, {oneChannelBlock("T", 0x02000000, -25)}, 1, 200);
        QCOMPARE(deviceConfigs[0]->bands[1]->gain, -2.5);
    }

    void dataFramesFillWithoutCompleting()
    {
        status_bar_value.device_eq_status = 1;
        const auto words = oneChannelBlock("Data", 0x02000000).words();
        // 0x1105 frames with total 201 fill words 0 to 38 but do not complete the upload.
        for (int i = 0; i < 39; ++i)
            feed(0x1105, words[size_t(i)], 201, quint8(i));
        feed(0x1105, 0xDEADBEEF, 201, 201); // current == total carries no word
        QCOMPARE(deviceConfigUploaded, 0);
        QVERIFY(log->withoutRefresh().isEmpty());
        // The 0x1106 count at word 195 and last word 200 complete the upload, keeping the name
        // that the 0x1105 frames wrote.
        feed(0x1106, 1, 201, 195);
        feed(0x1106, 0, 201, 200);
        QCOMPARE(deviceConfigs[0]->config_name, QString("Data"));
        QCOMPARE(device_config_num, 1);
    }

    void currentConfigReportsOnlyLogSwitch()
    {
        const int before = currentDeviceConfig;
        // A 0x110E frame naming configuration 3 leaves currentDeviceConfig unchanged and logs only
        // a refreshVersionInfo request.
        feed(0x110E, 3, 1, 1);
        QCOMPARE(currentDeviceConfig, before);
        QCOMPARE(log->entries, QStringList{"refreshVersionInfo"});
    }

    void clearingPutsTheBookkeepingBack()
    {
        deviceConfigSupported = true;
        device_config_num = 4;
        deviceAutoMuteState = 1;
        factoryAnnounceAllowed = false;
        tenthDbRederivePending = true;
        eqUiReportCount = 3;
        lrModeMask = tem_ui_biao = 5;
        // Every field was moved off its starting value first, so each reset is visible.
        DeviceConfigReports::clearDeviceConfigState();
        QVERIFY(!deviceConfigSupported);
        QCOMPARE(device_config_num, 0);
        QCOMPARE(deviceAutoMuteState, -1);
        QVERIFY(factoryAnnounceAllowed);
        QVERIFY(!tenthDbRederivePending);
        QCOMPARE(eqUiReportCount, 0);
        // The masks belong to the channel-mode code, which forgets them with the device's names.
        QCOMPARE(lrModeMask, 5);
        QCOMPARE(tem_ui_biao, 5);
        // forgetDeviceNames clears both masks and sets channelModeMarker to "different".
        ChannelMode::forgetDeviceNames();
        QCOMPARE(lrModeMask, 0);
        QCOMPARE(tem_ui_biao, 0);
        QCOMPARE(channelModeMarker, QString("different"));
    }
};

// Builds an application object, unlike the appless response tests.
QTEST_MAIN(tst_deviceconfigreports)
#include "tst_deviceconfigreports.moc"
