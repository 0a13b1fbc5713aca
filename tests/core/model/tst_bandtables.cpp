/*
 * Checks the global band tables EQ_L and EQ_R, which hold pointers to BandRecord. It covers their
 * start values from initCurrentBandTables, that every entry points to its own record, and that a
 * second init rewrites values in place. It also checks that bindBandTables and bindBandTable point
 * the globals at other tables, so edits through EQ_L and EQ_R land there. activeBandTable is
 * tested in its text form and its flag form, and the two must agree.
 */
#include "core/model/BandTables.h"
#include "support/Restore.h"

#include <QtTest>

Q_DECLARE_METATYPE(BandRecord)

class tst_bandtables : public QObject
{
    Q_OBJECT
private slots:
    // Several tests write through EQ_L and EQ_R, so each test starts again from the start values.
    void init() { initCurrentBandTables(); }

    void startValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<BandRecord>("expected");
        // Entry 0 is on with -3 dB. Band 1 is on at 20 Hz, 3 dB, Q 0.2. Bands 2 to 11 are off,
        // type 1, at 632 Hz with Q 0.707.
        QTest::newRow("preamp on -3 dB") << 0 << BandRecord{1, 0, 0, -3.0, 0.0};
        QTest::newRow("band 1") << 1 << BandRecord{1, 1, 20, 3.0, 0.2};
        for (int i = 2; i <= 11; ++i)
            QTest::newRow(qPrintable(QString("band %1").arg(i))) << i << BandRecord{0, 1, 632, 0.0, 0.707};
    }

    void startValues()
    {
        QFETCH(int, index);
        QFETCH(BandRecord, expected);
        for (const BandTable* table : {&EQ_L, &EQ_R}) {
            const BandRecord* record = (*table)[index];
            QVERIFY(record);
            QCOMPARE(int(record->status), int(expected.status));
            QCOMPARE(record->type, expected.type);
            QCOMPARE(record->center_frequency, expected.center_frequency);
            QCOMPARE(record->gain, expected.gain);
            QCOMPARE(record->q, expected.q);
        }
    }

    void tablesHaveTheirOwnRecords()
    {
        for (int i = 0; i < BandTableSize; ++i) {
            // Pointers must differ between the two tables and within each table, so writing one
            // band cannot change another; the write below shows this for band 1.
            QVERIFY(EQ_L[i] != EQ_R[i]);
            for (int j = 0; j < i; ++j)
                QVERIFY(EQ_L[i] != EQ_L[j]);
        }
        EQ_L[1]->gain = 9.0;
        QCOMPARE(EQ_R[1]->gain, 3.0);
    }

    void initAgainRestoresStartValues()
    {
        BandRecord* before = EQ_L[1];
        EQ_L[1]->gain = 9.0;
        EQ_R[0]->status = 0;
        // Init must keep the same record pointers and only rewrite their values, so anything
        // already holding EQ_L[1] sees the reset.
        initCurrentBandTables();
        QCOMPARE(EQ_L[1], before);
        QCOMPARE(EQ_L[1]->gain, 3.0);
        QCOMPARE(int(EQ_R[0]->status), 1);
    }

    void newRecordsStartAtZero()
    {
        static const BandTable records = newBandRecords(); // kept: records are never freed
        for (const BandRecord* record : records) {
            QVERIFY(record);
            QVERIFY(*record == BandRecord{});
        }
    }

    void editThroughTableChangesTheConfiguration()
    {
        static const BandTable left = newBandRecords();
        static const BandTable right = newBandRecords();
        // Restore holds both globals for this scope, because the test points them at its own
        // tables.
        const Restore keepLeft(EQ_L);
        const Restore keepRight(EQ_R);
        bindBandTables(left, right);
        for (int i = 0; i < BandTableSize; ++i) {
            QCOMPARE(EQ_L[i], left[i]);
            QCOMPARE(EQ_R[i], right[i]);
        }
        // Writes through the globals land in the bound records: left[3] and right[0] change, while
        // right[3] stays 0.0.
        EQ_L[3]->gain = -4.5;
        EQ_R[0]->gain = 2.0;
        QCOMPARE(left[3]->gain, -4.5);
        QCOMPARE(right[0]->gain, 2.0);
        QCOMPARE(right[3]->gain, 0.0);

        // Rebinding one table leaves the other where it was.
        static const BandTable other = newBandRecords();
        // bindBandTable rebinds only the table it is given; EQ_L still points into left.
        bindBandTable(EQ_R, other);
        QCOMPARE(EQ_R[5], other[5]);
        QCOMPARE(EQ_L[5], left[5]);
    }

    void activeTableRule_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("expectRightTable");
        QTest::addColumn<int>("channels");
        QTest::newRow("L+R") << "L+R" << false << false << int(EditChannels::Both);
        QTest::newRow("L+R, hidden switch checked") << "L+R" << true << false << int(EditChannels::Both);
        QTest::newRow("L/R left") << "L/R" << false << false << int(EditChannels::First);
        QTest::newRow("L/R right") << "L/R" << true << true << int(EditChannels::Second);
        // Only the exact text "L+R" means both channels, and then the right switch is ignored.
        // "l+r", "L+R " and an empty text fall back to the switch: Second when it is checked,
        // First when not.
        QTest::newRow("case matters") << "l+r" << true << true << int(EditChannels::Second);
        QTest::newRow("exact text only") << "L+R " << false << false << int(EditChannels::First);
        QTest::newRow("empty selector") << "" << true << true << int(EditChannels::Second);
    }

    void activeTableRule()
    {
        QFETCH(QString, mode);
        QFETCH(bool, right);
        QFETCH(bool, expectRightTable);
        QFETCH(int, channels);
        const ActiveBandTable active = activeBandTable(mode, right);
        QCOMPARE(active.table, expectRightTable ? &EQ_R : &EQ_L);
        QCOMPARE(int(active.channels), channels);
        // The overload taking isBothChannelsMode's flag must pick the same table and channels as
        // the text form.
        const ActiveBandTable byFlag = activeBandTable(isBothChannelsMode(mode), right);
        QCOMPARE(byFlag.table, active.table);
        QCOMPARE(int(byFlag.channels), channels);
    }

    void defaults()
    {
        // The two constants differ only in status: DefaultBandRecord is off and FreeBandRecord is
        // on.
        QVERIFY((DefaultBandRecord == BandRecord{0, 1, 632, 0.0, 0.707}));
        QVERIFY((FreeBandRecord == BandRecord{1, 1, 632, 0.0, 0.707}));
        BandRecord preamp{1, 3, 100, -6.0, 2.0};
        // resetPreampRecord turns the record off and sets its gain to 0; the test pins no other
        // field.
        resetPreampRecord(preamp);
        QCOMPARE(int(preamp.status), 0);
        QCOMPARE(preamp.gain, 0.0);
    }
};

QTEST_APPLESS_MAIN(tst_bandtables)
#include "tst_bandtables.moc"
