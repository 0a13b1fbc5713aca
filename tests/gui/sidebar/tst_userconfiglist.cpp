/*
 * Tests the sidebar's list of device configurations. Each test uses setUpDevice to set the
 * emulated device's model, stored slots and current slot, plugs the device in through the fixture,
 * and then checks the radio rows, their labels and tool tips, the config counts, the selection and
 * the band panel. setUpDevice must run before f.plugIn(), because the upload reads the emulator's
 * state as it stands then. init and cleanup start and stop the fixture around every test.
 */
#include "core/presets/DeviceConfigList.h"
#include "gui/widgets/CustomPushButton.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/PanelAndDevice.h"

#include <QFontMetrics>

using namespace kvemu;

namespace {

// Stored configurations with these names (values of the emulator's defaults).
std::vector<std::vector<uint32_t>> namedBlocks(const QStringList& names, bool twoChannel, bool tenthDb)
{
    std::vector<std::vector<uint32_t>> blocks;
    for (int i = 0; i < names.size(); ++i) {
        // Each slot starts from the emulator's default for its own index, so every slot holds
        // different band values; only the name is replaced.
        ConfigBlock c = EmulatedDevice::defaultStoredConfig(i, tenthDb);
        c.name = names.at(i).toStdString();
        // The word layout depends on the channel count, so callers pass the emulator's own
        // twoChannel() and the blocks match what the device reports.
        blocks.push_back(c.toWords(twoChannel));
    }
    return blocks;
}

// Sets up the model with these stored configurations; the current one is `current`.
void setUpDevice(const QString& model, const QStringList& names, int current, bool tenthDb = false)
{
    EmulatedDevice& emu = EmulatedDevice::instance();
    Model m{};
    // A failed QVERIFY here returns only from this helper, but the test is still marked failed.
    QVERIFY(modelFromName(model.toStdString(), &m));
    emu.setModel(m);
    if (tenthDb)
        emu.setFamily(emu.twoChannel(), true);
    emu.setUserSlots(10);
    // Reads tenthDb() after setFamily, so the blocks use the step just chosen; it must follow
    // setModel for the same reason.
    emu.setStoredConfigs(namedBlocks(names, emu.twoChannel(), emu.tenthDb()));
    emu.setCurrentConfig(current);
}

} // namespace

// The "User Config" list as the device's uploads make it, and the device's
// current configuration applied to the band panel.
class tst_userconfiglist : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

private slots:
    // Every test starts from a freshly started fixture; cleanup stops it again.
    void init() { f.start(1); }
    void cleanup() { f.stop(); }

    void uploadLayouts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("rows");   // radio numbers, row 1 on
        QTest::addColumn<QStringList>("labels"); // before fitting and doubling
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<int>("leftCount");

        // The second "A" gets the suffix "(1)" in both its label and its tip; the index after "EQ"
        // counts slots from 1.
        QTest::newRow("named, two channels, a duplicate")
            << "Rodel" << QStringList{"A", "B", "A"} << 1 << QStringList{"100", "101", "102"}
            << QStringList{"EQ1:A", "EQ2:B", "EQ3:A(1)"} << QStringList{"A", "B", "A(1)"} << 3;
        QTest::newRow("named, ampersands")
            << "Rodel" << QStringList{"R&B", "R&&B"} << 0 << QStringList{"100", "101"}
            << QStringList{"EQ1:R&B", "EQ2:R&&B"} << QStringList{"R&B", "R&B"} << 2;
        QTest::newRow("named, a name wider than the list")
            << "Rodel" << QStringList{"WWWWWWWWWWWWWWW", "Short"} << 0 << QStringList{"100", "101"}
            << QStringList{"EQ1:WWWWWWWWWWWWWWW", "EQ2:Short"} << QStringList{"WWWWWWWWWWWWWWW", "Short"}
            << 2;
        QTest::newRow("three-slot model")
            << "Lunet" << QStringList{"A", "B", "C"} << 2 << QStringList{"100", "101", "102"}
            << QStringList{"EQ1:A", "EQ2:B", "EQ3:C"} << QStringList{"A", "B", "C"} << 3;
        // For models with unnamed slots, factory rows 105 to 109 come first, then the device rows
        // from 100; labels carry no "EQn:" prefix and tips are empty.
        QTest::newRow("unnamed, two channels, factory presets first")
            << "Tovra Discrete" << QStringList{"A", "B", "A"} << 1
            << QStringList{"105", "106", "107", "108", "109", "100", "101", "102"}
            << QStringList{"A", "B", "A"} << QStringList{"", "", ""} << 3;
        // Seven stored names but only five rows, 100 to 104: the layout holds five device slots,
        // and leftCount is 5.
        QTest::newRow("unnamed, more than the layout holds")
            << "Tovra Discrete" << QStringList{"A", "B", "C", "D", "E", "F", "G"} << 0
            << QStringList{"105", "106", "107", "108", "109", "100", "101", "102", "103", "104"}
            << QStringList{"A", "B", "C", "D", "E"} << QStringList{"", "", "", "", ""} << 5;
        // Listed once at the upload and made anew at the identification, from
        // the names the first listing stored ("A(1)" for the second "A").
        QTest::newRow("unnamed, one channel, factory presets first")
            << "Quillon" << QStringList{"A", "B", "A"} << 0
            << QStringList{"105", "106", "107", "108", "109", "100", "101", "102"}
            << QStringList{"A", "B", "A(1)"} << QStringList{"", "", ""} << 3;
        // Its upload comes before its identification: listed by name alone.
        QTest::newRow("one channel, listed before the model is known")
            << "Sarnik" << QStringList{"A", "B", "C"} << 2 << QStringList{"100", "101", "102"}
            << QStringList{"A", "B", "C"} << QStringList{"", "", ""} << 3;
    }
    void uploadLayouts()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, names);
        QFETCH(int, current);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, tips);
        QFETCH(int, leftCount);
        setUpDevice(model, names, current);
        QVERIFY(f.plugIn());

        QStringList expectedRows;
        for (const QString& n : rows)
            expectedRows << QStringLiteral("RadioButton_") + n;
        // Row object names are "RadioButton_" plus the number, for example "RadioButton_101" for
        // slot 1.
        QCOMPARE(f.userConfigRows(), expectedRows);

        const QList<CustomRadioButtonDevice*> radios = f.sidebar()->deviceRadios();
        QCOMPARE(radios.size(), labels.size());
        for (int i = 0; i < radios.size(); ++i) {
            CustomRadioButtonDevice* radio = radios.at(i);
            QString shown = labels.at(i);
            // Labels are elided only when deviceConfigSupported is set and the text is wider than
            // DeviceConfigList::LabelWidth in the radio's own font.
            if (deviceConfigSupported) {
                const QFontMetrics metrics(radio->font());
                if (metrics.horizontalAdvance(shown) > DeviceConfigList::LabelWidth)
                    shown = metrics.elidedText(shown, Qt::ElideRight, DeviceConfigList::LabelWidth);
            }
            // The ampersands are doubled after eliding, so each one shows as a literal "&" on the
            // button instead of marking a shortcut key.
            shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QCOMPARE(radio->text(), shown);
            QCOMPARE(radio->toolTip(), tips.at(i));
            QVERIFY(radio->isVisible());
        }
        // Factory rows must offer no context menu.
        for (CustomRadioButtonDevice* factory : f.sidebar()->factoryRadios())
            QCOMPARE(factory->contextMenuPolicy(), Qt::NoContextMenu);

        QCOMPARE(device_config_count, leftCount);
        // Only under the family tag "ABCD" must the R count match as well.
        if (deviceFamilyTag() == QLatin1String("ABCD"))
            QCOMPARE(device_config_count_R, leftCount);
        // The device's current configuration is the selected one.
        QVERIFY(f.deviceRadio(current));
        QVERIFY(f.deviceRadio(current)->isChecked());
        // The selected index is 100 plus the slot, so current 1 gives 101, the row
        // "RadioButton_101".
        QCOMPARE(selectedConfigIndex, 100 + current);
    }

    // After connecting, the panel shows the configuration the device plays,
    // and the device plays what the panel shows, on both channels.
    void panelShowsWhatTheDevicePlays_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<int>("current");
        QTest::newRow("named, half dB") << "Rodel" << false << 2;
        QTest::newRow("named, tenth dB") << "Rodel" << true << 1;
        QTest::newRow("unnamed, two channels") << "Tovra Discrete" << false << 1;
        QTest::newRow("unnamed, one channel") << "Quillon" << false << 2;
        QTest::newRow("named, one channel") << "Sarnik" << false << 1;
    }
    // Three named slots are used whatever the model, so the left-panel check covers half-dB and
    // tenth-dB steps and both channel layouts.
    void panelShowsWhatTheDevicePlays()
    {
        QFETCH(QString, model);
        QFETCH(bool, tenthDb);
        QFETCH(int, current);
        setUpDevice(model, {"One", "Two", "Three"}, current, tenthDb);
        QVERIFY(f.plugIn());

        QCOMPARE(selectedConfigIndex, 100 + current);
        for (int k = 0; k < BandTableSize; ++k)
            QCOMPARE(EQ_L[k], deviceConfigs[current]->bands[k]);
        // the slot's own values, as the device holds them
        const ConfigBlock block =
            ConfigBlock::fromWords(f.emu().storedConfigs()[size_t(current)], f.emu().twoChannel());
        // Panel band 1 is compared with the first band of the first channel in the decoded block:
        // the values as the device stores them, not as the panel derived them.
        QCOMPARE(EQ_L[1]->center_frequency, block.bands[0][0].frequency);
        QCOMPARE(MainWindowTestAccess::ui(*w())->bandRow(1).freqEdit->text(),
                 QStringLiteral("%1Hz").arg(block.bands[0][0].frequency));
        // An empty string means no difference between panel and device on that channel.
        QCOMPARE(PanelAndDevice::differences(w(), 1), QString());
        QCOMPARE(PanelAndDevice::differences(w(), 2), QString());
    }

    // Disconnecting empties the list; connecting again lists it once.
    void disconnectClearsReconnectRebuilds()
    {
        setUpDevice("Rodel", {"A", "B", "C"}, 1);
        QVERIFY(f.plugIn());
        QCOMPARE(f.sidebar()->deviceRadios().size(), 3);

        // Unplugging must emit workspace_mute exactly once, with -1.
        QSignalSpy muteHidden(f.sidebar(), &Workspace::workspace_mute);
        QVERIFY(f.pullOut());
        QCOMPARE(muteHidden.count(), 1);
        QCOMPARE(muteHidden.at(0).at(0).toInt(), -1);
        QCOMPARE(f.userConfigRows(), QStringList());
        QCOMPARE(device_config_count, 0);
        QCOMPARE(device_config_count_R, 0);
        QCOMPARE(deviceFamilyTag(), QString());
        // The device's configurations went with it: the local configuration
        // used last is selected instead, so no save can reach the device's.
        QCOMPARE(selectedConfigIndex, 0);
        QVERIFY(f.sidebar()->localRadios().at(0)->isChecked());
        // Lets pending events run before counting the device radios that are left.
        QCoreApplication::processEvents();
        QCOMPARE(f.sidebar()->findChildren<CustomRadioButtonDevice*>().size(), 0);

        QVERIFY(f.plugIn());
        // Plugging in again lists each slot once, with the same numbers as before.
        QCOMPARE(f.userConfigRows(), (QStringList{"RadioButton_100", "RadioButton_101", "RadioButton_102"}));
        QCOMPARE(device_config_count, 3);
        QVERIFY(f.deviceRadio(1)->isChecked());
    }

    // The device may announce its configurations again within one connection:
    // the list is made anew, not added to.
    void secondAnnouncementRebuilds()
    {
        setUpDevice("Rodel", {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        // A second identification within the same connection; emulatorSettled waits until it has
        // been handled.
        f.emu().sendIdentification();
        QVERIFY(emulatorSettled());
        QCOMPARE(f.userConfigRows(), (QStringList{"RadioButton_100", "RadioButton_101"}));
        QCOMPARE(device_config_count, 2);
        QCoreApplication::processEvents();
        // Only two radio widgets are left, so the first listing's widgets were removed, not kept
        // beside the new ones.
        QCOMPARE(f.sidebar()->findChildren<CustomRadioButtonDevice*>().size(), 2);
        QVERIFY(f.deviceRadio(0)->isChecked());
    }

    void addButtonFollowsTheModel()
    {
        // Under model "Noltrix" the Add button must stay disabled.
        setUpDevice("Noltrix", {"A"}, 0);
        QVERIFY(f.plugIn());
        QVERIFY(!f.sidebar()->ui->PButton_Add_2->isEnabled());
        // The fixture is restarted so that the second model starts from a fresh window.
        f.stop();
        f.start(1);
        setUpDevice("Rodel", {"A"}, 0);
        // Add is disabled by hand first, so only plugging in "Rodel" can have enabled it.
        f.sidebar()->set_PButton_Add_2_Enabled(false);
        QVERIFY(f.plugIn());
        QVERIFY(f.sidebar()->ui->PButton_Add_2->isEnabled());
    }

private:
    // Gives access to the fixture's own window; the pointer is valid only while f holds it.
    MainWindow* w() const { return f.w.get(); }
};

QTEST_MAIN(tst_userconfiglist)
#include "tst_userconfiglist.moc"
