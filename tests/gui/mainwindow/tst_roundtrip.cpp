#include "core/model/ValueEncodings.h"
#include "core/presets/UiConfigMap.h"
#include "support/DeviceWindowFixture.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"
#include "support/TestFiles.h"

#include <QCheckBox>

using namespace kvemu;

namespace {

// A two-channel configuration whose right channel is unlike its left:
// preamp -3.0 / -2.0 dB; left 100 Hz +2.0, 1000 Hz -3.0 Q 1; right 80 Hz +1.1,
// 6300 Hz -4.4 Q 3, a low-pass at 16000 Hz.
ConfigBlock splitBlock(const std::string& name)
{
    ConfigBlock c;
    c.name = name;
    c.preampStatus[0] = c.preampStatus[1] = 1;
    c.preampCode[0] = encodePreampRegister(-3.0);
    c.preampCode[1] = encodePreampRegister(-2.0);
    c.bands[0][0] = {1, 1, 20, 100, 7070};
    c.bands[0][1] = {1, 1, -30, 1000, 10000};
    c.bands[1][0] = {1, 1, 11, 80, 7070};
    c.bands[1][1] = {1, 1, -44, 6300, 30000};
    c.bands[1][2] = {1, 2, 0, 16000, 7070};
    return c;
}

// The stored right channel as the device would play it on channel 2.
QString channelText(const ConfigBlock& c, int ch)
{
    QStringList parts{QStringLiteral("p%1/%2").arg(c.preampStatus[ch]).arg(c.preampCode[ch], 0, 16)};
    for (int k = 0; k < 10; ++k) {
        const BlockBand& b = c.bands[ch][k];
        if (b.status == 0) {
            parts << QStringLiteral("off"); // an off band plays nothing
            continue;
        }
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(b.status)
                     .arg(b.type)
                     .arg(b.frequency)
                     .arg(b.gainCode)
                     .arg(b.qCode);
    }
    return parts.join(QLatin1Char(' '));
}

// What the device plays on channel `ch` (0 or 1), in the same form.
QString playedText(int ch)
{
    const auto played = EmulatedDevice::instance().played();
    auto v = [&played](uint16_t code) { return played.count(code) ? played.at(code) : 0xDEADu; };
    QStringList parts{QStringLiteral("p%1/%2")
                          .arg(v(uint16_t(code::PreampStatus1 + 2 * ch)))
                          .arg(v(uint16_t(code::PreampGain1 + 2 * ch)), 0, 16)};
    for (int k = 1; k <= 10; ++k) {
        const int p = 5 * ch;
        if (v(code::bandRegister(k, p + 5)) == 0) {
            parts << QStringLiteral("off");
            continue;
        }
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(v(code::bandRegister(k, p + 5)))
                     .arg(v(code::bandRegister(k, p + 1)))
                     .arg(int32_t(v(code::bandRegister(k, p + 2))))
                     .arg(int32_t(v(code::bandRegister(k, p + 3))))
                     .arg(int32_t(v(code::bandRegister(k, p + 4))));
    }
    return parts.join(QLatin1Char(' '));
}

ConfigBlock storedSlot(int slot)
{
    const EmulatedDevice& emu = EmulatedDevice::instance();
    return ConfigBlock::fromWords(emu.storedConfigs().at(size_t(slot)), emu.twoChannel());
}

} // namespace

// What the device stores and plays survives connecting, unplugging,
// reconnecting, saving and quitting.
class tst_roundtrip : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    void saveNow()
    {
        f.w->restartIdleTimer();
        QMetaObject::invokeMethod(f.w->idleTimer, "timeout");
        QVERIFY(emulatorSettled());
    }

    // A two-channel tenth-dB device whose current configuration is slot 1,
    // stored in "L/R" (mask bit 1) or "L+R" with a right channel unlike its left.
    void setUpSplitDevice(bool separate)
    {
        f.emu().setModel(Model::Lunet);
        QVERIFY(f.emu().twoChannel() && f.emu().tenthDb());
        f.emu().setStoredConfigs({EmulatedDevice::defaultStoredConfig(0, true).toWords(true),
                                  splitBlock("Split L/R").toWords(true),
                                  EmulatedDevice::defaultStoredConfig(2, true).toWords(true)});
        f.emu().setCurrentConfig(1);
        f.emu().setLrMask(separate ? 0b10 : 0);
    }

private slots:
    void init() {}
    void cleanup() { f.stop(); }

    // Connecting to a device whose current configuration keeps its own right
    // channel: the right channel stays on screen, in the device's registers and
    // in its stored slot; nothing is asked and the local rows' modes stay.
    void connectingKeepsTheStoredChannels_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QByteArray>("modes"); // the local rows' stored modes
        QTest::newRow("L/R, local L/R") << true << QByteArray("0:1\n");
        QTest::newRow("L/R, local L+R") << true << QByteArray("0:0\n");
        QTest::newRow("L+R, local L/R") << false << QByteArray("0:1\n");
        QTest::newRow("L+R, local L+R") << false << QByteArray("0:0\n");
    }
    void connectingKeepsTheStoredChannels()
    {
        QFETCH(bool, separate);
        QFETCH(QByteArray, modes);
        ModalAnswers answers;
        f.start(1, {{uiConfigFilePath, modes}});
        QCOMPARE(fileBytes(uiConfigFilePath), modes);
        setUpSplitDevice(separate);
        const ConfigBlock before = storedSlot(1);
        for (int cycle = 0; cycle < 2; ++cycle) {
            QVERIFY(f.plugIn());
            QCOMPARE(selectedConfigIndex, 101);
            QCOMPARE(f.w->channelModeCombo->currentText(), separate ? QString("L/R") : QString("L+R"));
            QCOMPARE(f.w->rightChannelButton->isVisible(), separate);
            QCOMPARE(answers.asked.size(), 0);
            QCOMPARE(f.emu().lrMask(), separate ? 0b10u : 0u);
            QCOMPARE(fileBytes(uiConfigFilePath), modes);

            // what plays: the left channel as stored; the right as stored in
            // "L/R", the left one in "L+R"
            QCOMPARE(playedText(0), channelText(before, 0));
            QCOMPARE(playedText(1), channelText(before, separate ? 1 : 0));
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
            if (separate) {
                f.w->rightChannelButton->click();
                QVERIFY(emulatorSettled());
                QVERIFY(f.w->rightChannelButton->isChecked());
                QCOMPARE(f.w->ui->gbox1_lineEdit->text(), QStringLiteral("-2.0dB"));
                QCOMPARE(PanelAndDevice::differences(f.w.get(), 2), QString());
                f.w->rightChannelButton->click();
                QVERIFY(emulatorSettled());
            }

            // the save stores what plays
            saveNow();
            const ConfigBlock after = storedSlot(1);
            QCOMPARE(channelText(after, 0), channelText(before, 0));
            QCOMPARE(channelText(after, 1), channelText(before, separate ? 1 : 0));
            QCOMPARE(f.emu().lrMask(), separate ? 0b10u : 0u);
            QCOMPARE(fileBytes(uiConfigFilePath), modes);
            QVERIFY(f.pullOut());
        }
    }
};

QTEST_MAIN(tst_roundtrip)
#include "tst_roundtrip.moc"
