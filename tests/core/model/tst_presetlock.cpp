/*
 * Checks the preset-lock predicate two ways: with explicit arguments, and through its no-argument
 * form, which reads the globals deviceConfigSupported, biaozhi_name and selectedDeviceConfigName.
 * Each table row goes through both forms, so the two must agree. A last test scans the source tree
 * so that the five built-in names are spelled out in one file only.
 */
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/model/PresetLock.h"
#include "support/Restore.h"

#include <QDirIterator>
#include <QtTest>

class tst_presetlock : public QObject
{
    Q_OBJECT
private slots:
    void falseAtStart()
    {
        DeviceState::resetAll();
        // The reset marker is the one the table rows treat as a local configuration, so with the
        // cleared name this pins the unlocked state at start.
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
        // Only this combination locks: support off, marker "yyyy" and one of the five names
        // exactly; each later row changes one of these and expects false.
        for (const char* name : {"Dynamic", "Warm", "Airy", "Bass 2", "Bass 1"})
            QTest::addRow("built-in %s", name) << false << "yyyy" << name << true;
        QTest::newRow("model keeps its configurations") << true << "yyyy"
                                                        << "Warm" << false;
        QTest::newRow("local configuration selected") << false << "xxxx"
                                                      << "Warm" << false;
        // Matching is case-sensitive and does no trimming, as the trailing-blank row also shows.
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

        const Restore keepSupported(deviceConfigSupported);
        const Restore keepMarker(biaozhi_name);
        const Restore keepName(selectedDeviceConfigName);
        // The same row values go into the globals so that the no-argument form can be compared
        // with the result above.
        deviceConfigSupported = supported;
        biaozhi_name = marker;
        selectedDeviceConfigName = name;
        QCOMPARE(isPresetLocked(), locked);
    }

    // Every user asks the one predicate: the panel's lock on selection, the
    // sample-rate report and the type slots cannot drift apart when a name
    // changes. A file spelling out all five names keeps a list of its own.
    void theNamesAreListedOnce()
    {
        // KO_SOURCE_DIR must name the source root; if it is unset the path is just "/src", the
        // directory check fails and the path is printed.
        const QString src = qEnvironmentVariable("KO_SOURCE_DIR") + QStringLiteral("/src");
        QVERIFY2(QFileInfo(src).isDir(), qPrintable(src));
        QStringList lists;
        QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            bool all = true;
            // The names are searched with their double quotes, so only string literals count, and
            // a file holding only some of the five is not reported.
            for (const char* name : {"\"Dynamic\"", "\"Warm\"", "\"Airy\"", "\"Bass 2\"", "\"Bass 1\""})
                all = all && text.contains(name);
            if (all)
                lists << QDir(src).relativeFilePath(file.fileName());
        }
        QCOMPARE(lists, QStringList{QStringLiteral("core/model/PresetLock.cpp")});
    }
};

QTEST_GUILESS_MAIN(tst_presetlock)
#include "tst_presetlock.moc"
