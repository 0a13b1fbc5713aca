/*
 * Covers the device-configuration operations that follow plug-in — the idle save, deletion,
 * renaming, adding a radio and copying a local configuration — as well as the radios' context
 * menus and the removal of local rows. The anonymous helpers seed the emulated device, from the
 * model and its named blocks to the current slot and the mask. They also write and read the local
 * JSON files and send a context-menu event straight to a widget. A typical test starts the
 * fixture, plugs in, discards the command log, and queues the menu entry for ModalAnswers to
 * choose. It then right-clicks and compares the frames sent, the radios' object names and texts,
 * the global stores and counts, and the files.
 */
#include "core/presets/DeviceConfigList.h"
#include "core/presets/LocalConfigFiles.h"
#include "gui/widgets/CustomCheckBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/ModalAnswers.h"
#include "support/TestFiles.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kvemu;

namespace {

// Each block starts from the emulator's default stored configuration for its index, takes the
// given name and is encoded in the one- or two-channel word layout.
std::vector<std::vector<uint32_t>> namedBlocks(const QStringList& names, bool twoChannel)
{
    std::vector<std::vector<uint32_t>> blocks;
    for (int i = 0; i < names.size(); ++i) {
        ConfigBlock c = EmulatedDevice::defaultStoredConfig(i, false);
        c.name = names.at(i).toStdString();
        blocks.push_back(c.toWords(twoChannel));
    }
    return blocks;
}

// Every test here calls this before f.plugIn. It gives the device 10 user slots whatever the model
// is.
void setUpDevice(Model model, const QStringList& names, int current, uint32_t mask = 0)
{
    EmulatedDevice& emu = EmulatedDevice::instance();
    emu.setModel(model);
    emu.setUserSlots(10);
    // twoChannel() is read after setModel, so the blocks are encoded in the layout of the new
    // model.
    emu.setStoredConfigs(namedBlocks(names, emu.twoChannel()));
    emu.setCurrentConfig(current);
    emu.setLrMask(mask);
}

// The event is sent directly to the widget at its centre, so its context-menu handler runs without
// a real mouse press. menus first checks that the widget uses the default context-menu policy.
void rightClick(QWidget* widget)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// A local configuration file of `names`, every band as the default band.
QByteArray localFile(const QStringList& names)
{
    QJsonArray array;
    for (int i = 0; i < names.size(); ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", names.at(i));
        o.insert("eq_gain", QStringLiteral("1 -%1").arg(i));
        o.insert("eq_1", QStringLiteral("1 1 %1 1 0.7").arg(100 + i));
        array.append(o);
    }
    return QJsonDocument(array).toJson();
}

// Reads the names in order and appends "<bad index>" after any entry whose index field differs
// from its position. Entries c0, c1, c3 carrying indices 0, 1, 3 therefore give c0, c1, c3, <bad
// index>.
QStringList namesIn(const QString& path)
{
    QStringList names;
    int expected = 0;
    for (const QJsonValue& v : QJsonDocument::fromJson(fileBytes(path)).array()) {
        const QJsonObject o = v.toObject();
        names << o.value("config_name").toString();
        if (o.value("index").toInt() != expected++)
            names << QStringLiteral("<bad index>");
    }
    return names;
}

// Joining objectName and text makes one comparison cover both the renumbered name and the label.
QStringList texts(const QList<CustomRadioButton*>& radios)
{
    QStringList out;
    for (CustomRadioButton* r : radios)
        out << r->objectName() + QLatin1Char('=') + r->text();
    return out;
}

} // namespace

// Saving and deleting device configurations, the radios' menus, and removing
// local configurations.
class tst_deviceconfigedits : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    Workspace* sidebar() const { return f.sidebar(); }

private slots:
    void init() {}
    // Stops the fixture after every test and data row. Each test starts it again, with its own
    // seeded files and device.
    void cleanup() { f.stop(); }

    // The idle save of the selected device configuration: its slot, then its
    // block rebuilt from the stores, in the family's layout.
    void saveSendsTheSlotsBlock_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("frames");
        QTest::newRow("two channels, slot 2") << int(Model::Rodel) << 2 << "110f:2 1110*74";
        QTest::newRow("two channels unnamed, slot 1") << int(Model::TovraDiscrete) << 1 << "110f:1 1110*74";
        QTest::newRow("one channel, slot 1") << int(Model::Sarnik) << 1 << "110f:1 1110*39";
    }
    void saveSendsTheSlotsBlock()
    {
        QFETCH(int, model);
        QFETCH(int, slot);
        f.start(1);
        setUpDevice(Model(model), {"Alpha", "Beta", "Gamma"}, slot);
        // in "L/R", so that the slot keeps a right side of its own
        f.emu().setLrMask(1u << slot);
        QVERIFY(f.plugIn());
        // The seeded current slot is selected after plug-in as 100 plus the slot.
        QCOMPARE(selectedConfigIndex, 100 + slot);
        // an edit through the panel, then a right side of its own
        bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->bandRow(1).gainEdit, QStringLiteral("-4.5"));
        // Only the right-hand records are changed. The block must carry these changes as well as
        // the panel's left-hand edit.
        deviceConfigs_R[slot]->bands[2]->center_frequency = 12345;
        deviceConfigs_R[slot]->bands[0]->status = 0;
        // the block buffer last held another configuration
        f.sidebar()->EQ_Device_Config_Save(100 + (slot == 0 ? 1 : 0));
        DeviceWindowFixture::commands();

        // The main window's idle timeout is what saves the selected device configuration.
        f.w->timeoutSlot();
        QVERIFY(emulatorSettled());
        // Only the words of the last block with the SaveConfigData code are kept for decoding.
        const std::vector<uint32_t> words = DeviceWindowFixture::lastBlock(code::SaveConfigData);
        QTEST(DeviceWindowFixture::commands(), "frames");

        const bool two = f.emu().twoChannel();
        const ConfigBlock block = ConfigBlock::fromWords(words, two);
        QCOMPARE(QString::fromStdString(block.name), deviceConfigs[slot]->config_name);
        // Table entry 0 is the preamp and the bands start at 1, so in the block they move down by
        // one. The -4.5 dB typed into row 1 appears in band 0 of channel 0 as code -9.
        QCOMPARE(int(block.bands[0][0].gainCode), -9);
        if (two) {
            // The right side's band 2 at 12345 Hz appears as band 1 of channel 1, and its preamp
            // status 0 appears in preampStatus[1].
            QCOMPARE(block.bands[1][1].frequency, 12345);
            QCOMPARE(int(block.preampStatus[1]), 0);
        }
        // the device stored exactly that block
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[size_t(slot)], two).bands[0][0].gainCode,
                 block.bands[0][0].gainCode);
    }

    // "Delete" on the selected radio: the device is switched off it and told
    // to delete it, the radios behind it move up, and the first one is selected.
    void deleteRenumbersAndReselects_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QStringList>("after");
        // After deleting B the remaining radios are renumbered from 100 with contiguous labels.
        // Named two-channel models renumber their "EQ" prefixes as well.
        QTest::newRow("named, two channels") << int(Model::Rodel) << "1112:0 110e:-1 110a:1 110e:0 batch"
                                             << QStringList{"RadioButton_100=EQ1:A", "RadioButton_101=EQ2:C"};
        QTest::newRow("one channel") << int(Model::Sarnik) << "110e:-1 110a:1 110e:0 batch"
                                     << QStringList{"RadioButton_100=A", "RadioButton_101=C"};
        QTest::newRow("unnamed, two channels, behind the factory presets")
            << int(Model::TovraDiscrete) << "1112:0 110e:-1 110a:1 110e:0 batch"
            << QStringList{"RadioButton_100=A", "RadioButton_101=C"};
    }
    void deleteRenumbersAndReselects()
    {
        QFETCH(int, model);
        QFETCH(QStringList, after);
        f.start(1);
        setUpDevice(Model(model), {"A", "B", "C"}, 1);
        QVERIFY(f.plugIn());
        // The rows in front of the device radios are kept, so that it can be checked that the
        // delete leaves them as they were.
        const QStringList factoryBefore = f.userConfigRows().mid(0, f.sidebar()->factoryRadios().size());
        // The pointer to the third configuration is kept to show that the stores shift their
        // entries up instead of copying records.
        EqConfig* third = deviceConfigs[2];
        DeviceWindowFixture::commands();

        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        // Slot 1 is the selected one, so deleting it moves the selection to the first remaining
        // slot.
        rightClick(f.deviceRadio(1));
        QVERIFY(emulatorSettled());

        QTEST(DeviceWindowFixture::commands(), "frames");
        QStringList shown;
        for (CustomRadioButtonDevice* r : f.sidebar()->deviceRadios())
            shown << r->objectName() + QLatin1Char('=') + r->text();
        QCOMPARE(shown, after);
        QCOMPARE(f.userConfigRows().mid(0, factoryBefore.size()), factoryBefore);
        QCOMPARE(deviceConfigs[1], third);
        QCOMPARE(deviceConfigs[1]->config_name, QStringLiteral("C"));
        QCOMPARE(device_config_count, 2);
        QCOMPARE(f.emu().storedConfigCount(), 2);
        QCOMPARE(selectedConfigIndex, 100);
        QVERIFY(f.deviceRadio(0)->isChecked());
        // After the reselection the panel's tables point at slot 0's records.
        for (int k = 0; k < BandTableSize; ++k)
            QCOMPARE(EQ_L[k], deviceConfigs[0]->bands[k]);
    }

    // A deleted slot's bit leaves the mask, the bits above it move down.
    void deleteShiftsTheMask()
    {
        f.start(1);
        // Mask 0b101 marks slots 0 and 2. Deleting slot 0 drops bit 0, and bit 2 moves down to bit
        // 1, leaving 0b10.
        setUpDevice(Model::Rodel, {"A", "B", "C"}, 0, 0b101);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(f.deviceRadio(0));
        QVERIFY(emulatorSettled());
        QVERIFY(DeviceWindowFixture::commands().startsWith(QStringLiteral("1112:2 110e:-1 110a:0")));
        QCOMPARE(lrModeMask, 0b10);
        QCOMPARE(f.emu().lrMask(), 0b10u);
    }

    // The last configuration of a named two-channel device stays.
    void lastNamedTwoChannelConfigurationStays()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"Only"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(f.deviceRadio(0));
        QVERIFY(emulatorSettled());
        // The delete is refused: nothing is sent, and both counts and the radio stay.
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(device_config_count, 1);
        QCOMPARE(device_config_count_R, 1);
        QCOMPARE(f.sidebar()->deviceRadios().size(), 1);
        QCOMPARE(selectedConfigIndex, 100);
    }

    // The selected and only configuration goes: the panel shows every band
    // off, nothing is selected, and no later save reaches the empty slot.
    void deletingTheOnlySelectedConfiguration()
    {
        f.start(1);
        setUpDevice(Model::Sarnik, {"Only"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        // The change signal must fire exactly once, even though the selection becomes none.
        QSignalSpy changed(f.sidebar(), &Workspace::device_radio_Change);
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(f.deviceRadio(0));
        QVERIFY(emulatorSettled());
        QCOMPARE(changed.count(), 1);
        QVERIFY(DeviceWindowFixture::commands().startsWith(QStringLiteral("110e:-1 110a:0 batch")));
        QCOMPARE(selectedConfigIndex, int(NoSelection));
        QCOMPARE(f.sidebar()->deviceRadios().size(), 0);
        // The panel falls back to preamp off with gain 0 and the default record on every band of
        // both channels.
        QCOMPARE(EQ_L[0]->status, quint8(0));
        QCOMPARE(EQ_L[0]->gain, 0.0);
        for (int band = 1; band <= BandCount; ++band) {
            QCOMPARE(*EQ_L[band], DefaultBandRecord);
            QCOMPARE(*EQ_R[band], DefaultBandRecord);
        }
        QCOMPARE(MainWindowTestAccess::ui(*f.w)->bandRow(1).freqEdit->text(), QStringLiteral("632Hz"));
        // Both the idle save and the quit handler are run. The save tests expect 110f frames from
        // a save, and none may appear here, since the slot is gone.
        f.w->timeoutSlot();
        f.w->onAboutToQuit();
        QVERIFY(emulatorSettled());
        QVERIFY(!DeviceWindowFixture::commands().contains(QStringLiteral("110f")));
        ThreadPool::instance().start();
    }

    // A slot that no radio holds: nothing moves and nothing is sent.
    void deletingASlotNotListed()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        EqConfig* before[DeviceConfigCapacity];
        std::copy(std::begin(deviceConfigs), std::end(deviceConfigs), before);
        // Slot 5 is beyond the two listed configurations, -1 is negative and 12 is beyond all of
        // them.
        for (int slot : {5, -1, 12}) {
            // Each pass lowers the counts, so the final check that both are still 2 requires every
            // refused removal to restore them.
            setDeviceConfigCounts(device_config_count - 1, device_config_count_R - 1); // as the menu does
            f.sidebar()->Device_Radio_Remove(slot);
        }
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        QCOMPARE(device_config_count, 2);
        QCOMPARE(device_config_count_R, 2);
        // The stores' pointers are compared element by element with the snapshot, so nothing may
        // have moved.
        QVERIFY(std::equal(std::begin(deviceConfigs), std::end(deviceConfigs), before));
        QCOMPARE(f.sidebar()->deviceRadios().size(), 2);
    }

    // A name change goes to the device as its slot and the four name words.
    void renameSendsTheNameWords()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A", "B", "C"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        // The new name has 17 characters, more than the device keeps.
        f.sidebar()->configrename(2, QStringLiteral("Bass boost longer"));
        QVERIFY(emulatorSettled());
        const std::vector<uint32_t> words = DeviceWindowFixture::lastBlock(code::RenameConfigData);
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110c:2 110d*4"));
        QCOMPARE(words.size(), size_t(4));
        QCOMPARE(words[0], 0x73736142u); // "Bass"
        // The device keeps only the first 15 characters: "Bass boost long".
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[2], true).name,
                 std::string("Bass boost long"));
    }

    // A radio for a new device configuration: its records copy the current
    // tables; a click on it stores the previous device configuration first.
    void newConfigurationsRadio()
    {
        f.start(1);
        setUpDevice(Model::Rodel, {"A", "B", "C"}, 1);
        QVERIFY(f.plugIn());
        // Different gains on the two sides show that both channels are copied into the new
        // records.
        EQ_L[1]->gain = 4.5;
        EQ_R[1]->gain = -4.5;
        // Index 103 is slot 3, the next after the three listed configurations, so the radio is
        // RadioButton_103 with the label EQ4:New.
        QVERIFY(f.sidebar()->Device_Radio_Add(103, QStringLiteral("New")));
        CustomRadioButtonDevice* radio = f.sidebar()->lastAddedDeviceRadio;
        QVERIFY(radio);
        QCOMPARE(radio->objectName(), QStringLiteral("RadioButton_103"));
        QCOMPARE(radio->text(), QStringLiteral("EQ4:New"));
        QCOMPARE(radio->toolTip(), QStringLiteral("New"));
        QCOMPARE(deviceConfigs[3]->config_name, QStringLiteral("New"));
        QCOMPARE(deviceConfigs[3]->bands[1]->gain, 4.5);
        QCOMPARE(deviceConfigs_R[3]->bands[1]->gain, -4.5);
        // The new record has the same value but a different address, so it is a copy and not a
        // link to the current tables.
        QVERIFY(deviceConfigs[3]->bands[1] != EQ_L[1]);
        QCOMPARE(f.userConfigRows().last(), QStringLiteral("RadioButton_103"));
        setDeviceConfigCounts(4, 4); // the name's commit raises the counts
        DeviceWindowFixture::commands();

        autoSaveEnabled = false; // stored whatever the setting says
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(emulatorSettled());
        autoSaveEnabled = true;
        // The click stores the previous slot 1 first and then switches to slot 3.
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110f:1 1110*74 110e:3 batch"));
        QCOMPARE(selectedConfigIndex, 103);
    }

    // A commit checks the room again: a slot beyond the device's limit or
    // one already listed is refused and nothing changes.
    void newConfigurationWithoutRoomIsRefused_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        // "row" is the configuration index. 110 is slot 10, past the 10 user slots. 101 is already
        // listed. The others are one past each model's family limit.
        QTest::newRow("slot 10") << int(Model::Rodel) << 3 << 110;
        QTest::newRow("a slot taken") << int(Model::Rodel) << 3 << 101;
        QTest::newRow("three-slot model, fourth") << int(Model::Lunet) << 3 << 103;
        QTest::newRow("unnamed two channels, sixth") << int(Model::TovraDiscrete) << 5 << 105;
        QTest::newRow("one channel, sixth") << int(Model::Sarnik) << 5 << 105;
    }
    void newConfigurationWithoutRoomIsRefused()
    {
        QFETCH(int, model);
        QFETCH(int, count);
        QFETCH(int, row);
        f.start(1);
        setUpDevice(Model(model), QStringList{"A", "B", "C", "D", "E"}.mid(0, count), 0);
        // The user slot count is raised to at least the seeded count, so every seeded
        // configuration has a slot.
        f.emu().setUserSlots(std::max(count, f.emu().userSlots()));
        QVERIFY(f.plugIn());
        const QStringList rows = f.userConfigRows();
        EqConfig* before[DeviceConfigCapacity];
        std::copy(std::begin(deviceConfigs), std::end(deviceConfigs), before);
        // The refused add must leave both the rows and the store pointers unchanged.
        QVERIFY(!f.sidebar()->Device_Radio_Add(row, QStringLiteral("X")));
        QCOMPARE(f.userConfigRows(), rows);
        QVERIFY(std::equal(std::begin(deviceConfigs), std::end(deviceConfigs), before));
        // The counts are set to the refused slot number, for example 10 for row 110, before the
        // import path is tried with local configuration 0. It must be refused as well.
        setDeviceConfigCounts(row - 100, row - 100);
        QVERIFY(!f.sidebar()->Device_Radio_Import_Add(0, QStringLiteral("X")));
        QCOMPARE(f.userConfigRows(), rows);
    }

    // A local configuration copied into the device: its records, its radio
    // behind the device's own, and its block as a new configuration.
    void localConfigurationCopiedIntoTheDevice()
    {
        f.start(1);
        setUpDevice(Model::TovraDiscrete, {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        // The changed frequency marks local configuration 0, so the copy's records can be traced
        // back to it.
        localConfigs[0]->bands[2]->center_frequency = 777;
        DeviceWindowFixture::commands();
        QVERIFY(f.sidebar()->Device_Radio_Import_Add(0, QStringLiteral("Copy")));
        QVERIFY(emulatorSettled());
        // Only block frames are sent: the new configuration is stored on the device without a slot
        // switch.
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110b*74"));
        // The copy's radio comes after the two device configurations, as RadioButton_102.
        QCOMPARE(f.userConfigRows().last(), QStringLiteral("RadioButton_102"));
        // TovraDiscrete belongs to an unnamed family, so the label is the bare name with no "EQ"
        // prefix.
        QCOMPARE(f.sidebar()->lastAddedDeviceRadio->text(), QStringLiteral("Copy"));
        QCOMPARE(deviceConfigs[2]->bands[2]->center_frequency, 777);
        QCOMPARE(f.emu().storedConfigCount(), 3);
        QCOMPARE(ConfigBlock::fromWords(f.emu().storedConfigs()[2], true).name, std::string("Copy"));
    }

    void menus_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("local, English")
            << 1 << int(Model::Rodel) << "local" << QStringList{"Store to device", "Rename", "Delete"};
        QTest::newRow("local, Chinese")
            << 0 << int(Model::Rodel) << "local" << QStringList{"导入下位机", "重命名", "删除"};
        QTest::newRow("local, other language")
            << 2 << int(Model::Rodel) << "local" << QStringList{"导入下位机", "重命名", "删除"};
        QTest::newRow("device, English")
            << 1 << int(Model::Rodel) << "device" << QStringList{"Rename", "Delete"};
        QTest::newRow("device, Chinese")
            << 0 << int(Model::Rodel) << "device" << QStringList{"重命名", "删除"};
        // On the three-slot model the device menu has no "Delete".
        QTest::newRow("device, three-slot model")
            << 1 << int(Model::Lunet) << "device" << QStringList{"Rename"};
        QTest::newRow("device, one channel")
            << 1 << int(Model::Sarnik) << "device" << QStringList{"Rename", "Delete"};
        // Only the checked device radio has a menu. The factory row shows none either.
        QTest::newRow("device, not the checked one")
            << 1 << int(Model::Rodel) << "other device" << QStringList();
        QTest::newRow("factory preset") << 1 << int(Model::TovraDiscrete) << "factory" << QStringList();
    }
    void menus()
    {
        QFETCH(int, language);
        QFETCH(int, model);
        QFETCH(QString, radio);
        QFETCH(QStringList, entries);
        f.start(language);
        setUpDevice(Model(model), {"A", "B"}, 0);
        QVERIFY(f.plugIn());
        ModalAnswers answers;
        // Rows not matched below keep this target, deviceRadio(5), which the factory row uses.
        QWidget* target = f.deviceRadio(5);
        if (radio == QLatin1String("local"))
            target = sidebar()->localRadios().first();
        else if (radio == QLatin1String("device"))
            target = f.deviceRadio(0);
        else if (radio == QLatin1String("other device"))
            target = f.deviceRadio(1);
        QVERIFY(target);
        // what a right-click reaches (a factory preset's has no menu at all)
        if (target->contextMenuPolicy() == Qt::DefaultContextMenu)
            rightClick(target);
        // menusShown records the entries of each menu shown. An empty list means that no menu may
        // appear.
        QCOMPARE(answers.menusShown, entries.isEmpty() ? QList<QStringList>() : QList<QStringList>{entries});
    }

    // "Store to device" names the right-clicked row; "Rename" with its dialog
    // left unanswered changes nothing.
    void localEntriesNameTheirRow()
    {
        f.start(1, {{eqConfigFilePath, localFile({"a", "b", "c"})},
                    {eqConfigFilePath_R, localFile({"a", "b", "c"})}});
        CustomRadioButton* third = sidebar()->localRadios().at(2);
        // The spy sees the index that "Store to device" emits for the right-clicked radio.
        QSignalSpy stored(third, &CustomRadioButton::Input_Index);
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Store to device"));
        answers.chooseMenuEntry(QStringLiteral("Rename"));
        // The two right-clicks take the queued entries in order: "Store to device" first, then
        // "Rename".
        rightClick(third);
        rightClick(third);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.at(0).at(0).toInt(), 2);
        // The rename dialog is left unanswered, so the text stays "c".
        QCOMPARE(third->text(), QStringLiteral("c"));
    }

    // Removing a row before the selected one: the later rows move up in the
    // sidebar, both files and the channel-mode map, and the selection and the
    // band tables stay on the configuration that was selected.
    void removingARowBeforeTheSelectedOne()
    {
        const QStringList names{"c0", "c1", "c2", "c3", "c4"};
        f.start(1, {{eqConfigFilePath, localFile(names)},
                    {eqConfigFilePath_R, localFile(names)},
                    {uiConfigFilePath, "0:1\n1:0\n2:1\n3:0\n4:1\n"}});
        QTest::mouseClick(sidebar()->localRadios().at(4), Qt::LeftButton);
        QCOMPARE(selectedConfigIndex, 4);
        EqConfig* selected = localConfigs[4];
        // The edit goes through EQ_L, which points at the selected configuration's records, and
        // has not been saved yet.
        EQ_L[1]->gain = 7.5; // an edit not saved yet
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(sidebar()->localRadios().at(2));

        QCOMPARE(texts(sidebar()->localRadios()), (QStringList{"RadioButton_0=c0", "RadioButton_1=c1",
                                                               "RadioButton_2=c3", "RadioButton_3=c4"}));
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n1:0\n2:0\n3:1\n"));
        QCOMPARE(namesIn(eqConfigFilePath), (QStringList{"c0", "c1", "c3", "c4"}));
        QCOMPARE(namesIn(eqConfigFilePath_R), (QStringList{"c0", "c1", "c3", "c4"}));
        // The selected configuration moves from index 4 to 3 and stays the same object, and the
        // tables keep its unsaved edit.
        QCOMPARE(selectedConfigIndex, 3);
        QCOMPARE(localConfigs[3], selected);
        QVERIFY(sidebar()->localRadios().at(3)->isChecked());
        QCOMPARE(EQ_L[1], selected->bands[1]);
        QCOMPARE(EQ_L[1]->gain, 7.5);
        // the idle save writes the edit into the selected configuration's entry
        f.w->timeoutSlot();
        const QJsonArray left = QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array();
        QCOMPARE(left.at(3).toObject().value("config_name").toString(), QStringLiteral("c4"));
        QCOMPARE(left.at(3).toObject().value("eq_1").toString().split(' ').value(3), QStringLiteral("7.5"));
    }

    void removingTheSelectedRowSelectsTheFirst()
    {
        const QStringList names{"c0", "c1", "c2"};
        f.start(1, {{eqConfigFilePath, localFile(names)}, {eqConfigFilePath_R, localFile(names)}});
        QTest::mouseClick(sidebar()->localRadios().at(1), Qt::LeftButton);
        // Removing the selected row must switch the selection exactly once, to row 0.
        QSignalSpy switched(sidebar(), &Workspace::radio_Change);
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(sidebar()->localRadios().at(1));
        QCOMPARE(switched.count(), 1);
        QCOMPARE(selectedConfigIndex, 0);
        QVERIFY(sidebar()->localRadios().at(0)->isChecked());
        QCOMPARE(EQ_L[1], localConfigs[0]->bands[1]);
        QCOMPARE(namesIn(eqConfigFilePath), (QStringList{"c0", "c2"}));
    }

    void removingTheOnlyRowResetsThePanel()
    {
        // No files are seeded here; the removal below expects at least one local radio to exist
        // anyway.
        f.start(1);
        QSignalSpy switched(sidebar(), &Workspace::radio_Change);
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(sidebar()->localRadios().at(0));
        QCOMPARE(switched.count(), 1);
        QCOMPARE(localConfigCount, 0);
        QCOMPARE(sidebar()->localRadios().size(), 0);
        // With no local configuration left, nothing is selected and the panel is reset to preamp
        // off with default bands.
        QCOMPARE(selectedConfigIndex, int(NoSelection));
        QCOMPARE(EQ_L[0]->status, quint8(0));
        for (int band = 1; band <= BandCount; ++band)
            QCOMPARE(*EQ_R[band], DefaultBandRecord);
        QCOMPARE(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit->text(), QStringLiteral("0.0dB"));
        QCOMPARE(namesIn(eqConfigFilePath), QStringList());
    }

    // With a device configuration selected a local removal touches neither
    // the selection nor the tables, and sends nothing.
    void removingALocalRowWhileADeviceConfigurationIsSelected()
    {
        const QStringList names{"c0", "c1"};
        f.start(1, {{eqConfigFilePath, localFile(names)}, {eqConfigFilePath_R, localFile(names)}});
        setUpDevice(Model::Rodel, {"A"}, 0);
        QVERIFY(f.plugIn());
        DeviceWindowFixture::commands();
        ModalAnswers answers;
        answers.chooseMenuEntry(QStringLiteral("Delete"));
        rightClick(sidebar()->localRadios().at(0));
        QVERIFY(emulatorSettled());
        QCOMPARE(DeviceWindowFixture::commands(), QString());
        // The selection and the tables stay on device slot 0. The local rows are renumbered, so c1
        // becomes RadioButton_0.
        QCOMPARE(selectedConfigIndex, 100);
        QCOMPARE(EQ_L[1], deviceConfigs[0]->bands[1]);
        QCOMPARE(texts(sidebar()->localRadios()), QStringList{"RadioButton_0=c1"});
    }
};

QTEST_MAIN(tst_deviceconfigedits)
#include "tst_deviceconfigedits.moc"
