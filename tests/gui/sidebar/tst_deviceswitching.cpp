/*
 * Attaches an emulated device to a main window through DeviceWindowFixture and checks what
 * switching between local and device configurations sends and selects. Before plugging in, each
 * test sets the emulator's model or stored configurations and its current slot. It then clicks
 * radios or injects a device report and waits for the emulator to settle. The frames sent are read
 * from the fixture as one text string and compared with the expected string. After that, the
 * global tables, the selection index and the checked radio are compared with the chosen
 * configuration.
 */
#include "gui/widgets/CustomCheckBox.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"

using namespace kvemu;

// Switching between local and device configurations with the device
// attached: the frames each road sends, in order, and where the tables point.
class tst_deviceswitching : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // Maps a row label to its radio: "local" plus a number picks that entry of the sidebar's local
    // radios, and any other text is read as a device slot. For example, "local0" gives local radio
    // 0 and "2" gives device radio 2. QList::value yields null for a missing local row, which
    // callers catch with QVERIFY before clicking.
    QRadioButton* radioOf(const QString& which) const
    {
        if (which.startsWith(QLatin1String("local")))
            return f.sidebar()->localRadios().value(which.mid(5).toInt());
        return f.deviceRadio(which.toInt());
    }
    // True only when the main check box and the enable box of every band row from 1 to BandCount
    // are enabled; one disabled box makes the panel count as locked.
    bool panelEditable() const
    {
        bool editable = MainWindowTestAccess::ui(*f.w)->checkBox->isEnabled();
        for (int band = 1; band <= BandCount; ++band)
            editable = editable && MainWindowTestAccess::ui(*f.w)->bandRow(band).enableBox->isEnabled();
        return editable;
    }

private slots:
    // init and cleanup run around every test function and every data row, so each row plugs a
    // freshly configured emulator into a started fixture.
    void init() { f.start(1); }
    void cleanup() { f.stop(); }

    // model, the first and the second choice ("local0", a slot, or "report:n"
    // for the device's own report), and the frames of the second one.
    void roads_data()
    {
        // "selected" is the selectedConfigIndex expected after the second choice: device slot n is
        // expected as 100 + n, and a local row as its own row number.
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<int>("selected");

        QTest::newRow("named: device to device") << "Rodel" << true << ""
                                                 << "1"
                                                 << "110e:1 batch" << 101;
        QTest::newRow("named: device to local") << "Rodel" << true << ""
                                                << "local0"
                                                << "110f:0 1110*74 110e:-1 batch" << 0;
        QTest::newRow("named: local to device") << "Rodel" << true << "local0"
                                                << "2"
                                                << "110e:2 batch" << 102;
        QTest::newRow("named: the device reports another slot") << "Rodel" << true << ""
                                                                << "report:2"
                                                                << "batch" << 102;
        // Reporting the slot that is already checked leaves everything as it was: no frames, and
        // the selection stays on slot 0, index 100, as does a report of no slot.
        QTest::newRow("named: the device reports the checked slot") << "Rodel" << true << ""
                                                                    << "report:0"
                                                                    << "" << 100;
        QTest::newRow("named: the device reports no slot") << "Rodel" << true << ""
                                                           << "report:-1"
                                                           << "" << 100;
        // Without named configurations, a device-to-device switch with auto-save on sends extra
        // frames before the slot frame; the next row shows they are absent when auto-save is off.
        QTest::newRow("unnamed: device to device") << "Tovra Discrete" << true << ""
                                                   << "1"
                                                   << "110f:0 1110*74 110e:1 batch" << 101;
        QTest::newRow("unnamed: without auto-save") << "Tovra Discrete" << false << ""
                                                    << "1"
                                                    << "110e:1 batch" << 101;
        QTest::newRow("unnamed: local to device") << "Tovra Discrete" << true << "local0"
                                                  << "2"
                                                  << "110e:2 batch" << 102;
        // "Default" keeps "L/R": the selector shows it, the switch uploads once.
        QTest::newRow("unnamed: device to local") << "Tovra Discrete" << true << ""
                                                  << "local0"
                                                  << "110f:0 1110*74 110e:-1 batch" << 0;
        // The device's own selection is not sent back on the one-step road either.
        QTest::newRow("unnamed: the device reports another slot") << "Tovra Discrete" << true << ""
                                                                  << "report:2"
                                                                  << "110f:0 1110*74 batch" << 102;
        // Slot 6 of this model is a factory preset; builtInPresetIsLocked clicks the same radio
        // and expects the panel locked.
        QTest::newRow("unnamed: a factory preset") << "Tovra Discrete" << true << ""
                                                   << "6"
                                                   << "110f:0 1110*74 110e:6 batch" << 106;
        // The same device-to-local road as the named and unnamed rows, expected with a different
        // middle entry for a one-channel model.
        QTest::newRow("one channel: device to local") << "Quillon" << true << ""
                                                      << "local0"
                                                      << "110f:0 1110*39 110e:-1 batch" << 0;
    }
    void roads()
    {
        QFETCH(QString, model);
        QFETCH(bool, autoSave);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Model m{};
        // An unknown model name makes modelFromName fail, which stops the row before the emulator
        // is touched.
        QVERIFY(modelFromName(model.toStdString(), &m));
        f.emu().setModel(m);
        // The emulator starts on slot 0, so plugging in must select device slot 0, index 100.
        f.emu().setCurrentConfig(0);
        QVERIFY(f.plugIn());
        QCOMPARE(selectedConfigIndex, 100);
        // An empty first choice keeps the selection made by plugging in.
        if (!first.isEmpty()) {
            QVERIFY(radioOf(first));
            QTest::mouseClick(radioOf(first), Qt::LeftButton);
            QVERIFY(emulatorSettled());
        }
        // An edit the slot does not store yet: only then is there anything to save.
        if (isDeviceSelection(selectedConfigIndex)) {
            // Only a device selection gets this edit; a local first choice goes straight on to the
            // switch.
            bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit, QStringLiteral("-1.5"));
            QVERIFY(emulatorSettled());
        }
        // The auto-save flag applies only to the switch and is set back to true afterwards, so the
        // other rows and tests run with it on.
        autoSaveEnabled = autoSave;
        // Frames from plugging in, the first click and the edit are read here and dropped, so the
        // check below sees only the frames of the second choice.
        DeviceWindowFixture::commands();

        // A "report:n" choice has the emulator send its current-config frame for slot n instead of
        // a click; "report:-1" passes -1 converted to uint32_t.
        if (second.startsWith(QLatin1String("report:"))) {
            f.emu().injectFrame(code::CurrentConfig, uint32_t(second.mid(7).toInt()));
        } else {
            QVERIFY(radioOf(second));
            QTest::mouseClick(radioOf(second), Qt::LeftButton);
        }
        QVERIFY(emulatorSettled());
        autoSaveEnabled = true;

        QTEST(DeviceWindowFixture::commands(), "frames");
        QTEST(selectedConfigIndex, "selected");
        // For a report, the radio to check comes from the selection (index 102 gives "2", index
        // 100 gives "0"); for a click, it is the radio that was clicked.
        QVERIFY(radioOf(second.startsWith(QLatin1String("report:"))
                            ? QString::number(selectedConfigIndex - 100)
                            : second)
                    ->isChecked());
        // For a device slot, both channel tables must match that slot's band entries one by one;
        // otherwise, only the first entry of local configuration 0 is compared.
        if (isDeviceSelection(selectedConfigIndex)) {
            const int slot = selectedConfigIndex - 100;
            for (int k = 0; k < BandTableSize; ++k) {
                QCOMPARE(EQ_L[k], deviceConfigs[slot]->bands[k]);
                QCOMPARE(EQ_R[k], deviceConfigs_R[slot]->bands[k]);
            }
            QCOMPARE(biaozhi_name, QStringLiteral("yyyy"));
        } else {
            QCOMPARE(EQ_L[0], localConfigs[0]->bands[0]);
            QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
        }
    }

    // After the device's own report on the two-stage road, the next click is
    // sent as usual.
    void clickAfterTheDevicesReportIsSent()
    {
        f.emu().setCurrentConfig(0);
        QVERIFY(f.plugIn());
        // The device reports slot 2 on its own, taking the place of a click.
        f.emu().injectFrame(code::CurrentConfig, 2);
        QVERIFY(emulatorSettled());
        DeviceWindowFixture::commands();
        QTest::mouseClick(f.deviceRadio(1), Qt::LeftButton);
        QVERIFY(emulatorSettled());
        // The next click sends only the slot frame and the batch, and the emulator's current slot
        // follows it to 1.
        QCOMPARE(DeviceWindowFixture::commands(), QStringLiteral("110e:1 batch"));
        QCOMPARE(f.emu().currentConfig(), 1);
    }

    // A built-in preset of a device without named configurations is shown
    // locked; a local configuration unlocks the panel again.
    void builtInPresetIsLocked()
    {
        f.emu().setModel(Model::TovraDiscrete);
        QVERIFY(f.plugIn());
        // Before any preset is chosen, the panel is editable.
        QVERIFY(panelEditable());
        QTest::mouseClick(f.deviceRadio(6), Qt::LeftButton); // "Warm"
        QVERIFY(emulatorSettled());
        QCOMPARE(selectedDeviceConfigName, QStringLiteral("Warm"));
        QVERIFY(!panelEditable());
        QTest::mouseClick(f.sidebar()->localRadios().first(), Qt::LeftButton);
        QVERIFY(panelEditable());
    }

    // The same name on a device with named configurations is no preset.
    void namedDeviceIsNeverLocked()
    {
        // Two stored blocks are built from the emulator's default block for slot 0 and differ only
        // in name; the first name, "Warm", matches the locked preset above.
        std::vector<std::vector<uint32_t>> blocks;
        for (const char* name : {"Warm", "Airy"}) {
            ConfigBlock c = EmulatedDevice::defaultStoredConfig(0, false);
            c.name = name;
            blocks.push_back(c.toWords(true));
        }
        f.emu().setStoredConfigs(blocks);
        QVERIFY(f.plugIn());
        // The first stored name becomes the selected device name, yet the panel stays editable.
        QCOMPARE(selectedDeviceConfigName, QStringLiteral("Warm"));
        QVERIFY(panelEditable());
    }
};

QTEST_MAIN(tst_deviceswitching)
#include "tst_deviceswitching.moc"
