/*
 * Drives the main window against an emulated device and checks that the panel, the device's
 * registers and the stored configurations agree. Each test calls f.start, sets the emulated model
 * and stored configurations before f.plugIn reads them, and cleanup stops the fixture. The round
 * trip repeatedly edits fields, saves, unplugs and plugs the device back in, then compares the
 * stored text and the panel on both channels. The edit test snapshots the registers the device
 * plays before each edit, then checks every register frame the edit wrote.
 */
#include "gui/widgets/CustomComboBox.h"
#include "gui/widgets/CustomLineEdit.h"
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/PanelAndDevice.h"

#include "gui/widgets/CustomCheckBox.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace kvemu;

namespace {

// One configuration as the stores hold it: name, preamp, bands 1..10 of both channels.
QString describeStored(int slot)
{
    // The left store comes before the right one, so a change on either channel changes the string.
    return QStringList{deviceConfigs[slot]->config_name, describeSide(deviceConfigs[slot], 10),
                       describeSide(deviceConfigs_R[slot], 10)}
        .join(QLatin1Char(' '));
}

bool isRegister(uint16_t cmd)
{
    // Only the high byte decides: 0x9305 has high byte 0x93 and counts as a register, while 0x9D00
    // does not.
    const int hi = cmd >> 8;
    return (hi >= 0x91 && hi <= 0x9C);
}

} // namespace

// What the screen shows is what the device plays, and what is saved into the
// device comes back unchanged.
class tst_devicetruth : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // Looked up through the window's ui on every call, so it always names the widgets of the
    // window that f.start created.
    BandRowWidgets row(int band) const { return MainWindowTestAccess::ui(*f.w)->bandRow(band); }

private slots:
    void init() {}
    // Stopping here lets each data row begin with a fresh window and emulator.
    void cleanup() { f.stop(); }

    // Edited, saved, disconnected, connected again: every band, preamp and the
    // name read back as saved, twenty times over, and what was not edited
    // does not drift.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("tenthDb");
        QTest::newRow("half-dB device") << false;
        QTest::newRow("tenth-dB device") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, tenthDb);
        f.start(1);
        f.emu().setModel(Model::Rodel);
        if (tenthDb) {
            // Family and three default blocks encoded with tenth-dB words are set before plugIn,
            // so the window reads them when it connects.
            f.emu().setFamily(true, true);
            std::vector<std::vector<uint32_t>> blocks;
            for (int i = 0; i < 3; ++i)
                blocks.push_back(EmulatedDevice::defaultStoredConfig(i, true).toWords(true));
            f.emu().setStoredConfigs(blocks);
        }
        f.emu().setCurrentConfig(1);
        QVERIFY(f.plugIn());
        // The global unit flag must follow the device's unit, or the typed gains would be encoded
        // in the wrong step.
        QCOMPARE(gainInTenthDb, tenthDb);
        const int slot = 1;
        const BandRecord untouched = *deviceConfigs_R[slot]->bands[1];
        // Band 1's frequency and Q are never typed into; only its gain is, so these copies show
        // whether they drift.
        const BandRecord untouchedQ = *deviceConfigs[slot]->bands[1];

        for (int cycle = 0; cycle < 20; ++cycle) {
            // Device configurations are selected as 100 plus their slot, so slot 1 must still read
            // 101 after every reconnect.
            QCOMPARE(selectedConfigIndex, 100 + slot);
            // The values change on every cycle. Cycle 0 types preamp -6, band 1 gain -5.3, band 2
            // at 40 Hz and Q 0.31, and band 3 gain 11.9. Cycle 19 types -0.3, 5.53, 18983 Hz, Q
            // 14.94 and -5.2.
            bandwindow::typeInto(MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit,
                                 QString::number(-6.0 + 0.3 * cycle));
            bandwindow::typeInto(row(1).gainEdit, QString::number(-5.3 + 0.57 * cycle));
            bandwindow::typeInto(row(2).freqEdit, QString::number(40 + 997 * cycle));
            bandwindow::typeInto(row(2).qEdit, QString::number(0.31 + 0.77 * cycle));
            bandwindow::typeInto(row(3).gainEdit, QString::number(11.9 - 0.9 * cycle));
            // what the screen shows is what the device plays
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
            QVERIFY(f.saveNow());
            // Taken right after the save, so the reconnect has to reproduce exactly what was
            // stored.
            const QString saved = describeStored(slot);

            QVERIFY(f.pullOut());
            QVERIFY(f.plugIn());
            QCOMPARE(describeStored(slot), saved);
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 1), QString());
            // Channel 2 is checked as well because the slot plays L+R.
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 2), QString());
        }
        // The slot is in "L+R": both channels play the left table, and the save stores it so.
        Q_UNUSED(untouched);
        QCOMPARE(*deviceConfigs_R[slot]->bands[1], *deviceConfigs[slot]->bands[1]);
        QCOMPARE(deviceConfigs[slot]->bands[1]->center_frequency, untouchedQ.center_frequency);
        QCOMPARE(deviceConfigs[slot]->bands[1]->q, untouchedQ.q);
        QCOMPARE(deviceConfigs[slot]->config_name, QStringLiteral("Config 2"));
    }

    // Each edit sends its own field's new value; every other register it
    // sends carries what the device already plays.
    void anEditSendsNothingTheDeviceDoesNotHold_data()
    {
        QTest::addColumn<QString>("mode"); // "L+R", "L", "R"
        QTest::newRow("L+R") << "L+R";
        QTest::newRow("left of L/R") << "L";
        QTest::newRow("right of L/R") << "R";
    }
    void anEditSendsNothingTheDeviceDoesNotHold()
    {
        QFETCH(QString, mode);
        f.start(1);
        f.emu().setModel(Model::Rodel);
        f.emu().setCurrentConfig(2);
        QVERIFY(f.plugIn());
        if (mode != QLatin1String("L+R")) {
            // Index 1 of the combo is "L/R".
            MainWindowTestAccess::channelModeCombo(*f.w)->setCurrentIndex(1); // the user's choice, "L/R"
            QVERIFY(emulatorSettled());
        }
        if (mode == QLatin1String("R")) {
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            QVERIFY(MainWindowTestAccess::rightChannelButton(*f.w)->isChecked());
            QVERIFY(emulatorSettled());
        }
        QCOMPARE(PanelAndDevice::differences(f.w.get(), mode == QLatin1String("R") ? 2 : 1), QString());

        const bool both = mode == QLatin1String("L+R");
        // The right channel's band parameters sit 5 above the left's, and its preamp register sits
        // 2 above.
        const int channelOffset = mode == QLatin1String("R") ? 5 : 0;
        struct Edit
        {
            CustomLineEdit* field;
            QString text;
            int band; // 0 the preamp
            int param;
        };
        const QList<Edit> edits{
            {row(1).gainEdit, "5.3", 1, 3},   {row(2).freqEdit, "3150", 2, 2},
            {row(2).qEdit, "2.5", 2, 4},      {MainWindowTestAccess::ui(*f.w)->gbox1_lineEdit, "-7.2", 0, 1},
            {row(3).gainEdit, "-11.7", 3, 3}, {row(1).freqEdit, "25", 1, 2}};
        for (const Edit& e : edits) {
            // The snapshot is taken and the written log is cleared before typing, so only this
            // edit's frames are judged, against what was played before it.
            const std::map<uint16_t, uint32_t> before = f.emu().played();
            f.emu().clearWritten();
            bandwindow::typeInto(e.field, e.text);
            QVERIFY(emulatorSettled());
            QList<uint16_t> own;
            if (e.band == 0) {
                own << uint16_t(code::PreampGain1 + (channelOffset ? 2 : 0));
                // In L+R mode an edit legitimately writes both channels' copies of the field.
                if (both)
                    own << code::PreampGain2;
            } else {
                own << code::bandRegister(e.band, e.param + channelOffset);
                if (both)
                    own << code::bandRegister(e.band, e.param + 5);
            }
            int sent = 0;
            for (const Frame& frame : f.emu().writtenFrames()) {
                // Frames outside the register range are neither counted nor judged.
                if (!isRegister(frame.cmd))
                    continue;
                ++sent;
                if (own.contains(frame.cmd))
                    continue;
                const auto held = before.find(frame.cmd);
                // Any other register the edit writes must carry exactly the value the device
                // already played; a register absent from the snapshot fails.
                QVERIFY2(held != before.end() && held->second == frame.data,
                         qPrintable(QStringLiteral("edit of %1 sent %2:%3, the device held %4")
                                        .arg(e.text)
                                        .arg(frame.cmd, 0, 16)
                                        .arg(frame.data)
                                        .arg(held == before.end() ? QStringLiteral("nothing")
                                                                  : QString::number(held->second))));
            }
            // Requires at least one register write, so an edit that never reached the device
            // fails.
            QVERIFY(sent > 0);
            QCOMPARE(PanelAndDevice::differences(f.w.get(), mode == QLatin1String("R") ? 2 : 1), QString());
        }
        // A band switched on plays what its row shows.
        row(3).row->show();
        // Band 3 starts switched off here, so the click turns it on and the device must then play
        // the row's values.
        QVERIFY(!row(3).enableBox->isChecked());
        row(3).enableBox->click();
        QVERIFY(emulatorSettled());
        QCOMPARE(PanelAndDevice::differences(f.w.get(), mode == QLatin1String("R") ? 2 : 1), QString());
        if (both)
            QCOMPARE(PanelAndDevice::differences(f.w.get(), 2), QString());
    }
};

QTEST_MAIN(tst_devicetruth)
#include "tst_devicetruth.moc"
