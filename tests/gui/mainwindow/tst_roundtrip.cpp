#include "core/model/ValueEncodings.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "gui/mainwindow/StatusLabels.h"
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"
#include "support/StoredSideText.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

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

// The stored channel as the device would play it.
QString channelText(const ConfigBlock& c, int ch)
{
    return storedside::blockText(c, ch, 10);
}

// What the device plays on channel `ch` (0 or 1), in the same form.
QString playedText(int ch)
{
    return storedside::registersText(EmulatedDevice::instance().played(), ch, 10);
}

ConfigBlock storedSlot(int slot)
{
    return EmulatedDevice::instance().storedConfig(slot);
}

// One side of a configuration as the stores hold it, bands 1..11.
QString storedSide(const EqConfig* c)
{
    return describeSide(c, 11);
}

// A stored block's side in the same form, decoded with the device's gain unit.
QString blockSide(const ConfigBlock& c, int ch, bool tenthDb)
{
    QStringList parts{
        QStringLiteral("p%1/%2").arg(c.preampStatus[ch]).arg(decodePreampRegister(c.preampCode[ch]))};
    for (int k = 0; k < 11; ++k) {
        const BlockBand& b = c.bands[ch][k];
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(b.status)
                     .arg(b.type)
                     .arg(b.frequency)
                     .arg(tenthDb ? b.gainCode / 10.0 : b.gainCode * 0.5)
                     .arg(decodeQRegister(b.qCode));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// What the device stores and plays survives connecting, unplugging,
// reconnecting, saving and quitting.
class tst_roundtrip : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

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

    // The devices the round trips run on: one channel in half dB, and two
    // channels in tenth dB stored "L/R" and "L+R".
    static void addDeviceKinds()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("separate");
        QTest::newRow("one channel, half dB") << int(Model::Sarnik) << false;
        QTest::newRow("two channels, tenth dB, L/R") << int(Model::Lunet) << true;
        QTest::newRow("two channels, tenth dB, L+R") << int(Model::Lunet) << false;
    }

    // A fresh window with the device of a row of addDeviceKinds(), current
    // configuration slot 1, not yet plugged in.
    void startWithDevice(Model model, bool separate)
    {
        f.start(1);
        if (model == Model::Lunet) {
            setUpSplitDevice(separate);
        } else {
            f.emu().setModel(model);
            f.emu().setCurrentConfig(1);
        }
    }

    // Edits every kind of field of the side shown: preamp, a band's switch,
    // type, frequency, gain and Q (typed and by knob), different per cycle.
    void editEveryField(int run)
    {
        const int cycle = run % 12; // values stay within the fields' limits on long runs
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit,
                             QString::number(-6.5 + 0.5 * cycle));
        const BandRowWidgets one = MainWindowTestAccess::ui(*f.w)->bandRow(1);
        bandwindow::typeInto(one.gainEdit, QString::number(5.3 - cycle));
        bandwindow::typeInto(one.freqEdit, QString::number(6568 + 101 * cycle));
        bandwindow::typeInto(one.qEdit, QString::number(1.15 + 0.2 * cycle));
        const BandRowWidgets four = MainWindowTestAccess::ui(*f.w)->bandRow(4);
        if (!four.row->isVisible())
            MainWindowTestAccess::ui(*f.w)->PButton_AddEQ->click();
        if (four.row->isVisible()) {
            four.enableBox->click();
            if (four.enableBox->isChecked()) {
                four.typeCombo->setCurrentIndex((cycle + 1) % 5);
                bandwindow::notch(four.gainKnob, cycle % 2 ? -1 : 1);
                bandwindow::notch(four.freqKnob, 1);
            }
        }
        QVERIFY(emulatorSettled());
    }

    // The screen, the stores, the device's registers and its stored slot agree.
    void checkAgreement(int slot, bool separate, bool saved, const QString& where)
    {
        QCOMPARE(selectedConfigIndex, 100 + slot);
        const bool two = f.emu().twoChannel(), tenth = f.emu().tenthDb();
        QVERIFY2(PanelAndDevice::differences(f.w.get(), 1).isEmpty(),
                 qPrintable(where + ": " + PanelAndDevice::differences(f.w.get(), 1)));
        if (two && separate) {
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            QVERIFY(emulatorSettled());
            QVERIFY2(PanelAndDevice::differences(f.w.get(), 2).isEmpty(),
                     qPrintable(where + " right: " + PanelAndDevice::differences(f.w.get(), 2)));
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            QVERIFY(emulatorSettled());
        }
        if (!two) {
            // a one-channel device gets channel-1 registers only
            for (const Frame& fr : f.emu().writtenFrames()) {
                const int hi = fr.cmd >> 8, lo = fr.cmd & 0xFF;
                const bool second = (hi >= 0x91 && hi <= 0x9B && lo >= 6 && lo <= 10) ||
                                    fr.cmd == code::PreampGain2 || fr.cmd == code::PreampStatus2;
                QVERIFY2(!second,
                         qPrintable(where + QStringLiteral(": channel 2 register %1").arg(fr.cmd, 0, 16)));
            }
        }
        if (!saved)
            return;
        const ConfigBlock stored = storedSlot(slot);
        QCOMPARE(blockSide(stored, 0, tenth), storedSide(deviceConfigs[slot]));
        if (two)
            QCOMPARE(blockSide(stored, 1, tenth),
                     storedSide(separate ? deviceConfigs_R[slot] : deviceConfigs[slot]));
    }

    // The program quits as it does at the end (saving everything), and a new
    // window starts on the same folder with the same device present.
    bool quitAndStartAgain()
    {
        f.quitAndRestart();
        return f.plugIn();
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
            QCOMPARE(MainWindowTestAccess::channelModeCombo(*f.w)->currentText(),
                     separate ? QString("L/R") : QString("L+R"));
            QCOMPARE(MainWindowTestAccess::rightChannelButton(*f.w)->isVisible(), separate);
            QCOMPARE(answers.asked.size(), 0);
            QCOMPARE(f.emu().lrMask(), separate ? 0b10u : 0u);
            QCOMPARE(fileBytes(uiConfigFilePath), modes);

            // what plays: the left channel as stored; the right as stored in
            // "L/R", the left one in "L+R"
            QCOMPARE(playedText(0), channelText(before, 0));
            QCOMPARE(playedText(1), channelText(before, separate ? 1 : 0));
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
            if (separate) {
                MainWindowTestAccess::rightChannelButton(*f.w)->click();
                QVERIFY(emulatorSettled());
                QVERIFY(MainWindowTestAccess::rightChannelButton(*f.w)->isChecked());
                QCOMPARE(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit->text(), QStringLiteral("-2.0dB"));
                QCOMPARE(PanelAndDevice::differences(f.w.get(), 2), QString());
                MainWindowTestAccess::rightChannelButton(*f.w)->click();
                QVERIFY(emulatorSettled());
            }

            // nothing was edited: the idle save leaves the slot as it is stored,
            // its right half too (in "L+R" no output plays it)
            QVERIFY(f.saveNow());
            const ConfigBlock after = storedSlot(1);
            QCOMPARE(channelText(after, 0), channelText(before, 0));
            QCOMPARE(channelText(after, 1), channelText(before, 1));
            QCOMPARE(f.emu().lrMask(), separate ? 0b10u : 0u);
            QCOMPARE(fileBytes(uiConfigFilePath), modes);
            QVERIFY(f.pullOut());
        }
    }

    // Edits made shortly before an unplug, with no save between: after the
    // same device is back they are stored in it, shown and played. While it
    // is away a local configuration is shown and selected.
    void unplugKeepsPlayedEdits_data() { addDeviceKinds(); }
    void unplugKeepsPlayedEdits()
    {
        QFETCH(int, model);
        QFETCH(bool, separate);
        startWithDevice(Model(model), separate);
        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, 101);
        editEveryField(0);
        if (separate) {
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            editEveryField(1);
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            QVERIFY(emulatorSettled());
        }
        checkAgreement(1, separate, false, "edited");
        const QString left = storedSide(deviceConfigs[1]), right = storedSide(deviceConfigs_R[1]);

        QVERIFY(f.pullOut());
        QCOMPARE(selectedConfigIndex, 0);
        QVERIFY(f.sidebar()->localRadios().at(0)->isChecked());
        QCOMPARE(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit->text(),
                 QStringLiteral("-3.0dB")); // "Default"
        QCOMPARE(connectionLabel->text(), QStringLiteral("   Disconnected   "));

        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, 101);
        QCOMPARE(storedSide(deviceConfigs[1]), left);
        if (separate)
            QCOMPARE(storedSide(deviceConfigs_R[1]), right);
        checkAgreement(1, separate, true, "back");
    }

    // The status bar after connecting, switching and unplugging on a model
    // whose local configurations do not take effect: the red notice stays
    // whichever configuration is selected, until the device goes.
    void statusBarSaysWhatIsSelected()
    {
        const QString inactive =
            QStringLiteral("Local config is inactive. Right-click to import to User Config");
        f.start(1);
        setUpSplitDevice(true);
        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, 101);
        QCOMPARE(modelLabel->text(), QStringLiteral("   Lunet   "));
        QCOMPARE(eqMaxLabel->text(), inactive);
        QCOMPARE(eqMaxLabel->styleSheet(), QStringLiteral("color:red;"));
        QTest::mouseClick(f.sidebar()->localRadios().at(0), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        QCOMPARE(eqMaxLabel->text(), inactive);
        QTest::mouseClick(f.deviceRadio(2), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        QCOMPARE(selectedConfigIndex, 102);
        QCOMPARE(eqMaxLabel->text(), inactive);
        QCOMPARE(eqMaxLabel->styleSheet(), QStringLiteral("color:red;"));
        QVERIFY(f.pullOut());
        QCOMPARE(eqMaxLabel->text(), QStringLiteral("   EQ Max NUM:10   "));
        QCOMPARE(modelLabel->text(), QStringLiteral("   Device   "));
        QVERIFY(f.sidebar()->localRadios().at(0)->isChecked());
        QTest::mouseClick(f.sidebar()->localRadios().at(0), Qt::LeftButton);
        QCOMPARE(eqMaxLabel->text(), QStringLiteral("   EQ Max NUM:10   "));
    }

    // A two-channel device with an identifier no model has: its stored
    // configurations are listed and its current one selected; the model is
    // said to be unknown.
    void unknownTwoChannelModel()
    {
        f.start(1);
        setUpSplitDevice(true);
        f.emu().setDeviceId(0x4B56FFF0);
        QVERIFY(f.plugIn());
        QCOMPARE(f.sidebar()->deviceRadios().size(), 3);
        QCOMPARE(selectedConfigIndex, 101);
        QCOMPARE(modelLabel->text(), QStringLiteral("   Unknown model   "));
        checkAgreement(1, true, true, "unknown model");
    }

    // A current-configuration report before the connection is made selects
    // nothing, also when the device does not report its current one again.
    void currentConfigBeforeConnectionIsIgnored_data()
    {
        QTest::addColumn<bool>("reportedAgain");
        QTest::newRow("reported again") << true;
        QTest::newRow("not reported again") << false;
    }
    void currentConfigBeforeConnectionIsIgnored()
    {
        QFETCH(bool, reportedAgain);
        f.start(1);
        f.emu().setModel(Model::Rodel);
        f.emu().setCurrentConfig(2);
        if (!reportedAgain)
            f.emu().setReportCodes(0x1125, 0x1204, 0x1FFE); // a code nobody reads
        f.emu().setReady(false);
        f.emu().plug();
        QVERIFY(QTest::qWaitFor([this] { return f.emu().connectCommands() > 0; }, 5000));
        f.emu().injectFrame(code::CurrentConfig, 1);
        QVERIFY(emulatorSettled());
        QCOMPARE(selectedConfigIndex, 0);
        f.emu().setReady(true);
        QVERIFY(QTest::qWaitFor([] { return sendEnabled.load() == 1; }, 5000));
        QVERIFY(emulatorSettled() && emulatorSettled());
        QCOMPARE(f.sidebar()->deviceRadios().size(), 3);
        // the device plays slot 2; the screen never shows slot 1 as current
        QCOMPARE(f.emu().currentConfig(), 2);
        QCOMPARE(selectedConfigIndex, reportedAgain ? 102 : 0);
    }

    // Every cycle: edits of every field (both sides in "L/R"), the idle save,
    // an unplug and replug, a quit and a new window on the same folder. After
    // each step the screen, the device's registers, its stored slot and the
    // local files agree.
    void roundTrips_data() { addDeviceKinds(); }
    void roundTrips()
    {
        QFETCH(int, model);
        QFETCH(bool, separate);
        startWithDevice(Model(model), separate);
        QVERIFY(f.plugIn());
        const QByteArray modes = fileBytes(uiConfigFilePath);
        const QByteArray localLeft = fileBytes(eqConfigFilePath);
        // scripts/roundtrip-soak.sh runs many more cycles by hand.
        const int asked = qEnvironmentVariableIntValue("KO_ROUNDTRIP_CYCLES");
        const int cycles = asked > 0 ? asked : 4;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const QString at = QStringLiteral("cycle %1").arg(cycle);
            editEveryField(2 * cycle);
            if (separate) {
                MainWindowTestAccess::rightChannelButton(*f.w)->click();
                editEveryField(2 * cycle + 1);
                MainWindowTestAccess::rightChannelButton(*f.w)->click();
                QVERIFY(emulatorSettled());
            }
            QVERIFY(f.saveNow());
            checkAgreement(1, separate, true, at + " saved");
            const QString left = storedSide(deviceConfigs[1]), right = storedSide(deviceConfigs_R[1]);

            QVERIFY(f.pullOut());
            QVERIFY(f.plugIn());
            QCOMPARE(storedSide(deviceConfigs[1]), left);
            QCOMPARE(storedSide(deviceConfigs_R[1]), right);
            checkAgreement(1, separate, true, at + " replugged");

            QVERIFY(quitAndStartAgain());
            QCOMPARE(storedSide(deviceConfigs[1]), left);
            QCOMPARE(storedSide(deviceConfigs_R[1]), right);
            checkAgreement(1, separate, true, at + " restarted");
            QCOMPARE(MainWindowTestAccess::channelModeCombo(*f.w)->currentText(),
                     separate ? QString("L/R") : QString("L+R"));
            QCOMPARE(f.emu().lrMask(), separate ? 0b10u : 0u);
            // the local files did not take the device's values
            QCOMPARE(fileBytes(uiConfigFilePath), modes);
            QCOMPARE(fileBytes(eqConfigFilePath), localLeft);
        }
    }
};

QTEST_MAIN(tst_roundtrip)
#include "tst_roundtrip.moc"
