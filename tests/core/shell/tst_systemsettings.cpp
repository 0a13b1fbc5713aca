/*
 * Tests the settings record, which is held in static members of SystemSettings, and its JSON file
 * at systemSettingsFilePath. loadOrCreateSystemSettings reads that file, or writes first-start
 * defaults when it is missing. readSystemSettings parses bytes into the record, and
 * saveSystemSettings writes all sixteen keys back. A parsed document replaces every field, so a
 * missing or mistyped key leaves zero, false or an empty string rather than the earlier value. A
 * syntax error leaves the record alone. Before each test, init clears the record and the working
 * directory, so no test sees another's values or files.
 */
#include "core/shell/SystemSettings.h"

#include "support/TestFiles.h"

#include <QtTest>

namespace {

// Sets all sixteen fields to zero, false or an empty string, which differs from both the
// first-start defaults and the values any test writes, so each check shows where a value really
// came from.
void resetRecord()
{
    SystemSettings::setLanguage(0);
    SystemSettings::setEQ_save_file_path(QString());
    SystemSettings::setAuto_run(false);
    SystemSettings::setAuto_save(false);
    SystemSettings::setCloseBehavior(false);
    SystemSettings::setFiltered_FR_alignment(false);
    SystemSettings::setHigh_sampling_rate_mute(false);
    SystemSettings::setTarget_Mark(false);
    SystemSettings::setSource_Mark(false);
    SystemSettings::setEach_Mark(false);
    SystemSettings::setCombined_Mark(false);
    SystemSettings::setFiltered_Mark(false);
    SystemSettings::setRaw_Mark(false);
    SystemSettings::setKovalinOrvessa_version(QString());
    SystemSettings::setPre_select_tar_index(0);
    SystemSettings::setPre_select_fre_index(0);
}

} // namespace

class tst_systemsettings : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        resetRecord();
        // A default QDir is the working directory, and only plain files are listed, so a directory
        // left behind by a test would survive this cleanup.
        QDir dir;
        for (const QString& name : dir.entryList(QDir::Files))
            QFile::remove(name);
    }

    void missingFileIsCreatedWithDefaults()
    {
        // With no file present, this call both fills the record with defaults and writes the file,
        // so the record and the bytes on disk are checked together.
        loadOrCreateSystemSettings();
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // Compared byte for byte, so the key order, the four-space indent, the trailing newline
        // and each default value are all fixed. Keys come out sorted by name: Auto_run precedes
        // Auto_save, and EQ_save_file_path precedes Each_Mark because uppercase letters sort
        // first.
        const QByteArray expected = "{\n"
                                    "    \"Auto_run\": true,\n"
                                    "    \"Auto_save\": true,\n"
                                    "    \"CloseBehavior\": false,\n"
                                    "    \"Combined_Mark\": false,\n"
                                    "    \"EQ_save_file_path\": \"" +
                                    desktop.toUtf8() +
                                    "\",\n"
                                    "    \"Each_Mark\": false,\n"
                                    "    \"Filtered_FR_alignment\": false,\n"
                                    "    \"Filtered_Mark\": false,\n"
                                    "    \"High_sampling_rate_mute\": false,\n"
                                    "    \"KovalinOrvessa_version\": \"V1.15\",\n"
                                    "    \"Language\": 1,\n"
                                    "    \"Pre_select_fre_index\": -1,\n"
                                    "    \"Pre_select_tar_index\": -1,\n"
                                    "    \"Raw_Mark\": false,\n"
                                    "    \"Source_Mark\": false,\n"
                                    "    \"Target_Mark\": false\n"
                                    "}\n";
        QCOMPARE(fileBytes(systemSettingsFilePath), expected);
        QCOMPARE(SystemSettings::Language, 1);
        QCOMPARE(SystemSettings::Pre_select_fre_index, -1);
        QVERIFY(SystemSettings::Auto_run);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("autoRun");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tarIndex");

        // Every row starts from Language 7, Auto_run true, path "old" and index 9, so each
        // expected 0, false or empty value proves the field was overwritten and not skipped.
        QTest::newRow("only Language") << QByteArray("{\"Language\": 1}") << 1 << false << QString() << 0;
        QTest::newRow("empty object") << QByteArray("{}") << 0 << false << QString() << 0;
        // A string "1" is not taken as a number, so Language becomes 0.
        QTest::newRow("Language as string")
            << QByteArray("{\"Language\": \"1\"}") << 0 << false << QString() << 0;
        // 1.5 is not truncated to 1, so a value that is not a whole number gives 0.
        QTest::newRow("fractional int") << QByteArray("{\"Language\": 1.5}") << 0 << false << QString() << 0;
        // Out-of-range numbers are not clamped: 1e300 and -1e20 both give 0.
        QTest::newRow("huge int") << QByteArray("{\"Language\": 1e300, \"Pre_select_tar_index\": -1e20}") << 0
                                  << false << QString() << 0;
        // The number 1 does not count as true for a bool key.
        QTest::newRow("bool as number")
            << QByteArray("{\"Auto_run\": 1, \"Language\": 0}") << 0 << false << QString() << 0;
        QTest::newRow("full") << QByteArray("{\"Auto_run\": true, \"EQ_save_file_path\": \"/x/y\", "
                                            "\"Pre_select_tar_index\": 3, \"Language\": 1}")
                              << 1 << true << QString("/x/y") << 3;
        QTest::newRow("path as number")
            << QByteArray("{\"EQ_save_file_path\": 5}") << 0 << false << QString() << 0;
        // A top-level array gives the same result as an empty object: every field is reset.
        QTest::newRow("array document") << QByteArray("[1, 2]") << 0 << false << QString() << 0;
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        // These presets are nonzero and non-empty so that a field the reader leaves untouched
        // cannot pass as a reset one.
        SystemSettings::setLanguage(7);
        SystemSettings::setAuto_run(true);
        SystemSettings::setEQ_save_file_path("old");
        SystemSettings::setPre_select_tar_index(9);
        readSystemSettings(content);
        QTEST(SystemSettings::Language, "language");
        QTEST(SystemSettings::Auto_run, "autoRun");
        QTEST(SystemSettings::EQ_save_file_path, "path");
        QTEST(SystemSettings::Pre_select_tar_index, "tarIndex");
    }

    void syntaxErrorKeepsRecord()
    {
        SystemSettings::setLanguage(1);
        SystemSettings::setPre_select_fre_index(4);
        // The truncated text fails to parse, so the call returns false and, unlike the
        // empty-object row, changes nothing.
        QVERIFY(!readSystemSettings("{\"Language\": 0,"));
        QCOMPARE(SystemSettings::Language, 1);
        QCOMPARE(SystemSettings::Pre_select_fre_index, 4);
    }

    void brokenFileIsKeptBeforeTheSave()
    {
        // The broken text also sets Language to 1, so the first-start defaults are proven by
        // Auto_save being true and the -1 index, neither of which appears in that text.
        const QByteArray broken = "{\"Language\": 1, oops";
        writeBytes(systemSettingsFilePath, broken);
        loadOrCreateSystemSettings();
        // Kept aside, it leaves the values of a first start, not half-read ones.
        QCOMPARE(SystemSettings::Language, 1);
        QVERIFY(SystemSettings::Auto_save);
        QCOMPARE(SystemSettings::Pre_select_fre_index, -1);
        QVERIFY(saveSystemSettings());
        // The unreadable original survives byte for byte beside the rewritten file.
        QCOMPARE(fileBytes(systemSettingsFilePath + ".bak"), broken);
        QVERIFY(fileBytes(systemSettingsFilePath).contains("\"Language\": 1"));

        // A second broken file does not replace the first backup.
        writeBytes(systemSettingsFilePath, "second");
        // Loading alone, with no save afterwards, sets the second broken file aside under the next
        // free name, .bak.1, so .bak keeps the first one.
        loadOrCreateSystemSettings();
        QCOMPARE(fileBytes(systemSettingsFilePath + ".bak"), broken);
        QCOMPARE(fileBytes(systemSettingsFilePath + ".bak.1"), QByteArray("second"));
    }

    void partialFileIsRewrittenWithAllKeys()
    {
        // The file is valid but holds only one key.
        writeBytes(systemSettingsFilePath, "{\"Language\": 1}");
        loadOrCreateSystemSettings();
        QVERIFY(saveSystemSettings());
        const QJsonObject o = QJsonDocument::fromJson(fileBytes(systemSettingsFilePath)).object();
        // The save writes all sixteen keys. The -5 fallback tells a key that is missing apart from
        // a stored 0, which is what the reset left for the unset index.
        QCOMPARE(o.size(), 16);
        QCOMPARE(o.value("Language").toInt(), 1);
        QCOMPARE(o.value("Pre_select_tar_index").toInt(-5), 0);
        QCOMPARE(o.value("EQ_save_file_path").toString(), QString());
        // A valid file, even a partial one, is not backed up.
        QVERIFY(!QFile::exists(systemSettingsFilePath + ".bak"));
    }

    void roundTripIsByteExact()
    {
        loadOrCreateSystemSettings();
        // Non-ASCII text and embedded quotes exercise escaping on write and decoding on read.
        SystemSettings::setEQ_save_file_path(QString::fromUtf8("/home/用户/\"quoted\""));
        SystemSettings::setRaw_Mark(true);
        SystemSettings::setPre_select_fre_index(12);
        QVERIFY(saveSystemSettings());
        const QByteArray first = fileBytes(systemSettingsFilePath);
        // Clearing the record between the save and the load proves that the values checked next
        // come from the file.
        resetRecord();
        loadOrCreateSystemSettings();
        QCOMPARE(SystemSettings::EQ_save_file_path, QString::fromUtf8("/home/用户/\"quoted\""));
        QCOMPARE(SystemSettings::Pre_select_fre_index, 12);
        QVERIFY(SystemSettings::Raw_Mark);
        QVERIFY(saveSystemSettings());
        // The second save must reproduce the first file exactly, so reading and writing lose
        // nothing.
        QCOMPARE(fileBytes(systemSettingsFilePath), first);
    }

    void failedSaveLeavesOldFile()
    {
        // With a directory sitting at the file's path, the save cannot write. rmdir is needed
        // afterwards because init deletes only files.
        QDir().mkdir(systemSettingsFilePath); // a directory in the way
        QVERIFY(!saveSystemSettings());
        QDir().rmdir(systemSettingsFilePath);
    }
};

QTEST_GUILESS_MAIN(tst_systemsettings)
#include "tst_systemsettings.moc"
