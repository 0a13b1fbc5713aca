/*
 * Tests the curve file functions against their shared global state: the curve entry list, the
 * fixed-capacity curveFileTable and curveFileCount. The cases cover writing and reading the
 * program's own marked CSV, parsing foreign two-column text, resampling points onto the display
 * grid, and normalising. They also cover loading, adding to and removing from the JSON curve list,
 * and naming and deleting data files. Before each case, init empties the working folder and resets
 * the list, so every case must load or add entries itself.
 */
#include "core/curves/CurveCsvFile.h"
#include "core/curves/CurveFileNaming.h"
#include "core/curves/CurveListFile.h"
#include "core/model/FilterMath.h"

#include "support/TestFiles.h"

#include <QtTest>

namespace {

// The exact bytes loadCurveFileList writes when no list file exists: two entries with four-space
// indentation and a final newline.
const QByteArray kDefaultList = "[\n"
                                "    {\n"
                                "        \"index\": 0,\n"
                                "        \"name\": \"fre1\",\n"
                                "        \"path\": \"./test.csv\",\n"
                                "        \"type\": \"fre\"\n"
                                "    },\n"
                                "    {\n"
                                "        \"index\": 1,\n"
                                "        \"name\": \"Harman OE\",\n"
                                "        \"path\": \"./harman_over-ear_2018.csv\",\n"
                                "        \"type\": \"tar\"\n"
                                "    }\n"
                                "]\n";

// Clears the count and the entry list, but not curveFileTable. Without this, a case would inherit
// the entries left by the case before it.
void resetList()
{
    curveFileCount = 0;
    curveEntryList.clear();
}

} // namespace

class tst_curvefiles : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, and before each data row of a data-driven one.
    void init()
    {
        resetList();
        // Start every case from an empty working directory (the test's own).
        for (const QFileInfo& entry : QDir().entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
            // Folders go with everything inside them; any other entry is removed as a file.
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        // Data file paths point into these two folders, and writeBytes into "Target/..." needs the
        // folder to exist.
        QDir().mkpath("Frequency");
        QDir().mkpath("Target");
    }

    // --- curve CSV -------------------------------------------------------

    void writesOwnCsv()
    {
        // The three-value row is not in the expected bytes, so it is not written. 123456.7 comes
        // out as 123457 and 1e6 as 1e+06, both six significant digits, and -0.0 is written as 0.
        const CurvePoints rows{{20, 0}, {100.5, -3.25}, {1, 2, 3}, {123456.7, 1e6}, {0.707, -0.0}};
        QVERIFY(writeCurveCsv("c.csv", rows));
        QCOMPARE(fileBytes("c.csv"), QByteArray("Kovalin_csv_file\nfre(Hz),raw(dB)\n20,0\n100.5,-3.25\n"
                                                "123457,1e+06\n0.707,0\n"));
        QVERIFY(isOwnCurveCsv("c.csv"));
        // Four rows come back: the marker and column header lines give none, and neither does the
        // skipped three-value row.
        const CurvePoints back = readCurveText("c.csv");
        QCOMPARE(back.size(), 4);
        QCOMPARE(back[1], (QVector<double>{100.5, -3.25}));
        // Written again from what was read: the same bytes.
        QVERIFY(writeCurveCsv("c2.csv", back));
        QCOMPARE(fileBytes("c2.csv"), fileBytes("c.csv"));
    }

    void writesResponseWithDrawnPreamp()
    {
        // Every grid point starts at unit magnitude, which is 0 dB.
        std::vector<std::complex<double>> response(DisplayFrequencyGrid.size(), {1.0, 0.0});
        // A magnitude of 10 gives 20·log10(10) = 20 dB. With the -3 preamp, the 20 Hz row reads
        // 17.
        response[0] = {0.0, 10.0}; // +20 dB
        QVERIFY(writeResponseCsv("r.csv", DisplayFrequencyGrid.data(), unsigned(DisplayFrequencyGrid.size()),
                                 response, -3.0));
        const QList<QByteArray> lines = fileBytes("r.csv").split('\n');
        // 2 header lines, 182 grid rows, and the empty piece that split leaves after the final
        // newline.
        QCOMPARE(lines.size(), 2 + 182 + 1);
        QCOMPARE(lines[2], QByteArray("20,17"));
        // 21 Hz is the second grid point: 0 dB plus the -3 preamp.
        QCOMPARE(lines[3], QByteArray("21,-3"));
        QCOMPARE(lines[183], QByteArray("22000,-3"));

        // A preamp that is off is passed as 0 and adds nothing.
        QVERIFY(writeResponseCsv("r0.csv", DisplayFrequencyGrid.data(), 182, response, 0.0));
        QCOMPARE(fileBytes("r0.csv").split('\n')[3], QByteArray("21,0"));

        // Wrong length: the two header lines only.
        response.pop_back();
        // The response now has 181 values for 182 frequencies. The call fails, but the file is
        // still created with its two header lines.
        QVERIFY(!writeResponseCsv("bad.csv", DisplayFrequencyGrid.data(), 182, response, 0.0));
        QCOMPARE(fileBytes("bad.csv"), QByteArray("Kovalin_csv_file\nfre(Hz),raw(dB)\n"));
    }

    // The chart's combined levels (already in dB) give the same file as the complex response.
    void levelsFileMatchesResponseFile()
    {
        std::vector<std::complex<double>> response(DisplayFrequencyGrid.size(), {1.0, 0.0});
        std::vector<double> levels(DisplayFrequencyGrid.size(), 0.0);
        for (size_t i = 0; i < response.size(); ++i) {
            // The magnitude 10^((i-90)/40) is (i-90)/2 dB, matching levels[i]; the phase 0.3·i
            // changes nothing in the file. At i = 0: 10^(-2.25) gives -45 dB.
            response[i] = std::polar(std::pow(10.0, (double(i) - 90.0) / 40.0), 0.3 * double(i));
            levels[i] = (double(i) - 90.0) / 2.0;
        }
        QVERIFY(writeResponseCsv("c.csv", DisplayFrequencyGrid.data(), 182, response, -2.25));
        QVERIFY(writeLevelsCsv("l.csv", DisplayFrequencyGrid.data(), 182, levels, -2.25));
        // Byte-identical output shows that both writers round and format their numbers the same
        // way.
        QCOMPARE(fileBytes("l.csv"), fileBytes("c.csv"));
        // First row: 20 Hz at -45 dB, plus the -2.25 preamp, gives -47.25.
        QCOMPARE(readCurveText("l.csv").value(0), (QVector<double>{20, -45 - 2.25}));
        levels.pop_back();
        QVERIFY(!writeLevelsCsv("bad.csv", DisplayFrequencyGrid.data(), 182, levels, 0.0));
        QCOMPARE(fileBytes("bad.csv"), QByteArray("Kovalin_csv_file\nfre(Hz),raw(dB)\n"));
    }

    void markerDetection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("own");
        // The marker counts anywhere in the first line, with its exact letter case. It is not
        // found on a later line or in an empty file.
        QTest::newRow("marker") << QByteArray("Kovalin_csv_file\n1,2\n") << true;
        QTest::newRow("marker inside line") << QByteArray("xx Kovalin_csv_file yy\n") << true;
        QTest::newRow("other case") << QByteArray("kovalin_csv_file\n") << false;
        QTest::newRow("second line") << QByteArray("x\nKovalin_csv_file\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void markerDetection()
    {
        QFETCH(QByteArray, content);
        writeBytes("m.csv", content);
        QTEST(isOwnCurveCsv("m.csv"), "own");
        // A file that does not exist is never reported as the program's own.
        QVERIFY(!isOwnCurveCsv("missing.csv"));
    }

    void curveLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("l");
        // Fields are split on commas, blanks and tabs, and runs of them act as one separator. A
        // trailing CR is ignored, and fields past the second are dropped.
        QTest::newRow("comma") << QByteArray("20,1.5") << 1 << 20.0 << 1.5;
        QTest::newRow("blank") << QByteArray("20 1.5") << 1 << 20.0 << 1.5;
        QTest::newRow("tab after comma") << QByteArray("20,\t1.5") << 1 << 20.0 << 1.5;
        QTest::newRow("two commas, blanks around") << QByteArray("  20 , , 1.5  ") << 1 << 20.0 << 1.5;
        QTest::newRow("CRLF") << QByteArray("20,1.5\r") << 1 << 20.0 << 1.5;
        QTest::newRow("third number ignored") << QByteArray("20,1.5,7") << 1 << 20.0 << 1.5;
        // A line gives no row when its first two fields do not both parse as finite decimal
        // numbers: a semicolon, a word, nan, inf or hex all do this.
        QTest::newRow("semicolon") << QByteArray("20;1.5") << 0 << 0.0 << 0.0;
        QTest::newRow("unit word between") << QByteArray("20 Hz 1.5") << 0 << 0.0 << 0.0;
        // The comma splits "20,5 1,2" into 20, 5, 1 and 2, so the row is 20 Hz and 5 dB.
        QTest::newRow("decimal commas") << QByteArray("20,5 1,2") << 1 << 20.0 << 5.0;
        QTest::newRow("exponent and sign") << QByteArray("+2e1 -.5") << 1 << 20.0 << -0.5;
        QTest::newRow("header") << QByteArray("fre(Hz),raw(dB)") << 0 << 0.0 << 0.0;
        QTest::newRow("single field") << QByteArray("20") << 0 << 0.0 << 0.0;
        QTest::newRow("nan skipped") << QByteArray("20,nan") << 0 << 0.0 << 0.0;
        QTest::newRow("inf skipped") << QByteArray("inf,1") << 0 << 0.0 << 0.0;
        QTest::newRow("hex skipped") << QByteArray("0x10,1") << 0 << 0.0 << 0.0;
    }
    void curveLines()
    {
        QFETCH(QByteArray, line);
        // The header word and the empty last line give no row, so the row count depends only on
        // the line under test.
        writeBytes("l.txt", "header\n" + line + "\n\n");
        const CurvePoints rows = readTwoColumnText("l.txt");
        QTEST(int(rows.size()), "rows");
        if (!rows.isEmpty()) {
            QCOMPARE(rows[0].size(), 2);
            QTEST(rows[0][0], "f");
            QTEST(rows[0][1], "l");
        }
    }

    // A byte-order mark before the first number must not cost the first row.
    void byteOrderMarkBeforeTheFirstRow()
    {
        // The literal is split because "\xBF20..." would read as one hex escape that swallows the
        // digits.
        writeBytes("bom.txt", "\xEF\xBB\xBF"
                              "20,1.5\r\n100\t-2\r\n");
        // The second row uses a tab as its separator.
        const CurvePoints rows = readTwoColumnText("bom.txt");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QVector<double>{20, 1.5}));
        QCOMPARE(rows[1], (QVector<double>{100, -2}));
    }

    void unreadableFileGivesNoRows() { QVERIFY(readCurveText("missing.txt").isEmpty()); }

    void resamplesOntoDisplayGrid()
    {
        // The display grid has 182 points from 20 Hz (index 0) to 22000 Hz (index 181), with 500
        // Hz at index 85.
        const double* grid = DisplayFrequencyGrid.data();
        QCOMPARE(grid[85], 500.0);
        CurvePoints r = interpolateToGrid(grid, 182, {{100, 0}, {1000, 6}, {10000, 12}});
        // curveGridOk reports whether the last interpolateToGrid call had enough points to give a
        // result.
        QVERIFY(curveGridOk);
        QCOMPARE(r.size(), 182);
        // 500 Hz: nearest 1000 (6), then 100 (0): 3 dB, which normalisation makes 0.
        QCOMPARE(r[85], (QVector<double>{500, 0}));
        QCOMPARE(r[0], (QVector<double>{20, 0}));      // the same two points as at 500 Hz
        QCOMPARE(r[181], (QVector<double>{22000, 6})); // mean of the two highest, minus 3

        // Measured only from 1000 to 2000 Hz: the ends take the two outermost points.
        r = interpolateToGrid(grid, 182, {{1000, 1}, {1500, 3}, {2000, 5}});
        // 20 Hz and grid[84], just below 500 Hz, are both nearest to the 1000 and 1500 Hz points,
        // so they get the same value.
        QCOMPARE(r[0][1], r[84][1]);
        // The mean of 1 and 3 is 2, and subtracting the 500 Hz value of 2 leaves 0. Adding 0.0
        // turns a -0.0 into 0.0.
        QCOMPARE(r[0][1] + 0.0, 0.0); // 500 Hz uses the same two points

        // Equal distance: the earlier points win (600 Hz, three points 50 Hz away).
        const double g[] = {600.0};
        // All three points at 650, 550 and 650 Hz lie 50 Hz from 600 Hz, and the first two in
        // input order are used: (10 + 20) / 2 = 15. This grid has no 500 Hz point, so the value is
        // not normalised.
        r = interpolateToGrid(g, 1, {{650, 10}, {550, 20}, {650, 40}, {700, 30}});
        QCOMPARE(r[0][1], 15.0);
        r = interpolateToGrid(g, 1, {{650, 10}, {700, 30}, {550, 20}});
        QCOMPARE(r[0][1], 15.0); // 550 is strictly nearer than 700 and takes second place

        // Two points: flat, so 0 dB everywhere.
        r = interpolateToGrid(grid, 182, {{100, 4}, {200, 8}});
        QVERIFY(curveGridOk);
        for (const auto& row : r)
            QCOMPARE(row[1], 0.0);

        // One point: no result.
        r = interpolateToGrid(grid, 182, {{100, 4}});
        // A single point fails: curveGridOk is false and no rows come back.
        QVERIFY(!curveGridOk);
        QVERIFY(r.isEmpty());
    }

    void normalizesOnlyAtExactFrequency()
    {
        const CurvePoints c{{499.999, 2}, {600, 5}};
        // 499.999 is not exactly 500, so nothing is subtracted.
        QCOMPARE(normalizeAt(c, 500.0), c);
        // At 600 Hz the offset is 5: 2 - 5 = -3 and 5 - 5 = 0.
        QCOMPARE(normalizeAt(c, 600.0), (CurvePoints{{499.999, -3}, {600, 0}}));
        QVERIFY(normalizeAt(CurvePoints(), 500.0).isEmpty());
    }

    void levelsPastTheCurveReadZero()
    {
        // The second row has a frequency but no level. It reads as 0, the same as an index past
        // the end or below zero.
        const CurvePoints c{{20, 1.5}, {30}};
        QCOMPARE(curveLevel(c, 0), 1.5);
        QCOMPARE(curveLevel(c, 1), 0.0);
        QCOMPARE(curveLevel(c, 181), 0.0);
        QCOMPARE(curveLevel(c, -1), 0.0);
    }

    // --- curve list file --------------------------------------------------

    void defaultListIsCreated()
    {
        // init left no list file, so loading writes the default list and fills the table from it.
        loadCurveFileList();
        QCOMPARE(fileBytes(curveListFilePath), kDefaultList);
        QCOMPARE(curveFileCount, 2);
        QCOMPARE(curveFileTable[1].name, QString("Harman OE"));
        QCOMPARE(curveEntryList.size(), 2);
        // Only the list file is created; the paths it names stay missing.
        QVERIFY(!QFile::exists("test.csv")); // data files are not invented
    }

    void roundTripIsByteExact()
    {
        loadCurveFileList();
        // A non-ASCII name with quotes checks that the JSON escaping survives a save and a reload.
        QVERIFY(addCurveFileEntry("tar", curveFileCount, QString::fromUtf8("目标 \"x\""), "./Target/t.csv"));
        const QByteArray first = fileBytes(curveListFilePath);
        resetList();
        loadCurveFileList();
        QCOMPARE(curveFileCount, 3);
        QCOMPARE(curveFileTable[2].index, 2);
        QCOMPARE(curveFileTable[2].name, QString::fromUtf8("目标 \"x\""));
        // Serialising the reloaded table gives the same bytes that were saved.
        QCOMPARE(curveFileListToJson(), first);
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<int>("index0");
        QTest::addColumn<QString>("name0");
        // Only object elements count, so 1, "x" and null are skipped. The {"name": "b"} element
        // still counts, taking defaults for its missing fields.
        QTest::newRow("non-object elements skipped")
            << QByteArray("[1, \"x\", {\"index\": 4, \"name\": \"a\"}, null, {\"name\": \"b\"}]") << 2 << 2
            << 4 << "a";
        // Fields of the wrong JSON type take their defaults, index 0 and an empty name, and the
        // entry is still kept.
        QTest::newRow("wrong types") << QByteArray(
                                            "[{\"index\": \"3\", \"name\": 5, \"path\": [], \"type\": 1}]")
                                     << 1 << 1 << 0 << "";
        // A fractional index is not an integer, so it reads as 0.
        QTest::newRow("fractional index")
            << QByteArray("[{\"index\": 1.5, \"name\": \"a\"}]") << 1 << 1 << 0 << "a";
        // An object document or a syntax error loads nothing, and unlike a missing file it is not
        // replaced by the default list.
        QTest::newRow("object document") << QByteArray("{\"index\": 0}") << 0 << 0 << 0 << "";
        QTest::newRow("syntax error") << QByteArray("[{\"index\": 0,") << 0 << 0 << 0 << "";
    }
    void readingRules()
    {
        QFETCH(QByteArray, content);
        writeBytes(curveListFilePath, content);
        loadCurveFileList();
        QTEST(curveFileCount, "count");
        QTEST(int(curveEntryList.size()), "listSize");
        if (curveFileCount > 0) {
            QTEST(curveFileTable[0].index, "index0");
            QTEST(curveFileTable[0].name, "name0");
        }
    }

    void unreadableListIsKeptBeforeAnAdd()
    {
        // A file that is not a JSON array loads as an empty list.
        writeBytes(curveListFilePath, "{\"not\": \"a list\"}");
        loadCurveFileList();
        QCOMPARE(curveFileCount, 0);
        QVERIFY(addCurveFileEntry("fre", 0, "new", "./Frequency/new.csv"));
        // Before the first rewrite, the unreadable content is kept as a .bak copy.
        QCOMPARE(fileBytes(curveListFilePath + ".bak"), QByteArray("{\"not\": \"a list\"}"));
        QCOMPARE(curveFileCount, 1);
    }

    void addAndRemove()
    {
        loadCurveFileList();
        QVERIFY(addCurveFileEntry("fre", curveFileCount, "m", "./Frequency/m.csv"));
        QCOMPARE(curveFileTable[2].index, 2);
        // Removing an entry renumbers the rest by position, both in the table and in the rewritten
        // file.
        QVERIFY(removeCurveFileEntry(0));
        QCOMPARE(curveFileCount, 2);
        QCOMPARE(curveFileTable[0].name, QString("Harman OE"));
        QCOMPARE(curveFileTable[0].index, 0);
        QCOMPARE(curveFileTable[1].name, QString("m"));
        QCOMPARE(curveFileTable[1].index, 1);
        const QJsonArray a = QJsonDocument::fromJson(fileBytes(curveListFilePath)).array();
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[1].toObject().value("index").toInt(), 1);
    }

    void removeTakesEveryEntryWithTheIndex()
    {
        writeBytes(curveListFilePath, "[{\"index\": 1, \"name\": \"a\"}, {\"index\": 1, \"name\": \"b\"},"
                                      " {\"index\": 7, \"name\": \"c\"}]");
        loadCurveFileList();
        // Both entries with index 1 go. The remaining "c" is renumbered from 7 to 0.
        QVERIFY(removeCurveFileEntry(1));
        QCOMPARE(curveFileCount, 1);
        QCOMPARE(curveFileTable[0].name, QString("c"));
        QCOMPARE(curveFileTable[0].index, 0);
    }

    void capacityIsKept()
    {
        QByteArray content = "[";
        for (int i = 0; i < 130; ++i)
            content += (i ? "," : "") + QByteArray("{\"index\": ") + QByteArray::number(i) +
                       ", \"name\": \"n" + QByteArray::number(i) + "\", \"path\": \"p\", \"type\": \"fre\"}";
        content += "]";
        writeBytes(curveListFilePath, content);
        loadCurveFileList();
        // Only the first curveFileCapacity (100) entries fit in the table; the other 30 stay only
        // in the entry list.
        QCOMPARE(curveFileCount, curveFileCapacity);
        QCOMPARE(curveFileTable[99].name, QString("n99"));
        // A full table refuses new entries.
        QVERIFY(!addCurveFileEntry("fre", 130, "more", "p"));
        // Entries past the table stay in the file when it is rewritten.
        QVERIFY(removeCurveFileEntry(0));
        // The file is rewritten from the full entry list: 130 - 1 = 129 entries. The table is
        // still full because more than 100 remain.
        QCOMPARE(QJsonDocument::fromJson(fileBytes(curveListFilePath)).array().size(), 129);
        QCOMPARE(curveFileCount, curveFileCapacity);

        resetList();
        QFile::remove(curveListFilePath);
        loadCurveFileList();
        // 2 default entries plus 98 added fill the table to 100.
        for (int i = 2; i < curveFileCapacity; ++i)
            QVERIFY(addCurveFileEntry("tar", curveFileCount, "t", "p"));
        QCOMPARE(curveFileCount, 100);
        QVERIFY(!addCurveFileEntry("tar", curveFileCount, "t", "p"));
        QCOMPARE(curveFileCount, 100);
    }

    void failedWriteLeavesListAlone()
    {
        loadCurveFileList();
        QFile::remove(curveListFilePath);
        // With a folder at the list path, the list file cannot be written.
        QDir().mkdir(curveListFilePath); // a folder in the way: writes fail
        // When the list cannot be written, an add or remove fails and leaves both the table and
        // the entry list as they were.
        QVERIFY(!addCurveFileEntry("fre", 2, "x", "p"));
        QCOMPARE(curveFileCount, 2);
        QCOMPARE(curveEntryList.size(), 2);
        QVERIFY(!removeCurveFileEntry(0));
        QCOMPARE(curveEntryList.size(), 2);
        QCOMPARE(curveFileTable[0].name, QString("fre1"));
        QDir().rmdir(curveListFilePath);
    }

    // --- curve naming and removal -----------------------------------------

    void namesNeverLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "abc(1)"
                               << "./Target/abc(1).csv";
        // "/" and "\", ":" and wildcards become "_", and so does a leading or trailing dot.
        // "../../x" becomes _ . _ . . _ x.
        QTest::newRow("parent") << "../../x"
                                << "./Target/_._.._x.csv";
        QTest::newRow("dot dot") << ".."
                                 << "./Target/__.csv";
        QTest::newRow("backslash and colon") << "a\\b:c"
                                             << "./Target/a_b_c.csv";
        QTest::newRow("wildcards") << "a*?\"<>|b"
                                   << "./Target/a______b.csv";
        // An empty name becomes "_", and the reserved device name "con" gets a "_" in front.
        QTest::newRow("empty") << ""
                               << "./Target/_.csv";
        QTest::newRow("device name") << "con"
                                     << "./Target/_con.csv";
        QTest::newRow("trailing dot") << "abc."
                                      << "./Target/abc_.csv";
        QTest::newRow("unicode kept") << QString::fromUtf8("耳机") << QString::fromUtf8("./Target/耳机.csv");
    }
    void namesNeverLeaveTheFolder()
    {
        QFETCH(QString, name);
        const QString path = curveDataFilePath("tar", name);
        QTEST(path, "path");
        // Every path this builder makes is accepted as one of the program's own data files.
        QVERIFY(isProgramCurveDataFile(path));
        // An unknown kind gives no path at all, while "fre" gives the same file name in the
        // Frequency folder.
        QCOMPARE(curveDataFilePath("xyz", name), QString());
        QCOMPARE(curveDataFilePath("fre", name), QString(path).replace("./Target/", "./Frequency/"));
    }

    // Names made unique among the curves of one kind, and never sharing a listed data file.
    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("listed"); // "kind:name" or "kind:name:path"
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unique");
        QTest::newRow("free") << QStringList{"tar:abc"} << "tar"
                              << "xyz"
                              << "xyz";
        QTest::newRow("taken once") << QStringList{"tar:target"} << "tar"
                                    << "target"
                                    << "target(1)";
        // "(1)" is added again to the name already tried, not counted up: abc is taken, abc(1) is
        // taken, so the result is abc(1)(1).
        QTest::newRow("abc, abc(1)") << QStringList{"tar:abc", "tar:abc(1)"} << "tar"
                                     << "abc"
                                     << "abc(1)(1)";
        QTest::newRow("abc(1)(1), abc, abc(1)")
            << QStringList{"tar:abc(1)(1)", "tar:abc", "tar:abc(1)"} << "tar"
            << "abc"
            << "abc(1)(1)(1)";
        QTest::newRow("other kind never counts") << QStringList{"tar:abc"} << "fre"
                                                 << "abc"
                                                 << "abc";
        // The listed entry has its own path, so no data file collides. Names are compared with
        // their letter case, which leaves "abc" free.
        QTest::newRow("letter case differs") << QStringList{"fre:ABC:./Frequency/x.csv"} << "fre"
                                             << "abc"
                                             << "abc";
        // "a/b" maps to the same a_b.csv file as the listed "a_b", so it gets a suffix even though
        // the names differ.
        QTest::newRow("same file, other name") << QStringList{"tar:a_b"} << "tar"
                                               << "a/b"
                                               << "a/b(1)";
        // "Target/mine.csv", written without "./", still counts as the file "mine" would use.
        QTest::newRow("hand-listed file of that name") << QStringList{"tar:other:Target/mine.csv"} << "tar"
                                                       << "mine"
                                                       << "mine(1)";
    }
    void uniqueNames()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        for (const QString& item : listed) {
            const QStringList parts = item.split(':');
            // An entry without a third part gets the path the name builder makes.
            const QString path = parts.size() > 2 ? parts[2] : curveDataFilePath(parts[0], parts[1]);
            // No list is loaded first, so entries are added to an empty list starting at index 0.
            QVERIFY(addCurveFileEntry(parts[0], curveFileCount, parts[1], path));
        }
        QTEST(uniqueCurveName(kind, name), "unique");
    }

    void removalDeletesOnlyOwnFiles()
    {
        writeBytes("outside.csv", "keep me");
        writeBytes("Target/own.csv", "own");
        writeBytes("Frequency/src.csv", "src");
        loadCurveFileList();
        QVERIFY(addCurveFileEntry("tar", 2, "own", "./Target/own.csv"));
        QVERIFY(addCurveFileEntry("fre", 3, "outside", "./outside.csv"));
        // The path starts in Frequency but ".." leads out of it, so its file is not deleted
        // either.
        QVERIFY(addCurveFileEntry("fre", 4, "escape", "./Frequency/../outside.csv"));
        // A path without the leading "./" still counts as inside the Frequency folder.
        QVERIFY(addCurveFileEntry("fre", 5, "src", "Frequency/src.csv"));

        QVERIFY(removeCurveAndDataFile(4));
        QVERIFY(QFile::exists("outside.csv"));
        QVERIFY(removeCurveAndDataFile(3));
        QVERIFY(QFile::exists("outside.csv"));
        QVERIFY(removeCurveAndDataFile(2));
        QVERIFY(!QFile::exists("Target/own.csv"));
        // The entries were fre1, Harman OE, own, outside, escape and src (0 to 5). Removing
        // indices 4, 3 and 2 in turn leaves src at index 2.
        QVERIFY(removeCurveAndDataFile(2)); // "src", renumbered
        QVERIFY(!QFile::exists("Frequency/src.csv"));
        QCOMPARE(curveFileCount, 2);

        // A file another entry still lists stays.
        writeBytes("Target/shared.csv", "shared");
        QVERIFY(addCurveFileEntry("tar", 2, "a", "./Target/shared.csv"));
        QVERIFY(addCurveFileEntry("tar", 3, "b", "./Target/shared.csv"));
        // A data file that another entry still lists is kept. It goes only when its last entry is
        // removed.
        QVERIFY(removeCurveAndDataFile(2));
        QVERIFY(QFile::exists("Target/shared.csv"));
        QVERIFY(removeCurveAndDataFile(2));
        QVERIFY(!QFile::exists("Target/shared.csv"));

        // A list that cannot be rewritten keeps the data file too.
        QVERIFY(addCurveFileEntry("tar", 2, "own", "./Target/own.csv"));
        writeBytes("Target/own.csv", "own");
        QFile::remove(curveListFilePath);
        QDir().mkdir(curveListFilePath);
        // When the list cannot be rewritten, the removal fails before the data file is deleted.
        QVERIFY(!removeCurveAndDataFile(2));
        QVERIFY(QFile::exists("Target/own.csv"));
        QDir().rmdir(curveListFilePath);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_curvefiles)
#include "tst_curvefiles.moc"
