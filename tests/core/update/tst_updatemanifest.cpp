/*
 * Checks parseUpdateManifest and isUpdateAvailable. Each parse row gives a body, the expected
 * ManifestStatus and a few field values. The parse is expected to fill an UpdateManifest from the
 * string members of the Orvessa_Series object. A body that is not JSON, or is JSON but not an
 * object, must leave the manifest as it was. An object without the series, or with values of other
 * types, still reads as Read and gives empty fields.
 */
#include "core/update/UpdateManifest.h"

#include <QtTest>

namespace {

// JSON written with single quotes, for readable tables.
QString json(const char* text)
{
    // Only quote characters are swapped, so a row cannot carry a literal single quote.
    return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"'));
}

} // namespace

class TstUpdateManifest : public QObject
{
    Q_OBJECT
private slots:
    void readsTheSeriesStrings_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("firmwareUrlBrisal");

        // The table stores ManifestStatus as int, so this lambda converts each row's value.
        const auto st = [](ManifestStatus s) { return int(s); };
        QTest::newRow("empty body") << "" << st(ManifestStatus::SyntaxError) << ""
                                    << ""
                                    << "";
        QTest::newRow("html error page") << "<html>502</html>" << st(ManifestStatus::SyntaxError) << ""
                                         << ""
                                         << "";
        QTest::newRow("truncated") << json("{'Orvessa_Series':{'LatestVerison':'V1.2'")
                                   << st(ManifestStatus::SyntaxError) << ""
                                   << ""
                                   << "";
        // A valid JSON array gets its own status, apart from broken text.
        QTest::newRow("array") << json("[{'Orvessa_Series':{}}]") << st(ManifestStatus::NotObject) << ""
                               << ""
                               << "";
        QTest::newRow("no series") << json("{'Other':{'LatestVerison':'V9'}}") << st(ManifestStatus::Read)
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("series not an object")
            << json("{'Orvessa_Series':'V9'}") << st(ManifestStatus::Read) << ""
            << ""
            << "";
        // A number and an array where strings are expected give empty strings, not a failure.
        QTest::newRow("values of other types read empty")
            << json("{'Orvessa_Series':{'LatestVerison':2,'Url':['https://x/p.zip']}}")
            << st(ManifestStatus::Read) << ""
            << ""
            << "";
        // Keys outside the read fields, inside or beside the series, are ignored; Url is kept as
        // written, still percent-encoded.
        QTest::newRow("full manifest")
            << (json("{'Orvessa_Series':{'LatestVerison':'V1.2','Url':'https://dl.example/p%20v2.zip',"
                     "'UpdateTime':'2024-05-01','ReleaseNoteCh':'修复','ReleaseNoteEn':'Fixes',"
                     "'HardwareFirmwareVersion':'2.01','FirmwareUrl':'https://dl.example/f.bin',"
                     "'HardwareFirmwareVersion_Brisal_Pre':'3.00','FirmwareUrl_Brisal_Pre':'https://"
                     "dl.example/b.bin',"
                     "'Extra':'ignored'},'Top':'ignored'}"))
            << st(ManifestStatus::Read) << "V1.2"
            << "https://dl.example/p%20v2.zip"
            << "https://dl.example/b.bin";
        // Keys are matched as spelt in the manifest, LatestVerison, so the correct spelling is not
        // read.
        QTest::newRow("misspelt key is not the version")
            << json("{'Orvessa_Series':{'LatestVersion':'V9.9'}}") << st(ManifestStatus::Read) << ""
            << ""
            << "";
    }
    void readsTheSeriesStrings()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, latest);
        QFETCH(QString, url);
        QFETCH(QString, firmwareUrlBrisal);

        UpdateManifest manifest;
        // A marker value that shows whether a failed parse wrote into the manifest.
        manifest.LatestVerison = QStringLiteral("untouched");
        QCOMPARE(int(parseUpdateManifest(body, manifest)), status);
        if (status != int(ManifestStatus::Read)) {
            QCOMPARE(manifest.LatestVerison, QStringLiteral("untouched"));
            return;
        }
        QCOMPARE(manifest.LatestVerison, latest);
        QCOMPARE(manifest.Url, url);
        QCOMPARE(manifest.FirmwareUrl_Brisal_Pre, firmwareUrlBrisal);
        // Only the full manifest row has a version, so only it checks the remaining fields.
        if (!latest.isEmpty()) {
            QCOMPARE(manifest.ReleaseNoteCh, QString::fromUtf8("修复"));
            QCOMPARE(manifest.ReleaseNoteEn, QStringLiteral("Fixes"));
            QCOMPARE(manifest.UpdateTime, QStringLiteral("2024-05-01"));
            QCOMPARE(manifest.HardwareFirmwareVersion, QStringLiteral("2.01"));
            QCOMPARE(manifest.FirmwareUrl, QStringLiteral("https://dl.example/f.bin"));
            QCOMPARE(manifest.HardwareFirmwareVersion_Brisal_Pre, QStringLiteral("3.00"));
        }
    }

    // The versions are compared as text, unit by unit, as the server has
    // always expected.
    void comparesVersionsAsText_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("available");
        QTest::newRow("same") << "V1.15" << false;
        QTest::newRow("V1.16") << "V1.16" << true;
        // Compared character by character, '2' is greater than '1' at the fourth position, so V1.2
        // counts as newer than V1.15.
        QTest::newRow("V1.2 sorts after V1.15") << "V1.2" << true;
        // V1.100 and V1.15 match through V1.1, then '0' is less than '5', so no update is offered.
        QTest::newRow("V1.100 sorts before V1.15") << "V1.100" << false;
        QTest::newRow("V1.14") << "V1.14" << false;
        // 'v' has a higher code than 'V', so a lower-case start sorts after.
        QTest::newRow("lower-case v sorts after") << "v1.15" << true;
        QTest::newRow("longer with the same start") << "V1.15a" << true;
        // A proper prefix sorts before the longer string, so V1.1 is not newer.
        QTest::newRow("proper prefix") << "V1.1" << false;
        // An empty latest version never offers an update.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("V2.0") << "V2.0" << true;
    }
    void comparesVersionsAsText()
    {
        QFETCH(QString, latest);
        QFETCH(bool, available);
        // The installed version is fixed at V1.15 for every row.
        QCOMPARE(isUpdateAvailable(QStringLiteral("V1.15"), latest), available);
    }
};

QTEST_GUILESS_MAIN(TstUpdateManifest)
#include "tst_updatemanifest.moc"
