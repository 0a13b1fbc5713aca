#include "core/model/ValueEncodings.h"
#include "core/presets/DeviceReplug.h"
#include "core/presets/UnpluggedEdits.h"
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
#include <QFile>
#include <QLabel>
#include <QStatusBar>

using namespace kvemu;

namespace {

QString sideText(const ConfigBlock& c, int ch)
{
    return storedside::blockText(c, ch, 11);
}

QString registersText(const std::map<uint16_t, uint32_t>& regs, int ch)
{
    return storedside::registersText(regs, ch, 11);
}

// The register a channel-2 frame writes, as the side's value it must carry.
std::map<uint16_t, uint32_t> sideRegisters(const ConfigBlock& c, int side)
{
    std::map<uint16_t, uint32_t> regs;
    regs[code::PreampGain2] = c.preampCode[side];
    regs[code::PreampStatus2] = c.preampStatus[side];
    for (int k = 0; k < 11; ++k) {
        const BlockBand& b = c.bands[side][k];
        regs[code::bandRegister(k + 1, 6)] = b.type;
        regs[code::bandRegister(k + 1, 7)] = uint32_t(b.frequency);
        regs[code::bandRegister(k + 1, 8)] = uint32_t(int32_t(b.gainCode));
        regs[code::bandRegister(k + 1, 9)] = uint32_t(b.qCode);
        regs[code::bandRegister(k + 1, 10)] = b.status;
    }
    return regs;
}

bool isChannel2Register(uint16_t cmd)
{
    const int hi = cmd >> 8, lo = cmd & 0xFF;
    return (hi >= 0x91 && hi <= 0x9B && lo >= 6 && lo <= 10) || cmd == code::PreampGain2 ||
           cmd == code::PreampStatus2;
}

int framesOf(uint16_t cmd, size_t from = 0)
{
    const std::vector<Frame> frames = EmulatedDevice::instance().writtenFrames();
    int n = 0;
    for (size_t i = from; i < frames.size(); ++i)
        n += frames[i].cmd == cmd ? 1 : 0;
    return n;
}

enum class Edit
{
    None,
    Left,  // preamp -4.0 dB and band 1 at 1500 Hz on the left (or only) side
    Right, // band 1 at 7000 Hz, -2.5 dB on the right side ("L/R" only)
};

// Slots 0..2 keep their default contents, whose right sides differ from their
// left ones; slots 1 and 2 are stored "L/R".
constexpr uint32_t kMask = 0b110;

} // namespace

// Unplugging and plugging the device back, in any order its reports come in,
// with or without edits that were not saved yet: the device's L/R mask and
// both channels of every slot stay the device's, the edits land in the slot
// they were made in, and the screen shows what is stored.
class tst_replug : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;
    size_t mark = 0; // written frames before the connection being checked

    QStringList problems;

    // Plugs in and remembers where this connection's frames start.
    bool connect()
    {
        mark = f.emu().writtenFrames().size();
        return f.plugIn() && settleLateReports();
    }

    // A mask that comes late must be there before the connection is judged;
    // without one, the program waits for it a while.
    bool settleLateReports()
    {
        if (f.emu().announceOrder() == AnnounceOrder::MaskLate)
            QTest::qWait(lateMaskDelayMs + 50);
        if (f.emu().announceOrder() == AnnounceOrder::NoMask)
            QTest::qWait(DeviceReplug::MaskWaitMs + 200);
        return emulatorSettled() && emulatorSettled();
    }

    bool quitAndStartAgain()
    {
        mark = f.emu().writtenFrames().size();
        f.quitAndRestart();
        return f.plugIn() && settleLateReports();
    }

    void applyEdit(Edit edit)
    {
        auto* ui = MainWindowTestAccess::ui(*f.w);
        const BandRowWidgets one = ui->bandRow(1);
        if (edit == Edit::Left) {
            bandwindow::typeInto(ui->gbox1_lineEdit, QStringLiteral("-4.0"));
            bandwindow::typeInto(one.freqEdit, QStringLiteral("1500"));
        } else if (edit == Edit::Right) {
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            bandwindow::typeInto(one.freqEdit, QStringLiteral("7000"));
            bandwindow::typeInto(one.gainEdit, QStringLiteral("-2.5"));
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
        }
        QVERIFY(emulatorSettled());
    }

    // What slot `slot` must store once `edit` is in it.
    static ConfigBlock withEdit(ConfigBlock c, Edit edit, bool separate)
    {
        if (edit == Edit::Left) {
            c.preampStatus[0] = 1;
            c.preampCode[0] = encodePreampRegister(-4.0);
            c.bands[0][0].frequency = 1500;
        } else if (edit == Edit::Right) {
            c.bands[1][0].frequency = 7000;
            c.bands[1][0].gainCode = int8_t(EmulatedDevice::instance().tenthDb() ? -25 : -5);
        }
        if (!separate && edit != Edit::None) {
            // saved in "L+R": both halves carry the left side
            c.preampStatus[1] = c.preampStatus[0];
            c.preampCode[1] = c.preampCode[0];
            for (int k = 0; k < 11; ++k)
                c.bands[1][k] = c.bands[0][k];
        }
        return c;
    }

    // Everything the device holds and plays, and what the window shows, after
    // a connection: `where` names the step.
    void check(const QString& where, int current, bool separate, uint32_t mask,
               const std::vector<ConfigBlock>& expected)
    {
        // A device that never tells a slot's mode has the slot shown with both its sides.
        const bool shownSeparate = separate || f.emu().announceOrder() == AnnounceOrder::NoMask;
        auto fail = [this, &where](const QString& what) { problems << where + ": " + what; };
        if (framesOf(code::EqUi) != 0)
            fail(QStringLiteral("%1 L/R mask frame(s) sent").arg(framesOf(code::EqUi)));
        if (f.emu().lrMask() != mask)
            fail(QStringLiteral("device mask %1, was %2").arg(f.emu().lrMask()).arg(mask));
        for (size_t slot = 0; slot < expected.size(); ++slot) {
            const ConfigBlock stored = f.emu().storedConfig(int(slot));
            for (int ch = 0; ch < (f.emu().twoChannel() ? 2 : 1); ++ch) {
                if (sideText(stored, ch) != sideText(expected[slot], ch))
                    fail(QStringLiteral("slot %1 side %2 stores %3, expected %4")
                             .arg(slot)
                             .arg(ch)
                             .arg(sideText(stored, ch), sideText(expected[slot], ch)));
            }
        }
        if (f.emu().currentConfig() != current)
            fail(QStringLiteral("device plays slot %1").arg(f.emu().currentConfig()));
        if (selectedConfigIndex != 100 + current)
            fail(QStringLiteral("window selected %1").arg(selectedConfigIndex));

        if (f.emu().twoChannel()) {
            // channel 2 only ever gets what the right output should play
            const int side = separate ? 1 : 0;
            const std::map<uint16_t, uint32_t> right = sideRegisters(expected[size_t(current)], side);
            const std::vector<Frame> frames = f.emu().writtenFrames();
            for (size_t i = mark; i < frames.size(); ++i) {
                const Frame& fr = frames[i];
                if (!isChannel2Register(fr.cmd))
                    continue;
                auto it = right.find(fr.cmd);
                if (it != right.end() && it->second != fr.data) {
                    fail(QStringLiteral("channel 2 got %1=%2, its side has %3")
                             .arg(fr.cmd, 0, 16)
                             .arg(int32_t(fr.data))
                             .arg(int32_t(it->second)));
                    break;
                }
            }
            const QString heard = registersText(f.emu().heardRight(), 1);
            if (heard != sideText(expected[size_t(current)], side))
                fail(QStringLiteral("right output plays %1, expected %2")
                         .arg(heard, sideText(expected[size_t(current)], side)));
        }

        const QString mode = MainWindowTestAccess::channelModeCombo(*f.w)->currentText();
        if (f.emu().twoChannel() && mode != (shownSeparate ? QStringLiteral("L/R") : QStringLiteral("L+R")))
            fail(QStringLiteral("selector shows %1").arg(mode));
        // what the right output plays is on the right side of the screen
        const QString shown =
            PanelAndDevice::differencesOnBothSides(f.w.get(), f.emu().twoChannel() && separate);
        if (!shown.isEmpty())
            fail(shown);
    }

private slots:
    void init() { problems.clear(); }
    void cleanup() { f.stop(); }

    // Every report order a device may use, every kind of edit, the current
    // slot in "L/R" or in "L+R" beside slots in "L/R": connect, edit, unplug
    // before the idle save, replug twice, quit, a new window, replug.
    void maskAndBothChannelsSurvive_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("edit");
        const AnnounceOrder orders[] = {AnnounceOrder::MaskBeforeId, AnnounceOrder::MaskAfterId,
                                        AnnounceOrder::MaskLate, AnnounceOrder::IdFirst,
                                        AnnounceOrder::NoMask};
        for (AnnounceOrder order : orders) {
            const char* o = announceOrderName(order);
            QTest::addRow("%s, L/R, no edit", o) << int(order) << 1 << int(Edit::None);
            QTest::addRow("%s, L/R, left edit", o) << int(order) << 1 << int(Edit::Left);
            QTest::addRow("%s, L/R, right edit", o) << int(order) << 1 << int(Edit::Right);
            QTest::addRow("%s, L+R, no edit", o) << int(order) << 0 << int(Edit::None);
            QTest::addRow("%s, L+R, edit", o) << int(order) << 0 << int(Edit::Left);
        }
    }
    void maskAndBothChannelsSurvive()
    {
        QFETCH(int, order);
        QFETCH(int, current);
        QFETCH(int, edit);
        f.start(1);
        f.emu().setModel(Model::Lunet);
        f.emu().setAnnounceOrder(AnnounceOrder(order));
        f.emu().setCurrentConfig(current);
        f.emu().setLrMask(kMask);
        const bool separate = ((kMask >> current) & 1u) != 0;
        const std::vector<ConfigBlock> before = f.storedNow();
        std::vector<ConfigBlock> after = before;
        // Without the slot's mode both sides are stored as they are.
        const bool joins = !separate && AnnounceOrder(order) != AnnounceOrder::NoMask;
        after[size_t(current)] = withEdit(before[size_t(current)], Edit(edit), !joins);

        QVERIFY(connect());
        check("connected", current, separate, kMask, before);
        applyEdit(Edit(edit));
        QVERIFY(f.pullOut());
        QVERIFY(connect());
        check("replugged after the edit", current, separate, kMask, after);
        QVERIFY(f.pullOut());
        QVERIFY(connect());
        check("replugged again", current, separate, kMask, after);
        QVERIFY(quitAndStartAgain());
        check("started again", current, separate, kMask, after);
        QVERIFY(f.pullOut());
        QVERIFY(connect());
        check("replugged after the start", current, separate, kMask, after);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The program quits while the device is away with values it played but did
    // not store; after a new start and a replug the device stores and plays them.
    void keptValuesOutliveAQuit_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("one channel, half dB") << int(Model::Sarnik);
        QTest::newRow("two channels, tenth dB") << int(Model::Lunet);
    }
    void keptValuesOutliveAQuit()
    {
        QFETCH(int, model);
        f.start(1);
        f.emu().setModel(Model(model));
        f.emu().setCurrentConfig(1);
        const bool two = f.emu().twoChannel();
        f.emu().setLrMask(two ? kMask : 0);
        const std::vector<ConfigBlock> before = f.storedNow();
        QVERIFY(connect());
        auto* ui = MainWindowTestAccess::ui(*f.w);
        bandwindow::typeInto(ui->gbox1_lineEdit, QStringLiteral("-6.0"));
        bandwindow::typeInto(ui->bandRow(1).freqEdit, QStringLiteral("1234"));
        bandwindow::typeInto(ui->bandRow(1).gainEdit, QStringLiteral("-4.5"));
        QVERIFY(emulatorSettled());
        QVERIFY(f.pullOut());

        // quit with the device away, start again on the same folder
        f.w->onAboutToQuit();
        f.w.reset();
        endDeviceThreads(connectThread, hidReceiver);
        DeviceWindowFixture::resetProcessState(1);
        UnpluggedEdits::load(); // as a new start does: only the folder remembers
        QVERIFY(UnpluggedEdits::pending());
        f.w = std::make_unique<MainWindow>();
        f.w->show();
        QVERIFY(connect());

        ConfigBlock expected = before[1];
        expected.preampStatus[0] = 1;
        expected.preampCode[0] = encodePreampRegister(-6.0);
        expected.bands[0][0].frequency = 1234;
        expected.bands[0][0].gainCode = int8_t(f.emu().tenthDb() ? -45 : -9);
        std::vector<ConfigBlock> after = before;
        after[1] = expected;
        check("started again and replugged", 1, two, two ? kMask : 0, after);
        QVERIFY(!QFile::exists(UnpluggedEdits::filePath));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The device comes back with another slot current: the edits go into the
    // slot they were made in; the current slot keeps what it stores.
    void keptValuesGoToTheirOwnSlot()
    {
        f.start(1);
        f.emu().setModel(Model::Lunet);
        f.emu().setCurrentConfig(1);
        f.emu().setLrMask(kMask);
        const std::vector<ConfigBlock> before = f.storedNow();
        QVERIFY(connect());
        applyEdit(Edit::Left);
        applyEdit(Edit::Right);
        QVERIFY(f.pullOut());
        f.emu().setCurrentConfig(2);
        QVERIFY(connect());
        std::vector<ConfigBlock> after = before;
        after[1] = withEdit(withEdit(before[1], Edit::Left, true), Edit::Right, true);
        check("back with slot 3 current", 2, true, kMask, after);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A different unit in between, with the same slot names (of the same family
    // or of the other one): its slots are left alone, the edits become a local
    // configuration named after their slot, and the status bar says so.
    void anotherUnitKeepsItsSlots_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("same family, same names") << int(Model::Sarnik) << int(Model::Sarnik);
        QTest::newRow("the other family") << int(Model::Lunet) << int(Model::Sarnik);
    }
    void anotherUnitKeepsItsSlots()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        f.start(1);
        f.emu().setModel(Model(first));
        f.emu().setCurrentConfig(1);
        QVERIFY(connect());
        const QString slotName = deviceConfigs[1]->config_name;
        applyEdit(Edit::Left);
        const SlotSides edited = StoredSlots::ofStores(1); // as the device keeps them
        QVERIFY(f.pullOut());
        const int localsBefore = localConfigCount;

        // the other unit: same names, its own values
        f.emu().setModel(Model(second));
        ConfigBlock vocal = EmulatedDevice::defaultStoredConfig(1, f.emu().tenthDb());
        vocal.preampCode[0] = encodePreampRegister(-2.0);
        vocal.bands[0][2] = {1, 2, 0, 5000, 7070};
        std::vector<std::vector<uint32_t>> blocks;
        for (int i = 0; i < 3; ++i)
            blocks.push_back((i == 1 ? vocal : EmulatedDevice::defaultStoredConfig(i, f.emu().tenthDb()))
                                 .toWords(f.emu().twoChannel()));
        f.emu().setStoredConfigs(blocks);
        f.emu().setCurrentConfig(1);
        const std::vector<ConfigBlock> other = f.storedNow();
        QVERIFY(connect());
        check("the other unit", 1, false, 0, other);
        QCOMPARE(framesOf(code::SaveConfig), 0);

        QCOMPARE(localConfigCount, localsBefore + 1);
        const int row = localConfigCount - 1;
        QCOMPARE(localConfigs[row]->config_name, slotName);
        QVERIFY(SlotSides::of(*localConfigs[row], *localConfigs_R[row]) == edited);
        QCOMPARE(f.localRadioTexts().last(), slotName);
        QVERIFY2(MainWindowTestAccess::ui(*f.w)->statusbar->currentMessage().contains(slotName),
                 qPrintable(MainWindowTestAccess::ui(*f.w)->statusbar->currentMessage()));
        QVERIFY(!UnpluggedEdits::pending());
        QVERIFY(!QFile::exists(UnpluggedEdits::filePath));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // A typed value goes to the device once, though its field finishes twice
    // (Return, then the focus leaving it).
    void typedValuesAreSentOnce_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::newRow("L/R") << true;
        QTest::newRow("L+R") << false;
    }
    void typedValuesAreSentOnce()
    {
        QFETCH(bool, separate);
        f.start(1);
        f.emu().setModel(Model::Lunet);
        f.emu().setCurrentConfig(separate ? 1 : 0);
        f.emu().setLrMask(kMask);
        QVERIFY(connect());
        auto* ui = MainWindowTestAccess::ui(*f.w);
        const int channels = separate ? 1 : 2;
        struct Field
        {
            CustomLineEdit* edit;
            QString text;
            uint16_t code;
        };
        const Field fields[] = {{ui->bandRow(1).gainEdit, QStringLiteral("-2.5"), code::bandRegister(1, 3)},
                                {ui->gbox1_lineEdit, QStringLiteral("-4.0"), code::PreampGain1},
                                {ui->bandRow(1).freqEdit, QStringLiteral("777"), code::bandRegister(1, 2)},
                                {ui->bandRow(1).qEdit, QStringLiteral("2.5"), code::bandRegister(1, 4)}};
        for (const Field& field : fields) {
            const size_t from = f.emu().writtenFrames().size();
            QApplication::setActiveWindow(f.w.get());
            field.edit->setFocus();
            bandwindow::typeInto(field.edit, field.text);          // Return
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason); // and the focus leaves
            QApplication::sendEvent(field.edit, &out);
            QVERIFY(emulatorSettled());
            QCOMPARE(framesOf(field.code, from), 1);
            if (!separate)
                QCOMPARE(
                    framesOf(uint16_t(field.code == code::PreampGain1 ? code::PreampGain2 : field.code + 5),
                             from),
                    channels - 1);
        }
    }

    // Nothing changed: neither the idle save nor the quit writes the device's
    // flash; the quit still tells the device.
    void unchangedSlotsAreNotSaved()
    {
        f.start(1);
        f.emu().setModel(Model::Lunet);
        f.emu().setCurrentConfig(1);
        f.emu().setLrMask(kMask);
        QVERIFY(connect());
        QVERIFY(f.saveNow());
        f.w->onAboutToQuit();
        QVERIFY(emulatorSettled());
        QCOMPARE(framesOf(code::SaveConfig), 0);
        QCOMPARE(framesOf(code::SaveConfigData), 0);
        const std::vector<Frame> frames = f.emu().writtenFrames();
        QVERIFY(!frames.empty());
        size_t last = frames.size() - 1;
        while (last > 0 && (frames[last].cmd == code::Echo || frames[last].cmd == code::KeepAlive))
            --last;
        QCOMPARE(frames[last].cmd, code::AppQuit);
    }

    // Every model: the current slot in "L/R" (or the one channel), two replugs, no edit.
    void everyModelKeepsItsSlots_data()
    {
        QTest::addColumn<int>("model");
        for (const ModelInfo& m : modelTable()) {
            if (m.model == Model::Unknown || m.model == Model::Noltrix)
                continue; // covered by their own tests: no model row, no add button
            QTest::addRow("%s", m.name) << int(m.model);
        }
    }
    void everyModelKeepsItsSlots()
    {
        QFETCH(int, model);
        f.start(1);
        f.emu().setModel(Model(model));
        const bool two = f.emu().twoChannel();
        f.emu().setCurrentConfig(1);
        f.emu().setLrMask(two ? kMask : 0);
        const std::vector<ConfigBlock> before = f.storedNow();
        QVERIFY(connect());
        check("connected", 1, two, f.emu().lrMask(), before);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(f.pullOut());
            QVERIFY(connect());
            check(QStringLiteral("replug %1").arg(i + 1), 1, two, two ? kMask : 0, before);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_replug)
#include "tst_replug.moc"
