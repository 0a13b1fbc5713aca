// A click on the configuration row already selected keeps it selected, also
// when it is the only row of its list (a lone radio is no exclusive group).
#include "core/presets/LocalConfigFiles.h"
#include "gui/sidebar/CustomRadioButton.h"
#include "gui/sidebar/CustomRadioButtonDevice.h"
#include "support/DeviceWindowFixture.h"
#include "support/SidebarAndDevice.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

// Checks that clicking the already checked row leaves it checked and switches nothing, for a local
// and a device list.
class tst_selectedrowclick : public QObject
{
    Q_OBJECT
    DeviceWindowFixture f;

    // Clicks at x = 10 and mid-height, twice. It runs events after each click so that queued
    // handlers finish before the check. The spy starts before the first click, so any switch
    // counts.
    void clickTwice(QAbstractButton* row)
    {
        QSignalSpy switched(f.sidebar(), &Workspace::radio_Change);
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(10, row->height() / 2));
            QCoreApplication::processEvents();
            QVERIFY2(row->isChecked(), qPrintable(QStringLiteral("unselected by click %1").arg(i + 1)));
        }
        // Nothing is switched: it was selected already.
        QCOMPARE(switched.count(), 0);
    }

private slots:
    void cleanup() { f.stop(); }

    void theLoneLocalRow_data()
    {
        // One row is the case where the radio has no other radio to share an exclusive group with;
        // two rows is the grouped case.
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("two rows") << 2;
    }

    void theLoneLocalRow()
    {
        QFETCH(int, rows);
        QStringList names;
        for (int i = 0; i < rows; ++i)
            names << QStringLiteral("Row %1").arg(i);
        f.start(1, {{eqConfigFilePath, SidebarAndDevice::localFile(names)},
                    {eqConfigFilePath_R, SidebarAndDevice::localFile(names)}});
        const auto radios = f.sidebar()->localRadios();
        QCOMPARE(radios.size(), rows);
        QVERIFY(radios.first()->isChecked());
        clickTwice(radios.first());
        // The local selection index stays at row 0.
        QCOMPARE(selectedConfigIndex, 0);
    }

    void theLoneDeviceRow()
    {
        SidebarAndDevice::setUpDevice(kvemu::Model::Rodel, {QStringLiteral("Only")}, 0);
        f.start(1);
        QVERIFY(f.plugIn());
        CustomRadioButtonDevice* row = f.deviceRadio(0);
        QVERIFY(row);
        // The device row becomes checked only after plug-in completes, so the check polls.
        QTRY_VERIFY(row->isChecked());
        // Kept for comparison, since the device row's index is not fixed here.
        const int selected = selectedConfigIndex;
        clickTwice(row);
        QCOMPARE(selectedConfigIndex, selected);
    }
};

QTEST_MAIN(tst_selectedrowclick)
#include "tst_selectedrowclick.moc"
