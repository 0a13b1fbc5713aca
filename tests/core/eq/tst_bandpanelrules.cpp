/*
 * Checks the panel rules: how many band rows bandsInUseFor reports for a table, when isBlankBand
 * treats a record as blank, and which format and rate pairs isLockedFormat reports as locked. The
 * row-count test builds an OwnTable, changes at most one record in it, and passes its table to
 * bandsInUseFor.
 */
#include "core/eq/BandPanelRules.h"
#include "support/OwnTable.h"

#include <QtTest>

#include <limits>

class tst_bandpanelrules : public QObject
{
    Q_OBJECT
private slots:
    void rowsInUse_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("expected");
        // At least two rows count even when every band is blank. A changed band beyond that raises
        // the count to its own index (5 for band 5 at 1000 Hz, 10 for band 10), while band 11
        // never raises it.
        QTest::newRow("all blank") << 0 << 0 << 632 << 2;
        QTest::newRow("band 5 off at 1000 Hz") << 5 << 0 << 1000 << 5;
        QTest::newRow("band 7 on with default values") << 7 << 1 << 632 << 2;
        QTest::newRow("band 1 off with changed values") << 1 << 0 << 1000 << 2;
        QTest::newRow("band 10 in use") << 10 << 0 << 100 << 10;
        QTest::newRow("band 11 never counts") << 11 << 1 << 100 << 2;
    }

    void rowsInUse()
    {
        QFETCH(int, band);
        QFETCH(int, status);
        QFETCH(int, frequency);
        QFETCH(int, expected);
        OwnTable t;
        // Band 0 in a row leaves the table exactly as OwnTable builds it, which is the all-blank
        // case.
        if (band > 0) {
            t.records[band].status = quint8(status);
            t.records[band].center_frequency = frequency;
        }
        QCOMPARE(bandsInUseFor(t.table), expected);
    }

    void blankBandUsesExactValues()
    {
        BandRecord band = DefaultBandRecord;
        QVERIFY(isBlankBand(band));
        // Blankness compares values exactly: a q computed as 7070 / 10000.0 still matches. A NaN q
        // compares unequal to everything and so makes the band non-blank.
        band.q = 7070 / 10000.0;
        QVERIFY(isBlankBand(band));
        band.q = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!isBlankBand(band));
        band = DefaultBandRecord;
        band.status = 1;
        QVERIFY(!isBlankBand(band));
        // Status 1 makes a band non-blank, but status 2 does not.
        band.status = 2;
        QVERIFY(isBlankBand(band));
    }

    void lockedFormats_data()
    {
        QTest::addColumn<QString>("audioCode");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("locked");
        QTest::newRow("PCM 48k") << "PCM"
                                 << "48kHz" << false;
        QTest::newRow("PCM 352.8k") << "PCM"
                                    << "352.8kHz" << true;
        QTest::newRow("DSD 44.1k") << "DSD"
                                   << "44.1kHz" << true;
        QTest::newRow("placeholder, English") << "Audio Code"
                                              << "Sample" << false;
        QTest::newRow("placeholder, Chinese")
            << QString::fromUtf8("音频编码") << QString::fromUtf8("采样率") << false;
        // The rate is matched by its exact spelling, so "48khz" is not taken as the unlocked
        // "48kHz" and counts as locked. The placeholder texts in either language are never locked.
        QTest::newRow("rate case differs") << "PCM"
                                           << "48khz" << true;
    }

    void lockedFormats()
    {
        QFETCH(QString, audioCode);
        QFETCH(QString, rate);
        QFETCH(bool, locked);
        QCOMPARE(isLockedFormat(audioCode, rate), locked);
    }
};

QTEST_APPLESS_MAIN(tst_bandpanelrules)
#include "tst_bandpanelrules.moc"
