// Every reader of the user's files gets truncated, binary, huge and randomly
// mutated input: it must neither crash nor write past a store.
#include "core/curves/CurveCsvFile.h"
#include "core/curves/CurveListFile.h"
#include "core/curves/FilterTextFile.h"
#include "core/model/ConfigStores.h"
#include "core/model/FilterMath.h"
#include "core/presets/LocalConfigFiles.h"
#include "core/presets/UiConfigMap.h"
#include "core/shell/SystemSettings.h"

#include "support/TestFiles.h"
#include <QRandomGenerator>

#include <QtTest>

namespace {

// Discards every message. It is installed for the whole run so the many rejected inputs don't
// flood the output.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Applies 1 to 8 random edits to a copy of the seed. Each edit picks a position in the current
// buffer and one of six actions: overwrite a byte, insert a byte, delete 1 to 16 bytes, insert a
// copy of up to 63 bytes taken from elsewhere in the buffer, truncate at the position, or insert a
// token aimed at JSON and number parsers.
QByteArray mutate(const QByteArray& seed, QRandomGenerator& rng)
{
    QByteArray b = seed;
    const int edits = 1 + int(rng.bounded(8));
    // The loop stops once the buffer is empty, since no position can then be drawn.
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const int at = int(rng.bounded(b.size()));
        switch (rng.bounded(6)) {
        case 0:
            b[at] = char(rng.bounded(256));
            break;
        case 1:
            b.insert(at, char(rng.bounded(256)));
            break;
        case 2:
            // QByteArray::remove clamps a length that runs past the end, so deletions near the
            // tail just shorten the buffer.
            b.remove(at, int(rng.bounded(16)) + 1);
            break;
        case 3:
            b.insert(at, b.mid(int(rng.bounded(b.size())), int(rng.bounded(64))));
            break;
        case 4:
            b.truncate(at);
            break;
        default: {
            static const char* const tokens[] = {"\"", "{",           "}",  "[",    "]",  ":",     ",",
                                                 " ",  "  ",          "\n", "\r\n", "-",  "1e999", "nan",
                                                 "-0", "99999999999", "\t", "\0",   "..", "ON"};
            // The bound of 20 matches the number of tokens in the table.
            b.insert(at, tokens[rng.bounded(20)]);
            break;
        }
        }
    }
    return b;
}

// Returns size bytes, each drawn uniformly from 0..255, so the result may contain NULs and invalid
// UTF-8.
QByteArray randomBytes(int size, QRandomGenerator& rng)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(rng.bounded(256));
    return b;
}

// Appends whole pieces until the size is reached, so the result can overshoot by up to one piece
// less a byte. The reserve covers that overshoot.
QByteArray repeatToSize(const QByteArray& piece, int size)
{
    QByteArray b;
    b.reserve(size + piece.size());
    while (b.size() < size)
        b += piece;
    return b;
}

// Inputs for one format: the seed, its truncations, binary, huge, mutations.
QList<QByteArray> inputsFor(const QByteArray& seed, const QByteArray& hugePiece, QRandomGenerator& rng)
{
    // Every list includes the seed itself, an empty file and a single NUL byte.
    QList<QByteArray> inputs{seed, QByteArray(), QByteArray(1, '\0')};
    // Prefixes step by a 25th of the seed's length, at least 1 byte. An 80-byte seed steps by 3
    // and gives prefixes of 1, 4, ... 79 bytes.
    for (int cut = 1; cut < seed.size(); cut += qMax(1, seed.size() / 25))
        inputs << seed.left(cut);
    // Adds 4 KiB and 2 MiB of random bytes, then 3 MiB built from repeats of a valid-looking
    // piece, then 100 mutations of the seed.
    inputs << randomBytes(4096, rng) << randomBytes(2 << 20, rng);
    inputs << repeatToSize(hugePiece, 3 << 20);
    for (int i = 0; i < 100; ++i)
        inputs << mutate(seed, rng);
    return inputs;
}

// Holds two entries. The first has a double blank inside eq_3 and the second has only eq_1, so the
// reader sees both shifted fields and missing bands.
QByteArray localConfigSeed()
{
    return "[\n    {\n        \"config_name\": \"Default\",\n        \"eq_1\": \"1 1 20 3 0.2\",\n"
           "        \"eq_10\": \"0 1 632 0 0.707\",\n        \"eq_11\": \"0 1 632 0 0.707\",\n"
           "        \"eq_2\": \"0 1 632 0 0.707\",\n        \"eq_3\": \"1 2 1000  -2 0.7\",\n"
           "        \"eq_gain\": \"1 -3\",\n        \"index\": 0\n    },\n    {\n        \"config_name\": "
           "\"B\",\n"
           "        \"eq_1\": \"1 5 8000 -4 1.41\",\n        \"eq_gain\": \"0 2.5\",\n        \"index\": 1\n "
           "   }\n]\n";
}

} // namespace

class tst_formatfuzz : public QObject
{
    Q_OBJECT
private:
    // A fixed seed makes every run draw the same inputs, so a failure can be reproduced.
    QRandomGenerator rng{20261214};

private slots:
    void initTestCase()
    {
        // The configuration readers write under this relative folder, which must exist before any
        // load.
        QDir().mkpath("Workspace_Config");
        qInstallMessageHandler(quiet);
    }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void settingsFile()
    {
        const QByteArray seed = "{\n    \"Auto_run\": true,\n    \"EQ_save_file_path\": \"/home/x\",\n"
                                "    \"Language\": 1,\n    \"Pre_select_fre_index\": -1\n}\n";
        // Whatever the file holds, loading must leave settings that save and serialise to a JSON
        // object.
        for (const QByteArray& input : inputsFor(seed, "{\"Language\": 1, ", rng)) {
            writeBytes(systemSettingsFilePath, input);
            loadOrCreateSystemSettings();
            QVERIFY(saveSystemSettings());
            QVERIFY(QJsonDocument::fromJson(buildSystemSettingsJson()).isObject());
        }
    }

    void channelModeMap()
    {
        for (const QByteArray& input : inputsFor("0:1\n2:0\n3:1:9\n", "12:1\n", rng)) {
            // The map is cleared first so entries from a previous input cannot mask what this one
            // reads. getConfig is called only to show that a lookup after a bad load does not
            // crash.
            uiConfigMap.clear();
            writeBytes(uiConfigFilePath, input);
            loadUiConfig();
            getConfig(0);
        }
    }

    void localConfigFiles()
    {
        QByteArray huge = "[";
        const QByteArray entry = "{\"config_name\": \"x\", \"eq_1\": \"1 1 100 1 1\", \"eq_gain\": \"1 0\", "
                                 "\"index\": 3},";
        // About 4 MiB of valid entries, far more than the stores hold, ending with an empty
        // object.
        huge += repeatToSize(entry, 4 << 20);
        huge += "{}]";
        const QList<QByteArray> inputs = inputsFor(localConfigSeed(), entry, rng) << huge;
        for (const QByteArray& input : inputs) {
            writeBytes(eqConfigFilePath, input);
            // The right file gets a further mutation of the same input, so the two sides disagree.
            writeBytes(eqConfigFilePath_R, mutate(input, rng));
            loadEqConfigFiles();
            QVERIFY(localConfigCount >= 0 && localConfigCount <= LocalConfigCapacity);
            QVERIFY(localConfigCount_R >= 0 && localConfigCount_R <= LocalConfigCapacity);
            for (int r = 0; r < localConfigCount; ++r) {
                // Band 1 of every loaded row must hold a type in 1..5, a finite positive Q and a
                // finite gain, whatever the input.
                const BandRecord& b = *localConfigs[r]->bands[1];
                QVERIFY(b.type >= 1 && b.type <= 5);
                QVERIFY(qIsFinite(b.q) && b.q > 0);
                QVERIFY(qIsFinite(b.gain));
            }
            if (localConfigCount > 0) {
                QVERIFY(bindLocalConfig(0));
                writeEqConfig(0);
                // Adding is tried only while both sides have room.
                if (localConfigCount < LocalConfigCapacity && localConfigCount_R < LocalConfigCapacity)
                    addLocalConfiguration("fuzz");
                removeLocalConfiguration(0);
            }
            // Removes the .bak copies the loader sets aside, so they don't accumulate across
            // inputs.
            for (const QString& name : QDir("Workspace_Config").entryList({"*.bak*"}))
                QFile::remove("Workspace_Config/" + name);
        }
    }

    void curveListFile()
    {
        const QByteArray seed = "[\n    {\n        \"index\": 0,\n        \"name\": \"fre1\",\n"
                                "        \"path\": \"./test.csv\",\n        \"type\": \"fre\"\n    },\n"
                                "    {\n        \"index\": 1,\n        \"name\": \"Harman OE\",\n"
                                "        \"path\": \"../../x\",\n        \"type\": \"tar\"\n    }\n]\n";
        // The list ends in a bare number instead of an object.
        QByteArray huge =
            "[" +
            repeatToSize("{\"index\": 1, \"name\": \"n\", \"path\": \"p\", \"type\": \"tar\"},", 4 << 20) +
            "1]";
        const QList<QByteArray> inputs = inputsFor(seed, "[{\"index\": ", rng) << huge;
        for (const QByteArray& input : inputs) {
            // Cleared so each load starts from an empty list.
            curveEntryList.clear();
            writeBytes(curveListFilePath, input);
            loadCurveFileList();
            QVERIFY(curveFileCount >= 0 && curveFileCount <= curveFileCapacity);
            // The new entry's index is the current count, taken after whatever the load kept.
            addCurveFileEntry("fre", curveFileCount, "n", "./Frequency/n.csv");
            if (curveFileCount > 0)
                removeCurveAndDataFile(curveFileTable[0].index);
            for (const QString& name : QDir().entryList({"*.bak*"}))
                QFile::remove(name);
        }
    }

    void curveText()
    {
        // The rows mix comma, spaced comma, tab and semicolon separators after a two-line header.
        const QByteArray seed =
            "Kovalin_csv_file\nfre(Hz),raw(dB)\n20,1.5\n100 , -3\n1000\t6\n20000;1\n22000,0\n";
        for (const QByteArray& input : inputsFor(seed, "123.5, -4.25\n", rng)) {
            writeBytes("curve.csv", input);
            // The result is unused; the call only has to survive the input.
            isOwnCurveCsv("curve.csv");
            const CurvePoints rows = readTwoColumnText("curve.csv");
            for (const auto& row : rows)
                QVERIFY(row.size() == 2 && qIsFinite(row[0]) && qIsFinite(row[1]));
            // Interpolating onto the 182-point display grid yields either nothing or exactly 182
            // points.
            const CurvePoints grid = interpolateToGrid(DisplayFrequencyGrid.data(), 182, rows);
            QVERIFY(grid.isEmpty() || grid.size() == 182);
        }
    }

    void filterText()
    {
        const QByteArray preamp = "Preamp: -6.35 dB\nFilter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.41\n"
                                  "Filter 2: OFF LSC Fc 80 Hz Gain 6 dB Q 0.707\n";
        QByteArray header;
        // Nine repeated header lines, then a filter line with a trailing T60 field, then a line
        // without the "Filter n:" prefix.
        for (int i = 0; i < 9; ++i)
            header += "Filter Settings file\n";
        header +=
            "Filter  1: ON  PK   Fc 63.0 Hz  Gain -5.0 dB  Q 4.00 T60 target 385 ms\nON HS Fc 8000 Hz\n";
        // Local zero-initialised records, with tables pointing at them, give the parser two
        // targets without touching the global stores.
        std::array<BandRecord, BandTableSize> left{}, right{};
        BandTable l{}, r{};
        for (int i = 0; i < BandTableSize; ++i) {
            l[i] = &left[i];
            r[i] = &right[i];
        }
        const QVector<BandTable*> targets{&l, &r};
        QList<QByteArray> inputs =
            inputsFor(preamp, "Filter 3: ON PK Fc 99999999999999 Hz Gain -99 dB Q 0\n", rng);
        inputs += inputsFor(header, "ON PK Fc 1e5 Hz Gain 999 dB Q 99 T60 target 999999999999 ms\n", rng);
        // Records are not reset between inputs, so the bounds must hold after any sequence of
        // parses, not just one.
        for (const QByteArray& input : inputs) {
            writeBytes("filters.txt", input);
            parseFilterTextFile("filters.txt", targets);
            // Only the left side is checked: gain within ±12 dB, centre frequency in 0..22000 and
            // a finite Q in 0..1000.
            for (const BandRecord& b : left) {
                QVERIFY(qIsFinite(b.gain) && qAbs(b.gain) <= 12.0);
                QVERIFY(b.center_frequency >= 0 && b.center_frequency <= 22000);
                QVERIFY(qIsFinite(b.q) && b.q >= 0 && b.q <= 1000);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_formatfuzz)
#include "tst_formatfuzz.moc"
