/*
 * Checks the band list operations on the active table: growing the rows in use, removing a band by
 * shifting the later ones up, counting enabled bands into the status bar, and resetting one or all
 * bands. A BandTable holds pointers into the local records array, so results are read both from
 * records and through the table.
 */
#include "core/eq/EqBandList.h"
#include "core/model/BandTables.h"
#include "core/model/DeviceState.h"

#include <QtTest>

// Rows in use of the active table: add, remove with the later bands moving
// up, counting the enabled bands, and the resets.
class tst_eqbandlist : public QObject
{
    Q_OBJECT

    BandRecord records[BandTableSize];
    // Value-initialised, so every entry stays null until numbered() points it at records.
    BandTable table{};

    // Band i holds frequency 100 * i so moves can be followed.
    void numbered(int status = 1)
    {
        for (int i = 0; i < BandTableSize; ++i) {
            // The gain equals the index, like the frequency, so a shifted band can be recognised
            // by either value.
            records[i] = BandRecord{quint8(status), FilterPeaking, 100 * i, double(i), 1.0};
            table[i] = &records[i];
        }
    }

    QString frequencies() const
    {
        QStringList list;
        // Starts at 1 because the preamp in slot 0 is never listed.
        for (int i = 1; i < BandTableSize; ++i)
            list << QString::number(table[i]->center_frequency);
        return list.join(QLatin1Char(' '));
    }

private slots:
    void addStopsAtTen()
    {
        int inUse = 2;
        QStringList seen;
        for (int click = 0; click < 10; ++click) {
            // Each click adds one row up to a ceiling of ten. From 2 the sequence runs 3 to 10 and
            // then stays at 10; from 0 it gives 1.
            inUse = EqBandList::addedBandsInUse(inUse);
            seen << QString::number(inUse);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), QStringLiteral("3 4 5 6 7 8 9 10 10 10"));
        QCOMPARE(EqBandList::addedBandsInUse(0), 1);
    }

    void remove_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inUse");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");
        // Removing band 3 of 5 moves bands 4 and 5 up one slot and leaves slot 5 as the free band
        // at 632 Hz. Bands 6 to 11 keep their values.
        QTest::newRow("middle of five") << 3 << 5 << true << "100 200 400 500 632 600 700 800 900 1000 1100";
        QTest::newRow("first of two") << 1 << 2 << true << "200 632 300 400 500 600 700 800 900 1000 1100";
        QTest::newRow("last in use") << 5 << 5 << true << "100 200 300 400 632 600 700 800 900 1000 1100";
        QTest::newRow("second of ten") << 2 << 10 << true << "100 300 400 500 600 700 800 900 1000 632 1100";
        // Index 0, an index past the rows in use, or an empty list is refused: removeBand returns
        // false and every band keeps its frequency.
        QTest::newRow("beyond the rows in use")
            << 6 << 5 << false << "100 200 300 400 500 600 700 800 900 1000 1100";
        QTest::newRow("zero") << 0 << 5 << false << "100 200 300 400 500 600 700 800 900 1000 1100";
        QTest::newRow("no rows in use") << 1 << 0 << false << "100 200 300 400 500 600 700 800 900 1000 1100";
    }
    void remove()
    {
        QFETCH(int, removed);
        QFETCH(int, inUse);
        QFETCH(bool, done);
        QFETCH(QString, after);
        numbered();
        // The preamp is copied before the call so the test can confirm that removal leaves slot 0
        // alone.
        const BandRecord preamp = records[0];
        QCOMPARE(EqBandList::removeBand(table, removed, inUse), done);
        QCOMPARE(frequencies(), after);
        QVERIFY(records[0] == preamp);
        if (done) // the free band left at the end is switched on and flat
            QVERIFY(*table[inUse] == FreeBandRecord);
    }

    // Moves copy values between the records the table points at, so the
    // configuration behind the table holds the shifted bands.
    void removeShiftsContentsNotReferences()
    {
        numbered();
        const BandTable before = table;
        QVERIFY(EqBandList::removeBand(table, 2, 4));
        // The pointer array is equal before and after the removal, while records[2] now holds band
        // 3's frequency 300 and gain 3.0.
        QVERIFY(table == before);
        QCOMPARE(records[2].center_frequency, 300);
        QCOMPARE(records[2].gain, 3.0);
    }

    void count_data()
    {
        QTest::addColumn<QString>("statuses"); // bands 1..11
        QTest::addColumn<int>("inUse");
        QTest::addColumn<int>("count");
        QTest::newRow("only rows in use") << "1 1 0 1 1 1 1 1 1 1 1" << 4 << 3;
        // Any non-zero status counts as enabled, 2 and 255 included, but only bands 1 to inUse are
        // looked at.
        QTest::newRow("any non-zero status") << "2 0 255 0 0 0 0 0 0 0 0" << 3 << 2;
        QTest::newRow("no rows") << "1 1 1 1 1 1 1 1 1 1 1" << 0 << 0;
        QTest::newRow("all ten") << "1 1 1 1 1 1 1 1 1 1 1" << 10 << 10;
    }
    void count()
    {
        QFETCH(QString, statuses);
        QFETCH(int, inUse);
        QFETCH(int, count);
        numbered();
        const QStringList list = statuses.split(QLatin1Char(' '));
        for (int i = 1; i < BandTableSize; ++i)
            records[i].status = quint8(list.at(i - 1).toInt());
        records[0].status = 1; // the preamp is never counted
        QCOMPARE(EqBandList::countEnabledBands(table, inUse), count);
        // updateEnabledCount returns the padded "EQ:" label and also stores the count in the
        // global status_bar_value.eq_num.
        QCOMPARE(EqBandList::updateEnabledCount(table, inUse), QStringLiteral("   EQ:%1   ").arg(count));
        QCOMPARE(status_bar_value.eq_num, count);
    }

    void resetOne_data()
    {
        QTest::addColumn<int>("band");
        QTest::newRow("preamp") << 0;
        QTest::newRow("band 4") << 4;
        QTest::newRow("band 11") << 11;
    }
    void resetOne()
    {
        QFETCH(int, band);
        numbered();
        EqBandList::resetBand(table, band);
        for (int i = 0; i < BandTableSize; ++i) {
            if (i == band)
                QVERIFY(records[i] == DefaultBandRecord);
            else
                QCOMPARE(records[i].center_frequency, 100 * i);
        }
        // These indices lie outside 0 to 11. Nothing is checked after these calls, so they only
        // have to return.
        EqBandList::resetBand(table, 12);
        EqBandList::resetBand(table, -1);
    }

    void resetAll()
    {
        numbered();
        EqBandList::resetAllBands(table);
        for (const BandRecord& r : records)
            QVERIFY(r == DefaultBandRecord);
        // After a full reset, the rows given by BandsInUseAfterReset hold no enabled band.
        QCOMPARE(EqBandList::countEnabledBands(table, EqBandList::BandsInUseAfterReset), 0);
    }
};

QTEST_GUILESS_MAIN(tst_eqbandlist)
#include "tst_eqbandlist.moc"
