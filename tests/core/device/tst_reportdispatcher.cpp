/*
 * Feeds decoded reports one at a time to ReportDispatcher::do_cmd_S and checks what it leaves
 * behind: the shared device state, the texts and styles of the status labels, and the ordered list
 * of events the rig records for each UI request. init builds a fresh rig with start(this) and
 * cleanup tears it down, so a test sees default state unless it presets it. Most tests preset
 * state first (firmware, pending uploads, language, model name, shown slot) because the
 * dispatcher's choices read it. withoutRefresh gives the recorded events without the
 * refreshVersionInfo entry, so the expected lists need not repeat it.
 */
#include "support/DispatcherTestKit.h"

#include "core/device/ReportDispatcher.h"
#include "core/model/DeviceIdTable.h"

#include <QtTest>

// The report dispatcher driven frame by frame: what it writes into the
// device state and the status texts, and what it asks for and announces, in
// which order.
class tst_reportdispatcher : public QObject, private DispatcherRig
{
    Q_OBJECT

    void feed(quint32 cmd, quint32 data, quint8 total = 1, quint8 current = 1)
    {
        // Defaults to a single-frame report, total and current 1, which every test here sends.
        dispatcher->do_cmd_S(reportFrame(cmd, data, total, current));
    }

private slots:
    void init() { start(this); }
    void cleanup() { stop(); }

    // Rows preset firmware, the pending-upload flag and the support flag, then give the expected
    // model name, flags, events, tenth-dB mode and inactive state. Traced through the rows: a
    // supported model with an upload pending emits device_config_upload and clears pending; an
    // unsupported one emits moren_device_config_upload as well; identifier 0x4B560150 and
    // identifiers outside the table leave pending set and emit only addButton.
    void identification_data()
    {
        QTest::addColumn<quint32>("cmd");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<double>("firmware");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("supportedBefore");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("pendingAfter");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<bool>("inactive");

        // 0x1203 carries the model identifier in its data; 0x1207 identifies with data 0 and gives
        // addButton:0 instead of addButton:1.
        const quint32 id = 0x1203, id2 = 0x1207;
        const QStringList none = {"addButton:1"};
        const QStringList stored = {"addButton:1", "device_config_upload"};
        const QStringList both = {"addButton:1", "device_config_upload", "moren_device_config_upload"};
        auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
        row("Lunet pending") << id << 0x4B560110u << 1.0 << true << false << "Lunet" << true << false
                             << stored << true << true;
        row("Lunet idle") << id << 0x4B560110u << 1.0 << false << false << "Lunet" << true << false << none
                          << false << true;
        row("Pavis pending") << id << 0x4B560120u << 1.0 << true << false << "Pavis" << true << false
                             << stored << true << true;
        // Identifier 0x4B560130 emits device_config_upload even when nothing is pending.
        row("Rodel idle announces") << id << 0x4B560130u << 0.0 << false << false << "Rodel" << true << false
                                    << stored << false << false;
        row("Rodel pending") << id << 0x4B560130u << 0.0 << true << false << "Rodel" << true << false
                             << stored << false << false;
        // For 0x4B560140 support starts at firmware 1.49: 1.48 leaves it unsupported, and 0.0, a
        // version never read, keeps the preset flags as they were.
        row("Sarnik 1.49") << id << 0x4B560140u << 1.49 << true << false << "Sarnik" << true << false
                           << stored << false << false;
        row("Sarnik 1.48") << id << 0x4B560140u << 1.48 << true << true << "Sarnik" << false << false << both
                           << false << false;
        row("Sarnik 1.48 idle") << id << 0x4B560140u << 1.48 << false << true << "Sarnik" << false << false
                                << none << false << false;
        row("Sarnik unknown firmware")
            << id << 0x4B560140u << 0.0 << true << true << "Sarnik" << true << true << none << false << false;
        row("Tovra pending") << id << 0x4B560150u << 1.0 << true << true << "Tovra Discrete" << false << true
                             << none << false << false;
        row("Quillon pending") << id << 0x4B560160u << 2.0 << true << true << "Quillon" << false << false
                               << both << false << false;
        row("Quillon idle") << id << 0x4B560160u << 2.0 << false << true << "Quillon" << false << false
                            << none << false << false;
        // 0x4B560180 needs firmware above 1.12 and 0x4B5601A0 above 0.28.
        row("Merrow 1.12") << id << 0x4B560180u << 1.12 << true << true << "Merrow" << false << false << both
                           << false << false;
        row("Merrow 1.13") << id << 0x4B560180u << 1.13 << true << false << "Merrow" << true << false
                           << stored << false << false;
        row("Vaska pending") << id << 0x4B560190u << 0.0 << true << false << "Vaska Discrete" << true << false
                             << stored << false << false;
        row("Vaska idle") << id << 0x4B560190u << 0.0 << false << false << "Vaska Discrete" << true << false
                          << none << false << false;
        row("Halvern 0.28") << id << 0x4B5601A0u << 0.28 << true << true << "Halvern" << false << false
                            << both << false << false;
        row("Halvern 0.29") << id << 0x4B5601A0u << 0.29 << true << false << "Halvern" << true << false
                            << stored << false << false;
        row("Noltrix pending") << id2 << 0u << 0.0 << true << false << "Noltrix" << true << false
                               << QStringList{"addButton:0", "device_config_upload"} << false << false;
        row("unknown id") << id << 0x12345678u << 1.0 << true << false << "Unknown model" << false << true
                          << none << false << false;
    }
    // A device that identifies before its uploads has its list announced once
    // they are complete, not before (an empty list) and not never.
    void identificationBeforeTheUploads_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::newRow("Lunet") << 0x4B560110u;
        QTest::newRow("Rodel") << 0x4B560130u;
        QTest::newRow("Vaska Discrete") << 0x4B560190u;
    }
    void identificationBeforeTheUploads()
    {
        QFETCH(quint32, id);
        // Nothing pending and no upload received yet: the identification must defer its
        // announcement, as configAnnounceAwaitsUpload shows, while still marking the model as
        // supporting stored configurations.
        configUploadPending = false;
        deviceConfigUploaded = 0;
        feed(0x1203, id);
        QVERIFY(!log->withoutRefresh().contains("device_config_upload"));
        QVERIFY(configAnnounceAwaitsUpload);
        QVERIFY(deviceConfigSupported);
    }

    void identification()
    {
        QFETCH(quint32, cmd);
        QFETCH(quint32, id);
        QFETCH(double, firmware);
        QFETCH(bool, pending);
        QFETCH(bool, supportedBefore);
        // Firmware, pending and support flags are preset per row because the identification reads
        // and rewrites them.
        softwareVersion = firmware;
        configUploadPending = pending;
        deviceConfigSupported = supportedBefore;
        deviceConfigUploaded = 1; // the uploads came before the identification

        feed(cmd, id);

        QTEST(status_bar_value.device_name, "name");
        QTEST(deviceConfigSupported, "supported");
        QTEST(configUploadPending, "pendingAfter");
        QTEST(log->withoutRefresh(), "events");
        QCOMPARE(log->entries.last(), QString("refreshVersionInfo"));
        QTEST(gainInTenthDb, "tenthDb");
        QTEST(dispatcher->localConfigInactive(), "inactive");
        // The two model flags are set only when the identification arrives with an upload pending;
        // the idle rows leave them false.
        QCOMPARE(modelIsLunet, status_bar_value.device_name == "Lunet" && pending);
        QCOMPARE(modelIsPavis, status_bar_value.device_name == "Pavis" && pending);
        // Whatever the model, the link is up and says so.
        QCOMPARE(labels->text(StatusLabelModel::ConnectionLabel), QString("   Connected   "));
        // Label texts carry three spaces on each side.
        QCOMPARE(labels->text(StatusLabelModel::ModelLabel), "   " + status_bar_value.device_name + "   ");
    }

    void identificationTexts_data()
    {
        // Language 0 gives the texts of the zh rows and 1 the English ones; only 0x4B560110 gets
        // the red inactive-local-config note, while 0x4B560130 and an identifier outside the table
        // leave that label empty and unstyled.
        QTest::addColumn<int>("language");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("eqMax");
        QTest::addColumn<QString>("eqMaxStyle");
        QTest::newRow("zh Lunet") << 0 << 0x4B560110u << "   已连接   "
                                  << "   本地配置不生效，如需应用可右键导入至用户配置   "
                                  << "color:red;";
        QTest::newRow("en Lunet") << 1 << 0x4B560110u << "   Connected   "
                                  << "Local config is inactive. Right-click to import to User Config"
                                  << "color:red;";
        QTest::newRow("zh Rodel") << 0 << 0x4B560130u << "   已连接   " << QString() << QString();
        QTest::newRow("zh unknown") << 0 << 0x4B5601FFu << "   已连接   " << QString() << QString();
    }
    void identificationTexts()
    {
        QFETCH(int, language);
        QFETCH(quint32, id);
        SystemSettings::setLanguage(language);
        feed(0x1203, id);
        QTEST(labels->text(StatusLabelModel::ConnectionLabel), "connection");
        QTEST(labels->text(StatusLabelModel::EqMaxLabel), "eqMax");
        QTEST(labels->styleSheet(StatusLabelModel::EqMaxLabel), "eqMaxStyle");
    }

    void noltrixIgnoresLaterIdentification()
    {
        // After a 0x1207 identification a later 0x1203 neither renames nor logs, a 0x1107 rate is
        // dropped, and only 0x1125 sets the sample rate.
        feed(0x1207, 0);
        log->clear();
        // Pending is set so that an accepted 0x1203 would have produced events to see.
        configUploadPending = true;
        feed(0x1203, 0x4B560130u);
        QCOMPARE(status_bar_value.device_name, QString("Noltrix"));
        QVERIFY(log->entries.isEmpty()); // not even the settings refresh
        feed(0x1107, 48000);
        QVERIFY(log->entries.isEmpty());
        QCOMPARE(status_bar_value.sampling_rate, QString());
        feed(0x1125, 48000);
        QCOMPARE(status_bar_value.sampling_rate, QString("48kHz"));
    }

    // The word is read as hex digits taken as decimal, the last two being hundredths: 0x149 gives
    // 1.49 and 0x1005 gives 10.05. A letter digit, as in 0x1A2, gives the text 0.00 and leaves the
    // firmware number untouched, while 0 sets it to 0.0; a hardware version (0x1201) never changes
    // it.
    void versions_data()
    {
        QTest::addColumn<quint32>("cmd");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("firmware");
        QTest::newRow("software 1.49") << 0x1202u << 0x149u << "1.49" << 1.49;
        QTest::newRow("software letter") << 0x1202u << 0x1A2u << "0.00" << 7.5;
        QTest::newRow("software zero") << 0x1202u << 0u << "0.00" << 0.0;
        QTest::newRow("software 10.05") << 0x1202u << 0x1005u << "10.05" << 10.05;
        QTest::newRow("hardware 1.12") << 0x1201u << 0x112u << "1.12" << 7.5;
    }
    void versions()
    {
        QFETCH(quint32, cmd);
        QFETCH(quint32, word);
        // 7.5 is a value no row produces, so an untouched firmware number is visible.
        softwareVersion = 7.5;
        feed(cmd, word);
        QTEST(cmd == 0x1202u ? status_bar_value.software_version : status_bar_value.hardware_version, "text");
        QTEST(softwareVersion, "firmware");
    }

    void firmwareBoundaryIsExact()
    {
        // 1.12 read from the device equals the constant: not above it.
        feed(0x1202, 0x112);
        // Pending is set so each identification decides support again; the second one runs with
        // firmware 1.13.
        configUploadPending = true;
        feed(0x1203, 0x4B560180u);
        QVERIFY(!deviceConfigSupported);
        feed(0x1202, 0x113);
        feed(0x1203, 0x4B560180u);
        QVERIFY(deviceConfigSupported);
    }

    // 0x1204 carries the device EQ state. In these rows 0, 1, 130 and 194 are handled as one
    // channel and hide the selector, while 128, 129, 192 and 193 show it; 192, 193 and 194 switch
    // gains to tenths of a decibel, and only 0, 128 and 192 give EQ OFF.
    void eqState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("tenthDb");
        const QStringList oneChannel = {"comboVisible:0", "rightVisible:0", "labelVisible:0"};
        QTest::newRow("0") << 0 << 0 << "Rodel" << (oneChannel + QStringList{"shifouzhichi:QAZWS"})
                           << "   DeviceEQ:OFF   " << false;
        QTest::newRow("1") << 1 << 0 << "Rodel" << (oneChannel + QStringList{"shifouzhichi:QAZWS"})
                           << "   DeviceEQ:ON   " << false;
        QTest::newRow("130") << 130 << 0 << "Rodel" << (oneChannel + QStringList{"shifouzhichi:QAZWS"})
                             << "   DeviceEQ:ON   " << false;
        QTest::newRow("194") << 194 << 0 << "Rodel" << (oneChannel + QStringList{"shifouzhichi:QAZWS"})
                             << "   DeviceEQ:ON   " << true;
        QTest::newRow("128 L+R") << 128 << 0 << "Rodel"
                                 << QStringList{"comboVisible:1", "rightChecked:0", "config_update_ui2",
                                                "rightVisible:0", "labelVisible:1", "shifouzhichi:ABCD"}
                                 << "   DeviceEQ:OFF   " << false;
        QTest::newRow("192 L/R") << 192 << 1 << "Rodel"
                                 << QStringList{"comboVisible:1", "rightVisible:1", "config_update_ui2",
                                                "labelVisible:1", "shifouzhichi:ABCD"}
                                 << "   DeviceEQ:OFF   " << true;
        // With the model name preset in this row the same layout requests config_update_ui instead
        // of config_update_ui2.
        QTest::newRow("129 Tovra") << 129 << 1 << "Tovra Discrete"
                                   << QStringList{"comboVisible:1", "rightVisible:1", "config_update_ui",
                                                  "labelVisible:1", "shifouzhichi:ABCD"}
                                   << "   DeviceEQ:ON   " << false;
        QTest::newRow("193 other") << 193 << 0 << "Merrow"
                                   << QStringList{"comboVisible:1", "rightChecked:0", "config_update_ui2",
                                                  "rightVisible:0", "labelVisible:1", "shifouzhichi:ABCD"}
                                   << "   DeviceEQ:ON   " << true;
    }
    void eqState()
    {
        QFETCH(int, state);
        QFETCH(int, comboIndex);
        QFETCH(QString, model);
        // The combo index and model name are preset because the two-channel branch reads them:
        // index 0 leads to rightChecked:0 and rightVisible:0.
        log->comboIndex = comboIndex;
        status_bar_value.device_name = model;
        feed(0x1204, quint32(state));
        QTEST(log->withoutRefresh(), "events");
        QTEST(labels->text(StatusLabelModel::DeviceEqLabel), "label");
        QTEST(gainInTenthDb, "tenthDb");
        QCOMPARE(status_bar_value.device_eq_status, state);
    }

    void eqStateChineseLabel()
    {
        SystemSettings::setLanguage(0);
        // 0x1208 updates the same device EQ label as 0x1204; language 0 selects these texts.
        feed(0x1208, 129);
        QCOMPARE(labels->text(StatusLabelModel::DeviceEqLabel), QString("   设备EQ:开   "));
        feed(0x1208, 0);
        QCOMPARE(labels->text(StatusLabelModel::DeviceEqLabel), QString("   设备EQ:关   "));
    }

    void tenthDbStateWithNothingToRederive()
    {
        // With a tenth-dB re-derivation pending but no device configurations, the state frame
        // requests config_update_ui first and clears the pending flag.
        tenthDbRederivePending = true;
        device_config_num = 0;
        feed(0x1204, 193);
        QCOMPARE(log->withoutRefresh().first(), QString("config_update_ui"));
        QVERIFY(!tenthDbRederivePending);
    }

    // Rates up to 192000 leave the band panel open with 10 EQ bands; 352800 and above lock it and
    // report 0. DSD rates print in MHz with two decimals cut, not rounded, so 22579200 gives
    // 22.57. A rate outside the table prints Sample with code AudioCode, or DSD for 45158400, and
    // is still locked or not: 32000 stays open, 400000 is locked.
    void sampleRate_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("eqMax");
        QTest::newRow("44.1") << 44100u << "44.1kHz"
                              << "PCM" << false << 10;
        QTest::newRow("48") << 48000u << "48kHz"
                            << "PCM" << false << 10;
        QTest::newRow("88.2") << 88200u << "88.2kHz"
                              << "PCM" << false << 10;
        QTest::newRow("96") << 96000u << "96kHz"
                            << "PCM" << false << 10;
        QTest::newRow("176.4") << 176400u << "176.4kHz"
                               << "PCM" << false << 10;
        QTest::newRow("192") << 192000u << "192kHz"
                             << "PCM" << false << 10;
        QTest::newRow("352.8") << 352800u << "352.8kHz"
                               << "PCM" << true << 0;
        QTest::newRow("384") << 384000u << "384kHz"
                             << "PCM" << true << 0;
        QTest::newRow("705.6") << 705600u << "705.6kHz"
                               << "PCM" << true << 0;
        QTest::newRow("768") << 768000u << "768kHz"
                             << "PCM" << true << 0;
        QTest::newRow("DSD64") << 2822400u << "2.82MHz"
                               << "DSD" << true << 0;
        QTest::newRow("DSD128") << 5644800u << "5.64MHz"
                                << "DSD" << true << 0;
        QTest::newRow("DSD256") << 11289600u << "11.28MHz"
                                << "DSD" << true << 0;
        QTest::newRow("DSD512") << 22579200u << "22.57MHz"
                                << "DSD" << true << 0;
        QTest::newRow("unknown low") << 32000u << "Sample"
                                     << "AudioCode" << false << 10;
        QTest::newRow("unknown high") << 400000u << "Sample"
                                      << "AudioCode" << true << 0;
        QTest::newRow("unknown DSD") << 45158400u << "Sample"
                                     << "DSD" << true << 0;
    }
    void sampleRate()
    {
        QFETCH(quint32, rate);
        QFETCH(bool, locked);
        feed(0x1125, rate);
        QTEST(status_bar_value.sampling_rate, "text");
        QTEST(status_bar_value.audio_code, "code");
        QTEST(status_bar_value.eq_max_num, "eqMax");
        QCOMPARE(labels->text(StatusLabelModel::SampleRateLabel),
                 "   " + status_bar_value.sampling_rate + "   ");
        QCOMPARE(labels->text(StatusLabelModel::AudioCodeLabel), "   " + status_bar_value.audio_code + "   ");
        QCOMPARE(dispatcher->bandPanelLocked(), locked);
        // Each rate frame sends exactly one lock or one unlock, and one formatCheck only when
        // locked.
        QCOMPARE(log->count("lockBandPanel"), locked ? 1 : 0);
        QCOMPARE(log->count("unlockBandPanel"), locked ? 0 : 1);
        QCOMPARE(log->count("formatCheck"), locked ? 1 : 0);
        // update_EQ_NUM is the last event before the refresh, whatever the rate.
        QCOMPARE(log->withoutRefresh().last(), QString("update_EQ_NUM"));
        if (locked) {
            QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel),
                     QString("   PEQ does not support the current sampling rate   "));
            QCOMPARE(labels->styleSheet(StatusLabelModel::EqMaxLabel), QString("color:red;"));
            // A locked rate must not request the language refresh with 1; the order test shows it
            // sends Is_Language:0 instead.
            QVERIFY(!log->entries.contains("Is_Language:1"));
        } else {
            QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel), QString("   EQ Max NUM:10   "));
            QCOMPARE(labels->styleSheet(StatusLabelModel::EqMaxLabel), QString());
            QCOMPARE(log->count("Is_Language:1"), 1);
        }
    }

    void sampleRateOrder()
    {
        // The panel is locked or unlocked first, then the band widgets are redrawn, then the
        // language refresh, and the EQ count update comes last.
        feed(0x1125, 352800);
        QCOMPARE(log->withoutRefresh(), (QStringList{"lockBandPanel", "formatCheck", "refreshBandWidgets",
                                                     "Is_Language:0", "update_EQ_NUM"}));
        log->clear();
        // 0x1107 is handled as a sample rate too, and an open rate unlocks the panel again.
        feed(0x1107, 48000);
        QCOMPARE(log->withoutRefresh(),
                 (QStringList{"unlockBandPanel", "refreshBandWidgets", "Is_Language:1", "update_EQ_NUM"}));
        QCOMPARE(log->entries.last(), QString("refreshVersionInfo"));
    }

    void sampleRateChineseTexts()
    {
        SystemSettings::setLanguage(0);
        feed(0x1125, 352800);
        // The locked text in language 0 carries no padding, unlike the unlocked one.
        QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel), QString("当前采样率不支持PEQ"));
        feed(0x1125, 96000);
        QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel), QString("   EQ最大支持段数:10   "));
    }

    void presetLockedPanelStaysReadOnly()
    {
        // With these preset names and no support for stored configurations, an open rate keeps the
        // panel read-only: no unlock is sent, though the EQ count and label still show 10.
        biaozhi_name = "yyyy";
        selectedDeviceConfigName = "Warm";
        deviceConfigSupported = false;
        feed(0x1125, 48000);
        QCOMPARE(log->count("unlockBandPanel"), 0);
        QCOMPARE(status_bar_value.eq_max_num, 10);
        QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel), QString("   EQ Max NUM:10   "));
    }

    void inactiveLocalConfigTextSurvivesRates()
    {
        // After identifier 0x4B560120 the inactive-local-config note replaces the rate texts in
        // red through both a locked and an open rate.
        feed(0x1203, 0x4B560120u); // Pavis
        feed(0x1125, 352800);
        QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel),
                 QString("Local config is inactive. Right-click to import to User Config"));
        feed(0x1125, 44100);
        QCOMPARE(labels->styleSheet(StatusLabelModel::EqMaxLabel), QString("color:red;"));
        QCOMPARE(labels->text(StatusLabelModel::EqMaxLabel),
                 QString("Local config is inactive. Right-click to import to User Config"));
    }

    void standbyHoldsRates()
    {
        feed(0x1125, 48000);
        // 0x1114 with data 1 puts the dispatcher in standby: rate frames then change nothing and
        // log only refreshVersionInfo, until 0x1114 with 0 lets the next rate through.
        feed(0x1114, 1);
        QCOMPARE(deviceStandby, 1);
        log->clear();
        feed(0x1125, 352800);
        QCOMPARE(status_bar_value.sampling_rate, QString("48kHz"));
        QCOMPARE(log->entries, QStringList{"refreshVersionInfo"});
        feed(0x1114, 0);
        feed(0x1125, 352800);
        QCOMPARE(status_bar_value.sampling_rate, QString("352.8kHz"));
    }

    void mute_data()
    {
        // 0x1116 stores the data as a signed int, so 0xFFFFFFFF is -1, but the event passes on
        // only 0 and 1 and reports -1 for any other value.
        QTest::addColumn<quint32>("data");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("event");
        QTest::newRow("off") << 0u << 0 << "mute_biaozhi:0";
        QTest::newRow("on") << 1u << 1 << "mute_biaozhi:1";
        QTest::newRow("other") << 2u << 2 << "mute_biaozhi:-1";
        QTest::newRow("minus") << 0xFFFFFFFFu << -1 << "mute_biaozhi:-1";
    }
    void mute()
    {
        QFETCH(quint32, data);
        feed(0x1116, data);
        QTEST(deviceAutoMuteState, "stored");
        QTEST(log->withoutRefresh().join(','), "event");
    }

    // An identifier no model has, on a two-channel device: taken as a known
    // model of that family, so its stored configurations are listed.
    void unknownTwoChannelModel_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("two channels, tenth dB")
            << 193 << true << QStringList{"addButton:1", "device_config_upload"};
        QTest::newRow("two channels, half dB")
            << 129 << true << QStringList{"addButton:1", "device_config_upload"};
        QTest::newRow("one channel") << 1 << false << QStringList{"addButton:1"};
    }
    void unknownTwoChannelModel()
    {
        QFETCH(int, state);
        // The EQ state comes before the identification and the log is cleared, so only the
        // identification's events are compared; states 193 and 129 mark a two-channel device,
        // which makes an identifier outside the table support stored configurations, while state 1
        // does not.
        feed(0x1204, quint32(state));
        log->clear();
        configUploadPending = true;
        deviceConfigUploaded = 1;
        deviceConfigSupported = false;
        feed(0x1203, 0x12345678u);
        QCOMPARE(status_bar_value.device_name, QString("Unknown model"));
        QCOMPARE(labels->text(StatusLabelModel::ModelLabel), QString("   Unknown model   "));
        QTEST(deviceConfigSupported, "supported");
        QTEST(log->withoutRefresh(), "events");
        // Pending is cleared exactly when support was granted.
        QCOMPARE(configUploadPending, !deviceConfigSupported);
    }

    void currentConfig_data()
    {
        // 0x120A stores the slot when it is valid and -1 otherwise, yet the event carries the raw
        // value, as 57 shows.
        QTest::addColumn<quint32>("data");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("connected");
        // "none" and what is no slot select nothing: the device keeps what it plays
        QTest::newRow("none") << 0xFFFFFFFFu << -1 << "device_select_upload:-1" << true;
        QTest::newRow("slot 3") << 3u << 3 << "device_select_upload:3" << true;
        QTest::newRow("beyond the slots") << 57u << -1 << "device_select_upload:57" << true;
        // before the device answered the connect command: logged, nothing selected
        QTest::newRow("before the connection") << 3u << -1 << "" << false;
    }
    void currentConfig()
    {
        QFETCH(quint32, data);
        QFETCH(bool, connected);
        // sendEnabled is preset directly because whether the frame selects anything depends on it.
        sendEnabled = connected ? 1 : 0;
        feed(0x120A, data);
        QTEST(currentDeviceConfig, "stored");
        QTEST(log->withoutRefresh().join(','), "event");
    }

    void lrMask_data()
    {
        // The mask holds one bit per slot, and the bit of the slot shown picks the channel layout:
        // shown slot 2 with mask 0x3 has bit 2 clear, giving index 0 and marker glsuji, while 0x4
        // sets it and gives index 1 with an empty marker, or assas when modelIsLunet is set.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("shown");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<bool>("lunet");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("marker");
        QTest::newRow("slot 2 clear") << 2 << 2 << 0x3u << false << 0 << "glsuji";
        QTest::newRow("slot 2 set") << 2 << 2 << 0x4u << false << 1 << "";
        QTest::newRow("slot 2 set Lunet") << 2 << 2 << 0x4u << true << 1 << "assas";
        // the slot shown decides, also before (or without) a report of the current one
        QTest::newRow("none reported, shown slot set") << -1 << 0 << 0x1u << false << 1 << "";
        QTest::newRow("none reported, shown slot clear") << -1 << 0 << 0xFFFFFFFEu << false << 0 << "glsuji";
        QTest::newRow("another reported, shown slot set") << 3 << 1 << 0x2u << false << 1 << "";
    }
    void lrMask()
    {
        QFETCH(int, current);
        QFETCH(int, shown);
        QFETCH(quint32, mask);
        QFETCH(bool, lunet);
        QFETCH(int, index);
        currentDeviceConfig = current;
        modelIsLunet = lunet;
        // The selector starts at the other index, so the expected comboIndex event cannot already
        // be in place.
        log->comboIndex = 1 - index;
        selectedConfigIndex = 100 + shown; // a configuration of the device is shown
        feed(0x1112, mask);
        QCOMPARE(lrModeMask, int(mask));
        // The mask is kept both in lrModeMask and in tem_ui_biao.
        QCOMPARE(tem_ui_biao, int(mask));
        QTEST(channelModeMarker, "marker");
        QCOMPARE(log->withoutRefresh(),
                 (QStringList{QString("comboIndex:%1").arg(index), QString("rightVisible:%1").arg(index)}));
        // The first mask report also marks the tenth-dB derivation as pending.
        QVERIFY(tenthDbRederivePending);

        // A second report of the same connection only updates the mask.
        log->clear();
        feed(0x1112, 0x1);
        // The mask is still stored although no selector moves.
        QCOMPARE(lrModeMask, 1);
        QVERIFY(log->withoutRefresh().isEmpty());
    }

    // While a local configuration is shown the device's mask moves no
    // selector: the local configuration keeps its own mode.
    void lrMaskLeavesALocalConfigurationsMode()
    {
        // Indexes below 100 stand for local configurations, as 100 plus the slot stands for a
        // device configuration in lrMask.
        currentDeviceConfig = 1;
        selectedConfigIndex = 0;
        log->comboIndex = 0;
        feed(0x1112, 0x2);
        QCOMPARE(lrModeMask, 2);
        QVERIFY(log->withoutRefresh().isEmpty());
        // The re-derivation is marked even though no selector moved.
        QVERIFY(tenthDbRederivePending);
    }

    void ignoredCodesStillRefreshSettings_data()
    {
        QTest::addColumn<quint32>("cmd");
        // These codes, including ones outside the 0x11xx and 0x12xx ranges, change no state; each
        // still logs refreshVersionInfo and nothing else.
        for (quint32 cmd : {0x1102u, 0x1103u, 0x1108u, 0x110Du, 0x1115u, 0x1124u, 0x1205u, 0x1209u, 0x13FFu,
                            0x1001u, 0x110Eu})
            QTest::newRow(qPrintable(QString::number(cmd, 16))) << cmd;
    }
    void ignoredCodesStillRefreshSettings()
    {
        QFETCH(quint32, cmd);
        // The state is copied first so the model name can be checked unchanged afterwards.
        const StatusBarValue before = status_bar_value;
        feed(cmd, 7);
        QCOMPARE(log->entries, QStringList{"refreshVersionInfo"});
        QCOMPARE(status_bar_value.device_name, before.device_name);
        // sendEnabled stays 0: none of these codes enables sending.
        QCOMPARE(sendEnabled.load(), 0);
    }

    void readyAnswer_data()
    {
        // 0x1101 counts as ready for the odd values 1 and 5 and for the top bit alone, but not for
        // 0 or 4.
        QTest::addColumn<quint32>("data");
        QTest::addColumn<bool>("ready");
        QTest::newRow("0") << 0u << false;
        QTest::newRow("4") << 4u << false;
        QTest::newRow("1") << 1u << true;
        QTest::newRow("5") << 5u << true;
        QTest::newRow("top bit") << 0x80000000u << true;
    }
    void readyAnswer()
    {
        QFETCH(quint32, data);
        QFETCH(bool, ready);
        feed(0x1101, data);
        // Ready sets both sendEnabled and deviceConnected and redraws the band widgets once; not
        // ready does neither.
        QCOMPARE(sendEnabled.load(), ready ? 1 : 0);
        QCOMPARE(deviceConnected.load(), ready ? 1 : 0);
        QCOMPARE(log->count("refreshBandWidgets"), ready ? 1 : 0);
    }

    void readyTovraRefreshesAndUploads()
    {
        // With this model name preset, ready also requests config_update_ui after the redraw.
        status_bar_value.device_name = "Tovra Discrete";
        feed(0x1101, 1);
        QCOMPARE(log->withoutRefresh(), (QStringList{"refreshBandWidgets", "config_update_ui"}));
    }
};

QTEST_MAIN(tst_reportdispatcher)
#include "tst_reportdispatcher.moc"
