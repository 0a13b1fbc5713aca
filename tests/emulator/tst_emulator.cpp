// The emulated device itself, where its behaviour is not obvious: what it
// announces per model, how it frames its uploads, what it keeps of the host's
// writes, presence changes under a blocked read, and the preloaded library.
#include <EmulatedDevice.h>

#include <hidapi.h>

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <thread>

using namespace kvemu;

namespace {
// Builds the 16-byte write: report number 0, two fixed bytes, protocol 0x20, total, current, the
// command and then the data most significant byte first, and four fixed bytes. hostReport(0x1234,
// 5) puts 0x12 0x34 at indexes 6 and 7 and 00 00 00 05 at 8 to 11.
std::vector<uint8_t> hostReport(uint16_t cmd, uint32_t data, uint8_t total = 1, uint8_t current = 1)
{
    return {0x00,
            0x22,
            0x33,
            0x20,
            total,
            current,
            uint8_t(cmd >> 8),
            uint8_t(cmd),
            uint8_t(data >> 24),
            uint8_t(data >> 16),
            uint8_t(data >> 8),
            uint8_t(data),
            0x00,
            0x00,
            0x66,
            0x77};
}

// The host's side of a connection, without the program.
struct HostSide
{
    // Null when no matching device was plugged at construction; send then hands null to hid_write.
    hid_device* dev = nullptr;
    HostSide() { dev = hid_open(0x2B47, 0x7C51, nullptr); }
    // Closing here lets cleanup() find no open handles once a test's hosts go out of scope.
    ~HostSide()
    {
        if (dev)
            hid_close(dev);
    }
    int send(uint16_t cmd, uint32_t data, uint8_t total = 1, uint8_t current = 1)
    {
        const auto r = hostReport(cmd, data, total, current);
        // Returns hid_write's count: 16 on success, -1 once the handle is dead, as after an
        // unplug.
        return hid_write(dev, r.data(), r.size());
    }
    // Every frame carries the whole block's size as total and its own index from 0 as current,
    // even when count cuts the block short: the rename below sends 4 of 74 words, each marked
    // total 74, current 0 to 3.
    void sendBlock(uint16_t cmd, const std::vector<uint32_t>& words, size_t count = SIZE_MAX)
    {
        for (size_t i = 0; i < words.size() && i < count; ++i)
            send(cmd, words[i], uint8_t(words.size()), uint8_t(i));
    }
    // Reads frames until `stop` returns true for one or time runs out.
    template <typename Stop> std::vector<Frame> readUntil(Stop stop, int ms = 2000)
    {
        std::vector<Frame> out;
        QElapsedTimer t;
        t.start();
        // Reads of 20 ms let the loop end soon after the budget runs out, even when nothing
        // arrives.
        while (t.elapsed() < ms) {
            uint8_t r[16];
            const int n = hid_read_timeout(dev, r, 16, 20);
            // A negative result means the handle failed, as after an unplug, so further reads are
            // pointless.
            if (n < 0)
                break;
            if (n != 16)
                continue;
            Frame f;
            // Received reports have no leading report number, so each field sits one byte earlier
            // than in hostReport.
            f.protocol = r[2];
            f.total = r[3];
            f.current = r[4];
            f.cmd = uint16_t(r[5] << 8 | r[6]);
            f.data = uint32_t(r[7]) << 24 | uint32_t(r[8]) << 16 | uint32_t(r[9]) << 8 | r[10];
            out.push_back(f);
            // The stopping frame is kept, so it is always the last one returned.
            if (stop(f))
                break;
        }
        return out;
    }
    std::vector<Frame> readAnnouncement()
    {
        // The identification and the L/R mask close it, in either order.
        bool id = false, mask = false;
        // id and mask are captured by reference, so what one frame sets is remembered on later
        // calls.
        return readUntil([&](const Frame& f) {
            id = id || f.cmd == code::DeviceId || f.cmd == code::DeviceId2;
            mask = mask || f.cmd == code::EqUi;
            return id && mask;
        });
    }
};

// Returns -1 when the command never appears.
int indexOf(const std::vector<Frame>& frames, uint16_t cmd)
{
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].cmd == cmd)
            return int(i);
    return -1;
}

int countOf(const std::vector<Frame>& frames, uint16_t cmd)
{
    int n = 0;
    for (const Frame& f : frames)
        n += f.cmd == cmd;
    return n;
}
} // namespace

// Lets Model serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(kvemu::Model)

class tst_emulator : public QObject
{
    Q_OBJECT
    EmulatedDevice& emu = EmulatedDevice::instance();

private slots:
    void init()
    {
        // Every test starts from the default device, plugged; tests that need it absent unplug it
        // themselves.
        emu.reset();
        emu.plug();
    }
    // Fails the test if any handle opened during it is still open.
    void cleanup() { QCOMPARE(emu.openHandles(), 0); }

    void announcementPerModel_data()
    {
        QTest::addColumn<Model>("model");
        // One row per entry of the model table, named after the model.
        for (const ModelInfo& m : modelTable())
            QTest::newRow(m.name) << m.model;
    }
    void announcementPerModel()
    {
        QFETCH(Model, model);
        const ModelInfo& info = modelInfo(model);
        emu.setModel(model);
        HostSide host;
        QCOMPARE(host.send(code::ConnectState, 1), 16);
        const std::vector<Frame> f = host.readAnnouncement();
        QVERIFY(!f.empty());
        // The connect command is answered first, echoing data 1.
        QCOMPARE(f.front().cmd, code::ConnectState);
        QCOMPARE(f.front().data, 1u);
        QCOMPARE(f[indexOf(f, code::SoftwareVersion)].data, info.softwareVersion);
        const uint32_t eqState = f[indexOf(f, code::EqEnableState)].data;
        QCOMPARE(eqState, uint32_t(info.twoChannel ? (info.tenthDb ? 193 : 129) : (info.tenthDb ? 194 : 1)));
        // The EQ state and the firmware come before the uploads.
        QVERIFY(indexOf(f, code::EqEnableState) < indexOf(f, code::ConfigUpload));
        const int id = info.identifiesBy2 ? indexOf(f, code::DeviceId2) : indexOf(f, code::DeviceId);
        // Above 0 because position 0 holds the connect answer, while -1 would mean no
        // identification came; DeviceId2's data is not checked.
        QVERIFY(id > 0);
        if (!info.identifiesBy2)
            QCOMPARE(f[id].data, info.deviceId);
        // TovraDiscrete identifies itself before its uploads; every other model must end with the
        // identification, which means its mask came earlier, since readAnnouncement stops on the
        // frame that completes both.
        if (model == Model::TovraDiscrete)
            QVERIFY(id < indexOf(f, code::ConfigUpload));
        else
            QCOMPARE(id, int(f.size()) - 1);
        // Models without named configurations send a 199-frame factory upload; the others send
        // none.
        QCOMPARE(countOf(f, code::FactoryUpload), info.namedConfigs ? 0 : 199);
        QVERIFY(indexOf(f, code::CurrentConfig) < indexOf(f, code::EqUi));
        for (const Frame& fr : f)
            QCOMPARE(int(fr.protocol), 0x20);
    }

    void oneChannelUploadFraming()
    {
        emu.setModel(Model::Quillon);
        const std::vector<uint32_t> block = EmulatedDevice::defaultStoredConfig(1, false).toWords(false);
        // Two identical one-channel blocks of 39 words, so the upload shows where a stored block
        // ends and where unused space begins.
        emu.setStoredConfigs({block, block});
        // With announcing off nothing is sent until the upload is triggered by hand, so the first
        // frame read belongs to it.
        emu.setAutoAnnounce(false);
        HostSide host;
        emu.sendStoredConfigUpload();
        // Frames are numbered 0 to 200 within a total of 201, so current 200 marks the last.
        const auto f = host.readUntil([](const Frame& x) { return x.current == 200; });
        QCOMPARE(int(f.size()), 201);
        for (int i = 0; i < 201; ++i) {
            QCOMPARE(f[i].cmd, code::ConfigUpload);
            QCOMPARE(int(f[i].current), i);
            QCOMPARE(int(f[i].total), 201);
        }
        // Blocks follow 39 frames apart: the second starts at frame 39, so its word 6 is frame 45,
        // and the third, unstored, starts at 78 and reads 0.
        QCOMPARE(f[195].data, 2u);          // configurations held
        QCOMPARE(f[39 + 6].data, block[6]); // second block, band 1 status/type/gain
        QCOMPARE(f[78].data, 0u);           // third block empty
        // The block from defaultStoredConfig(1, false) is named "Config 2", one above the index
        // given.
        QCOMPARE(ConfigBlock::fromWords({block}, false).name, std::string("Config 2"));
    }

    void twoChannelUploadFraming()
    {
        emu.setModel(Model::Rodel);
        emu.setAutoAnnounce(false);
        // Each word then travels as its own frame between a chunk's opening and closing
        // ConfigUpload frames.
        emu.setWordsAsDataFrames(true);
        HostSide host;
        emu.sendStoredConfigUpload();
        // Rodel holds three stored configurations, so 1 + 78 * 3 = 235 frames are expected.
        const int n = emu.storedConfigCount();
        // The stop never fires, so the read lasts the full 300 ms and any frame beyond the
        // expected count is caught.
        const auto f = host.readUntil([](const Frame&) { return false; }, 300);
        QCOMPARE(int(f.size()), 1 + 78 * n);
        QCOMPARE(f[0].cmd, code::ConfigUpload);
        QCOMPARE(int(f[0].total), 2);
        QCOMPARE(int(f[0].current), 0);
        QCOMPARE(f[0].data, uint32_t(n));
        for (int c = 0; c < n; ++c) {
            // Chunk c starts after the header frame, at 1 + 78 * c; within it, frame 41 carries
            // stored word 41.
            const Frame* chunk = &f[1 + 78 * c];
            QCOMPARE(chunk[0].cmd, code::ConfigUpload); // starts a chunk
            QCOMPARE(chunk[1].cmd, code::ConfigData);
            QCOMPARE(chunk[77].cmd, code::ConfigUpload); // completes it
            QCOMPARE(int(chunk[77].current), 77);
            QCOMPARE(int(chunk[40].total), 78);
            QCOMPARE(chunk[41].data, emu.storedConfigs()[size_t(c)][41]); // a right-channel word
        }
    }

    void factoryUploadFraming()
    {
        emu.setModel(Model::TovraDiscrete);
        emu.setAutoAnnounce(false);
        HostSide host;
        emu.sendFactoryConfigUpload();
        // The factory upload numbers its 199 frames 0 to 198.
        const auto f = host.readUntil([](const Frame& x) { return x.current == 198; });
        QCOMPARE(int(f.size()), 199);
        std::vector<uint32_t> words;
        for (const Frame& x : f)
            words.push_back(x.data);
        const ConfigBlock warm =
            ConfigBlock::fromWords(std::vector<uint32_t>(words.begin() + 39, words.begin() + 78), false);
        QCOMPARE(warm.name, std::string("Warm"));
        QCOMPARE(warm.preampCode[0], 0x016A77E5u);
    }

    void notReadyBeforeReady()
    {
        // The first two connect commands get a single not-ready frame carrying 4; the third gets
        // the full announcement, opening with the ready word 5.
        emu.setNotReadyAnswers(2);
        emu.setStateWords(5, 4);
        HostSide host;
        for (int i = 0; i < 2; ++i) {
            host.send(code::ConnectState, 1);
            const auto f = host.readUntil([](const Frame&) { return true; });
            QCOMPARE(int(f.size()), 1);
            QCOMPARE(f[0].data, 4u);
        }
        host.send(code::ConnectState, 1);
        const auto f = host.readAnnouncement();
        QCOMPARE(f[0].data, 5u);
        QVERIFY(f.size() > 10);
        // Not-ready answers count as connect commands too, three in all.
        QCOMPARE(emu.connectCommands(), 3);
    }

    void configurationBlockLayout()
    {
        ConfigBlock c;
        // 28 characters, more than the 15 the name field keeps.
        c.name = "A name longer than the field";
        c.bands[0][0] = {1, 1, 6, 1000, 7070};
        c.bands[1][10] = {1, 5, -25, 16000, 15000};
        const auto one = c.toWords(false);
        QCOMPARE(int(one.size()), 39);
        // A band packs status, type and gain into one word, low byte first, so {1, 1, 6} gives
        // 0x00060101; its next two fields take the following words, three words per band.
        QCOMPARE(one[6], 0x00060101u); // band 1 at byte 24
        QCOMPARE(one[7], 1000u);
        QCOMPARE(one[8], 7070u);
        // The top byte of word 3 is byte 15, left 0 so a 15-character name stays terminated.
        QCOMPARE(one[3] >> 24, 0u); // byte 15 stays 0
        const auto two = c.toWords(true);
        QCOMPARE(int(two.size()), 74);
        QCOMPARE(two[8], 0x00060101u);       // left band 1 at byte 32
        // Right band 11 starts 30 words (10 bands of 3) after word 41; status 1, type 5 and gain
        // -25, whose byte is 0xE7, give 0x00E70501.
        QCOMPARE(two[41 + 30], 0x00E70501u); // right band 11 at byte 164 + 120
        const ConfigBlock back = ConfigBlock::fromWords(two, true);
        // Decoding keeps the first 15 characters.
        QCOMPARE(back.name, std::string("A name longer t"));
        QVERIFY(back.bands[1][10] == c.bands[1][10]);
    }

    // The mask, the identification and the current slot may stand in any order
    // after the uploads; a device may also leave the current slot out.
    void announcementOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("tail");
        // tail gives the expected order of the current-slot, mask and identification frames.
        QTest::newRow("mask-before-id") << int(AnnounceOrder::MaskBeforeId) << "current mask id";
        QTest::newRow("mask-after-id") << int(AnnounceOrder::MaskAfterId) << "current id mask";
        QTest::newRow("no-mask") << int(AnnounceOrder::NoMask) << "current id";
        QTest::newRow("mask-current-id") << int(AnnounceOrder::MaskCurrentId) << "mask current id";
        QTest::newRow("mask-id-current") << int(AnnounceOrder::MaskIdCurrent) << "mask id current";
        QTest::newRow("id-current-mask") << int(AnnounceOrder::IdCurrentMask) << "id current mask";
        QTest::newRow("id-mask-current") << int(AnnounceOrder::IdMaskCurrent) << "id mask current";
    }
    void announcementOrders()
    {
        QFETCH(int, order);
        QFETCH(QString, tail);
        AnnounceOrder back;
        // Name and value must round-trip for every order.
        QVERIFY(announceOrderFromName(announceOrderName(AnnounceOrder(order)), &back));
        QCOMPARE(int(back), order);
        for (bool reportsCurrent : {true, false}) {
            // Each row runs twice, so the device is reset and replugged before each run rather
            // than relying on init() alone.
            emu.reset();
            emu.plug();
            emu.setModel(Model::VaskaDiscrete);
            emu.setAnnounceOrder(AnnounceOrder(order));
            emu.setReportsCurrentConfig(reportsCurrent);
            HostSide host;
            host.send(code::ConnectState, 1);
            const std::vector<Frame> f = host.readUntil([](const Frame&) { return false; }, 300);
            QStringList seen;
            for (const Frame& fr : f) {
                if (fr.cmd == code::CurrentConfig)
                    seen << "current";
                else if (fr.cmd == code::EqUi)
                    seen << "mask";
                else if (fr.cmd == code::DeviceId)
                    seen << "id";
            }
            QString expected = tail;
            // Without the current slot its word drops out and simplified() closes the gap: "mask
            // current id" becomes "mask id".
            if (!reportsCurrent)
                expected = expected.remove(QStringLiteral("current")).simplified();
            QCOMPARE(seen.join(' '), expected);
            // In every order the uploads precede the identification.
            QVERIFY(indexOf(f, code::ConfigUpload) < indexOf(f, code::DeviceId));
        }
    }

    // Unplugged, the device loses what the host wrote and did not store: it
    // comes back playing its current slot as stored, or the slot chosen on it
    // meanwhile (its preset button, another host, KVEMU_AWAY).
    void replugPlaysTheCurrentSlotAsStored()
    {
        emu.unplug();
        emu.setModel(Model::Rodel);
        // Selected while unplugged, so played() holds slot 1's stored contents before any host
        // writes.
        emu.setCurrentConfig(1);
        const std::map<uint16_t, uint32_t> slot1 = emu.played();
        emu.plug();
        {
            HostSide host;
            // The host's scope closes before the checks, releasing its handle ahead of the unplug.
            host.send(code::bandRegister(1, 3), uint32_t(-9));
        }
        QCOMPARE(emu.playedValue(code::bandRegister(1, 3)).value(), uint32_t(-9));
        emu.unplug();
        emu.plug();
        // The host's band write is gone after the replug.
        QVERIFY(emu.played() == slot1);

        // The preset button: the next stored slot, reported while a host listens.
        emu.pressPresetButton();
        // Without a host, the button still moves from slot 1 to slot 2.
        QCOMPARE(emu.currentConfig(), 2);
        {
            HostSide host;
            emu.pressPresetButton();
            // With three slots, the next press wraps from 2 to 0, and the change arrives as a
            // CurrentConfig frame.
            QCOMPARE(emu.currentConfig(), 0);
            const auto f =
                host.readUntil([](const Frame& fr) { return fr.cmd == code::CurrentConfig; }, 1000);
            QVERIFY(!f.empty());
            QCOMPARE(f.back().cmd, code::CurrentConfig);
            QCOMPARE(f.back().data, 0u);
        }

        // KVEMU_AWAY: a slot, then a configuration added elsewhere, one per replug.
        emu.reset();
        // "2,+": the first replug selects slot 2, the second adds a configuration and selects it,
        // and later replugs change nothing.
        qputenv("KVEMU_AWAY", "2,+");
        qputenv("KVEMU_RECORD", "1"); // the records stay on for the tests after this one
        // The guard clears both variables and resets the device even when a check fails.
        auto unset = qScopeGuard([this] {
            qunsetenv("KVEMU_AWAY");
            qunsetenv("KVEMU_RECORD");
            emu.reset();
        });
        // The variables take effect only through this call, made after the reset.
        emu.configureFromEnvironment();
        QCOMPARE(emu.currentConfig(), 0);
        emu.unplug();
        emu.plug();
        QCOMPARE(emu.currentConfig(), 2);
        emu.unplug();
        emu.plug();
        // Three slots plus the added one, at index 3 and named "Added 4" after its position
        // counted from 1.
        QCOMPARE(emu.storedConfigCount(), 4);
        QCOMPARE(emu.currentConfig(), 3);
        QCOMPARE(emu.storedConfig(3).name, std::string("Added 4"));
        emu.unplug();
        emu.plug();
        // The away steps are used up, so this replug keeps slot 3.
        QCOMPARE(emu.currentConfig(), 3);
    }

    void keepsWhatTheHostWrites()
    {
        emu.setModel(Model::Rodel); // two-channel, three stored configurations
        HostSide host;
        // EqBatch 1 opens a batch and 0 closes it; the five writes between count as register
        // writes, the two markers do not.
        host.send(code::EqBatch, 1);
        host.send(code::PreampGain1, 0x016A77E5);
        host.send(code::PreampStatus1, 1);
        host.send(code::bandRegister(3, 3), uint32_t(-7));
        host.send(code::bandRegister(3, 5), 1);
        host.send(code::bandRegister(11, 10), 0);
        host.send(code::EqBatch, 0);
        QCOMPARE(emu.registerValue(code::bandRegister(3, 3)).value(), uint32_t(-7));
        QCOMPARE(emu.registerValue(code::PreampGain1).value(), 0x016A77E5u);
        // A register never written holds no value at all, rather than 0.
        QVERIFY(!emu.registerValue(code::bandRegister(4, 1)));
        QCOMPARE(emu.registerWrites(), 5);
        QCOMPARE(emu.batchesCompleted(), 1);
        QVERIFY(!emu.inBatch());

        // Save slot 1 with new contents.
        ConfigBlock saved = EmulatedDevice::defaultStoredConfig(7, false);
        saved.name = "Saved";
        // The slot number goes first, then the block's 74 words as one multi-frame transfer.
        host.send(code::SaveConfig, 1);
        host.sendBlock(code::SaveConfigData, saved.toWords(true));
        QCOMPARE(ConfigBlock::fromWords(emu.storedConfigs()[1], true).name, std::string("Saved"));
        QCOMPARE(emu.storedConfigs()[1], saved.toWords(true));
        // both channels kept, each as sent
        const ConfigBlock back = emu.storedConfig(1);
        QCOMPARE(back.preampCode[1], saved.preampCode[1]);
        for (int k = 0; k < 11; ++k) {
            QVERIFY(back.bands[0][k] == saved.bands[0][k]);
            QVERIFY(back.bands[1][k] == saved.bands[1][k]);
        }
        // Shows that the comparison above covered two different channels, not one copied to both.
        QVERIFY(!(back.bands[0][0] == back.bands[1][0])); // the default right differs from the left

        // Rename slot 0: only the name words change.
        ConfigBlock renamed;
        renamed.name = "Renamed";
        const auto before = emu.storedConfigs()[0];
        host.send(code::RenameConfig, 0);
        // Only the first 4 words, the name, are sent; words 4 onward must stay as they were.
        host.sendBlock(code::RenameConfigData, renamed.toWords(true), 4);
        const auto after = emu.storedConfigs()[0];
        QCOMPARE(ConfigBlock::fromWords(after, true).name, std::string("Renamed"));
        QVERIFY(std::equal(before.begin() + 4, before.end(), after.begin() + 4));

        // Add one, then delete slot 1: the slots behind move down.
        ConfigBlock added;
        added.name = "Added";
        host.sendBlock(code::AddConfig, added.toWords(true));
        QCOMPARE(emu.storedConfigCount(), 4);
        // uint32_t(-1) selects no slot, so current stays -1 through the delete.
        host.send(code::SwitchConfig, uint32_t(-1));
        // Deleting slot 1 of four leaves three, moving the added block from index 3 to 2.
        host.send(code::DeleteConfig, 1);
        QCOMPARE(emu.currentConfig(), -1);
        QCOMPARE(emu.storedConfigCount(), 3);
        QCOMPARE(ConfigBlock::fromWords(emu.storedConfigs()[2], true).name, std::string("Added"));

        // Import into slot 2 takes the current registers.
        host.send(code::ImportUserConfig, 2);
        // Slot 2 now holds the registers written earlier: bandRegister(3, 3) = -7 reappears as
        // bands[0][2].gainCode, and PreampGain1 as preampCode[0].
        const ConfigBlock imported = ConfigBlock::fromWords(emu.storedConfigs()[2], true);
        QCOMPARE(imported.bands[0][2].gainCode, int8_t(-7));
        QCOMPARE(imported.preampCode[0], 0x016A77E5u);
        QCOMPARE(emu.lastImportSlot(), 2);

        host.send(code::EqUi, 0x5);
        host.send(code::AutoMute, 1);
        host.send(code::AppQuit, 1);
        // The three settings sent just above are kept as given.
        QCOMPARE(emu.lrMask(), 0x5u);
        QCOMPARE(emu.muteSetting(), 1);
        QCOMPARE(emu.quitCommands(), 1);

        // The mute query is answered with the setting.
        host.send(code::AutoMuteQuery, 1);
        // The answer is an AutoMute frame carrying the setting, taken as the first frame read.
        const auto f = host.readUntil([](const Frame&) { return true; });
        QCOMPARE(f.at(0).cmd, code::AutoMute);
        QCOMPARE(f.at(0).data, 1u);
    }

    void recordsEveryWriteWithItsTime()
    {
        HostSide host;
        const uint8_t shortReport[3] = {0, 0x22, 0x33};
        // A 3-byte write is still accepted and returns its length.
        QCOMPARE(hid_write(host.dev, shortReport, 3), 3);
        host.send(code::AppQuit, 1);
        const auto w = emu.written();
        QCOMPARE(int(w.size()), 2);
        // Every write is recorded with its time, malformed or not, but only valid ones appear in
        // writtenFrames, so its first entry is the AppQuit.
        QVERIFY(!w[0].valid);
        QVERIFY(w[1].valid);
        QVERIFY(w[0].time <= w[1].time);
        QCOMPARE(emu.writtenFrames().at(0).cmd, code::AppQuit);
        QVERIFY(emu.waitForCommand(code::AppQuit, 1, 10));
        // Only one AppQuit was written, so waiting for a second gives up after 10 ms.
        QVERIFY(!emu.waitForCommand(code::AppQuit, 2, 10));
    }

    void unplugWakesABlockedRead()
    {
        HostSide host;
        int result = 0;
        std::thread reader([&] {
            uint8_t r[16];
            result = hid_read(host.dev, r, 16);
        });
        // A failed check must not leave the reader blocked or joinable.
        auto endReader = qScopeGuard([&] {
            emu.unplug();
            if (reader.joinable())
                reader.join();
        });
        // Unplugging only once the reader is seen blocked tests the wake-up of a waiting read, not
        // a read begun after the unplug.
        QVERIFY(emu.waitForBlockedReader(2000));
        emu.unplug();
        reader.join();
        QCOMPARE(result, -1);
        // The handle stays dead after the device comes back; a new open works.
        emu.plug();
        uint8_t r[16];
        // The old handle fails at once, for reads and writes, although the device is back.
        QCOMPARE(hid_read_timeout(host.dev, r, 16, 0), -1);
        QCOMPARE(host.send(code::AppQuit, 1), -1);
        HostSide again;
        QVERIFY(again.dev);
        QCOMPARE(again.send(code::AppQuit, 1), 16);
    }

    // A device's read waits for its reports, not for the host's writes: a
    // read woken by each write would charge a device's host a thread switch
    // per frame that no device costs it.
    void hostWritesDoNotWakeAWaitingRead()
    {
        HostSide host;
        int result = 0;
        std::thread reader([&] {
            uint8_t r[16];
            result = hid_read_timeout(host.dev, r, 16, 3000);
        });
        auto endReader = qScopeGuard([&] {
            emu.unplug();
            if (reader.joinable())
                reader.join();
        });
        QVERIFY(emu.waitForBlockedReader(2000));
        const int before = emu.readWakeups();
        for (int i = 0; i < 60; ++i) { // spread as a knob's frames are
            QCOMPARE(host.send(code::bandRegister(3, 3), uint32_t(i)), 16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Waiting until all 60 are recorded ensures the wake-up count below is taken after the
        // last write was handled.
        QVERIFY(emu.waitForWritten(60, 2000));
        QCOMPARE(emu.readWakeups(), before);
        QCOMPARE(emu.blockedReaders(), 1);
        // A report still wakes it at once.
        QCOMPARE(host.send(code::ConnectState, 1), 16);
        // The ConnectState answer ends the 3000 ms read early with a 16-byte report.
        reader.join();
        QCOMPARE(result, 16);
        QVERIFY(emu.readWakeups() > before);
    }

    // A device that resets when its host program quits: the quit command
    // wakes a blocked read with -1, as an unplug does.
    void unplugOnQuitDropsOffAtTheQuitCommand()
    {
        emu.setUnplugOnQuit(true);
        HostSide host;
        int result = 0;
        std::thread reader([&] {
            uint8_t r[16];
            // Looping drains any reports sent before the quit; only a failed read ends it.
            do
                result = hid_read(host.dev, r, 16);
            while (result > 0);
        });
        auto endReader = qScopeGuard([&] {
            emu.unplug();
            if (reader.joinable())
                reader.join();
        });
        QVERIFY(emu.waitForBlockedReader(2000));
        QCOMPARE(host.send(code::AppQuit, 1), 16);
        reader.join();
        QCOMPARE(result, -1);
        QCOMPARE(emu.quitCommands(), 1);
        // Besides failing the read, the quit leaves the device unplugged.
        QVERIFY(!emu.isPlugged());
    }

    void scheduledPresence()
    {
        emu.unplug();
        // Plugs in after 30 ms: the open made at once must fail, the one after a 60 ms wait
        // succeed.
        emu.schedulePlug(true, 30);
        QVERIFY(!hid_open(0x2B47, 0x7C51, nullptr));
        QTest::qWait(60);
        HostSide host;
        QVERIFY(host.dev);
        emu.schedulePlug(false, 30);
        uint8_t r[16];
        // Blocks until the unplug scheduled 30 ms earlier takes effect.
        QCOMPARE(hid_read(host.dev, r, 16), -1); // wakes on the scheduled unplug
    }

    void identityMustMatch()
    {
        QVERIFY(!hid_open(0x2B47, 0x7C52, nullptr));
        emu.setVendorProduct(0x1234, 0x7C51);
        // The emulated vendor changed, so the usual identity no longer matches.
        QVERIFY(!hid_open(0x2B47, 0x7C51, nullptr));
        // Both refused opens count as attempts.
        QCOMPARE(emu.openAttempts(), 2);
        emu.unplug();
        // Unplugged, the device enumerates as nothing.
        QVERIFY(!hid_enumerate(0, 0));
    }

    void injectedReportsArriveAsTheyAre()
    {
        HostSide host;
        emu.injectReport({0x22, 0x33, 0x20});
        // 20 bytes, more than the 16-byte buffer holds.
        emu.injectReport(std::vector<uint8_t>(20, 0xAB));
        emu.injectReport({});
        uint8_t r[16];
        QCOMPARE(hid_read_timeout(host.dev, r, 16, 100), 3);
        // An oversized report is cut to the buffer, its 16th byte still 0xAB.
        QCOMPARE(hid_read_timeout(host.dev, r, 16, 100), 16);
        QCOMPARE(int(r[15]), 0xAB);
        // The empty report reads as 0 bytes, the same result as the timeout with nothing pending
        // below.
        QCOMPARE(hid_read_timeout(host.dev, r, 16, 100), 0);
        QCOMPARE(hid_read_timeout(host.dev, r, 16, 0), 0); // nothing pending
    }

    void keepAliveOfItsOwn()
    {
        emu.setKeepAliveInterval(20);
        HostSide host;
        // Keep-alives count from 1; stopping at data 4 with exactly 4 frames shows nothing else
        // arrived in between.
        const auto f = host.readUntil([](const Frame& x) { return x.data >= 4; }, 2000);
        QCOMPARE(int(f.size()), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f[i].cmd, code::KeepAlive);
            QCOMPARE(f[i].data, uint32_t(i + 1));
        }
    }

    void threadsTogether()
    {
        HostSide host;
        std::atomic<bool> stop{false};
        std::atomic<int> read{0};
        // Counts reports until the final unplug makes hid_read fail.
        std::thread reader([&] {
            uint8_t r[16];
            while (hid_read(host.dev, r, 16) >= 0)
                ++read;
        });
        std::thread writer([&] {
            // Cycles through bands 1 to 11 and register numbers 1 to 10, 2000 writes in all.
            for (int i = 0; i < 2000; ++i)
                host.send(code::bandRegister(1 + i % 11, 1 + i % 10), uint32_t(i));
        });
        auto endThreads = qScopeGuard([&] {
            emu.unplug();
            for (std::thread* t : {&writer, &reader}) {
                if (t->joinable())
                    t->join();
            }
        });
        // Injected from the main thread while the writer runs, so reads, writes and injections
        // overlap.
        for (int i = 0; i < 2000; ++i)
            emu.injectFrame(code::KeepAlive, uint32_t(i));
        writer.join();
        // Polls until all 2000 injected frames have been read or QTRY_COMPARE's timeout ends.
        QTRY_COMPARE(read.load(), 2000);
        stop = true;
        emu.unplug();
        reader.join();
        QCOMPARE(emu.registerWrites(), 2000);
    }

    void preloadedIntoAPlainHidapiClient()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer runtime must come first; preloading is checked in the normal build");
#endif
        // KO_BINARY_DIR locates the built library and the probe.
        const QString dir = qEnvironmentVariable("KO_BINARY_DIR") + "/tests/emulator";
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Preloaded, the library's definitions take the place of the system hidapi's for the
        // probe.
        env.insert("LD_PRELOAD", dir + "/libkvemu.so");
        env.insert("KVEMU_MODEL", "Merrow");
        env.insert("KVEMU_SW_VERSION", "1.12");
        env.insert("KVEMU_RATE", "96000");
        probe.setProcessEnvironment(env);
        probe.start(dir + "/kvemu_probe", {"3000"});
        QVERIFY(probe.waitForFinished(10000));
        const QString out = QString::fromLatin1(probe.readAllStandardOutput());
        QCOMPARE(probe.exitCode(), 0);
        // Lines follow the probe's format: command, data, total and current.
        QVERIFY2(out.contains("frame 0x1101 1 1 1"), qPrintable(out));
        QVERIFY2(out.contains("frame 0x1202 274 1 1"), qPrintable(out)); // 0x112
        QVERIFY2(out.contains("frame 0x1125 96000 1 1"), qPrintable(out));
        QVERIFY2(out.contains(QString("frame 0x1203 %1 1 1").arg(0x4B560180u)), qPrintable(out));

        // The trace holds the same lines whether each reaches the file at once or
        // they are written together: those still held go out at the close.
        QStringList traces;
        // Run once with a flush interval of 0 and once with 60000 ms, which the probe's run never
        // reaches, so that run's lines go out at the close.
        for (const char* flushMs : {"0", "60000"}) {
            QTemporaryDir folder;
            const QString trace = folder.filePath("trace");
            env.insert("KVEMU_TRACE", trace);
            env.insert("KVEMU_TRACE_FLUSH_MS", flushMs);
            probe.setProcessEnvironment(env);
            probe.start(dir + "/kvemu_probe", {"3000"});
            QVERIFY(probe.waitForFinished(10000));
            QCOMPARE(probe.exitCode(), 0);
            QFile file(trace);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QStringList lines;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    lines << QString::fromLatin1(line.mid(line.indexOf(' ', 4) + 1)); // without the time
            }
            QVERIFY2(lines.size() > 4, qPrintable(lines.join('\n')));
            QCOMPARE(lines.first(), QStringLiteral("open"));
            // The connect report exactly as the probe writes it.
            QCOMPARE(lines.value(1), QStringLiteral("W 00 22 33 20 01 01 11 01 00 00 00 01 00 00 66 77"));
            QVERIFY2(!lines.filter(QRegularExpression("^R 22 33 [0-9A-F]{2}( [0-9A-F]{2})+$")).isEmpty(),
                     qPrintable(lines.join('\n')));
            QCOMPARE(lines.last(), QStringLiteral("close"));
            traces << lines.join('\n');
        }
        QCOMPARE(traces[1], traces[0]);
        env.remove("KVEMU_TRACE");
        env.remove("KVEMU_TRACE_FLUSH_MS");

        // Unplugged from the start, the probe finds no device and exits with 1.
        env.insert("KVEMU_PLUGGED", "0");
        probe.setProcessEnvironment(env);
        probe.start(dir + "/kvemu_probe", {"100"});
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitCode(), 1);
    }
};

// Generates main(), which runs every private slot with init() before and cleanup() after each.
QTEST_MAIN(tst_emulator)
#include "tst_emulator.moc"
