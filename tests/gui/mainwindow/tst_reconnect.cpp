#include "core/model/ValueEncodings.h"
#include "core/presets/DeviceReplug.h"
#include "core/presets/UnpluggedEdits.h"
#include "support/BandText.h"
#include "support/BandWindowFixture.h"
#include "support/DeviceWindowFixture.h"
#include "support/MainWindowTestAccess.h"
#include "support/PanelAndDevice.h"
#include "support/StoredSideText.h"

#include <QCheckBox>
#include <QComboBox>

using namespace kvemu;

namespace {

enum class Away
{
    Same,     // back on the slot it played when it went
    Other,    // another stored slot was chosen on it meanwhile
    Added,    // a configuration was added elsewhere and is current
    NoReport, // another slot, and this time it does not say which
    None,     // no slot current, and it says so (-1)
};

enum class Kept
{
    None,
    OfPrevious, // edits of the slot the previous connection reported, not stored
    OfNow,      // edits of another slot the user picked, which the device plays when it is back
};

enum class Channels
{
    One,
    TwoJoined,   // the slot the device comes back on is "L+R"
    TwoSeparate, // ... is "L/R"
};

const char* awayName(Away a)
{
    switch (a) {
    case Away::Same:
        return "same slot";
    case Away::Other:
        return "another slot";
    case Away::Added:
        return "a slot added while away";
    case Away::NoReport:
        return "no current-slot report";
    case Away::None:
        return "reports no slot";
    }
    return "?";
}

const char* keptName(Kept k)
{
    switch (k) {
    case Kept::None:
        return "nothing kept";
    case Kept::OfPrevious:
        return "kept edits of the previous slot";
    case Kept::OfNow:
        return "kept edits of the slot it plays";
    }
    return "?";
}

const char* channelsName(Channels c)
{
    switch (c) {
    case Channels::One:
        return "one channel";
    case Channels::TwoJoined:
        return "two channels, L+R";
    case Channels::TwoSeparate:
        return "two channels, L/R";
    }
    return "?";
}

constexpr int kReported = 1; // the slot the first connection reports

// Every place a device may put its mask, identification and current slot; a
// run may be given some of them (KO_REPORT_ORDERS, names separated by ","),
// so that the orders run side by side.
std::vector<AnnounceOrder> reportOrders()
{
    const AnnounceOrder all[] = {
        AnnounceOrder::MaskBeforeId,  AnnounceOrder::MaskAfterId,   AnnounceOrder::MaskLate,
        AnnounceOrder::IdFirst,       AnnounceOrder::NoMask,        AnnounceOrder::MaskCurrentId,
        AnnounceOrder::MaskIdCurrent, AnnounceOrder::IdCurrentMask, AnnounceOrder::IdMaskCurrent};
    const QStringList chosen =
        qEnvironmentVariable("KO_REPORT_ORDERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<AnnounceOrder> orders;
    for (AnnounceOrder order : all) {
        if (chosen.isEmpty() || chosen.contains(QLatin1String(announceOrderName(order))))
            orders.push_back(order);
    }
    return orders;
}

QString sideText(const ConfigBlock& c, int ch)
{
    return storedside::blockText(c, ch, 11);
}

QString registersText(const std::map<uint16_t, uint32_t>& regs, int ch)
{
    return storedside::registersText(regs, ch, 11);
}

// The frames of one connection, as the checks read them.
struct Traffic
{
    QList<int> switches; // data of every 0x110E
    int maskFrames = 0;  // 0x1112
    int emptyBrackets = 0;

    static Traffic since(size_t from)
    {
        Traffic t;
        const std::vector<Frame> frames = EmulatedDevice::instance().writtenFrames();
        bool open = false, empty = true;
        for (size_t i = from; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            if (f.cmd == code::SwitchConfig)
                t.switches << f.sdata();
            if (f.cmd == code::EqUi)
                ++t.maskFrames;
            if (f.cmd == code::EqBatch && f.data == 1) {
                open = true;
                empty = true;
            } else if (f.cmd == code::EqBatch && f.data == 0) {
                t.emptyBrackets += open && empty ? 1 : 0;
                open = false;
            } else if ((f.cmd >> 8) >= 0x91 && (f.cmd >> 8) <= 0x9C) {
                empty = false;
            }
        }
        return t;
    }
};

} // namespace

// The device is unplugged, set to another slot on the device itself (or on
// another host), and plugged back while the program runs: the program follows
// it. It sends no switch of its own, the device plays the slot it chose with
// what that slot stores (plus edits of that slot the program kept), and the
// window shows that slot with what the device plays.
class tst_reconnect : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;
    QStringList problems;

    bool settleLateReports()
    {
        if (f.emu().announceOrder() == AnnounceOrder::MaskLate)
            QTest::qWait(lateMaskDelayMs + 50);
        if (f.emu().announceOrder() == AnnounceOrder::NoMask)
            QTest::qWait(DeviceReplug::MaskWaitMs + 200);
        return emulatorSettled() && emulatorSettled();
    }

    bool plugIn() { return f.plugIn() && settleLateReports(); }

    bool slotSeparate(int slot) const { return f.emu().twoChannel() && ((f.emu().lrMask() >> slot) & 1u); }

    // The user's edits of the slot shown: the preamp and band 1 on the left
    // (or only) side; in "L/R" band 1 of the right side as well.
    void edit(bool separate)
    {
        auto* ui = MainWindowTestAccess::ui(*f.w);
        bandwindow::typeInto(ui->gbox1_lineEdit, QStringLiteral("-4.0"));
        bandwindow::typeInto(ui->bandRow(1).freqEdit, QStringLiteral("1500"));
        if (separate) {
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
            bandwindow::typeInto(ui->bandRow(1).freqEdit, QStringLiteral("7000"));
            bandwindow::typeInto(ui->bandRow(1).gainEdit, QStringLiteral("-2.5"));
            MainWindowTestAccess::rightChannelButton(*f.w)->click();
        }
        QVERIFY(emulatorSettled());
    }

    // What a slot stores once the edits above are saved into it: shown with
    // both sides, the right one keeps its values (and takes its own edits).
    static ConfigBlock edited(ConfigBlock c, bool separate, bool shownSeparate)
    {
        c.preampStatus[0] = 1;
        c.preampCode[0] = encodePreampRegister(-4.0);
        c.bands[0][0].frequency = 1500;
        if (separate) {
            c.bands[1][0].frequency = 7000;
            c.bands[1][0].gainCode = int8_t(EmulatedDevice::instance().tenthDb() ? -25 : -5);
        } else if (!shownSeparate) {
            c.preampStatus[1] = c.preampStatus[0];
            c.preampCode[1] = c.preampCode[0];
            for (int k = 0; k < 11; ++k)
                c.bands[1][k] = c.bands[0][k];
        }
        return c;
    }

    void pickSlot(int slot)
    {
        CustomRadioButtonDevice* radio = f.deviceRadio(slot);
        QVERIFY2(radio, qPrintable(QStringLiteral("no radio for slot %1").arg(slot)));
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(10, radio->height() / 2));
        QVERIFY(emulatorSettled());
        QCOMPARE(selectedConfigIndex, 100 + slot);
    }

    // Everything the device holds and plays, and what the window shows, after
    // the connection whose frames start at `from`. A connection sends no switch
    // of its own; only kept edits saved into the slot the device plays may
    // have it load that slot again.
    void check(const QString& where, size_t from, int deviceSlot, bool reported, bool keptForDeviceSlot,
               const std::vector<ConfigBlock>& expected, const std::map<uint16_t, uint32_t>& playedBefore)
    {
        auto fail = [this, &where](const QString& what) { problems << where + ": " + what; };
        const Traffic t = Traffic::since(from);
        for (int data : t.switches) {
            if (data != deviceSlot)
                fail(QStringLiteral("0x110E %1 sent, the device chose %2").arg(data).arg(deviceSlot));
        }
        if (t.switches.size() > (keptForDeviceSlot ? 1 : 0))
            fail(QStringLiteral("%1 switch(es) sent to the slot the device plays").arg(t.switches.size()));
        if (t.maskFrames != 0)
            fail(QStringLiteral("%1 L/R mask frame(s) sent").arg(t.maskFrames));
        if (t.emptyBrackets != 0)
            fail(QStringLiteral("%1 empty whole-EQ bracket(s) sent").arg(t.emptyBrackets));
        if (f.emu().currentConfig() != deviceSlot)
            fail(QStringLiteral("device on slot %1, it chose %2")
                     .arg(f.emu().currentConfig())
                     .arg(deviceSlot));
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
        if (!reported) {
            // Not told which slot plays, the program leaves the device as it is.
            if (f.emu().played() != playedBefore)
                fail(QStringLiteral("the device plays something else than when it came"));
            return;
        }

        const ConfigBlock& plays = expected[size_t(deviceSlot)];
        const bool separate = slotSeparate(deviceSlot);
        const QString left = registersText(f.emu().played(), 0);
        if (left != sideText(plays, 0))
            fail(QStringLiteral("left plays %1, slot stores %2").arg(left, sideText(plays, 0)));
        if (f.emu().twoChannel()) {
            const QString right = registersText(f.emu().heardRight(), 1);
            if (right != sideText(plays, separate ? 1 : 0))
                fail(QStringLiteral("right plays %1, slot stores %2")
                         .arg(right, sideText(plays, separate ? 1 : 0)));
        }
        if (selectedConfigIndex != 100 + deviceSlot)
            fail(QStringLiteral("window selected %1").arg(selectedConfigIndex));
        CustomRadioButtonDevice* radio = f.deviceRadio(deviceSlot);
        if (!radio || !radio->isChecked())
            fail(QStringLiteral("the radio of slot %1 is not checked").arg(deviceSlot));
        if (f.emu().twoChannel()) {
            const bool shownSeparate = separate || f.emu().announceOrder() == AnnounceOrder::NoMask;
            const QString mode = MainWindowTestAccess::channelModeCombo(*f.w)->currentText();
            if (mode != (shownSeparate ? QStringLiteral("L/R") : QStringLiteral("L+R")))
                fail(QStringLiteral("selector shows %1").arg(mode));
        }
        const size_t mark = f.emu().writtenFrames().size();
        const QString shown =
            PanelAndDevice::differencesOnBothSides(f.w.get(), f.emu().twoChannel() && separate);
        if (!shown.isEmpty())
            fail(shown);
        if (Traffic::since(mark).maskFrames != 0)
            fail(QStringLiteral("looking at the right side sent a mask"));
    }

    // One replug as the columns describe it; `model` picks the device.
    void replug(Model model, AnnounceOrder order, Away away, Kept kept, bool separateNow)
    {
        f.start(1);
        f.emu().setModel(model);
        f.emu().setAnnounceOrder(order);
        f.emu().setCurrentConfig(kReported);
        const bool two = f.emu().twoChannel();
        // Slot the device will play when it is back, and the slot shown when it went.
        const int shownAtUnplug = kept == Kept::OfNow ? 2 : kReported;
        int now = kReported;
        if (away == Away::Other || away == Away::NoReport)
            now = 2;
        else if (away == Away::Added)
            now = 3;
        else if (away == Away::None)
            now = -1;
        else
            now = shownAtUnplug;
        // The slot it comes back on has the row's mode; the others the other one.
        // A one-channel device keeps a mask too, which means nothing to it.
        uint32_t mask = two ? 0 : 0x3FF;
        if (two) {
            for (int slot = 0; slot < 4; ++slot) {
                const bool separate = slot == now ? separateNow : !separateNow;
                mask |= separate ? (1u << slot) : 0u;
            }
        }
        f.emu().setLrMask(mask);

        QVERIFY(plugIn());
        QCOMPARE(selectedConfigIndex, 100 + kReported);
        std::vector<ConfigBlock> expected = f.storedNow();
        check(QStringLiteral("first connection"), 0, kReported, true, false, expected, {});
        if (kept == Kept::OfNow)
            pickSlot(shownAtUnplug);
        if (kept != Kept::None) {
            const bool separate = slotSeparate(shownAtUnplug);
            edit(separate);
            // Without a mask report the slot is shown, kept and stored with both its sides.
            expected[size_t(shownAtUnplug)] =
                edited(expected[size_t(shownAtUnplug)], separate, separate || order == AnnounceOrder::NoMask);
        }
        QVERIFY(f.pullOut());

        if (away == Away::Added) {
            std::vector<std::vector<uint32_t>> blocks = f.emu().storedConfigs();
            ConfigBlock added = EmulatedDevice::defaultStoredConfig(3, f.emu().tenthDb());
            added.name = "Added";
            added.bands[0][2] = {1, 1, 4, 3000, 14140};
            added.bands[1][2] = {1, 1, -6, 6000, 5000};
            blocks.push_back(added.toWords(two));
            f.emu().setStoredConfigs(blocks);
            expected.push_back(f.emu().storedConfig(3));
        }
        f.emu().setCurrentConfig(now);
        f.emu().setReportsCurrentConfig(away != Away::NoReport);
        const std::map<uint16_t, uint32_t> playedAtReplug = f.emu().played();

        const size_t from = f.emu().writtenFrames().size();
        QVERIFY(plugIn());
        const bool told = away != Away::NoReport && away != Away::None;
        check(QStringLiteral("back"), from, now, told, kept != Kept::None && now == shownAtUnplug, expected,
              playedAtReplug);

        if (told) {
            // The user's own pick still tells the device.
            const int other = now == 0 ? 1 : 0;
            const size_t mark = f.emu().writtenFrames().size();
            pickSlot(other);
            const Traffic t = Traffic::since(mark);
            if (t.switches != QList<int>{other}) {
                QStringList sent;
                for (int data : t.switches)
                    sent << QString::number(data);
                problems
                    << QStringLiteral("picking slot %1 sent 0x110E [%2]").arg(other).arg(sent.join(", "));
            }
            if (f.emu().currentConfig() != other)
                problems << QStringLiteral("after the pick the device is on %1").arg(f.emu().currentConfig());
        }
    }

private slots:
    void init() { problems.clear(); }
    void cleanup() { f.stop(); }

    void followsTheDevice_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("away");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("channels");
        for (AnnounceOrder order : reportOrders()) {
            for (Away away : {Away::Same, Away::Other, Away::Added, Away::NoReport, Away::None}) {
                for (Kept kept : {Kept::None, Kept::OfPrevious, Kept::OfNow}) {
                    // Back on the slot it went with, on one it did not have or on
                    // none: the slot it plays is the previous one, or has no edits.
                    if (kept == Kept::OfNow &&
                        (away == Away::Same || away == Away::Added || away == Away::None))
                        continue;
                    for (Channels ch : {Channels::One, Channels::TwoJoined, Channels::TwoSeparate}) {
                        if (ch == Channels::One && order != AnnounceOrder::MaskBeforeId &&
                            order != AnnounceOrder::IdFirst && order != AnnounceOrder::MaskIdCurrent)
                            continue; // one channel: the mask means nothing, the list comes first
                        QTest::addRow("%s, %s, %s, %s", announceOrderName(order), awayName(away),
                                      keptName(kept), channelsName(ch))
                            << int(order) << int(away) << int(kept) << int(ch);
                    }
                }
            }
        }
    }
    void followsTheDevice()
    {
        QFETCH(int, order);
        QFETCH(int, away);
        QFETCH(int, kept);
        QFETCH(int, channels);
        const Model model = Channels(channels) == Channels::One ? Model::Sarnik : Model::VaskaDiscrete;
        replug(model, AnnounceOrder(order), Away(away), Kept(kept),
               Channels(channels) == Channels::TwoSeparate);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Every model of the device table, back on another slot with nothing kept.
    void everyModelFollows_data()
    {
        QTest::addColumn<int>("model");
        for (const ModelInfo& m : modelTable()) {
            if (m.model == Model::Unknown || m.model == Model::Noltrix)
                continue;
            QTest::addRow("%s", m.name) << int(m.model);
        }
    }
    void everyModelFollows()
    {
        QFETCH(int, model);
        replug(Model(model), AnnounceOrder::ModelDefault, Away::Other, Kept::None, true);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_reconnect)
#include "tst_reconnect.moc"
