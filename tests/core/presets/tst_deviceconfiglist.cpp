/*
 * Checks how DeviceConfigList turns the device's uploaded configuration names into sidebar
 * entries, and how many slots it lists for a given family tag, named-configuration flag and model
 * name. Each test writes shared globals (the family tag, deviceConfigSupported,
 * currentDeviceConfig and the name stores) and then calls a static DeviceConfigList function. init
 * must therefore reset that state before each case. Entries are compared through a one-line text
 * form, so a whole list fits in one data cell.
 */
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/ConfigNameRules.h"
#include "core/presets/DeviceConfigList.h"

#include <QtTest>

// The "User Config" list as the device's upload makes it, before the sidebar
// fits and places the radios.
class tst_deviceconfiglist : public QObject
{
    Q_OBJECT

    static void setNames(const QStringList& names)
    {
        // Every slot up to capacity is written on both sides. Names left by an earlier row
        // therefore become empty strings instead of lingering, because QStringList::value returns
        // an empty string past the end.
        for (int slot = 0; slot < DeviceConfigCapacity; ++slot) {
            deviceConfigs[slot]->config_name = names.value(slot);
            deviceConfigs_R[slot]->config_name = names.value(slot);
        }
        // The reported count follows the list given, not the capacity.
        device_config_num = names.size();
    }

    // Builds "slot|label|toolTip|flags" for each entry and joins them with blanks. Flags is "fit"
    // when the entry fits, followed by "*" when it is checked; slot 1 named B and current gives
    // "1|EQ2:B|B|fit*".
    static QString describe(const QVector<DeviceConfigList::Entry>& entries)
    {
        QStringList parts;
        for (const DeviceConfigList::Entry& e : entries)
            parts << QStringLiteral("%1|%2|%3|%4%5")
                         .arg(e.slot)
                         .arg(e.label, e.toolTip)
                         .arg(e.fit ? "fit" : "")
                         .arg(e.checked ? "*" : "");
        return parts.join(QLatin1Char(' '));
    }

private slots:
    // Runs before each test function, so every case begins from reset device state and freshly
    // allocated stores.
    void init()
    {
        DeviceState::resetAll();
        allocateDeviceConfigStores();
    }

    void entries_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QStringList>("stored");
        // A duplicate name gets "(1)" in its label, tool tip and store, and the current slot 1
        // carries the "*" mark.
        QTest::newRow("named, duplicate gets (1)")
            << "ABCD" << true << QStringList{"A", "B", "A"} << 1
            << "0|EQ1:A|A|fit 1|EQ2:B|B|fit* 2|EQ3:A(1)|A(1)|fit" << QStringList{"A", "B", "A(1)"};
        // With three equal names, the second and third both become "A(1)" and no "(2)" appears. A
        // current value of -1 marks nothing.
        QTest::newRow("a third equal name, one (1) only")
            << "QAZWS" << true << QStringList{"A", "A", "A"} << -1
            << "0|EQ1:A|A|fit 1|EQ2:A(1)|A(1)|fit 2|EQ3:A(1)|A(1)|fit" << QStringList{"A", "A(1)", "A(1)"};
        // The label keeps the name as sent, while the tool tip and the stored name collapse "&&"
        // to "&".
        QTest::newRow("named, doubled ampersand collapses in the store and tool tip")
            << "ABCD" << true << QStringList{"R&B", "R&&B"} << 0 << "0|EQ1:R&B|R&B|fit* 1|EQ2:R&&B|R&B|fit"
            << QStringList{"R&B", "R&B"};
        // Without named configurations the label is the raw name with no tool tip or fit mark. The
        // store is still renamed, as "A(1)" in slot 1 shows.
        QTest::newRow("unnamed: the label keeps the name as sent")
            << "ABCD" << false << QStringList{"A", "A", "R&&B"} << 2 << "0|A|| 1|A|| 2|R&&B||*"
            << QStringList{"A", "A(1)", "R&&B"};
        // An empty family tag gives an empty list and leaves the stored name untouched.
        QTest::newRow("unknown family lists nothing")
            << "" << true << QStringList{"A"} << 0 << "" << QStringList{"A"};
    }
    void entries()
    {
        QFETCH(QString, tag);
        QFETCH(bool, named);
        QFETCH(QStringList, names);
        QFETCH(int, current);
        QFETCH(QStringList, stored);
        setDeviceFamilyTag(tag);
        deviceConfigSupported = named;
        currentDeviceConfig = current;
        setNames(names);
        // QTEST compares against the "entries" column. The loop after it checks that build rewrote
        // the left store.
        QTEST(describe(DeviceConfigList::build()), "entries");
        for (int slot = 0; slot < stored.size(); ++slot)
            QCOMPARE(deviceConfigs[slot]->config_name, stored.at(slot));
    }

    // The device's count is limited to the slots its layout holds; in the
    // two-channel family without named configurations slots 5..9 are the
    // factory presets.
    void listedCount_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("listed");
        // Reported counts are clamped to the family's layout: 7 on the one-channel tag lists 5,
        // 200 on the named two-channel tag lists 10, and a negative count lists 0.
        QTest::newRow("one channel, 3") << "QAZWS" << true << 3 << 3;
        QTest::newRow("one channel, 7") << "QAZWS" << true << 7 << 5;
        QTest::newRow("two channels named, 10") << "ABCD" << true << 10 << 10;
        QTest::newRow("two channels named, 200") << "ABCD" << true << 200 << 10;
        QTest::newRow("two channels unnamed, 7") << "ABCD" << false << 7 << 5;
        QTest::newRow("negative") << "ABCD" << true << -1 << 0;
        QTest::newRow("unknown family") << "" << true << 3 << 0;
    }
    void listedCount()
    {
        QFETCH(QString, tag);
        QFETCH(bool, named);
        QFETCH(int, reported);
        setDeviceFamilyTag(tag);
        deviceConfigSupported = named;
        QTEST(DeviceConfigList::listedCount(reported), "listed");
    }

    void slotLimit_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("limit");
        // The limit depends on the model name as well. Two of the models give 3 when named, and
        // the same model unnamed gets 5.
        QTest::newRow("Lunet") << "Lunet"
                               << "ABCD" << true << 3;
        QTest::newRow("Pavis, one channel") << "Pavis"
                                            << "QAZWS" << true << 3;
        QTest::newRow("two channels named") << "Rodel"
                                            << "ABCD" << true << 10;
        QTest::newRow("two channels unnamed") << "Tovra Discrete"
                                              << "ABCD" << false << 5;
        QTest::newRow("Lunet unnamed") << "Lunet"
                                       << "ABCD" << false << 5;
        QTest::newRow("one channel") << "Sarnik"
                                     << "QAZWS" << true << 5;
        // An empty tag gives 0 whatever the model.
        QTest::newRow("unknown family") << "Rodel"
                                        << "" << true << 0;
    }
    void slotLimit()
    {
        QFETCH(QString, model);
        QFETCH(QString, tag);
        QFETCH(bool, named);
        // slotLimit reads the model from status_bar_value.device_name, so that field must be set
        // along with the tag.
        status_bar_value.device_name = model;
        setDeviceFamilyTag(tag);
        deviceConfigSupported = named;
        QTEST(DeviceConfigList::slotLimit(), "limit");
    }

    void factoryEntries()
    {
        // Ten names fill slots 0..9, but only slots 5..9 appear in the factory list.
        setNames({"a", "b", "c", "d", "e", "Dynamic", "Warm", "Airy", "Bass 2", "Bass 1"});
        currentDeviceConfig = 6;
        // Factory entries use the raw name as label, with no tool tip or fit mark, and the current
        // slot 6 is checked.
        QCOMPARE(describe(DeviceConfigList::buildFactory()),
                 QStringLiteral("5|Dynamic|| 6|Warm||* 7|Airy|| 8|Bass 2|| 9|Bass 1||"));
    }

    void texts()
    {
        // The label number is the slot plus one, so slot 2 gives "EQ3".
        QCOMPARE(DeviceConfigList::namedLabel(2, QStringLiteral("Bass")), QStringLiteral("EQ3:Bass"));
        // Every '&' is doubled, so an existing "&&" becomes "&&&&".
        QCOMPARE(ConfigNameRules::doubled(QStringLiteral("R&B && co")), QStringLiteral("R&&B &&&& co"));
        // Slot 9 gives the object name "RadioButton_109".
        QCOMPARE(DeviceConfigList::radioName(9), QStringLiteral("RadioButton_109"));
    }
};

// Runs with a core application only, without a GUI.
QTEST_GUILESS_MAIN(tst_deviceconfiglist)
#include "tst_deviceconfiglist.moc"
