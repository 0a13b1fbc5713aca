#include "EmulatedDevice.h"
#include "core/device/DeviceCommand.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/UiConfigMap.h"
#include "support/EmulatedLink.h"
#include "support/TestFiles.h"

#include <QtTest>

// The channel-mode state of the selected configuration, the L/R slot mask and
// the frames that carry it.
class tst_channelmode : public QObject
{
    Q_OBJECT

    static QString frames() { return EmulatedLink::writtenFrames(); }

private slots:
    void init()
    {
        DeviceState::resetAll();
        QDir().mkpath(QStringLiteral("Workspace_Config"));
        uiConfigMap.clear();
        initCurrentBandTables();
        lrModeMask = tem_ui_biao = 0;
        selectedDeviceSlotMark = handledDeviceSlotMark = 0;
        channelModeMarker.clear();
        channelModeReference.clear();
        activeLocalRow = 0;
        lastChannelModeIndex = 0;
        ui_biaozhi = 1;
        setActiveConfigurationKind(QStringLiteral("xxxx"));
    }
    void cleanup() { EmulatedLink::disconnect(); }

    void maskAfterSlotRemoved_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("after");
        QTest::newRow("slots 0, 2, 3 less slot 2") << 0b0000001101 << 2 << 0b0000000101;
        QTest::newRow("slots 0, 9 less slot 0") << 0b1000000001 << 0 << 0b0100000000;
        QTest::newRow("all ten less slot 9") << 0b1111111111 << 9 << 0b0111111111;
        QTest::newRow("all ten less slot 0") << 0b1111111111 << 0 << 0b0111111111;
        QTest::newRow("bit below the slot stays") << 0b0000000010 << 5 << 0b0000000010;
        QTest::newRow("bits above ten never come in") << 0x7FF << 4 << 0b0111111111;
    }
    void maskAfterSlotRemoved()
    {
        QFETCH(int, mask);
        QFETCH(int, slot);
        QTEST(ChannelMode::maskAfterSlotRemoved(mask, slot), "after");
    }

    // While connected with a device configuration active the bit follows the
    // mode and the mask goes out; a local configuration or no device sends
    // nothing, and the mask counts as confirmed in every case.
    void maskUpdate_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("sent");
        QTest::newRow("device slot 3 to L/R") << true << "yyyy" << true << 8 << "1112:8";
        QTest::newRow("device slot 3 to L+R") << true << "yyyy" << false << 0 << "1112:0";
        QTest::newRow("local configuration") << true << "xxxx" << true << 0 << "";
        QTest::newRow("no device") << false << "yyyy" << true << 0 << "";
    }
    void maskUpdate()
    {
        QFETCH(bool, connected);
        QFETCH(QString, kind);
        QFETCH(bool, separate);
        if (connected)
            QVERIFY(EmulatedLink::connectReady());
        setActiveConfigurationKind(kind);
        selectedDeviceSlotMark = 3;
        DeviceState::countEqUiReport();
        ChannelMode::deviceReportedMask(separate ? 0 : 8);
        ChannelMode::updateMask(separate, 3);
        QTEST(frames(), "sent");
        QTEST(lrModeMask, "mask");
        QCOMPARE(tem_ui_biao, lrModeMask);
    }

    // The user changes a mode before the device has reported its mask: nothing
    // goes out on a guess; once the mask comes, it goes out with that one bit
    // changed, and a mask the user did not change is never sent.
    void changesWaitForTheReportedMask_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("sent");
        QTest::newRow("slot 3 to L/R") << 0b0110 << true << "1112:14";
        QTest::newRow("slot 3 to L+R") << 0b1110 << false << "1112:6";
        QTest::newRow("no change") << 0b1000 << true << "";
    }
    void changesWaitForTheReportedMask()
    {
        QFETCH(int, reported);
        QFETCH(bool, separate);
        QVERIFY(EmulatedLink::connectReady());
        setActiveConfigurationKind(QStringLiteral("yyyy"));
        selectedDeviceSlotMark = 3;
        ChannelMode::updateMask(separate, 3);
        QCOMPARE(frames(), QString());
        DeviceState::countEqUiReport();
        ChannelMode::deviceReportedMask(reported);
        QTEST(frames(), "sent");
        QCOMPARE(ChannelMode::slotIsSeparate(lrModeMask, 3), separate);
        QCOMPARE(ChannelMode::slotIsSeparate(lrModeMask, 1), ChannelMode::slotIsSeparate(reported, 1));
    }

    void newConfigurationAndDeletedSlot()
    {
        QVERIFY(EmulatedLink::connectReady());
        DeviceState::countEqUiReport();
        ChannelMode::deviceReportedMask(0b0101);
        ui_biaozhi = 1;
        ChannelMode::newDeviceConfigBit(3);
        QCOMPARE(frames(), QStringLiteral("1112:13"));
        ChannelMode::deviceSlotRemoved(0);
        QCOMPARE(frames(), QStringLiteral("1112:6"));
        QCOMPARE(lrModeMask, 0b0110);
        QCOMPARE(tem_ui_biao, 0b0110);
        ui_biaozhi = 0;
        ChannelMode::newDeviceConfigBit(1);
        QCOMPARE(frames(), QStringLiteral("1112:4"));
        EmulatedLink::disconnect();
        ChannelMode::deviceSlotRemoved(1); // nothing sent, the mask still follows
        QCOMPARE(lrModeMask, 0b0010);
    }

    void muteIsSentOnlyWhileConnected()
    {
        QVERIFY(!ChannelMode::sendMute(true));
        QVERIFY(EmulatedLink::connectReady());
        QVERIFY(ChannelMode::sendMute(true));
        QVERIFY(ChannelMode::sendMute(false));
        QCOMPARE(frames(), QStringLiteral("1116:1 1116:0"));
        QCOMPARE(EmulatedLink::device().muteSetting(), 0);
    }

    // The question before dropping the right channel: only for languages 0
    // and 1, with two channels (or none connected once the window is ready),
    // and only while the selector was set for the selected configuration.
    void asksBeforeJoining_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("eqState");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("windowReady");
        QTest::addColumn<bool>("sameName");
        QTest::addColumn<bool>("asks");
        QTest::newRow("two channels") << 1 << 129 << false << true << true << true << true;
        QTest::newRow("two channels, off") << 0 << 128 << false << true << true << true << true;
        QTest::newRow("tenth-dB device") << 1 << 193 << true << true << true << true << true;
        QTest::newRow("one channel") << 1 << 1 << false << true << true << true << false;
        QTest::newRow("no device, window ready") << 1 << 0 << false << false << true << true << true;
        QTest::newRow("no device, window being built") << 1 << 0 << false << false << false << true << false;
        QTest::newRow("selector set for another") << 1 << 129 << false << true << true << false << false;
        QTest::newRow("language 2") << 2 << 129 << false << true << true << true << false;
    }
    void asksBeforeJoining()
    {
        QFETCH(int, language);
        QFETCH(int, eqState);
        QFETCH(bool, tenthDb);
        QFETCH(bool, connected);
        QFETCH(bool, windowReady);
        QFETCH(bool, sameName);
        status_bar_value.device_eq_status = eqState;
        gainInTenthDb = tenthDb;
        sendEnabled = connected ? 1 : 0;
        channelModeReference = QStringLiteral("Rock");
        channelModeMarker = sameName ? QStringLiteral("Rock") : QStringLiteral("Jazz");
        QTEST(ChannelMode::asksBeforeJoining(language, windowReady), "asks");
        sendEnabled = 0;
    }

    // The copy takes every field of the left table into the right one.
    void copyLeftToRight()
    {
        *EQ_L[0] = BandRecord{0, 0, 0, -4.5, 0.0};
        *EQ_L[3] = BandRecord{1, FilterHighShelf, 8000, 2.5, 0.9};
        *EQ_R[3] = BandRecord{0, FilterLowPass, 40, 0.0, 1.4};
        ChannelMode::copyLeftToRight();
        QCOMPARE(EQ_R[0]->status, quint8(0));
        QCOMPARE(EQ_R[0]->gain, -4.5);
        for (int k = 1; k < BandTableSize; ++k)
            QCOMPARE(*EQ_R[k], *EQ_L[k]);
        QVERIFY(EQ_R[3] != EQ_L[3]); // values, not references
    }

    // A selection makes its name the reference; the selector set for it
    // makes the names equal, so the next change may ask and copy.
    void selectionsAndNames()
    {
        channelModeReference = QStringLiteral("A");
        ChannelMode::localSelected(4, QStringLiteral("B"));
        QCOMPARE(activeLocalRow, 4);
        QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
        QVERIFY(!ChannelMode::namesEqual());
        ChannelMode::selectorSetForSelection();
        QVERIFY(ChannelMode::namesEqual());

        tem_ui_biao = 0b100;
        ChannelMode::deviceSelected(2, QStringLiteral("C"));
        QCOMPARE(biaozhi_name, QStringLiteral("yyyy"));
        QCOMPARE(selectedDeviceSlotMark, 2);
        QCOMPARE(ui_biaozhi, 1);
        QCOMPARE(channelModeMarker, QStringLiteral("B"));
        ChannelMode::forgetDeviceNames();
        QVERIFY(!ChannelMode::namesEqual());
    }

    // A finished change stores the mode for the local row (or for any row
    // while no device is connected); a device configuration keeps it in the mask.
    void finishedChangeStoresTheRowsMode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("local") << "xxxx" << true << QByteArray("2:0\n");
        QTest::newRow("device, connected") << "yyyy" << true << QByteArray();
        QTest::newRow("device, no device") << "yyyy" << false << QByteArray("2:0\n");
    }
    void finishedChangeStoresTheRowsMode()
    {
        QFETCH(QString, kind);
        QFETCH(bool, connected);
        QFile::remove(uiConfigFilePath);
        setActiveConfigurationKind(kind);
        sendEnabled = connected ? 1 : 0;
        activeLocalRow = 2;
        ChannelMode::changeFinished(0);
        sendEnabled = 0;
        QCOMPARE(lastChannelModeIndex, 0);
        QTEST(fileBytes(uiConfigFilePath), "file");
    }

    // A row without a stored mode: "L+R" on a one-channel device, else the last mode.
    void rowWithoutMode_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("eqState");
        QTest::addColumn<int>("mode");
        QTest::newRow("one channel, off") << true << 0 << 0;
        QTest::newRow("one channel, on") << true << 1 << 0;
        QTest::newRow("two channels") << true << 129 << 1;
        QTest::newRow("no device") << false << 0 << 1;
    }
    void rowWithoutMode()
    {
        QFETCH(bool, connected);
        QFETCH(int, eqState);
        sendEnabled = connected ? 1 : 0;
        status_bar_value.device_eq_status = eqState;
        lastChannelModeIndex = 1;
        ChannelMode::storeModeForRowWithout(5);
        sendEnabled = 0;
        QTEST(getConfig(5), "mode");
    }
};

QTEST_GUILESS_MAIN(tst_channelmode)
#include "tst_channelmode.moc"
