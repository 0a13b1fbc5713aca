/*
 * Exercises the configuration selection and the device store. selectConfiguration keeps the
 * previous selection in preselectedRadioIndex. Removing a slot or row shifts or clears
 * selectedConfigIndex. Removing a device slot rotates its record to the end of the store. Renewing
 * a slot gives a fresh record while the old one stays live for the band tables. Device selections
 * are 100 plus the slot number, so 100 to 109 for the ten slots; local rows use their own index.
 */
#include "core/model/ConfigStores.h"

#include <QSet>
#include <QtTest>

#include <algorithm>

// The selection and the device store as the sidebar changes them.
class tst_configstores : public QObject
{
    Q_OBJECT

    static void nameSlots(int count)
    {
        // Names the first count slots "A", "B", … and blanks the rest; each record's index is set
        // to its slot.
        for (int slot = 0; slot < DeviceConfigCapacity; ++slot) {
            deviceConfigs[slot]->config_name = slot < count ? QString(QChar('A' + slot)) : QString();
            deviceConfigs[slot]->index = slot;
        }
    }
    // Joins the slot names, using "-" for an empty one.
    static QString names(int count)
    {
        QString s;
        for (int slot = 0; slot < count; ++slot)
            s += deviceConfigs[slot]->config_name.isEmpty() ? QStringLiteral("-")
                                                            : deviceConfigs[slot]->config_name;
        return s;
    }

private slots:
    void init()
    {
        // Each test gets freshly allocated stores and a selection of 0.
        allocateDeviceConfigStores();
        selectedConfigIndex = 0;
        preselectedRadioIndex = 0;
    }

    void selectKeepsThePrevious()
    {
        // selectConfiguration returns the previous selection and also stores it in
        // preselectedRadioIndex: first 0, then 103.
        QCOMPARE(selectConfiguration(103), 0);
        QCOMPARE(preselectedRadioIndex, 0);
        QCOMPARE(selectConfiguration(2), 103);
        QCOMPARE(preselectedRadioIndex, 103);
        QVERIFY(isLocalSelection(2));
        // 109 is the last device slot; 110 lies beyond the ten slots.
        QVERIFY(isDeviceSelection(109));
        QVERIFY(!isDeviceSelection(110));
        QVERIFY(!isLocalSelection(NoSelection));
        QVERIFY(!isDeviceSelection(NoSelection));
    }

    // The selection follows its configuration when a slot or row before it
    // goes, and points nowhere when its own goes.
    void selectionFollowsRemovals_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("after");
        // Removing slot 1 moves selection 104 (slot 4) down to 103. Removing slot 4 itself clears
        // it, and removing slot 6 behind it leaves it as it was. A device removal leaves a local
        // selection alone, and a local removal leaves a device selection alone.
        QTest::newRow("device slot before") << 104 << true << 1 << 103;
        QTest::newRow("device slot itself") << 104 << true << 4 << int(NoSelection);
        QTest::newRow("device slot behind") << 104 << true << 6 << 104;
        QTest::newRow("device removal, local selected") << 3 << true << 0 << 3;
        QTest::newRow("local row before") << 5 << false << 2 << 4;
        QTest::newRow("local row itself") << 5 << false << 5 << int(NoSelection);
        QTest::newRow("local removal, device selected") << 102 << false << 0 << 102;
    }
    void selectionFollowsRemovals()
    {
        QFETCH(int, selected);
        QFETCH(bool, device);
        QFETCH(int, removed);
        selectedConfigIndex = selected;
        device ? followDeviceSlotRemoval(removed) : followLocalRowRemoval(removed);
        QTEST(selectedConfigIndex, "after");
    }

    void removeDeviceSlot_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("after");
        QTest::newRow("slot 1 of 3") << 3 << 1 << "ACB";
        // Removing slot 0 of ten shifts B to J down one place and puts A's record last, so the
        // store still holds ten records.
        QTest::newRow("slot 0 of all ten") << 10 << 0 << "BCDEFGHIJA";
        QTest::newRow("slot 9 of all ten") << 10 << 9 << "ABCDEFGHIJ";
        // A slot at or beyond the count changes nothing, and a count above the store acts as ten.
        QTest::newRow("slot outside the count") << 3 << 3 << "ABC";
        QTest::newRow("count above the store") << 12 << 9 << "ABCDEFGHIJ";
    }
    void removeDeviceSlot()
    {
        QFETCH(int, count);
        QFETCH(int, slot);
        nameSlots(10);
        // min(slot, 9) keeps the index inside the store for the row whose slot is outside the
        // count.
        EqConfig* removed = deviceConfigs[std::min(slot, 9)];
        removeDeviceConfigSlot(false, slot, count);
        QTEST(names(std::min(count, 10)), "after");
        if (slot < std::min(count, 10)) {
            // The removed record is the spare at the end, unused.
            QCOMPARE(deviceConfigs[std::min(count, 10) - 1], removed);
            // The record moved to the end has its index reset to 0.
            QCOMPARE(removed->index, 0);
        }
        QSet<EqConfig*> distinct;
        for (EqConfig* c : deviceConfigs)
            distinct.insert(c);
        // The rotation neither loses nor duplicates a record.
        QCOMPARE(distinct.size(), DeviceConfigCapacity);
    }

    // A fresh record for a slot leaves the old one alive for the band tables.
    void renewKeepsTheOldRecord()
    {
        EqConfig* old = deviceConfigs_R[4];
        // Slot 4 is bound first, so EQ_R points at the old record's bands; the write through old
        // below shows they stay reachable after the renew.
        bindDeviceConfig(4);
        EqConfig* fresh = renewDeviceConfig(true, 4);
        QVERIFY(fresh != old);
        QCOMPARE(deviceConfigs_R[4], fresh);
        QCOMPARE(fresh->config_name, QString());
        for (BandRecord* b : fresh->bands)
            QCOMPARE(*b, BandRecord{});
        old->bands[3]->gain = 1.5; // still a live record
        QCOMPARE(EQ_R[3]->gain, 1.5);
        // Slot 10 lies outside the store, so no record is made.
        QCOMPARE(renewDeviceConfig(false, 10), nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_configstores)
#include "tst_configstores.moc"
