#include "core/model/EqConfig.h"
#include "core/presets/UnpluggedEdits.h"

#include <QtTest>

#include <array>

namespace {

// A configuration whose records live as long as the test.
struct OwnConfig
{
    std::array<BandRecord, BandTableSize> records{};
    EqConfig config;
    OwnConfig(const QString& name, double gain)
    {
        config.config_name = name;
        for (int k = 0; k < BandTableSize; ++k) {
            records[size_t(k)] = DefaultBandRecord;
            records[size_t(k)].gain = gain + k;
            config.bands[size_t(k)] = &records[size_t(k)];
        }
    }
};

} // namespace

// The values of the device configuration selected when its device went come
// back only into the same configuration of the same family.
class tst_unpluggededits : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { UnpluggedEdits::forget(); }

    void restoredOnlyIntoTheSameConfiguration_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("restored");
        QTest::newRow("same slot, family and name") << 1 << "ABCD"
                                                    << "Split" << true;
        QTest::newRow("another slot") << 2 << "ABCD"
                                      << "Split" << false;
        QTest::newRow("another family") << 1 << "QAZWS"
                                        << "Split" << false;
        QTest::newRow("renamed or another device") << 1 << "ABCD"
                                                   << "Other" << false;
        QTest::newRow("family not known yet") << 1 << ""
                                              << "Split" << false;
    }
    void restoredOnlyIntoTheSameConfiguration()
    {
        QFETCH(int, slot);
        QFETCH(QString, family);
        QFETCH(QString, name);
        QFETCH(bool, restored);
        const OwnConfig editedLeft("Split", 1.5), editedRight("Split", -2.5);
        UnpluggedEdits::keep(1, QStringLiteral("ABCD"), editedLeft.config, editedRight.config);
        QCOMPARE(UnpluggedEdits::keptSlot(), 1);

        OwnConfig left(name, 0.0), right(name, 0.0);
        QCOMPARE(UnpluggedEdits::restoreInto(slot, family, left.config, right.config), restored);
        QCOMPARE(left.records == editedLeft.records, restored);
        QCOMPARE(right.records == editedRight.records, restored);
        // forgotten either way
        QCOMPARE(UnpluggedEdits::keptSlot(), -1);
    }

    // Values the device already stores change nothing, so nothing needs storing.
    void unchangedValuesReportNoChange()
    {
        const OwnConfig saved("Split", 3.0);
        UnpluggedEdits::keep(0, QStringLiteral("QAZWS"), saved.config, saved.config);
        OwnConfig left("Split", 3.0), right("Split", 3.0);
        QVERIFY(!UnpluggedEdits::restoreInto(0, QStringLiteral("QAZWS"), left.config, right.config));
    }
};

QTEST_MAIN(tst_unpluggededits)
#include "tst_unpluggededits.moc"
