// The device state's start values and the texts of a device that is not there.
#include "core/model/DeviceState.h"

#include <QtTest>

class tst_DeviceState : public QObject
{
    Q_OBJECT
private slots:
    // Every test starts from resetAll, so globals that one test writes do not carry into the next.
    void init() { DeviceState::resetAll(); }

    void startValues()
    {
        QCOMPARE(sendEnabled.load(), 0);
        QCOMPARE(deviceConnected.load(), 0);
        QVERIFY(status_bar_value.device_name.isEmpty());
        QVERIFY(status_bar_value.connect_status.isEmpty());
        QVERIFY(status_bar_value.hardware_version.isEmpty());
        QCOMPARE(status_bar_value.eq_num, 0);
        QCOMPARE(status_bar_value.eq_max_num, 0);
        QCOMPARE(status_bar_value.device_eq_status, 0);
        QCOMPARE(softwareVersion, 0.0);
        QCOMPARE(deviceAutoMuteState, -1);
        QCOMPARE(currentDeviceConfig, -1);
        QCOMPARE(factoryAnnounceAllowed, true);
        QCOMPARE(configUploadPending, false);
        QCOMPARE(deviceConfigUploaded, 0);
        // The one-channel buffer must hold at least 201 words, the size of the configuration
        // upload the gain path test feeds in. The two-channel buffer has exactly 78.
        QCOMPARE(int(oneChannelConfigBuffer.size()) >= 201, true);
        QCOMPARE(int(twoChannelConfigBuffer.size()), 78);
        QCOMPARE(deviceConfigRaw.rawBandQR[9][9], 0.0);
    }

    void disconnectedTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // model, rate, audio code, connection
        QTest::newRow("Chinese") << 0 << QStringList{"机型", "采样率", "音频编码", "未连接"};
        QTest::newRow("English") << 1 << QStringList{"Device", "Sample", "Audio Code", "Disconnected"};
        // A language value other than 0 or 1 gives empty texts, and disconnectedText returns an
        // empty string for it.
        QTest::newRow("other value") << 2 << QStringList{"", "", "", ""};
    }
    void disconnectedTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        DeviceState::setDisconnectedTexts(language);
        QCOMPARE(status_bar_value.device_name, texts[0]);
        QCOMPARE(status_bar_value.sampling_rate, texts[1]);
        QCOMPARE(status_bar_value.audio_code, texts[2]);
        QCOMPARE(status_bar_value.connect_status, texts[3]);
        // Both version texts and an eq_max_num of 10 are set the same way whatever the language.
        QCOMPARE(status_bar_value.hardware_version, QString("x.xx"));
        QCOMPARE(status_bar_value.software_version, QString("x.xx"));
        QCOMPARE(status_bar_value.eq_max_num, 10);
        QCOMPARE(DeviceState::disconnectedText(language), language > 1 ? QString() : texts[3]);
    }

    void connectionTextsAndLabels()
    {
        QCOMPARE(DeviceState::connectedText(0), QString("已连接"));
        QCOMPARE(DeviceState::connectedText(1), QString("Connected"));
        // labelText pads the text with three spaces on each side.
        QCOMPARE(DeviceState::labelText("Disconnected"), QString("   Disconnected   "));
    }
};

QTEST_MAIN(tst_DeviceState)
#include "tst_DeviceState.moc"
