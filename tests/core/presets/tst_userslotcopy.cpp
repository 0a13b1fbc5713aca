#include "EmulatedDevice.h"
#include "core/model/BandTables.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ChannelMode.h"
#include "core/presets/UserSlotCopy.h"
#include "support/EmulatedLink.h"

#include <QtTest>

// A user slot of a three-slot model overwritten with the current bands: the
// host's copy, the two frames, and the tables staying on the selected
// configuration's records.
class tst_userslotcopy : public QObject
{
    Q_OBJECT

    // Local row 0 and device slots 0..2 with values of their own; row 0 selected.
    static void setUp()
    {
        DeviceState::resetAll();
        initEqConfigTables();
        allocateDeviceConfigStores();
        for (int slot = 0; slot < UserSlotCopy::Slots; ++slot) {
            deviceConfigs[slot]->config_name = QStringLiteral("User%1").arg(slot + 1);
            deviceConfigs_R[slot]->config_name = QStringLiteral("User%1").arg(slot + 1);
            deviceConfigs[slot]->bands[1]->gain = -1.0 - slot;
        }
        setDeviceConfigCounts(3, 3);
        localConfigs[0]->bands[0]->gain = -2.5;
        localConfigs[0]->bands[0]->status = 1;
        *localConfigs[0]->bands[4] = BandRecord{1, 4, 3000, 4.5, 1.41};
        localConfigs_R[0]->bands[4]->gain = -6.0;
        bindLocalConfig(0);
        selectConfiguration(0);
        lrModeMask = tem_ui_biao = 0b100;
        channelMode = ChannelMode::SeparateChannels;
    }

private slots:
    void cleanup() { EmulatedLink::disconnect(); }

    // The slot's fresh records hold the current values and keep the name;
    // the device gets the slot, then the mask with its bit by the channel mode.
    void copiesTheCurrentBandsAndTellsTheDevice_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<int>("mask");
        QTest::newRow("config 1, L/R") << 0 << int(ChannelMode::SeparateChannels) << "1119:0 1112:5" << 0b101;
        QTest::newRow("config 2, L+R") << 1 << int(ChannelMode::BothChannels) << "1119:1 1112:4" << 0b100;
        QTest::newRow("config 3, L+R clears its bit")
            << 2 << int(ChannelMode::BothChannels) << "1119:2 1112:0" << 0b000;
    }
    void copiesTheCurrentBandsAndTellsTheDevice()
    {
        QFETCH(int, slot);
        QFETCH(int, mode);
        setUp();
        QVERIFY(EmulatedLink::connectReady());
        DeviceState::countEqUiReport(); // the device has told its mask
        ChannelMode::deviceReportedMask(0b100);
        channelMode = mode;
        EqConfig* before = deviceConfigs[slot];

        QVERIFY(UserSlotCopy::copyCurrentInto(slot));
        QTEST(EmulatedLink::writtenFrames(), "frames");
        QTEST(lrModeMask, "mask");
        QCOMPARE(tem_ui_biao, lrModeMask);
        QVERIFY(deviceConfigs[slot] != before);
        QCOMPARE(deviceConfigs[slot]->config_name, QStringLiteral("User%1").arg(slot + 1));
        for (int k = 0; k < BandTableSize; ++k) {
            QCOMPARE(*deviceConfigs[slot]->bands[k], *localConfigs[0]->bands[k]);
            QCOMPARE(*deviceConfigs_R[slot]->bands[k], *localConfigs_R[0]->bands[k]);
            // copies, not the records themselves
            QVERIFY(deviceConfigs[slot]->bands[k] != EQ_L[k]);
        }
        // the other slots are untouched
        QCOMPARE(deviceConfigs[(slot + 1) % 3]->bands[1]->gain, -1.0 - (slot + 1) % 3);
    }

    // The selection does not move; the tables follow its records: a local
    // row's stay, a selected slot's are the new ones, so a later edit lands
    // in what the idle save writes.
    void theTablesStayOnTheSelectedConfiguration_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("slot");
        QTest::newRow("local row selected") << 0 << 1;
        QTest::newRow("another slot selected") << 102 << 1;
        QTest::newRow("that slot selected") << 101 << 1;
    }
    void theTablesStayOnTheSelectedConfiguration()
    {
        QFETCH(int, selected);
        QFETCH(int, slot);
        setUp();
        if (isDeviceSelection(selected))
            bindDeviceConfig(selected - DeviceSelectionBase);
        selectConfiguration(selected);
        QVERIFY(UserSlotCopy::copyCurrentInto(slot));
        QCOMPARE(selectedConfigIndex, selected);
        const EqConfig* owner = isDeviceSelection(selected) ? deviceConfigs[selected - DeviceSelectionBase]
                                                            : localConfigs[selected];
        for (int k = 0; k < BandTableSize; ++k)
            QCOMPARE(EQ_L[k], owner->bands[k]);
        EQ_L[2]->gain = 9.5;
        QCOMPARE(owner->bands[2]->gain, 9.5);
    }

    // Without a device the host's copy is still made; nothing is sent and the mask stays.
    void withoutADeviceNothingIsSent()
    {
        setUp();
        EmulatedLink::device().reset();
        QVERIFY(UserSlotCopy::copyCurrentInto(0));
        QCOMPARE(EmulatedLink::device().writtenCount(), size_t(0));
        QCOMPARE(lrModeMask, 0b100);
        QCOMPARE(deviceConfigs[0]->bands[4]->center_frequency, 3000);
    }

    void onlyTheThreeUserSlots()
    {
        setUp();
        QVERIFY(EmulatedLink::connectReady());
        EqConfig* fourth = deviceConfigs[3];
        QVERIFY(!UserSlotCopy::copyCurrentInto(3));
        QVERIFY(!UserSlotCopy::copyCurrentInto(-1));
        QCOMPARE(deviceConfigs[3], fourth);
        QCOMPARE(EmulatedLink::writtenFrames(), QString());
    }
};

QTEST_MAIN(tst_userslotcopy)
#include "tst_userslotcopy.moc"
