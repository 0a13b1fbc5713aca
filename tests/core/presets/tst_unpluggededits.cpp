/*
 * Tests UnpluggedEdits, which holds band values edited while the device was away. Alongside them
 * it keeps the slot, family, slot name, a separate flag and, when known, what the slot stored
 * then. keep accepts values only when they differ from the stored ones, and it writes them to
 * filePath at once. destination lets them back into the slot only if family, name and the slot's
 * current stored values all match. load reads the file at start and moves a damaged one aside as
 * ".bak". forget drops the values and deletes the file, and cleanup calls it so no test sees
 * another's leftovers.
 */
#include "core/model/EqConfig.h"
#include "core/presets/UnpluggedEdits.h"
#include "core/shell/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Builds left and right band tables from one number, so two calls are equal only for equal gains.
// Left band k gets gain+k; right band k gets -gain-k and a center frequency of 1000+k. For
// example, sides(3.0) gives left gains 3, 4, 5… and right gains -3, -4, -5…
SlotSides sides(double gain)
{
    SlotSides s;
    for (int k = 0; k < BandTableSize; ++k) {
        s.left[size_t(k)] = DefaultBandRecord;
        s.left[size_t(k)].gain = gain + k;
        s.right[size_t(k)] = DefaultBandRecord;
        s.right[size_t(k)].gain = -gain - k;
        s.right[size_t(k)].center_frequency = 1000 + k;
    }
    return s;
}

} // namespace

// Values the device played but did not store come back only into the slot
// they came from, on a device that still stores there what it stored then;
// they outlive a quit.
class tst_unpluggededits : public QObject
{
    Q_OBJECT

private slots:
    void init() { QDir().mkpath(QStringLiteral("Workspace_Config")); }
    // forget also deletes the file, as keptValuesOutliveAQuit shows, so the next test starts with
    // nothing pending.
    void cleanup() { UnpluggedEdits::forget(); }

    void destination_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storedKnownThen");
        QTest::addColumn<double>("storedNow"); // NaN: not known now
        QTest::addColumn<bool>("backIntoTheSlot");
        // NaN for storedNow stands for a slot whose stored values cannot be read, and it is passed
        // on as a null pointer.
        const double same = 3.0, other = 4.0, unknown = qQNaN();
        // Only this row goes back into the slot: same family "ABCD", same name "Vocal", and stored
        // values known then and equal now (both sides(3.0)).
        QTest::newRow("same device, slot unchanged") << "ABCD"
                                                     << "Vocal" << true << same << true;
        QTest::newRow("slot stores something else now") << "ABCD"
                                                        << "Vocal" << true << other << false;
        // Here a different unit shows only as different stored values, so it is refused like the
        // row above.
        QTest::newRow("another unit, same names") << "ABCD"
                                                  << "Vocal" << true << other << false;
        QTest::newRow("another family") << "QAZWS"
                                        << "Vocal" << true << same << false;
        QTest::newRow("slot renamed") << "ABCD"
                                      << "Other" << true << same << false;
        // An empty name with no stored values stands for a slot the device does not have.
        QTest::newRow("no such slot") << "ABCD"
                                      << "" << true << unknown << false;
        // An empty family means the device has not reported it yet, and that alone refuses the
        // slot.
        QTest::newRow("family not known yet") << ""
                                              << "Vocal" << true << same << false;
        // Without the values stored at the time there is nothing to compare, so the slot is
        // refused even though everything else matches.
        QTest::newRow("what it stored then unknown") << "ABCD"
                                                     << "Vocal" << false << same << false;
    }
    void destination()
    {
        QFETCH(QString, family);
        QFETCH(QString, name);
        QFETCH(bool, storedKnownThen);
        QFETCH(double, storedNow);
        QFETCH(bool, backIntoTheSlot);
        const SlotSides then = sides(3.0);
        // keep returns true because the edited sides(1.5) differ from the stored sides(3.0), or
        // there are no stored values to compare. The kept values always belong to slot 1, "ABCD",
        // "Vocal".
        QVERIFY(UnpluggedEdits::keep(1, QStringLiteral("ABCD"), QStringLiteral("Vocal"), true, sides(1.5),
                                     storedKnownThen ? &then : nullptr));
        const SlotSides now = sides(storedNow);
        const auto where = UnpluggedEdits::destination(family, name, qIsNaN(storedNow) ? nullptr : &now);
        // Only whether the answer is Slot is checked, not which other Destination is returned.
        QCOMPARE(where == UnpluggedEdits::Destination::Slot, backIntoTheSlot);
    }

    // Values the slot stores already are nothing to keep.
    void storedValuesAreNotKept()
    {
        const SlotSides stored = sides(2.0);
        // The edited values equal the stored ones, so keep declines, holds nothing and writes no
        // file.
        QVERIFY(!UnpluggedEdits::keep(0, QStringLiteral("QAZWS"), QStringLiteral("Rock"), false, stored,
                                      &stored));
        QVERIFY(!UnpluggedEdits::pending());
        QVERIFY(!QFile::exists(UnpluggedEdits::filePath));
    }

    // A quit while the device is away: the next start has them, whole.
    void keptValuesOutliveAQuit()
    {
        const SlotSides then = sides(3.0), edited = sides(-4.5);
        QVERIFY(
            UnpluggedEdits::keep(2, QStringLiteral("ABCD"), QStringLiteral("Vocal"), true, edited, &then));
        // keep writes the file straight away, so the values are on disk before any quit.
        QVERIFY(QFile::exists(UnpluggedEdits::filePath));
        UnpluggedEdits::load(); // as a new start reads it
        QVERIFY(UnpluggedEdits::pending());
        const UnpluggedEdits::Kept& kept = UnpluggedEdits::kept();
        QCOMPARE(kept.slot, 2);
        QCOMPARE(kept.family, QStringLiteral("ABCD"));
        QCOMPARE(kept.name, QStringLiteral("Vocal"));
        QVERIFY(kept.separate);
        QVERIFY(kept.edited == edited);
        // The stored values and their known flag come back from the file too, not only the edited
        // bands.
        QVERIFY(kept.storedKnown && kept.stored == then);

        UnpluggedEdits::forget();
        QVERIFY(!QFile::exists(UnpluggedEdits::filePath));
        UnpluggedEdits::load();
        QVERIFY(!UnpluggedEdits::pending());
    }

    // A damaged file keeps nothing and is set aside, not read half.
    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"slot\": 1, \"family\": ");
        // Well-formed JSON can still be refused: slot 12 is outside the range load accepts, and an
        // "edited" object without full band lists is rejected rather than partly used.
        QTest::newRow("slot out of range")
            << QByteArray("{\"slot\": 12, \"family\": \"ABCD\", \"edited\": {}}");
        QTest::newRow("bands missing")
            << QByteArray("{\"slot\": 1, \"family\": \"ABCD\", \"edited\": {\"left\": []}}");
    }
    void damagedFileIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        // Writing through SafeFile::writeAllNow puts exactly these bytes on disk before load runs.
        QVERIFY(SafeFile::writeAllNow(UnpluggedEdits::filePath, bytes));
        UnpluggedEdits::load();
        QVERIFY(!UnpluggedEdits::pending());
        QVERIFY(!QFile::exists(UnpluggedEdits::filePath));
        QVERIFY(QFile::exists(UnpluggedEdits::filePath + QStringLiteral(".bak")));
        // The backup is removed so the next data row starts without a ".bak".
        QFile::remove(UnpluggedEdits::filePath + QStringLiteral(".bak"));
    }
};

QTEST_MAIN(tst_unpluggededits)
#include "tst_unpluggededits.moc"
