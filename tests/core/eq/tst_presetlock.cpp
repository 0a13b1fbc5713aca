/*
 * Checks when isPresetLocked reports a lock. The expected result is true only when the name is one
 * of five built-in names, spelled exactly, the model does not keep its own configurations, and the
 * marker is "yyyy". Each table row is checked twice: once through the three-argument form, and
 * once through the globals deviceConfigSupported, biaozhi_name and selectedDeviceConfigName that
 * the no-argument form reads.
 */
#include "core/eq/PresetLock.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "support/Restore.h"

#include <QtTest>

class tst_presetlock : public QObject
{
    Q_OBJECT
private slots:
    void falseAtStart()
    {
        DeviceState::resetAll();
        // After resetAll the marker is "xxxx", the same value as the local-selection row, so with
        // the name cleared no lock is expected.
        QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
        selectedDeviceConfigName.clear();
        QVERIFY(!isPresetLocked());
    }

    void truthTable_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("locked");
        // All five built-in names lock when the device does not keep its configurations and the
        // marker is "yyyy".
        for (const char* name : {"Dynamic", "Warm", "Airy", "Bass 2", "Bass 1"})
            QTest::addRow("built-in %s", name) << false << "yyyy" << name << true;
        QTest::newRow("model keeps its configurations") << true << "yyyy"
                                                        << "Warm" << false;
        QTest::newRow("local configuration selected") << false << "xxxx"
                                                      << "Warm" << false;
        // The name match is exact: lower case, a trailing blank, another digit, an empty name and
        // a user name all stay unlocked.
        QTest::newRow("lower case") << false << "yyyy"
                                    << "bass 1" << false;
        QTest::newRow("trailing blank") << false << "yyyy"
                                        << "Bass 1 " << false;
        QTest::newRow("other digit") << false << "yyyy"
                                     << "Bass 3" << false;
        QTest::newRow("empty name") << false << "yyyy"
                                    << "" << false;
        QTest::newRow("user name") << false << "yyyy"
                                   << "My EQ" << false;
    }
    void truthTable()
    {
        QFETCH(bool, supported);
        QFETCH(QString, marker);
        QFETCH(QString, name);
        QFETCH(bool, locked);
        QCOMPARE(isPresetLocked(supported, marker, name), locked);

        // The globals are held in Restore objects for this scope, because the row writes them
        // below.
        const Restore keepSupported(deviceConfigSupported);
        const Restore keepMarker(biaozhi_name);
        const Restore keepName(selectedDeviceConfigName);
        deviceConfigSupported = supported;
        biaozhi_name = marker;
        selectedDeviceConfigName = name;
        QCOMPARE(isPresetLocked(), locked);
    }
};

QTEST_GUILESS_MAIN(tst_presetlock)
#include "tst_presetlock.moc"
