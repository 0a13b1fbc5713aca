/*
 * Checks the sidebar's local configuration radios against one main window shared by all test
 * functions, which therefore run in order, each building on what the previous one left.
 * initTestCase adds a second configuration with band 10 in use and writes it. Later tests check
 * that a switch writes the previous configuration's edits to the left and right KVconfig files,
 * rebinds the global EQ_L and EQ_R tables to the chosen row and updates the visible band rows.
 * Further tests cover auto-save turned off, an emulated device receiving the upload, re-checking
 * the checked radio, and objects left over after repeated switches.
 */
#include "support/MainWindowFixture.h"
#include "support/MainWindowTestAccess.h"

#include "core/device/kv_hid_new.h"
#include "core/eq/BandPanelRules.h"
#include "core/model/ConfigStores.h"
#include "core/model/DeviceState.h"
#include "core/presets/LocalConfigFiles.h"
#include "emulator/EmulatedDevice.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/Ui_MainWindow.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/Workspace.h"
#include "gui/widgets/CustomLineEdit.h"

#include <QAbstractAnimation>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The paths are relative to the working directory; the left and right channels are kept in
// separate files.
const QString leftFile = QStringLiteral("./Workspace_Config/EQ_config.KVconfig");
const QString rightFile = QStringLiteral("./Workspace_Config/EQ_config_R.KVconfig");

// A file that cannot be opened reads as an empty array, so entryValue then finds no entries.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value string of key `key` in the file entry whose "index" is `index`.
QString entryValue(const QString& path, int index, const char* key)
{
    // The file is a JSON array of objects, and the first object whose "index" equals index wins. A
    // missing entry or key gives an empty string, so the callers' split(...).value(3) comparisons
    // fail.
    const QJsonArray entries = QJsonDocument::fromJson(readAll(path)).array();
    for (const QJsonValue& v : entries) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("index")).toInt() == index)
            return o.value(QLatin1String(key)).toString();
    }
    return QString();
}

// True when every entry of both global tables is the same pointer as the row's stored band in that
// channel, meaning the tables are bound to that configuration and do not hold copies of it.
bool tablesBoundTo(int row)
{
    for (int k = 0; k < BandTableSize; ++k) {
        if (EQ_L[k] != localConfigs[row]->bands[k] || EQ_R[k] != localConfigs_R[row]->bands[k])
            return false;
    }
    return true;
}

} // namespace

class tst_presetswitching : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture f;
    // A reference to the fixture's window, so the tests use w as if they owned it.
    std::unique_ptr<MainWindow>& w = f.w;

    Workspace* sidebar() const { return MainWindowTestAccess::ui(*w)->widget; }
    CustomRadioButton* radio(int row) const { return sidebar()->localRadios().at(row); }
    // Counts the band rows, 1 to BandCount, whose row widget is visible, which is the number of
    // rows the panel currently shows.
    int shownRowCount() const
    {
        int shown = 0;
        for (int band = 1; band <= BandCount; ++band)
            shown += MainWindowTestAccess::ui(*w)->bandRow(band).row->isVisible() ? 1 : 0;
        return shown;
    }

private slots:
    void initTestCase()
    {
        f.start();
        // Lets queued startup work finish before a configuration is added.
        QCoreApplication::processEvents();

        // a second configuration, made from the first, with ten bands in use
        QVERIFY(addLocalConfiguration(QStringLiteral("Second")));
        QCOMPARE(localConfigCount, 2);
        // Band entry 10 gets frequency 1000 and status 1; after the switch, the first test expects
        // 10 bands in use and the row-10 edit to read "1000Hz".
        localConfigs[1]->bands[10]->center_frequency = 1000;
        localConfigs[1]->bands[10]->status = 1;
        QVERIFY(writeEqConfig(1));
        // The radio is added by hand with index 1, and its object name must carry that index.
        sidebar()->Local_Radio_Add(1, QStringLiteral("Second"));
        QCOMPARE(radio(1)->objectName(), QStringLiteral("RadioButton_1"));
        QVERIFY(radio(0)->isChecked());
        QVERIFY(tablesBoundTo(0));
    }

    void cleanupTestCase() { f.stop(); }

    void switchWritesThePreviousBackAndBindsTheChosen()
    {
        // an edit of the selected configuration, as a band control makes it
        EQ_L[1]->gain = -2.5;
        EQ_R[1]->gain = 1.5;
        QSignalSpy switched(sidebar(), &Workspace::radio_Change);

        // setChecked alone, without a click, must fire radio_Change exactly once.
        radio(1)->setChecked(true);

        QCOMPARE(switched.count(), 1);
        QCOMPARE(selectedConfigIndex, 1);
        QCOMPARE(preselectedRadioIndex, 0);
        QVERIFY(tablesBoundTo(1));
        // Entry 0's eq_1 value is a space-separated string whose fourth field must carry the gain
        // edited above: -2.5 on the left and 1.5 on the right.
        QCOMPARE(entryValue(leftFile, 0, "eq_1").split(QLatin1Char(' ')).value(3), QStringLiteral("-2.5"));
        QCOMPARE(entryValue(rightFile, 0, "eq_1").split(QLatin1Char(' ')).value(3), QStringLiteral("1.5"));
        // the panel shows the chosen configuration's rows
        QCOMPARE(bandsInUse, 10);
        QCOMPARE(shownRowCount(), 10);
        // With ten rows in use, groupBox_23 is hidden; with two rows, the next test expects it
        // shown.
        QVERIFY(!MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        QCOMPARE(MainWindowTestAccess::ui(*w)->bandRow(10).freqEdit->text(), QStringLiteral("1000Hz"));
        QCOMPARE(biaozhi_name, QStringLiteral("xxxx"));
    }

    void switchingBackKeepsTheEditsInMemory()
    {
        // Depends on the previous test: the -2.5 edit must still be in configuration 0's memory
        // after switching back.
        radio(0)->setChecked(true);
        QCOMPARE(selectedConfigIndex, 0);
        QVERIFY(tablesBoundTo(0));
        QCOMPARE(EQ_L[1]->gain, -2.5);
        QCOMPARE(bandsInUse, 2);
        QCOMPARE(shownRowCount(), 2);
        QVERIFY(MainWindowTestAccess::ui(*w)->groupBox_23->isVisible());
        QCOMPARE(MainWindowTestAccess::ui(*w)->bandRow(1).gainEdit->text(), QStringLiteral("-2.5dB"));
    }

    void withoutAutoSaveNothingIsWritten()
    {
        autoSaveEnabled = false;
        // The guard runs however the test ends. It switches back to row 0 while auto-save is still
        // off, so that switch writes nothing either, and only then turns auto-save on.
        auto restore = qScopeGuard([this] {
            radio(0)->setChecked(true);
            autoSaveEnabled = true;
        });
        EQ_L[1]->gain = 4.0;
        const QByteArray left = readAll(leftFile);
        const QByteArray right = readAll(rightFile);
        radio(1)->setChecked(true);
        QCOMPARE(selectedConfigIndex, 1);
        // The files are compared byte for byte with their contents before the switch.
        QCOMPARE(readAll(leftFile), left);
        QCOMPARE(readAll(rightFile), right);
    }

    void withADeviceTheDeviceIsToldAndTheWholeEqualizerUploaded()
    {
        auto& device = kvemu::EmulatedDevice::instance();
        // Back to the first configuration and no device, whatever the outcome.
        auto detach = qScopeGuard([this, &device] {
            radio(0)->setChecked(true);
            deviceConnected = 0;
            sendEnabled = 0;
            kv_hid_new::releaseDevice(currentHidDevice.load());
            device.unplug();
        });
        // No configurations of its own: the switch between local ones is all that runs.
        device.setAutoAnnounce(false);
        device.plug();
        // the polling thread opens it
        QTRY_VERIFY(currentHidDevice.load() != nullptr);
        deviceConnected = 1;
        sendEnabled = 1;
        // Frames from plugging in are cleared, so the checks below see only the switch.
        device.clearWritten();

        radio(1)->setChecked(true);

        const std::vector<kvemu::Frame> frames = device.writtenFrames();
        QVERIFY(frames.size() >= 3);
        // The first frame must be command 0x110E with signed data -1, the same pair the
        // device-to-local rows of tst_deviceswitching expect as "110e:-1".
        QCOMPARE(frames.front().cmd, quint16(0x110E));
        QCOMPARE(frames.front().sdata(), -1);
        // the refresh itself sends nothing: the upload follows at once, bracketed
        QCOMPARE(frames.at(1).cmd, quint16(0x9E01));
        QCOMPARE(frames.at(1).data, 1u);
        QCOMPARE(frames.back().cmd, quint16(0x9E01));
        QCOMPARE(frames.back().data, 0u);
        // Exactly two 0x9E01 frames are allowed, data 1 second and data 0 last, so nothing outside
        // the upload repeats that command.
        int batches = 0;
        for (const kvemu::Frame& f : frames)
            batches += f.cmd == 0x9E01 ? 1 : 0;
        QCOMPARE(batches, 2);
        // sendEnabled must still be 1 after the upload.
        QCOMPARE(sendEnabled.load(), 1);
        // band 10 of the chosen configuration went out
        QCOMPARE(device.registerValue(kvemu::code::bandRegister(10, 2)).value_or(0), 1000u);
    }

    void checkingTheCheckedRadioDoesNothing()
    {
        QSignalSpy switched(sidebar(), &Workspace::radio_Change);
        // Row 0 is already checked here, so no radio_Change may fire.
        radio(0)->setChecked(true);
        QCOMPARE(switched.count(), 0);
    }

    // A switch may make widgets, menus or actions only for the time it runs:
    // after many switches the window holds as many objects as after two.
    void switchesLeaveNoObjectsBehind()
    {
        // Deferred deletes need an explicit sendPostedEvents; the processEvents calls around it
        // flush the events queued before and by those deletes.
        const auto settle = [] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        };
        // Objects by class, so a failure names what stayed behind.
        const auto objectCount = [this] {
            QMap<QString, int> byClass;
            for (const QObject* o : w->findChildren<QObject*>()) {
                // The main window's layout moves its central widget through a
                // geometry animation of its own, which Qt deletes in its time.
                if (!qobject_cast<const QAbstractAnimation*>(o))
                    ++byClass[QString::fromLatin1(o->metaObject()->className())];
            }
            // Top-level widgets are counted too, since a popup or dialog made during a switch may
            // have no parent inside the window.
            for (const QWidget* top : QApplication::topLevelWidgets())
                ++byClass[QStringLiteral("top level ") + QString::fromLatin1(top->metaObject()->className())];
            return byClass;
        };
        const int start = selectedConfigIndex;
        // Two warm-up switches, one in each direction, put objects made on a first switch into the
        // baseline.
        for (int row : {1, 0})
            radio(row)->setChecked(true);
        settle();
        const QMap<QString, int> before = objectCount();

        QSignalSpy switched(sidebar(), &Workspace::radio_Change);
        // Row 0 is checked after the warm-up, and even i picks row 1 while odd i picks row 0, so
        // each of the 20 calls is a real switch.
        for (int i = 0; i < 20; ++i)
            radio(1 - i % 2)->setChecked(true);
        settle();

        QCOMPARE(switched.count(), 20);
        const QMap<QString, int> after = objectCount();
        QStringList changed;
        // The union of class names from both maps also reports a class that appeared or vanished;
        // QMap::value gives 0 for a missing class, as in "QMenu 0 -> 1".
        const QStringList names = before.keys() + after.keys();
        for (const QString& name : QSet<QString>(names.begin(), names.end()))
            if (before.value(name) != after.value(name))
                changed
                    << QStringLiteral("%1 %2 -> %3").arg(name).arg(before.value(name)).arg(after.value(name));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
        // Restores the selection that was active before this test.
        radio(start)->setChecked(true);
    }
};

QTEST_MAIN(tst_presetswitching)
#include "tst_presetswitching.moc"
