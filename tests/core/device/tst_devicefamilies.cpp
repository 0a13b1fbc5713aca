#include "support/DispatcherTestKit.h"

#include "EmulatedDevice.h"
#include "core/device/ConnectThread.h"
#include "core/device/DeviceConfigReports.h"
#include "core/device/kv_hid_new_recv.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceCaps.h"
#include "core/model/DeviceIdTable.h"
#include "core/model/GainRegister.h"
#include "core/presets/DeviceConfigList.h"
#include "support/DeviceThreads.h"
#include "support/EmulatorSettle.h"

#include <QtTest>

using namespace kvemu;

// The device families over the model table: what each model's capabilities
// are once the real conversation with the emulated device has identified it,
// as the window (the L/R selector, the EQ label, the slot count) and the
// conversation (the gain unit, the family) use them. The emulated device
// keeps a model table of its own; the two are compared, never shared.
class tst_devicefamilies : public QObject
{
    Q_OBJECT

    ConnectThread* poller = nullptr;
    kv_hid_new_recv* receiver = nullptr;
    DeviceConversation* conv = nullptr;
    SignalLog* log = nullptr;

    static EmulatedDevice& emu() { return EmulatedDevice::instance(); }

    // The last value a "name:value" entry of the log had, or -1.
    int lastFlag(const QString& name) const
    {
        int value = -1;
        for (const QString& e : log->entries) {
            if (e.startsWith(name + QLatin1Char(':')))
                value = e.mid(name.size() + 1).toInt();
        }
        return value;
    }

private slots:
    void initTestCase()
    {
        poller = new ConnectThread();
        receiver = new kv_hid_new_recv();
    }

    void init()
    {
        resetProcessState();
        setDeviceFamily(DeviceCaps::Family::None);
        emu().reset();
    }

    void cleanup()
    {
        delete log;
        log = nullptr;
        delete conv;
        conv = nullptr;
        endDeviceThreads(poller, receiver);
        emu().reset();
        setDeviceFamily(DeviceCaps::Family::None);
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        delete poller;
        delete receiver;
    }

    // Every EQ state byte as the program reads it, against the states the
    // emulated device reports for each family, unit and switch.
    void eqStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("twoChannels");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("tenthDb");
        QTest::newRow("0: one channel, off") << 0 << false << false << false;
        QTest::newRow("1: one channel, on") << 1 << false << true << false;
        QTest::newRow("127: one channel, on") << 127 << false << true << false;
        QTest::newRow("128: two channels, off") << 128 << true << false << false;
        QTest::newRow("129: two channels, on") << 129 << true << true << false;
        QTest::newRow("130: one channel, on") << 130 << false << true << false;
        QTest::newRow("191: one channel, on") << 191 << false << true << false;
        QTest::newRow("192: two channels, off, tenth dB") << 192 << true << false << true;
        QTest::newRow("193: two channels, on, tenth dB") << 193 << true << true << true;
        QTest::newRow("194: one channel, tenth dB") << 194 << false << true << true;
        QTest::newRow("255: one channel, tenth dB") << 255 << false << true << true;
    }
    void eqStates()
    {
        QFETCH(int, state);
        QFETCH(bool, twoChannels);
        QFETCH(bool, on);
        QFETCH(bool, tenthDb);
        QCOMPARE(DeviceCaps::eqStateTwoChannels(state), twoChannels);
        QCOMPARE(DeviceCaps::familyOfEqState(state),
                 twoChannels ? DeviceCaps::Family::TwoChannel : DeviceCaps::Family::OneChannel);
        QCOMPARE(DeviceCaps::eqStateIsOn(state), on);
        QCOMPARE(DeviceCaps::eqStateTwoChannelsOn(state), twoChannels && on);
        QCOMPARE(DeviceCaps::eqStateGivesTenthDb(state), tenthDb);
        const DeviceCaps caps(DeviceCaps::Family::None, state, tenthDb, nullptr);
        QCOMPARE(caps.twoChannels(), twoChannels);
        QCOMPARE(caps.eqOn(), on);
        QCOMPARE(caps.gainUnit(), tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb);
    }

    // The states the emulated device reports read back as what it plays.
    void emulatedStatesReadBack_data()
    {
        QTest::addColumn<bool>("twoChannels");
        QTest::addColumn<bool>("tenthDb");
        QTest::addColumn<bool>("on");
        for (bool two : {false, true}) {
            for (bool tenth : {false, true}) {
                for (bool on : {false, true}) {
                    // A one-channel tenth-dB device has no "off" state of its own.
                    if (!two && tenth && !on)
                        continue;
                    QTest::addRow("%s, %s, %s", two ? "two" : "one", tenth ? "tenth" : "half",
                                  on ? "on" : "off")
                        << two << tenth << on;
                }
            }
        }
    }
    void emulatedStatesReadBack()
    {
        QFETCH(bool, twoChannels);
        QFETCH(bool, tenthDb);
        QFETCH(bool, on);
        emu().setFamily(twoChannels, tenthDb, on);
        const int state = emu().eqState();
        QCOMPARE(DeviceCaps::eqStateTwoChannels(state), emu().twoChannel());
        QCOMPARE(DeviceCaps::eqStateGivesTenthDb(state), emu().tenthDb());
        QCOMPARE(DeviceCaps::eqStateIsOn(state), on);
    }

    // The family's words as configuration files keep them; nothing else names a family.
    void familyWords_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("family");
        QTest::newRow("one channel") << "QAZWS" << int(DeviceCaps::Family::OneChannel);
        QTest::newRow("two channels") << "ABCD" << int(DeviceCaps::Family::TwoChannel);
        QTest::newRow("none") << "" << int(DeviceCaps::Family::None);
        QTest::newRow("other case") << "abcd" << int(DeviceCaps::Family::None);
        QTest::newRow("blank behind") << "ABCD " << int(DeviceCaps::Family::None);
    }
    void familyWords()
    {
        QFETCH(QString, tag);
        QFETCH(int, family);
        QCOMPARE(int(DeviceCaps::familyFromTag(tag)), family);
        if (family != int(DeviceCaps::Family::None) || tag.isEmpty())
            QCOMPARE(DeviceCaps::familyTag(DeviceCaps::Family(family)), tag);
        setDeviceFamilyTag(tag);
        QCOMPARE(int(deviceFamily()), family);
    }

    // Every row of the program's model table against the emulated device's
    // own table: the same identifier, a model that keeps its own number of
    // slots keeps them there too, and one whose uploads wait in 0.1 dB
    // counts in 0.1 dB there; a model without configuration support sends
    // factory presets.
    void modelTableAgreesWithTheEmulatedDevice()
    {
        int count = 0;
        const DeviceIdTable::Row* rows = DeviceIdTable::rows(&count);
        QCOMPARE(count, 9);
        for (int i = 0; i < count; ++i) {
            const DeviceIdTable::Row& row = rows[i];
            Model model = Model::Unknown;
            QVERIFY2(modelFromName(row.name, &model), row.name);
            const ModelInfo& info = modelInfo(model);
            QCOMPARE(info.deviceId, row.id);
            QCOMPARE(DeviceIdTable::find(row.id), &row);
            QCOMPARE(DeviceIdTable::findByName(QString::fromLatin1(row.name)), &row);
            if (row.slotLimit > 0)
                QCOMPARE(info.userSlots, row.slotLimit);
            if (row.uploadsInTenthDb)
                QVERIFY2(info.tenthDb, row.name);
            const bool neverSupported = row.support == DeviceIdTable::Support::Never ||
                                        row.support == DeviceIdTable::Support::NeverAnnounces;
            QCOMPARE(!info.namedConfigs, neverSupported);
        }
        QVERIFY(!DeviceIdTable::find(modelInfo(Model::Unknown).deviceId));
        QVERIFY(!DeviceIdTable::findByName(QStringLiteral("Device")));
    }

    // Each model of the emulated device, with its EQ switched on and off,
    // through the real conversation.
    void everyModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("on");
        for (const ModelInfo& info : modelTable()) {
            for (bool on : {true, false}) {
                if (!info.twoChannel && info.tenthDb && !on)
                    continue;
                QTest::addRow("%s, EQ %s", info.name, on ? "on" : "off") << int(info.model) << on;
            }
        }
    }
    void everyModel()
    {
        QFETCH(int, model);
        QFETCH(bool, on);
        const ModelInfo& info = modelInfo(Model(model));
        emu().setModel(Model(model));
        emu().setFamily(info.twoChannel, info.tenthDb, on);
        emu().plug();
        conv = new DeviceConversation(this);
        log = new SignalLog(conv->dispatcher(), conv);
        connect(conv, &DeviceConversation::device_config_clear, conv,
                &DeviceConfigReports::clearDeviceConfigState);
        conv->attachThreads(poller, receiver);
        poller->setRunning(true);
        poller->start();
        QTRY_COMPARE(sendEnabled.load(), 1);
        QVERIFY(emulatorSettled());

        const DeviceCaps caps = DeviceCaps::current();
        // The conversation: family, channels and gain unit as the device plays them.
        QCOMPARE(caps.family(),
                 info.twoChannel ? DeviceCaps::Family::TwoChannel : DeviceCaps::Family::OneChannel);
        QCOMPARE(caps.twoChannels(), info.twoChannel);
        QCOMPARE(caps.twoChannelsOn(), info.twoChannel && on);
        QCOMPARE(caps.eqOn(), on);
        QCOMPARE(caps.gainInTenthDb(), info.tenthDb);
        QCOMPARE(GainRegister::deviceUnit(), info.tenthDb ? GainUnit::TenthDb : GainUnit::HalfDb);
        QCOMPARE(log->count(QStringLiteral("shifouzhichi:") + DeviceCaps::familyTag(caps.family())), 1);
        // The model's row.
        const DeviceIdTable::Row* row = caps.model();
        if (info.deviceId != 0 && DeviceIdTable::find(info.deviceId)) {
            QVERIFY(row);
            QCOMPARE(row->id, info.deviceId);
        } else {
            QVERIFY(!row);
        }
        // The window: the L/R selector only for two channels, the EQ label's word.
        QCOMPARE(lastFlag(QStringLiteral("comboVisible")), info.twoChannel ? 1 : 0);
        const QString eqLabel = conv->labels()->text(StatusLabelModel::DeviceEqLabel);
        QVERIFY2(eqLabel.contains(on ? QLatin1String("ON") : QLatin1String("OFF")), qPrintable(eqLabel));
        // As many device configurations as the device keeps.
        if (deviceConfigSupported)
            QCOMPARE(DeviceConfigList::slotLimit(), info.userSlots);
        QCOMPARE(caps.modelSlotLimit() > 0, DeviceConfigList::threeSlotModel());
        // The announcement: once everything is listed, another identification
        // lists the stored configurations again only for a model that
        // announces on every report.
        if (row && deviceConfigSupported) {
            const int before = log->count(QStringLiteral("device_config_upload"));
            emu().injectFrame(0x1203, row->id);
            QVERIFY(emulatorSettled());
            QCOMPARE(log->count(QStringLiteral("device_config_upload")) - before,
                     row->announce == DeviceIdTable::Announce::Always ? 1 : 0);
        }
    }
};

QTEST_MAIN(tst_devicefamilies)
#include "tst_devicefamilies.moc"
