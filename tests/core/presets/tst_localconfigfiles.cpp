/*
 * Exercises reading, writing, adding, removing and renaming the left and right local EQ
 * configuration files, and the global stores they fill. loadEqConfigFiles reads both files into
 * localConfigs, localConfigs_R and the JSON object lists. It creates defaults when no files exist
 * and rebuilds an unreadable side from its partner after moving the bad file to .bak. Writes, adds
 * and removes then go through those stores and back to disk, and the EQ_L/EQ_R tables point into a
 * row only after bindLocalConfig. init wipes the folder and files before each test, and LogCapture
 * records the lines that loading writes.
 */
#include "core/model/ConfigStores.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"

#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <malloc.h>

// Lets BandRecord serve as a data column and as a QCOMPARE operand.
Q_DECLARE_METATYPE(BandRecord)

namespace {

// Produces the exact bytes written on first start. Keys appear sorted as text (eq_1, eq_10, eq_11,
// eq_2, ...) with four-space indentation, and only the eq_gain text varies.
QByteArray defaultFile(const char* preamp)
{
    return QByteArray("[\n"
                      "    {\n"
                      "        \"config_name\": \"Default\",\n"
                      "        \"eq_1\": \"1 1 20 3 0.2\",\n"
                      "        \"eq_10\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_11\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_2\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_3\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_4\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_5\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_6\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_7\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_8\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_9\": \"0 1 632 0 0.707\",\n"
                      "        \"eq_gain\": \"") +
           preamp +
           "\",\n"
           "        \"index\": 0\n"
           "    }\n"
           "]\n";
}

// A file of n configurations named c0.., band 1 gain = row.
QByteArray fileOf(int n)
{
    // Row i has eq_gain "1 0" and 11 bands reading "1 1 <100 times b> <i> 1"; row 2 band 3 reads
    // "1 1 300 2 1". A band's gain therefore reveals which row landed where.
    QJsonArray a;
    for (int i = 0; i < n; ++i) {
        QJsonObject o;
        o.insert("index", i);
        o.insert("config_name", QString("c%1").arg(i));
        o.insert("eq_gain", "1 0");
        for (int b = 1; b <= 11; ++b)
            o.insert(QString("eq_%1").arg(b), QString("1 1 %1 %2 1").arg(100 * b).arg(i));
        a.append(o);
    }
    return QJsonDocument(a).toJson();
}

} // namespace

namespace QTest {
// QTest uses this to print BandRecords when a comparison fails. qstrdup returns the heap copy that
// QTest frees.
template <> char* toString(const BandRecord& r)
{
    return qstrdup(QString("{%1, %2, %3, %4, %5}")
                       .arg(r.status)
                       .arg(r.type)
                       .arg(r.center_frequency)
                       .arg(r.gain)
                       .arg(r.q)
                       .toLatin1());
}
} // namespace QTest

class tst_localconfigfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogCapture::install(); }

    void init()
    {
        // Every plain file in the working directory is removed too, so nothing from the previous
        // test gets loaded.
        QDir("Workspace_Config").removeRecursively();
        QDir().mkpath("Workspace_Config");
        for (const QString& name : QDir().entryList(QDir::Files))
            QFile::remove(name);
        uiConfigMap.clear();
        // Reset so that removal's shift of the selection starts from a known row.
        selectedConfigIndex = 0;
    }

    void firstStartCreatesDefaults()
    {
        loadEqConfigFiles();
        // With no files present, both sides are written with a single Default entry whose preamp
        // reads "1 -3".
        QCOMPARE(fileBytes(eqConfigFilePath), defaultFile("1 -3"));
        QCOMPARE(fileBytes(eqConfigFilePath_R), defaultFile("1 -3"));
        QCOMPARE(localConfigCount, 1);
        QCOMPARE(localConfigCount_R, 1);
        QCOMPARE(localConfigs[0]->config_name, QString("Default"));
        // bands[0] holds the preamp and bands[1] is eq_1: status 1, type 1, 20 Hz, gain 3 and Q
        // 0.2.
        QCOMPARE(*localConfigs[0]->bands[1], (BandRecord{1, 1, 20, 3.0, 0.2}));
        QCOMPARE(localConfigs_R[0]->bands[0]->gain, -3.0);
        // The tables still show their own start records.
        QVERIFY(EQ_L[1] != localConfigs[0]->bands[1]);
    }

    void orphanRightFileIsKeptWhenCreating()
    {
        writeBytes(eqConfigFilePath_R, fileOf(2));
        loadEqConfigFiles();
        // Only the right file existed. It is set aside as .bak and both sides restart from
        // defaults.
        QCOMPARE(fileBytes(eqConfigFilePath_R), defaultFile("1 -3"));
        QCOMPARE(fileBytes(eqConfigFilePath_R + ".bak"), fileOf(2));
    }

    void writeBackFormatsThePreampPerSide()
    {
        loadEqConfigFiles();
        QVERIFY(writeEqConfig(0));
        QVERIFY(writeEqConfig_R(0));
        // The left side writes the preamp gain as "-3.0" while the right keeps "-3", so the same
        // record produces different bytes per side.
        QCOMPARE(fileBytes(eqConfigFilePath), defaultFile("1 -3.0"));
        QCOMPARE(fileBytes(eqConfigFilePath_R), defaultFile("1 -3"));
        // A device selection index matches no entry.
        QVERIFY(writeEqConfig(105));
        // writeEqConfig(105) still returns true and leaves the file unchanged byte for byte.
        QCOMPARE(fileBytes(eqConfigFilePath), defaultFile("1 -3.0"));
    }

    void roundTripKeepsRecordsAndBytes()
    {
        writeBytes(eqConfigFilePath, fileOf(3));
        writeBytes(eqConfigFilePath_R, fileOf(3));
        loadEqConfigFiles();
        // The edits go straight into the row's records, which writeEqConfig serialises.
        localConfigs[1]->bands[4]->gain = -2.25;
        localConfigs[1]->bands[4]->q = 1.4142135;
        for (int r = 0; r < localConfigCount; ++r) {
            QVERIFY(writeEqConfig(r));
            QVERIFY(writeEqConfig_R(r));
        }
        const QByteArray left = fileBytes(eqConfigFilePath);
        loadEqConfigFiles();
        QCOMPARE(localConfigCount, 3);
        QCOMPARE(localConfigs[1]->bands[4]->gain, -2.25);
        // Values are written to six significant digits, so 1.4142135 comes back as 1.41421.
        QCOMPARE(localConfigs[1]->bands[4]->q, 1.41421);
        for (int r = 0; r < localConfigCount; ++r)
            QVERIFY(writeEqConfig(r));
        // Writing the reloaded values again yields identical bytes, so load and write stay stable
        // after one round.
        QCOMPARE(fileBytes(eqConfigFilePath), left);
    }

    void readingRules_data()
    {
        QTest::addColumn<QJsonValue>("eqGain");
        QTest::addColumn<QJsonValue>("eq3");
        QTest::addColumn<int>("preampStatus");
        QTest::addColumn<double>("preampGain");
        QTest::addColumn<BandRecord>("band3");

        const QJsonValue missing(QJsonValue::Undefined);
        // The eq_3 fields are status, type, frequency, gain and Q; eq_gain holds status then gain.
        QTest::newRow("plain") << QJsonValue("1 -3") << QJsonValue("1 2 1000 -2 0.7") << 1 << -3.0
                               << BandRecord{1, 2, 1000, -2.0, 0.7};
        // Split on single blanks, "1 2 1000  -2 0.7" gives an empty gain field, which reads as 0.
        // "-2" then lands on Q, is not positive and falls back to 0.707, and "0.7" becomes an
        // ignored sixth field.
        QTest::newRow("two blanks shift the fields") << QJsonValue("0 2.5") << QJsonValue("1 2 1000  -2 0.7")
                                                     << 0 << 2.5 << BandRecord{1, 2, 1000, 0.0, 0.707};
        QTest::newRow("no blank in eq_gain")
            << QJsonValue("1") << QJsonValue("1 5 50 1 2") << 1 << 1.0 << BandRecord{1, 5, 50, 1.0, 2.0};
        // Absent keys give status 0, type 1, frequency 0, gain 0, Q 0.707 and a preamp of 0.
        QTest::newRow("missing keys") << missing << missing << 0 << 0.0 << BandRecord{0, 1, 0, 0.0, 0.707};
        // Non-string values are treated like missing keys.
        QTest::newRow("numbers instead of strings")
            << QJsonValue(5) << QJsonValue(7) << 0 << 0.0 << BandRecord{0, 1, 0, 0.0, 0.707};
        QTest::newRow("short band") << QJsonValue("1 -1") << QJsonValue("1 3") << 1 << -1.0
                                    << BandRecord{1, 3, 0, 0.0, 0.707};
        QTest::newRow("extra fields ignored") << QJsonValue("1 -1 9") << QJsonValue("0 4 200 6 3 9 9") << 1
                                              << 0.0 << BandRecord{0, 4, 200, 6.0, 3.0};
        // A fractional frequency reads as 0, while gain and Q keep their values.
        QTest::newRow("fractional integers read 0")
            << QJsonValue("1 -1") << QJsonValue("1 1 3.5 2 1") << 1 << -1.0 << BandRecord{1, 1, 0, 2.0, 1.0};
        // A type outside the accepted range becomes 1.
        QTest::newRow("type out of range") << QJsonValue("1 -1") << QJsonValue("1 9 100 2 1") << 1 << -1.0
                                           << BandRecord{1, 1, 100, 2.0, 1.0};
        QTest::newRow("not finite") << QJsonValue("1 nan") << QJsonValue("1 1 100 inf nan") << 1 << 0.0
                                    << BandRecord{1, 1, 100, 0.0, 0.707};
        // The overflowing frequency and gain read as 0, and a Q of 0 is replaced by 0.707. The
        // preamp gain 1e999 reads as 0.
        QTest::newRow("huge numbers") << QJsonValue("1 1e999") << QJsonValue("1 1 99999999999 1e400 0") << 1
                                      << 0.0 << BandRecord{1, 1, 0, 0.0, 0.707};
        // A tab joins two fields into one. "1\t-3" fails as a status, and "1\t1 100 2 1" shifts
        // every field left: "100" lands on type (reset to 1), 2 on frequency and 1 on gain, while
        // Q stays 0.707.
        QTest::newRow("tab is no separator") << QJsonValue("1\t-3") << QJsonValue("1\t1 100 2 1") << 0 << 0.0
                                             << BandRecord{0, 1, 2, 1.0, 0.707};
    }
    void readingRules()
    {
        QFETCH(QJsonValue, eqGain);
        QFETCH(QJsonValue, eq3);
        QJsonObject o;
        o.insert("index", 0);
        o.insert("config_name", "x");
        if (!eqGain.isUndefined())
            o.insert("eq_gain", eqGain);
        if (!eq3.isUndefined())
            o.insert("eq_3", eq3);
        // Both sides get the same one-entry file, so neither is rebuilt from the other.
        writeBytes(eqConfigFilePath, QJsonDocument(QJsonArray{o}).toJson());
        writeBytes(eqConfigFilePath_R, QJsonDocument(QJsonArray{o}).toJson());
        loadEqConfigFiles();
        QCOMPARE(localConfigCount, 1);
        QTEST(int(localConfigs[0]->bands[0]->status), "preampStatus");
        QTEST(localConfigs[0]->bands[0]->gain, "preampGain");
        // bands[3] is read from eq_3.
        QTEST(*localConfigs[0]->bands[3], "band3");
    }

    // The lines a start writes for each row read, number formats included.
    void readingLogsEachRowAndBand()
    {
        QJsonObject first;
        first.insert("index", 0);
        first.insert("config_name", "a");
        first.insert("eq_gain", "1 -3.5");
        first.insert("eq_1", "1 2 1000 -2.25 1.4142135");
        first.insert("eq_2", "0 9 632 1e-7 0.707");
        first.insert("eq_3", "1 3 20000 123456789 100");
        first.insert("eq_4", "1 1 20 -0.00001234567 1e21");
        first.insert("eq_5", "1 1  -2 0.7");
        QJsonObject second;
        second.insert("index", 7);
        second.insert("config_name", "b");
        // The bare 42 between the objects is skipped. The second entry has no bands and logs
        // default values.
        const QByteArray bytes = QJsonDocument(QJsonArray{first, 42, second}).toJson();
        writeBytes(eqConfigFilePath, bytes);
        writeBytes(eqConfigFilePath_R, bytes);
        LogCapture::clear();
        loadEqConfigFiles();

        // Bands 6 to 11 of the first entry are absent and log the default record.
        const QStringList rest = {"value6:  0 1 0 0 0.707",  "value7:  0 1 0 0 0.707",
                                  "value8:  0 1 0 0 0.707",  "value9:  0 1 0 0 0.707",
                                  "value10:  0 1 0 0 0.707", "value11:  0 1 0 0 0.707"};
        // Numbers are logged to six significant digits (1e-07, 1.23457e+08), and the out-of-range
        // type 9 logs as 1. eq_5's empty field gives frequency 0 before gain -2. A gain of
        // 123456789 and a Q of 1e21 pass unclamped.
        QStringList left = {"config_index: 0",
                            "value1:  1 2 1000 -2.25 1.41421",
                            "value2:  0 1 632 1e-07 0.707",
                            "value3:  1 3 20000 1.23457e+08 100",
                            "value4:  1 1 20 -1.23457e-05 1e+21",
                            "value5:  1 1 0 -2 0.7"};
        left += rest;
        // config_count is the number of rows read so far and follows each row's bands.
        left << "config_count: 1"
             << "config_index: 7";
        for (int band = 1; band <= 11; ++band)
            left << QString("value%1:  0 1 0 0 0.707").arg(band);
        left << "config_count: 2";
        QStringList right;
        // Right-side lines differ only in the config_index_R and value_R prefixes. The anchored
        // pattern touches only a leading "value".
        for (QString line : left)
            right << line.replace("config_index:", "config_index_R:")
                         .replace(QRegularExpression("^value"), "value_R");

        // Each file's lines are written as one message (the same text on the
        // console, one write), the left file's first.
        const QStringList messages = LogCapture::lines();
        // The whole left block must arrive as one message, followed by exactly one more message:
        // the right block.
        const int at = messages.indexOf(left.join('\n'));
        QVERIFY(at >= 0);
        QCOMPARE(messages.mid(at + 1), QStringList{right.join('\n')});
    }

    void entryTypesAndElements()
    {
        // The string "7" gives index 0, and the number 3 gives an empty name. 42, "x" and null are
        // not objects and are dropped, which leaves three rows.
        writeBytes(eqConfigFilePath, "[{\"index\": \"7\", \"config_name\": 3}, 42, \"x\", null,"
                                     " {\"index\": 1.5, \"config_name\": \"b\"}, {\"index\": 2}]");
        writeBytes(eqConfigFilePath_R, "[]");
        loadEqConfigFiles();
        QCOMPARE(localConfigCount, 3);
        QCOMPARE(localConfigs[0]->index, 0);
        QCOMPARE(localConfigs[0]->config_name, QString());
        QCOMPARE(localConfigs[1]->config_name, QString("b"));
        QCOMPARE(localConfigs[2]->index, 2);
        QCOMPARE(eqConfigObjects.size(), 3);
        // An empty but valid right array is kept as it is and not rebuilt from the left.
        QCOMPARE(localConfigCount_R, 0); // a readable right file is taken as it is
    }

    void unreadableFileIsKeptAndRebuiltFromItsPartner()
    {
        writeBytes(eqConfigFilePath, fileOf(2));
        writeBytes(eqConfigFilePath_R, "[{\"index\": 0,");
        loadEqConfigFiles();
        // The unreadable bytes are preserved in .bak before the right side is rebuilt from the
        // left's two entries.
        QCOMPARE(fileBytes(eqConfigFilePath_R + ".bak"), QByteArray("[{\"index\": 0,"));
        QCOMPARE(localConfigCount, 2);
        QCOMPARE(localConfigCount_R, 2);
        QCOMPARE(eqConfigObjects_R.size(), 2);
        QCOMPARE(fileBytes(eqConfigFilePath_R), QJsonDocument::fromJson(fileOf(2)).toJson());
        // The readable left file is never replaced by an empty list.
        QVERIFY(writeEqConfig(1));
        // Writing row 1 keeps both left entries in the file.
        QCOMPARE(QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array().size(), 2);

        // A missing right file is created from the left entries too.
        QFile::remove(eqConfigFilePath_R);
        loadEqConfigFiles();
        QCOMPARE(localConfigCount_R, 2);
        QVERIFY(QFile::exists(eqConfigFilePath_R));

        // Both unreadable: both kept, nothing invented, nothing overwritten.
        writeBytes(eqConfigFilePath, "garbage");
        writeBytes(eqConfigFilePath_R, "[1,");
        loadEqConfigFiles();
        // Neither side can seed the other, so both load empty.
        QCOMPARE(localConfigCount, 0);
        QCOMPARE(localConfigCount_R, 0);
        QCOMPARE(fileBytes(eqConfigFilePath + ".bak"), QByteArray("garbage"));
    }

    void fileThatCannotBeReadIsSetAsideBeforeTheRebuild()
    {
        writeBytes(eqConfigFilePath, fileOf(2));
        // A folder in the file's place: there, but never readable.
        QVERIFY(QDir().mkpath(eqConfigFilePath_R));
        writeBytes(eqConfigFilePath_R + "/inside", "user data");
        loadEqConfigFiles();
        // The folder is moved aside whole, with its contents intact, before the right file is
        // written from the left entries.
        QCOMPARE(fileBytes(eqConfigFilePath_R + ".bak/inside"), QByteArray("user data"));
        QCOMPARE(localConfigCount_R, 2);
        QCOMPARE(fileBytes(eqConfigFilePath_R), QJsonDocument::fromJson(fileOf(2)).toJson());
    }

    void addKeepsUnsavedEditsAndBinding()
    {
        writeBytes(eqConfigFilePath, fileOf(2));
        writeBytes(eqConfigFilePath_R, fileOf(2));
        loadEqConfigFiles();
        // Binding makes the EQ_L/EQ_R tables point at row 0's records. Edits through EQ_L
        // therefore change that row in memory without touching the file.
        QVERIFY(bindLocalConfig(0));
        EQ_L[2]->gain = 5.5; // edited, not saved
        BandRecord* bound = EQ_L[2];
        // The new row copies the current table values, is appended on both sides and written,
        // while the binding stays on row 0.
        QVERIFY(addLocalConfiguration("new"));
        QCOMPARE(localConfigCount, 3);
        QCOMPARE(localConfigCount_R, 3);
        QCOMPARE(localConfigs[0]->bands[2]->gain, 5.5);
        QCOMPARE(EQ_L[2], bound);
        QCOMPARE(localConfigs[2]->bands[2]->gain, 5.5); // a copy of the current table
        QCOMPARE(localConfigs[2]->config_name, QString("new"));
        QCOMPARE(localConfigs[2]->index, 2);
        const QJsonArray a = QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array();
        QCOMPARE(a.size(), 3);
        // fileOf gives row 0 band 2 as "1 1 200 0 1". The 5.5 edit reaches the file only through
        // the new row.
        QCOMPARE(a[0].toObject().value("eq_2").toString(), QString("1 1 200 0 1")); // unsaved stays unsaved
        QCOMPARE(a[2].toObject().value("eq_2").toString(), QString("1 1 200 5.5 1"));
        QCOMPARE(a[2].toObject().value("index").toInt(), 2);
    }

    void removeShiftsRecordsFilesAndModes()
    {
        writeBytes(eqConfigFilePath, fileOf(4));
        writeBytes(eqConfigFilePath_R, fileOf(4));
        loadEqConfigFiles();
        // Channel-mode entries keyed by row, saved so the file's rewrite can be checked.
        uiConfigMap = {{0, 1}, {1, 0}, {2, 1}, {3, 0}};
        saveUiConfig();
        QVERIFY(bindLocalConfig(2));
        selectedConfigIndex = 2;
        EqConfig* selected = localConfigs[2];
        EQ_R[5]->q = 3.3; // unsaved edit of the selected configuration

        // Rows after 0 move down one slot as the same records, not copies. The selected record
        // lands in slot 1, is renumbered, keeps its unsaved Q edit and stays bound, and the
        // selection index follows it.
        removeLocalConfiguration(0);
        QCOMPARE(localConfigCount, 3);
        QCOMPARE(localConfigCount_R, 3);
        QCOMPARE(localConfigs[1], selected);
        QCOMPARE(localConfigs[1]->index, 1);
        QCOMPARE(localConfigs[1]->config_name, QString("c2"));
        QCOMPARE(localConfigs_R[1]->bands[5]->q, 3.3);
        QCOMPARE(EQ_L[1], localConfigs[1]->bands[1]);
        QCOMPARE(selectedConfigIndex, 1);
        // Mode keys shift down as well: {1:0, 2:1, 3:0} becomes 0:0, 1:1, 2:0.
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:0\n1:1\n2:0\n"));
        for (const QString& path : {eqConfigFilePath, eqConfigFilePath_R}) {
            const QJsonArray a = QJsonDocument::fromJson(fileBytes(path)).array();
            QCOMPARE(a.size(), 3);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(a[i].toObject().value("index").toInt(), i);
                QCOMPARE(a[i].toObject().value("config_name").toString(), QString("c%1").arg(i + 1));
            }
        }
        // The removed record stays allocated behind the count.
        QVERIFY(localConfigs[3] != nullptr);
    }

    void removeTakesEveryEntryWithTheIndex()
    {
        // Two entries share index 1.
        writeBytes(eqConfigFilePath,
                   "[{\"index\": 0, \"config_name\": \"a\"}, {\"index\": 1, \"config_name\": \"b\"},"
                   " {\"index\": 1, \"config_name\": \"c\"}, {\"index\": 3, \"config_name\": \"d\"}]");
        writeBytes(eqConfigFilePath_R, fileOf(4));
        loadEqConfigFiles();
        // Both index-1 entries are removed, so four rows become two and "d" is renumbered 1.
        QVERIFY(removeEqConfig(1));
        QCOMPARE(localConfigCount, 2);
        QCOMPARE(localConfigs[1]->config_name, QString("d"));
        QCOMPARE(localConfigs[1]->index, 1);
    }

    void renameChangesOnlyTheFile()
    {
        writeBytes(eqConfigFilePath, fileOf(2));
        writeBytes(eqConfigFilePath_R, fileOf(2));
        loadEqConfigFiles();
        // Only the file's name changes. The store keeps "c1", and the doubled ampersand is written
        // as given.
        QVERIFY(renameEqConfig(1, "R&&B"));
        QCOMPARE(
            QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array()[1].toObject().value("config_name"),
            QJsonValue("R&&B"));
        QCOMPARE(localConfigs[1]->config_name, QString("c1"));
    }

    void capacityIsKept()
    {
        // The 130 entries exceed the stores, so the count stops at LocalConfigCapacity.
        writeBytes(eqConfigFilePath, fileOf(130));
        writeBytes(eqConfigFilePath_R, fileOf(130));
        loadEqConfigFiles();
        QCOMPARE(localConfigCount, LocalConfigCapacity);
        QCOMPARE(localConfigs[99]->config_name, QString("c99"));
        // Adding at capacity fails and leaves the count unchanged.
        QVERIFY(!addLocalConfiguration("one too many"));
        QCOMPARE(localConfigCount, LocalConfigCapacity);
        // Entries beyond the stores are not lost from the file.
        QVERIFY(writeEqConfig(5));
        // Writing one row keeps all 130 entries in the file, including those that were never
        // loaded.
        QCOMPARE(QJsonDocument::fromJson(fileBytes(eqConfigFilePath)).array().size(), 130);
        // A removal brings the next entry into the last row.
        QVERIFY(removeEqConfig(0));
        QCOMPARE(localConfigCount, LocalConfigCapacity);
        QCOMPARE(localConfigs[99]->config_name, QString("c100"));
        QCOMPARE(localConfigs[99]->index, 99);
        QCOMPARE(localConfigs[99]->bands[1]->gain, 100.0);
    }

    // Rows written again and again, as switches do, take no more memory than
    // their first writes did: each write left the old values' text in the
    // entry's storage, ~60 KB an entry and side in the end.
    void rewrittenEntriesKeepTheirSize()
    {
#if defined(__SANITIZE_ADDRESS__)
        // mallinfo2 reports on the standard glibc allocator only.
        QSKIP("the sanitizer's allocator is not the one measured here");
#else
        writeBytes(eqConfigFilePath, fileOf(11));
        writeBytes(eqConfigFilePath_R, fileOf(11));
        loadEqConfigFiles();
        // Each round changes one band on each side of every row and writes both sides, so every
        // entry is rewritten.
        const auto writeAll = [](int round) {
            for (int r = 0; r < localConfigCount; ++r) {
                localConfigs[r]->bands[2]->gain = round % 13 - 6.5;
                localConfigs_R[r]->bands[3]->q = 1.0 + round % 7 / 8.0;
                if (!writeEqConfig(r) || !writeEqConfig_R(r))
                    return false;
                // Clearing the captured log keeps the log's own growth out of the heap
                // measurement.
                LogCapture::clear(); // the file text each write logs
            }
            return true;
        };
        // Four warm-up rounds let first-write allocations settle before the baseline is taken.
        for (int round = 0; round < 4; ++round)
            QVERIFY(writeAll(round));
        // uordblks is the heap's in-use byte count. The 40 further rounds may grow it by less than
        // 48 KiB.
        const size_t before = mallinfo2().uordblks;
        for (int round = 4; round < 44; ++round)
            QVERIFY(writeAll(round));
        const qint64 grown = qint64(mallinfo2().uordblks) - qint64(before);
        QVERIFY2(grown < 48 * 1024, qPrintable(QString("the heap grew by %1 bytes").arg(grown)));
        // and what was written is the last values
        loadEqConfigFiles();
        // The last round is 43: gain is 43 % 13 - 6.5 = 4 - 6.5 = -2.5, and Q is 1 + (43 % 7) /
        // 8.0 = 1.125.
        QCOMPARE(localConfigs[10]->bands[2]->gain, 43 % 13 - 6.5);
        QCOMPARE(localConfigs_R[10]->bands[3]->q, 1.0 + 43 % 7 / 8.0);
        QCOMPARE(localConfigs[10]->config_name, QString("c10"));
#endif
    }

    void failedWriteIsReported()
    {
        loadEqConfigFiles();
        QFile::remove(eqConfigFilePath);
        // A folder in the file's place makes the write fail, which must be reported as false.
        // rmdir removes the folder afterwards.
        QDir().mkdir(eqConfigFilePath);
        QVERIFY(!writeEqConfig(0));
        QDir().rmdir(eqConfigFilePath);
    }
};

// Runs with a core application only, without a GUI.
QTEST_GUILESS_MAIN(tst_localconfigfiles)
#include "tst_localconfigfiles.moc"
