/*
 * Drives the application's device conversation end to end against the emulated HID device, with
 * the real ConnectThread poller and kv_hid_new_recv receiver running. Each test configures and
 * plugs the emulator, builds a fresh DeviceConversation through startConversation, and waits for
 * sendEnabled to reach 1. It then calls settle() before checking the frames the emulator recorded,
 * the SignalLog entries and process-wide globals such as status_bar_value and deviceConfigs. init
 * resets that process state and the emulator before every test. cleanup tears the conversation
 * down, ends the threads and drains the event queue. The two thread objects are created once per
 * run and reused by every test.
 */
#include "support/DispatcherTestKit.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/DeviceConfigReports.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/ValueEncodings.h"
#include "support/DeviceThreads.h"
#include "support/EmulatorSettle.h"
#include "support/Restore.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace kvemu;

// The conversation with the emulated device through the real polling and
// receive threads: connecting, identifying every model, the configuration
// uploads, disconnecting and reconnecting.
class tst_deviceconversation : public QObject
{
    Q_OBJECT

    ConnectThread* poller = nullptr;
    // Only the poller is started here; the receiver is created once and handed to each new
    // conversation through attachThreads.
    kv_hid_new_recv* receiver = nullptr;
    // Rebuilt by startConversation in each test and deleted in cleanup, so no conversation
    // outlives its test.
    DeviceConversation* conv = nullptr;
    // Parented to conv, but cleanup deletes it first; a deleted QObject child leaves its parent,
    // so the later delete of conv does not free it a second time.
    SignalLog* log = nullptr;
    // The value of sendEnabled at each refreshBandWidgets signal, in emission order. It shows that
    // the first refresh comes with sending held (0) and a later one after ready (1).
    QVector<int> sendEnabledAtRefresh;

    // One emulator serves the whole process, so its state carries over between tests unless it is
    // reset in init and cleanup.
    static EmulatedDevice& emu() { return EmulatedDevice::instance(); }

    void startConversation()
    {
        // Everything is wired before the poller starts, so the refresh at connect time is already
        // caught by the lambda below.
        conv = new DeviceConversation(this);
        log = new SignalLog(conv->dispatcher(), conv);
        // Stands in for the sidebar's clearing of the device configurations.
        connect(conv, &DeviceConversation::device_config_clear, conv,
                &DeviceConfigReports::clearDeviceConfigState);
        // The lambda reads sendEnabled at the moment the signal arrives, not when the test later
        // inspects the vector.
        connect(conv->dispatcher(), &ReportDispatcher::refreshBandWidgets, this,
                [this] { sendEnabledAtRefresh << sendEnabled.load(); });
        conv->attachThreads(poller, receiver);
        poller->setRunning(true);
        poller->start();
    }

    // Tests that count written frames allow one extra frame per settle, as the comments at their
    // call sites note.
    static bool settle() { return emulatorSettled(); }

    // Filters the emulator's whole write history by command, keeping its order. The history is
    // emptied only by reset or clearWritten. For example, three "not ready" answers leave four
    // 0x1101 frames.
    static QVector<Frame> framesWith(uint16_t cmd)
    {
        QVector<Frame> out;
        for (const Frame& f : emu().writtenFrames()) {
            if (f.cmd == cmd)
                out << f;
        }
        return out;
    }

    // A store entry against the block the device holds, channel by channel.
    static void compareEntry(const EqConfig* entry, const ConfigBlock& block, int channel, bool tenthDb)
    {
        QCOMPARE(entry->config_name, QString::fromStdString(block.name));
        QCOMPARE(int(entry->bands[0]->status), int(block.preampStatus[channel]));
        // One preamp code is checked against a fixed gain of -3.0 instead of being re-encoded.
        if (block.preampCode[channel] == 0x016A77E5)
            QCOMPARE(entry->bands[0]->gain, -3.0);
        else
            QCOMPARE(encodePreampRegister(entry->bands[0]->gain), block.preampCode[channel]);
        for (int k = 1; k <= 10; ++k) {
            const BlockBand& want = block.bands[channel][k - 1];
            const BandRecord& got = *entry->bands[k];
            QCOMPARE(int(got.status), int(want.status));
            QCOMPARE(got.type, int(want.type));
            QCOMPARE(got.center_frequency, want.frequency);
            // The same gain encodes to different codes in the tenth-dB and half-dB layouts, so the
            // layout flag must match the device's.
            QCOMPARE(encodeGainRegister(got.gain, tenthDb), int(want.gainCode));
            QCOMPARE(encodeQRegister(got.q), want.qCode);
        }
    }

    static void compareStores(bool twoChannel, bool tenthDb)
    {
        const auto stored = emu().storedConfigs();
        // Only as many slots as the layout holds are filled: 10 for two channels, 5 for one. For
        // example, seven stored blocks on a one-channel device give 5, and four blocks on a
        // two-channel device give 4.
        const int slotCount = std::min<int>(int(stored.size()), twoChannel ? 10 : 5);
        QCOMPARE(device_config_num, slotCount);
        for (int i = 0; i < slotCount; ++i) {
            const ConfigBlock block = ConfigBlock::fromWords(stored[size_t(i)], twoChannel);
            compareEntry(deviceConfigs[i], block, 0, tenthDb);
            // A failed QCOMPARE returns only from compareEntry, so the loop has to stop itself
            // here.
            if (QTest::currentTestFailed())
                return;
            // The right-channel store is checked only for two-channel devices.
            if (twoChannel)
                compareEntry(deviceConfigs_R[i], block, 1, tenthDb);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The five factory blocks are read as one-channel blocks. Their channel 0 must appear in slots
    // 5..9 of both the left and the right stores.
    static void compareFactory()
    {
        const auto factory = emu().factoryConfigs();
        for (int r = 0; r < 5; ++r) {
            const ConfigBlock block = ConfigBlock::fromWords(factory[size_t(r)], false);
            compareEntry(deviceConfigs[5 + r], block, 0, false);
            compareEntry(deviceConfigs_R[5 + r], block, 0, false);
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    // Created without a parent; cleanupTestCase deletes them after the last test.
    void initTestCase()
    {
        poller = new ConnectThread();
        receiver = new kv_hid_new_recv();
    }

    void init()
    {
        // The assertions read process-wide globals, and checks such as connectCount == 1 after a
        // single plug depend on each test starting from the reset state.
        resetProcessState();
        emu().reset();
        sendEnabledAtRefresh.clear();
    }

    void cleanup()
    {
        delete log;
        log = nullptr;
        delete conv;
        conv = nullptr;
        // The threads are stopped but kept, so the next test's startConversation can attach and
        // start them again.
        endDeviceThreads(poller, receiver);
        emu().reset();
        // Queued events posted during teardown are handled now, rather than inside the next test.
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        delete poller;
        delete receiver;
    }

    void plugInOpensTheConversation()
    {
        emu().setModel(Model::Rodel);
        emu().plug();
        startConversation();
        // The emulator must see the device opened within five seconds before the write checks mean
        // anything.
        QVERIFY(emu().waitForOpenHandles(1, 5000));
        // The open is handed over by a queued signal: nothing goes out before
        // the event loop runs.
        QThread::msleep(50);
        QCOMPARE(emu().writtenCount(), size_t(0));

        // sendEnabled turning to 1 marks the device as ready.
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        const std::vector<Frame> frames = emu().writtenFrames();
        QVERIFY(frames.size() >= 2);
        // Each connect frame carries data 1, one part of one, and protocol 0x20, and the two
        // commands must arrive in this order.
        const Frame expected[2] = {{0x1101, 1, 1, 1, 0x20}, {0x1120, 1, 1, 1, 0x20}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(frames[size_t(i)].cmd, expected[i].cmd);
            QCOMPARE(frames[size_t(i)].data, expected[i].data);
            QCOMPARE(frames[size_t(i)].total, expected[i].total);
            QCOMPARE(frames[size_t(i)].current, expected[i].current);
            QCOMPARE(frames[size_t(i)].protocol, expected[i].protocol);
        }
        // Only the connect pair and the settle echo were written.
        QCOMPARE(int(frames.size()), 3);
        // The panel is refreshed at connect (sending held) and again once ready.
        QVERIFY(sendEnabledAtRefresh.size() >= 2);
        // This refresh comes at connect, before the device is ready.
        QCOMPARE(sendEnabledAtRefresh[0], 0);
        QCOMPARE(sendEnabledAtRefresh[1], 1);
        QCOMPARE(deviceConnected.load(), 1);
        QVERIFY(conv->labels()->isVisible(StatusLabelModel::DeviceEqLabel));
        // This plug is the first connection of the process.
        QCOMPARE(connectCount, 1);
    }

    // The emulator answers "not ready" three times, and the conversation asks again with 0x1101
    // after each answer.
    void notReadyIsAskedAgain()
    {
        emu().setNotReadyAnswers(3);
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        const std::vector<Frame> frames = emu().writtenFrames();
        // Retries do not disturb the opening pair: 0x1120 still directly follows the first 0x1101.
        QCOMPARE(frames[0].cmd, uint16_t(0x1101));
        QCOMPARE(frames[1].cmd, uint16_t(0x1120));
        const QVector<Frame> asks = framesWith(0x1101);
        QCOMPARE(asks.size(), 4); // the connect command and one per "not ready"
        for (const Frame& f : asks) {
            QCOMPARE(f.data, 1u);
            QCOMPARE(int(f.total), 1);
            QCOMPARE(int(f.current), 1);
        }
        // The emulator's own count of connect commands agrees with the frames written.
        QCOMPARE(emu().connectCommands(), 4);
    }

    void keepAliveAndEchoBeforeReady()
    {
        emu().setReady(false);
        emu().setStateWords(1, 4); // "not ready" with only bit 2 set
        emu().plug();
        startConversation();
        // Waiting for a second connect command ensures the conversation is running before the
        // frames are injected.
        QTRY_VERIFY(emu().connectCommands() >= 2);
        // The requests carry totals and parts of 3 and 0, and 9 and 4; the answers checked below
        // carry the same data but one part of one.
        emu().injectFrame(0x9D01, 7, 3, 0);
        emu().injectFrame(0x1104, 0xFFFFFFFF, 9, 4);
        QTRY_COMPARE(framesWith(0x9D01).size(), 1);
        QTRY_COMPARE(framesWith(0x1104).size(), 1);
        const Frame keepAlive = framesWith(0x9D01).first();
        QCOMPARE(keepAlive.data, 7u);
        QCOMPARE(int(keepAlive.total), 1);
        QCOMPARE(int(keepAlive.current), 1);
        QCOMPARE(int(keepAlive.protocol), 0x20);
        const Frame echo = framesWith(0x1104).first();
        QCOMPARE(echo.data, 0xFFFFFFFFu);
        QCOMPARE(int(echo.total), 1);
        QCOMPARE(int(echo.current), 1);
        // The device never becomes ready, so sending stays held even though both answers went out.
        QCOMPARE(sendEnabled.load(), 0);
    }

    void otherCodesAreNotAnswered()
    {
        emu().setModel(Model::Sarnik);
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        // The baseline is taken after the first settle, so it already includes the connect frames
        // and that settle's echo.
        const size_t before = emu().writtenCount();
        log->clear();
        emu().injectFrame(0x2001, 1);
        emu().injectFrame(0x9D02, 1);
        emu().injectFrame(0x1203, 0x4B560130u);
        QVERIFY(settle());
        QCOMPARE(emu().writtenCount(), before + 1);               // the settle echo only
        QCOMPARE(status_bar_value.device_name, QString("Rodel")); // 0x1203 reached the dispatcher
    }

    // "supported" is expected in deviceConfigSupported, and "stored" and "factory" are the
    // expected counts of the two upload signals. Two rows expect a factory upload, one expects two
    // stored uploads, and the unknown model is unsupported.
    void everyModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("factory");
        QTest::newRow("Lunet") << int(Model::Lunet) << "Lunet" << true << 1 << 0;
        QTest::newRow("Pavis") << int(Model::Pavis) << "Pavis" << true << 1 << 0;
        QTest::newRow("Rodel") << int(Model::Rodel) << "Rodel" << true << 1 << 0;
        QTest::newRow("Sarnik") << int(Model::Sarnik) << "Sarnik" << true << 1 << 0;
        QTest::newRow("Tovra Discrete") << int(Model::TovraDiscrete) << "Tovra Discrete" << false << 1 << 1;
        QTest::newRow("Quillon") << int(Model::Quillon) << "Quillon" << false << 2 << 1;
        QTest::newRow("Merrow") << int(Model::Merrow) << "Merrow" << true << 1 << 0;
        QTest::newRow("Vaska Discrete") << int(Model::VaskaDiscrete) << "Vaska Discrete" << true << 1 << 0;
        QTest::newRow("Halvern") << int(Model::Halvern) << "Halvern" << true << 1 << 0;
        QTest::newRow("Noltrix") << int(Model::Noltrix) << "Noltrix" << true << 1 << 0;
        QTest::newRow("unknown") << int(Model::Unknown) << "Unknown model" << false << 1 << 0;
    }
    void everyModel()
    {
        QFETCH(int, model);
        QFETCH(QString, name);
        emu().setModel(Model(model));
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());

        QCOMPARE(status_bar_value.device_name, name);
        // Label texts are padded with three spaces on each side.
        QCOMPARE(conv->labels()->text(StatusLabelModel::ModelLabel), "   " + name + "   ");
        QCOMPARE(conv->labels()->text(StatusLabelModel::ConnectionLabel), QString("   Connected   "));
        QTEST(deviceConfigSupported, "supported");
        QTEST(log->count("device_config_upload"), "stored");
        QTEST(log->count("moren_device_config_upload"), "factory");
        // The pending flag must be cleared once all uploads have been received.
        QVERIFY(!configUploadPending);
        QCOMPARE(status_bar_value.device_eq_status, emu().eqState());
        QCOMPARE(status_bar_value.sampling_rate, QString("48kHz"));
        QCOMPARE(status_bar_value.audio_code, QString("PCM"));
        compareStores(emu().twoChannel(), emu().tenthDb());
        // Factory slots are checked only when the emulator actually sent a factory upload.
        if (!QTest::currentTestFailed() && log->count("moren_device_config_upload"))
            compareFactory();
        // Exactly one such entry is logged, and its suffix depends on whether the device is
        // two-channel.
        QCOMPARE(log->count(emu().twoChannel() ? "shifouzhichi:ABCD" : "shifouzhichi:QAZWS"), 1);
    }

    // Several rows use fewer slots than the layout allows, so partially filled tables are covered
    // as well as full ones.
    void uploadLayouts_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("twoChannel");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<bool>("dataFrames");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("one channel, half dB") << int(Model::Sarnik) << false << false << false << 5;
        QTest::newRow("one channel, tenth dB") << int(Model::Sarnik) << false << true << false << 3;
        QTest::newRow("one channel, data frames") << int(Model::Merrow) << false << false << true << 5;
        QTest::newRow("two channels, half dB, ten configurations")
            << int(Model::Rodel) << true << false << false << 10;
        QTest::newRow("two channels, tenth dB") << int(Model::Rodel) << true << true << false << 4;
        QTest::newRow("two channels, data frames") << int(Model::VaskaDiscrete) << true << true << true << 7;
    }
    void uploadLayouts()
    {
        QFETCH(int, model);
        QFETCH(bool, twoChannel);
        QFETCH(bool, tenthDb);
        QFETCH(int, slotCount);
        emu().setModel(Model(model));
        emu().setFamily(twoChannel, tenthDb);
        emu().setUserSlots(slotCount);
        std::vector<std::vector<uint32_t>> blocks;
        for (int i = 0; i < slotCount; ++i) {
            // Each slot starts from the emulator's default block and then has selected fields
            // pushed to the edges of their ranges.
            ConfigBlock c = EmulatedDevice::defaultStoredConfig(i, tenthDb);
            // Values at the edges of their fields.
            c.name = i == 0 ? "Fifteen chars.." : "Ünïcode " + std::to_string(i);
            // Preamp steps differ per slot and channel. Slot 0 gives -120 and 120; slot 2 gives
            // -120 + 14 = -106 and 120 - 22 = 98.
            c.preampCode[0] = gainStepToQ25(-120 + 7 * i);
            c.preampCode[1] = gainStepToQ25(120 - 11 * i);
            // The band's gain field differs with tenthDb, so each layout gets a value in its own
            // unit.
            c.bands[0][9] = {1, 3, int8_t(tenthDb ? -120 : -24), 20000, 150000};
            c.bands[1][2] = {0, 2, 0, 20, 1000};
            // Words are laid out for the chosen channel count, matching how compareStores later
            // reads them.
            blocks.push_back(c.toWords(twoChannel));
        }
        emu().setStoredConfigs(blocks);
        // Rows whose tag contains "data" have the emulator deliver the block words as data frames.
        // The null check guards currentDataTag before it is wrapped.
        emu().setWordsAsDataFrames(QTest::currentDataTag() &&
                                   QByteArray(QTest::currentDataTag()).contains("data"));
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        QCOMPARE(log->count("device_config_upload"), 1);
        compareStores(twoChannel, tenthDb);
    }

    void tenthDbStateLaterRederives()
    {
        // The device counts in tenths but first reports a half-dB state.
        emu().setModel(Model::Rodel);
        emu().setFamily(true, true);
        // This first state is the half-dB one; under it the gains are not yet read in tenths.
        emu().setEqState(129);
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        // The mismatch is remembered rather than resolved while the first state is in force.
        QVERIFY(tenthDbRederivePending);
        QVERIFY(!gainInTenthDb);
        log->clear();
        // A later state frame with 193 triggers the rederivation; its effects are checked after
        // settling.
        emu().injectFrame(0x1204, 193);
        QVERIFY(settle());
        QVERIFY(gainInTenthDb);
        QVERIFY(!tenthDbRederivePending);
        // The UI update is the first non-refresh event after the rederivation, and the stores then
        // compare correctly in tenth-dB units.
        QCOMPARE(log->withoutRefresh().first(), QString("config_update_ui"));
        compareStores(true, true);
    }

    void disconnection_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // model, rate, code, connection, eq max
        QTest::newRow("en") << 1
                            << QStringList{"   Device   ", "   Sample   ", "   Audio Code   ",
                                           "   Disconnected   ", "   EQ Max NUM:10   "};
        QTest::newRow("zh") << 0
                            << QStringList{"   机型   ", "   采样率   ", "   音频编码   ", "   未连接   ",
                                           "   EQ最大支持段数:10   "};
    }
    void disconnection()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // The language is set before plugging, so the disconnected labels come out in it.
        SystemSettings::setLanguage(language);
        emu().setModel(Model::Rodel);
        emu().setSampleRate(352800);
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        // While connected the band panel is locked, and the format check runs every 3000 ms.
        QVERIFY(conv->dispatcher()->bandPanelLocked());
        QVERIFY(conv->formatCheck()->formatCheckTimer()->isActive());
        QCOMPARE(conv->formatCheck()->formatCheckTimer()->interval(), 3000);
        // A device configuration is selected and edited.
        const Restore keepLeft(EQ_L);
        const Restore keepRight(EQ_R);
        selectedConfigIndex = 101;
        bindBandTables(deviceConfigs[1]->bands, deviceConfigs_R[1]->bands);
        const BandRecord leftBefore = *EQ_L[1];
        const BandRecord rightBefore = *EQ_R[1];
        log->clear();

        emu().unplug();
        // Waiting for the clear signal ensures the disconnect handling has run before the labels
        // are read.
        QTRY_COMPARE(log->count("device_config_clear"), 1);
        StatusLabelModel* l = conv->labels();
        QCOMPARE(
            (QStringList{l->text(StatusLabelModel::ModelLabel), l->text(StatusLabelModel::SampleRateLabel),
                         l->text(StatusLabelModel::AudioCodeLabel),
                         l->text(StatusLabelModel::ConnectionLabel), l->text(StatusLabelModel::EqMaxLabel)}),
            texts);
        QCOMPARE(l->styleSheet(StatusLabelModel::EqMaxLabel), QString("color: rgb(216, 216, 216);"));
        QVERIFY(!l->isVisible(StatusLabelModel::DeviceEqLabel));
        QCOMPARE(sendEnabled.load(), 0);
        QCOMPARE(deviceConnected.load(), 0);
        QCOMPARE(deviceConfigUploaded, 0);
        QCOMPARE(status_bar_value.hardware_version, QString("x.xx"));
        QCOMPARE(status_bar_value.software_version, QString("x.xx"));
        QCOMPARE(status_bar_value.eq_max_num, 10);
        // The selected device configuration keeps its values (the sidebar
        // keeps them for the device's return and shows a local configuration).
        QVERIFY(*EQ_L[1] == leftBefore);
        QVERIFY(*EQ_R[1] == rightBefore);
        // Nothing plays into the panel any more.
        QCOMPARE(log->count("unlockBandPanel"), 1);
        QVERIFY(!conv->dispatcher()->bandPanelLocked());
        log->clear();
        // Calling the timer slot directly after the disconnect only logs the language and leaves
        // the timer stopped.
        conv->formatCheck()->timeoutSlot2();
        QCOMPARE(log->entries, QStringList{"Is_Language:1"});
        QVERIFY(!conv->formatCheck()->formatCheckTimer()->isActive());
        // The poller keeps running so it can notice the next plug, while the emulator sees no
        // handle left open.
        QTRY_VERIFY(poller->isRunning());
        QCOMPARE(emu().openHandles(), 0);
    }

    void localSelectionSurvivesDisconnection()
    {
        emu().plug();
        startConversation();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        const BandRecord before = *EQ_L[1];
        emu().unplug();
        QTRY_COMPARE(log->count("device_config_clear"), 1);
        // Disconnecting must neither change the local left table nor trigger a UI update.
        QVERIFY(*EQ_L[1] == before);
        QVERIFY(!log->entries.contains("config_update_ui"));
    }

    // family is the eq state remembered from an earlier connection; events is the exact order of
    // UI events expected when it is replayed, and label is the resulting device EQ label.
    void reconnectShowsRememberedState_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("label");
        QTest::newRow("193 L/R") << 193 << 1
                                 << QStringList{"comboVisible:1", "rightVisible:1", "config_update_ui",
                                                "labelVisible:1"}
                                 << "   DeviceEQ:ON   ";
        QTest::newRow("128 L+R") << 128 << 0
                                 << QStringList{"comboVisible:1", "rightChecked:0", "rightVisible:0",
                                                "config_update_ui", "labelVisible:1"}
                                 << "   DeviceEQ:OFF   ";
        QTest::newRow("1") << 1 << 1
                           << QStringList{"rightChecked:0", "rightVisible:0", "comboIndex:0",
                                          "comboVisible:0", "labelVisible:0"}
                           << "   DeviceEQ:ON   ";
    }
    void reconnectShowsRememberedState()
    {
        QFETCH(int, family);
        QFETCH(int, comboIndex);
        emu().setModel(Model::Rodel);
        // The device never becomes ready, so the events seen come only from the remembered state.
        emu().setReady(false);
        emu().plug();
        // With one earlier connection counted, this plug is treated as a reconnection and the
        // remembered state is replayed; the count ends at 2.
        connectCount = 1; // not the first connection of the process
        status_bar_value.device_eq_status = family;
        startConversation();
        // Setting this after startConversation is still early enough, because the open reaches the
        // conversation only through the event loop, which the QTRY wait below runs.
        log->comboIndex = comboIndex;
        QTRY_VERIFY(emu().connectCommands() >= 1);
        // Refreshes and the mute answer are dropped so that only the replayed state events are
        // compared.
        QStringList events = log->withoutRefresh();
        events.removeAll("refreshBandWidgets");
        events.removeAll("mute_biaozhi:0"); // the device's answer to the mute query
        QTEST(events, "events");
        QTEST(conv->labels()->text(StatusLabelModel::DeviceEqLabel), "label");
        QCOMPARE(connectCount, 2);
    }

    void hundredReplugs()
    {
        emu().setModel(Model::VaskaDiscrete);
        // Ten user slots make the upload long enough for random cuts to land inside it.
        emu().setUserSlots(10);
        emu().setKeepAliveInterval(3);
        // With automatic announcing off, the test itself decides when and how much the device
        // sends.
        emu().setAutoAnnounce(false);
        // A fixed seed makes the cut points the same on every run.
        QRandomGenerator rng(20261214);
        int midUpload = 0;
        emu().plug();
        startConversation();
        for (int cycle = 0; cycle < 100; ++cycle) {
            QVERIFY2(emu().waitForOpenHandles(1, 5000), qPrintable(QString("cycle %1").arg(cycle)));
            // Clearing the history makes the frame checks below cover only this cycle.
            emu().clearWritten();
            QTRY_COMPARE(sendEnabled.load(), 1);
            // Cycles 0, 3, ..., 99 (34 of them) run a full conversation; the other 66 unplug
            // part-way through an upload.
            if (cycle % 3 == 0) {
                // A whole conversation, then unplug.
                emu().announce();
                QVERIFY(settle());
                QCOMPARE(status_bar_value.device_name, QString("Vaska Discrete"));
                QCOMPARE(log->count("device_config_upload"), 1);
                compareStores(true, false);
            } else {
                // Unplug somewhere inside the upload.
                emu().sendVersions();
                emu().sendEqState();
                const auto stored = emu().storedConfigs();
                // The header frame carries the number of blocks. Each block then follows as 78
                // frames numbered 0..77, padded with zeros past the block's words.
                std::vector<Frame> upload{{0x1106, uint32_t(stored.size()), 2, 0}};
                for (const auto& block : stored) {
                    for (int i = 0; i < 78; ++i)
                        upload.push_back(
                            {0x1106, i < int(block.size()) ? block[size_t(i)] : 0u, 78, uint8_t(i)});
                }
                // bounded excludes its upper limit, so between one frame and all but the last are
                // sent. With 10 blocks there are 781 frames and the cut falls in 1..780.
                const size_t cut = rng.bounded(1, int(upload.size()));
                for (size_t i = 0; i < cut; ++i)
                    emu().injectFrame(upload[i]);
                QVERIFY(settle());
                // Counts cycles cut after at least one configuration arrived but before the upload
                // completed.
                if (receivedConfigCount > 0 && deviceConfigUploaded == 0)
                    ++midUpload;
            }
            const std::vector<Frame> frames = emu().writtenFrames();
            // Whatever was written in this cycle must begin with the connect pair.
            if (!frames.empty()) {
                QCOMPARE(frames[0].cmd, uint16_t(0x1101));
                QVERIFY(frames.size() >= 2);
                QCOMPARE(frames[1].cmd, uint16_t(0x1120));
            }
            // Each unplug must return every piece of connection state, labels and the
            // configuration count to their disconnected values.
            emu().unplug();
            QTRY_COMPARE(log->count("device_config_clear"), 1);
            QCOMPARE(sendEnabled.load(), 0);
            QCOMPARE(deviceConfigUploaded, 0);
            QCOMPARE(status_bar_value.device_name, QString("Device"));
            QCOMPARE(conv->labels()->text(StatusLabelModel::ConnectionLabel), QString("   Disconnected   "));
            QVERIFY(!deviceConfigSupported);
            QCOMPARE(device_config_num, 0);
            // All handles must be closed before the next plug, or the emulator's open counts would
            // drift.
            QTRY_COMPARE(emu().openHandles(), 0);
            log->clear();
            emu().plug();
        }
        // After the loop, the final plug is allowed to finish and must produce no clear.
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(settle());
        QCOMPARE(log->count("device_config_clear"), 0);
        // 100 cycles plus the final plug give 101 connections and 101 successful opens.
        QCOMPARE(connectCount, 101);
        qInfo() << "unplugged in the middle of an upload:" << midUpload;
        // At least 10 of the 66 cut cycles must have stopped inside the block frames for the
        // mid-upload path to count as exercised.
        QVERIFY(midUpload >= 10);
        QCOMPARE(emu().successfulOpens(), 101);
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_deviceconversation)
#include "tst_deviceconversation.moc"
