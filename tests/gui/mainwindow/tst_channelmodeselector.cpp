#include "core/presets/LocalConfigFiles.h"
#include "gui/settings/SystemSetting.h"
#include "gui/settings/Ui_SystemSetting.h"
#include "gui/widgets/CustomComboBox.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/SidebarAndDevice.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kvemu;

namespace {

// Local configurations "c0".. whose band 1 differs per channel.
bool rightEqualsLeft()
{
    if (EQ_R[0]->gain != EQ_L[0]->gain || EQ_R[0]->status != EQ_L[0]->status)
        return false;
    for (int k = 1; k < BandTableSize; ++k) {
        if (*EQ_R[k] != *EQ_L[k])
            return false;
    }
    return true;
}

} // namespace

// The "PEQ Mode" selector: its question before the right channel is dropped,
// the copy, the stored modes and the device's L/R slot mask.
class tst_channelmodeselector : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    CustomComboBox* selector() const { return MainWindowTestAccess::channelModeCombo(*f.w); }
    QCheckBox* rightSwitch() const { return MainWindowTestAccess::rightChannelButton(*f.w); }
    void select(int row) { QTest::mouseClick(f.sidebar()->localRadios().at(row), Qt::LeftButton); }

    // Two local configurations, "c0" in "L/R" and "c1" in "L+R", the right
    // channel different from the left in both files.
    void startWithLocals(int language)
    {
        f.start(language, {{eqConfigFilePath, SidebarAndDevice::lrLocalFile(2, false)},
                           {eqConfigFilePath_R, SidebarAndDevice::lrLocalFile(2, true)},
                           {uiConfigFilePath, "0:1\n1:0\n"}});
    }

private slots:
    void init() {}
    void cleanup() { f.stop(); }

    // "L+R" for a configuration in "L/R": asked first; Yes makes the right
    // channel the left one, No (or Escape) keeps "L/R" and both channels.
    void joiningAsksFirst_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("map");
        const QString en = QStringLiteral("Filter parameters for RIGHT channel will be discarded");
        const QString zh = QStringLiteral("右通道的滤波器设置会被丢弃");
        QTest::newRow("two-channel device, OK")
            << 1 << true << "yes" << en << QStringList{"OK", "Cancel"} << "L+R" << QByteArray("0:0\n1:0\n");
        QTest::newRow("two-channel device, Cancel")
            << 1 << true << "no" << en << QStringList{"OK", "Cancel"} << "L/R" << QByteArray("0:1\n1:0\n");
        QTest::newRow("two-channel device, Escape")
            << 1 << true << "escape" << en << QStringList{"OK", "Cancel"} << "L/R"
            << QByteArray("0:1\n1:0\n");
        QTest::newRow("Chinese, OK") << 0 << true << "yes" << zh << QStringList{"好的", "取消"} << "L+R"
                                     << QByteArray("0:0\n1:0\n");
        QTest::newRow("no device since start, OK")
            << 1 << false << "yes" << en << QStringList{"OK", "Cancel"} << "L+R" << QByteArray("0:0\n1:0\n");
        QTest::newRow("no device since start, Cancel")
            << 1 << false << "no" << en << QStringList{"OK", "Cancel"} << "L/R" << QByteArray("0:1\n1:0\n");
    }
    void joiningAsksFirst()
    {
        QFETCH(int, language);
        QFETCH(bool, device);
        QFETCH(QString, answer);
        QFETCH(QStringList, buttons);
        QFETCH(QString, mode);
        startWithLocals(language);
        if (device) {
            // No configurations of its own; its current slot reported in "L/R",
            // as the local configuration selected while it connects.
            f.emu().setUploads(false, false);
            f.emu().setLrMask(1);
            QVERIFY(f.plugIn());
        }
        select(1);
        select(0);
        QCOMPARE(selector()->currentText(), QStringLiteral("L/R"));
        QVERIFY(!rightEqualsLeft());
        const BandRecord rightBand = *EQ_R[1];

        ModalAnswers answers;
        if (answer == QLatin1String("yes"))
            answers.clickButton(QMessageBox::Yes);
        else if (answer == QLatin1String("no"))
            answers.clickButton(QMessageBox::No);
        selector()->setCurrentIndex(0);

        QCOMPARE(answers.asked.size(), 1);
        QTEST(answers.asked.first().text, "text");
        QCOMPARE(answers.asked.first().title, QStringLiteral("Kovalin"));
        QCOMPARE(answers.asked.first().buttons, buttons);
        QTEST(selector()->currentText(), "mode");
        if (mode == QLatin1String("L+R")) {
            QVERIFY(rightEqualsLeft());
            QVERIFY(rightSwitch()->isHidden());
        } else {
            QCOMPARE(*EQ_R[1], rightBand);
            QVERIFY(!rightSwitch()->isHidden());
        }
        QTEST(fileBytes(uiConfigFilePath), "map");
    }

    // Choosing "L/R" by hand: the right channel starts as a copy of the left.
    void separatingCopiesLeftToRight()
    {
        startWithLocals(1);
        select(1);
        QCOMPARE(selector()->currentText(), QStringLiteral("L+R"));
        QVERIFY(!rightEqualsLeft());
        ModalAnswers answers;
        selector()->setCurrentIndex(1);
        QVERIFY(answers.asked.isEmpty());
        QVERIFY(rightEqualsLeft());
        QVERIFY(!rightSwitch()->isHidden());
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n1:1\n"));
    }

    // Another configuration with another mode: the selector follows without a
    // question and without touching either channel.
    void selectingFollowsTheStoredMode()
    {
        startWithLocals(1);
        select(1);
        ModalAnswers answers;
        const BandRecord right0 = *localConfigs_R[0]->bands[1];
        select(0);
        QCOMPARE(selector()->currentText(), QStringLiteral("L/R"));
        QVERIFY(!rightSwitch()->isHidden());
        select(1);
        QCOMPARE(selector()->currentText(), QStringLiteral("L+R"));
        QVERIFY(rightSwitch()->isHidden());
        QVERIFY(answers.asked.isEmpty());
        QCOMPARE(*localConfigs_R[0]->bands[1], right0);
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n1:0\n"));
    }

    // A device configuration keeps its mode in the device's mask: "L/R" for
    // slot 3 sets bit 3 and sends the mask.
    void deviceSlotModeGoesToTheMask()
    {
        f.start(1);
        f.emu().setModel(Model::Rodel);
        std::vector<std::vector<uint32_t>> blocks;
        for (int i = 0; i < 4; ++i)
            blocks.push_back(EmulatedDevice::defaultStoredConfig(i, false).toWords(true));
        f.emu().setStoredConfigs(blocks);
        f.emu().setCurrentConfig(3);
        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, 103);
        QCOMPARE(selector()->currentText(), QStringLiteral("L+R"));
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        selector()->setCurrentIndex(1);
        QVERIFY(emulatorSettled());
        QVERIFY(DeviceWindowFixture::commands().endsWith(QStringLiteral("1112:8")));
        QCOMPARE(lrModeMask, 8);
        QCOMPARE(f.emu().lrMask(), 8u);
        // and back, confirmed
        answers.clickButton(QMessageBox::Yes);
        selector()->setCurrentIndex(0);
        QVERIFY(emulatorSettled());
        QVERIFY(DeviceWindowFixture::commands().endsWith(QStringLiteral("1112:0")));
        QCOMPARE(f.emu().lrMask(), 0u);
        // a device configuration's mode is not stored for a local row
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n"));
    }

    // The mask is the device's: no connection of a run and no selection sends
    // it back; only a mode the user changes goes out, on top of it.
    void maskNeverResentBySelections()
    {
        f.start(1);
        f.emu().setModel(Model::Rodel);
        f.emu().setLrMask(0b100);
        f.emu().setCurrentConfig(0);
        QVERIFY(f.plugIn());
        QVERIFY(!DeviceWindowFixture::commands().contains(QStringLiteral("1112")));
        QVERIFY(f.pullOut());
        DeviceWindowFixture::commands();
        QVERIFY(f.plugIn());
        QVERIFY(!DeviceWindowFixture::commands().contains(QStringLiteral("1112")));
        QTest::mouseClick(f.deviceRadio(1), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110e:1 batch"));
        QCOMPARE(f.emu().lrMask(), 0b100u);
        // the user's change: the reported mask with slot 2's bit set
        selector()->setCurrentIndex(1);
        QVERIFY(emulatorSettled());
        QVERIFY(DeviceWindowFixture::commands().endsWith(QStringLiteral("1112:6")));
        QCOMPARE(f.emu().lrMask(), 0b110u);
    }

    // The settings window's mute switch goes to the device while connected.
    void muteGoesToTheDeviceWhileConnected()
    {
        f.start(1);
        f.w->recive_Mute(true);
        QVERIFY(f.plugIn());
        QCOMPARE(f.emu().muteSetting(), 0);
        DeviceWindowFixture::commands();
        QCheckBox* mute = settingsWindow->ui->checkBox_mute;
        QVERIFY(mute->isEnabled()); // the device reported its setting
        mute->click();
        mute->click();
        f.w->recive_Mute(true);
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("1116:1 1116:0 1116:1"));
        QCOMPARE(f.emu().muteSetting(), 1);
        QVERIFY(f.pullOut());
        DeviceWindowFixture::commands();
        f.w->recive_Mute(false);
        QCOMPARE(DeviceWindowFixture::commands(), QString());
    }
};

QTEST_MAIN(tst_channelmodeselector)
#include "tst_channelmodeselector.moc"
