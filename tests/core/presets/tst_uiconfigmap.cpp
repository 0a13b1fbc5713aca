/*
 * Tests the UI config map, a text file of "key:value" lines that is mirrored in uiConfigMap.
 * loadUiConfig reads the file, drops lines it cannot read, and rewrites the file sorted by key
 * with the last duplicate winning. Before that rewrite, a file with damaged lines is copied aside
 * as ".bak". setConfig and removeConfig write the whole map back at once, while getConfig only
 * reads. init clears the map, the file and the backup, so every test starts as a first start.
 */
#include "core/presets/UiConfigMap.h"

#include "support/TestFiles.h"

#include <QtTest>

class tst_uiconfigmap : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The map is global, so without this clear a test would inherit the entries loaded by the
        // test before it.
        uiConfigMap.clear();
        QDir().mkpath("Workspace_Config");
        QFile::remove(uiConfigFilePath);
        QFile::remove(backupPath());
    }

    static QString backupPath() { return uiConfigFilePath + QStringLiteral(".bak"); }

    void missingFileGetsDefault()
    {
        loadUiConfig();
        // With no file, loading creates one default entry, key 0 with value 1, and saves it right
        // away.
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n"));
        QCOMPARE(getConfig(0), 1);
        // A key that is absent reads back as -1.
        QCOMPARE(getConfig(1), -1);
        QCOMPARE(uiConfigMap.size(), 1); // getConfig does not insert
    }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::addColumn<bool>("keptAside"); // the original survives as ".bak"
        // Later duplicates win: key 2 appears first as 0 and then as 1, so only "2:1" survives,
        // written after "0:1" because keys are sorted.
        QTest::newRow("duplicate and unordered keys")
            << QByteArray("2:0\n0:1\n2:1\n") << QByteArray("0:1\n2:1\n") << false;
        // Parts past the second are ignored and numbers are rewritten plainly, so "007:01" becomes
        // "7:1". Neither case counts as damage, so no backup is made.
        QTest::newRow("extra parts, leading zeros")
            << QByteArray("3:1:9\n007:01\n") << QByteArray("3:1\n7:1\n") << false;
        QTest::newRow("CRLF line ends") << QByteArray("0:0\r\n1:1\r\n") << QByteArray("0:0\n1:1\n") << false;
        QTest::newRow("no trailing line end") << QByteArray("5:1") << QByteArray("5:1\n") << false;
        // A stray line read as 0 would have replaced row 0's mode.
        QTest::newRow("junk lines") << QByteArray("0:1\nabc\n\n9\n4:1\nx:y\n") << QByteArray("0:1\n4:1\n")
                                    << true;
        // A key or value outside int range drops its whole line and, like junk, sends the original
        // aside.
        QTest::newRow("number too big")
            << QByteArray("99999999999:1\n2:77777777777\n0:1\n") << QByteArray("0:1\n") << true;
        // Negative keys are accepted and written back as they were.
        QTest::newRow("negative key") << QByteArray("-3:1\n") << QByteArray("-3:1\n") << false;
        // Empty lines and lines of only blanks are skipped without counting as damage.
        QTest::newRow("blank lines only between entries")
            << QByteArray("1:1\n\n  \n2:0\n") << QByteArray("1:1\n2:0\n") << false;
    }
    void loading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, keptAside);
        writeBytes(uiConfigFilePath, content);
        loadUiConfig();
        QTEST(fileBytes(uiConfigFilePath), "rewritten");
        // The saved bytes must equal uiConfigText, the text the map produces for saving.
        QCOMPARE(uiConfigText(), fileBytes(uiConfigFilePath));
        QCOMPARE(QFile::exists(backupPath()), keptAside);
        // The backup holds the bytes exactly as they were before loading, not the cleaned text.
        if (keptAside)
            QCOMPARE(fileBytes(backupPath()), content);
    }

    // A file that yields no entries at all is moved aside and replaced by an empty file, not by
    // the default entry.
    void fileWithoutEntriesIsKeptAside()
    {
        writeBytes(uiConfigFilePath, "no entries here\n");
        loadUiConfig();
        QVERIFY(uiConfigMap.isEmpty());
        QCOMPARE(fileBytes(backupPath()), QByteArray("no entries here\n"));
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray());
    }

    void setConfigWritesInKeyOrder()
    {
        loadUiConfig();
        setConfig(3, 1);
        // The whole map is rewritten after each set, in key order, so key 3 lands after the
        // default key 0.
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:1\n3:1\n"));
        setConfig(0, 0);
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("0:0\n3:1\n"));
    }

    void removeAbsentKeyWritesNothing()
    {
        loadUiConfig();
        // Overwriting the file behind the map shows whether the next call writes. Removing an
        // absent key must leave it alone, while removing key 0 must rewrite it from the now-empty
        // map.
        writeBytes(uiConfigFilePath, "marker"); // any write would replace this
        removeConfig(5);
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray("marker"));
        removeConfig(0);
        QCOMPARE(fileBytes(uiConfigFilePath), QByteArray());
        QCOMPARE(getConfig(0), -1);
    }
};

QTEST_GUILESS_MAIN(tst_uiconfigmap)
#include "tst_uiconfigmap.moc"
