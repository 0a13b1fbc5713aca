/*
 * Checks the texts FilterImportReport builds from a FilterTextFile::Reading. These are the import
 * summary and whether it has details, the one-line status text for imports without details, and
 * the message when no filter was read. Each row passes raw file bytes through
 * FilterTextFile::read, then through the report function with a channel, the device's gain unit
 * and a language. The English and Chinese results are compared word for word. Shared files come
 * from the FilterFileFixtures helpers.
 */
#include "core/curves/FilterImportReport.h"

#include "support/FilterFileFixtures.h"

#include <QtTest>

namespace {

using Channel = FilterImportReport::Channel;
// Data columns hold plain ints, and the test functions cast them back to GainUnit and Channel.
const int Tenth = int(GainUnit::TenthDb);
const int Half = int(GainUnit::HalfDb);

// A file of `count` filters, each with a Q above the knob.
QByteArray filtersWithLimitedQ(int count)
{
    // filtersWithLimitedQ(2) gives two lines, at 100 Hz and 200 Hz, each with Q 20. That is above
    // 15, so each filter yields one note. Callers that replace every "Q 20" by "Q 2" get filters
    // with no note at all.
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(100 * i) +
                " Hz Gain 1 dB Q 20\n";
    return text;
}

} // namespace

class tst_filterimportreport : public QObject
{
    Q_OBJECT
private slots:
    // What the user reads after an import, in both languages.
    void summaries_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("unit"); // the gain unit of the device
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("details");

        // A single filter takes the singular wording, and Channel::Both adds no channel to the
        // count.
        QTest::newRow("one filter") << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n")
                                    << int(Channel::Both) << Tenth << true << "1 filter read." << false;
        QTest::newRow("left channel") << filterfiles::olderToolFile().text << int(Channel::Left) << Tenth
                                      << true << "10 filters read into the left channel." << false;
        QTest::newRow("right channel, Chinese") << filterfiles::olderToolFile().text << int(Channel::Right)
                                                << Tenth << false << "已读取 10 个滤波器到右声道。" << false;
        // With eleven plain filters, ten fill the bands and the eleventh is left out and named on
        // its own. With thirteen, the left-out ones become the range 11-13.
        QTest::newRow("one filter left out")
            << filtersWithLimitedQ(11).replace("Q 20", "Q 2") << int(Channel::Both) << Tenth << true
            << "10 filters read.\nLeft out: filter 11, the device has 10 bands." << true;
        QTest::newRow("three left out")
            << filtersWithLimitedQ(13).replace("Q 20", "Q 2") << int(Channel::Both) << Tenth << true
            << "10 filters read.\nLeft out: filters 11-13, the device has 10 bands." << true;
        // Notes come first, then the unread lines with their file line numbers and text. The line
        // with the type word XX is the unread one.
        QTest::newRow("the mixed file, right channel")
            << filterfiles::mixedFile() << int(Channel::Right) << Tenth << true
            << "2 filters read into the right channel.\n"
               "Values the device plays otherwise than written:\n"
               "Preamp (line 1): -15 dB played as -12 dB\n"
               "Filter 1 (line 2): Fc 1,000 Hz read as 1000 Hz\n"
               "Filter 3 (line 4): Q 30 played as 15\n"
               "Lines not understood, left out:\n"
               "line 3: Filter 2: ON XX Fc 200 Hz Gain 2 dB Q 1"
            << true;
        QTest::newRow("the mixed file, Chinese")
            << filterfiles::mixedFile() << int(Channel::Both) << Tenth << false
            << "已读取 2 个滤波器。\n"
               "设备按以下数值播放：\n"
               "前级（第 1 行）：-15 dB 按 -12 dB 播放\n"
               "Filter 1（第 2 行）：Fc 1,000 Hz 读作 1000 Hz\n"
               "Filter 3（第 4 行）：Q 30 按 15 播放\n"
               "无法识别、未导入的行：\n"
               "第 3 行：Filter 2: ON XX Fc 200 Hz Gain 2 dB Q 1"
            << true;
        // Seven notes: the first five are written out and the remaining 7 - 5 = 2 are only
        // counted.
        QTest::newRow("five values named, the rest counted")
            << filtersWithLimitedQ(7) << int(Channel::Both) << Tenth << true
            << "7 filters read.\n"
               "Values the device plays otherwise than written:\n"
               "Filter 1 (line 1): Q 20 played as 15\n"
               "Filter 2 (line 2): Q 20 played as 15\n"
               "Filter 3 (line 3): Q 20 played as 15\n"
               "Filter 4 (line 4): Q 20 played as 15\n"
               "Filter 5 (line 5): Q 20 played as 15\n"
               "and 2 more."
            << true;

        // values rounded to the device's steps: one line, with the steps
        const QByteArray fine = "Preamp: -6.15 dB\n"
                                "Filter 1: ON PK Fc 48.75 Hz Gain 6.1 dB Q 1\n"
                                "Filter 2: OFF PK Fc 200 Hz Gain -4.7 dB Q 1\n";
        // On a half-dB device, 6.1 and -4.7 dB fall between steps, 48.75 Hz is not a whole hertz
        // and -6.15 dB falls between preamp steps. One sentence therefore lists all three kinds,
        // and rounding alone gives no details. The OFF filter is still counted as read.
        QTest::newRow("rounded on a half-dB device")
            << fine << int(Channel::Both) << Half << true
            << "2 filters read.\nRounded to the device's steps: gains to 0.5 dB, frequencies to 1 Hz, "
               "preamp to 0.1 dB."
            << false;
        QTest::newRow("rounded on a half-dB device, Chinese")
            << fine << int(Channel::Both) << Half << false
            << "已读取 2 个滤波器。\n已按设备的步进取整：增益到 0.5 dB，频率到 1 Hz，前级到 0.1 dB。"
            << false;
        // 6.1 dB is already a tenth-dB step, so nothing is reported as rounded.
        QTest::newRow("tenths on a tenth-dB device")
            << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 6.1 dB Q 1\n") << int(Channel::Both) << Tenth
            << true << "1 filter read." << false;
        // 6.15 dB needs rounding to tenths, while 100.0 Hz is already whole, so only gains are
        // listed.
        QTest::newRow("hundredths on a tenth-dB device")
            << QByteArray("Filter 1: ON PK Fc 100.0 Hz Gain 6.15 dB Q 1\n") << int(Channel::Left) << Tenth
            << true << "1 filter read into the left channel.\nRounded to the device's steps: gains to 0.1 dB."
            << false;
        // 99.6 Hz gives the rounding sentence. 30000 Hz and 20 dB lie beyond the device's limits
        // and give two notes for the same filter, frequency before gain.
        QTest::newRow("a rounded frequency among limited values")
            << QByteArray(
                   "Filter 1: ON PK Fc 30000 Hz Gain 20 dB Q 1\nFilter 2: ON PK Fc 99.6 Hz Gain 1 dB Q 1\n")
            << int(Channel::Both) << Half << true
            << "2 filters read.\n"
               "Rounded to the device's steps: frequencies to 1 Hz.\n"
               "Values the device plays otherwise than written:\n"
               "Filter 1 (line 1): Fc 30000 Hz played as 22000 Hz\n"
               "Filter 1 (line 1): Gain 20 dB played as 12 dB"
            << true;

        // filters named by the file's labels, whatever band they fill
        const QByteArray afterUnnumbered = "Filter: ON PK Fc 50 Hz Gain -6 dB Q 5\n"
                                           "Filter 007: ON PK Fc 700 Hz Gain 2 dB Q 30\n"
                                           "ON PK Fc 900 Hz Gain 2 dB Q 40\n";
        // Notes name a filter by its label, reading "007" as 7, and name the unlabelled third line
        // by its position, 3. In Chinese only the position-named filter takes the counted wording.
        // The first filter's Q 5 is in range and gives no note.
        QTest::newRow("labels after an unnumbered line")
            << afterUnnumbered << int(Channel::Both) << Half << true
            << "3 filters read.\n"
               "Values the device plays otherwise than written:\n"
               "Filter 7 (line 2): Q 30 played as 15\n"
               "Filter 3 (line 3): Q 40 played as 15"
            << true;
        QTest::newRow("labels after an unnumbered line, Chinese")
            << afterUnnumbered << int(Channel::Both) << Half << false
            << "已读取 3 个滤波器。\n"
               "设备按以下数值播放：\n"
               "Filter 7（第 2 行）：Q 30 按 15 播放\n"
               "第 3 个滤波器（第 3 行）：Q 40 按 15 播放"
            << true;
        // Thirteen filters: the unnumbered one plus labels 1 to 12. The first ten fill the bands,
        // so the left-out ones are reported by their labels 10-12, not by their positions 11-13.
        QByteArray labelled = "Filter: ON PK Fc 30 Hz Gain 1 dB Q 1\n";
        for (int i = 1; i <= 12; ++i)
            labelled += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(100 * i) +
                        " Hz Gain 1 dB Q 1\n";
        QTest::newRow("labels left out")
            << labelled << int(Channel::Both) << Half << true
            << "10 filters read.\nLeft out: filters 10-12, the device has 10 bands." << true;
        QTest::newRow("labels left out, Chinese")
            << labelled << int(Channel::Both) << Half << false
            << "已读取 10 个滤波器。\n未导入：Filter 10-12，设备只有 10 个频段。" << true;
        // Ten plain filters are followed by label 14, no label, and label 3. The left-out list
        // follows the file's order and uses the position 12 for the unlabelled line. Because the
        // numbers are not consecutive, they are not written as a range.
        QByteArray scattered = filtersWithLimitedQ(10).replace("Q 20", "Q 2");
        scattered += "Filter 14: ON PK Fc 100 Hz Gain 1 dB Q 1\n"
                     "ON PK Fc 100 Hz Gain 1 dB Q 1\n"
                     "Filter 3: ON PK Fc 100 Hz Gain 1 dB Q 1\n";
        QTest::newRow("labels left out, not in a row")
            << scattered << int(Channel::Both) << Half << true
            << "10 filters read.\nLeft out: filters 14, 12, 3, the device has 10 bands." << true;
        QTest::newRow("labels left out, not in a row, Chinese")
            << scattered << int(Channel::Both) << Half << false
            << "已读取 10 个滤波器。\n未导入：第 14、12、3 个滤波器，设备只有 10 个频段。" << true;
    }
    // Both checks use the same Reading, so the summary and hasDetails are judged on one parse.
    void summaries()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, channel);
        QFETCH(int, unit);
        QFETCH(bool, english);
        const FilterTextFile::Reading reading = FilterTextFile::read(text);
        QTEST(FilterImportReport::summary(reading, Channel(channel), GainUnit(unit), english), "summary");
        QTEST(FilterImportReport::hasDetails(reading), "details");
    }

    // Without a box the status bar's one line holds the count and the rounding.
    void statusLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        const QByteArray fine = "Filter 1: ON PK Fc 48.75 Hz Gain 6.1 dB Q 1\n"
                                "Filter 2: ON PK Fc 200 Hz Gain -4.7 dB Q 1\n";
        // Without details, the count and the rounding share one line, separated by a space instead
        // of a line break.
        QTest::newRow("rounded") << fine << int(Channel::Both) << Half << true
                                 << "2 filters read. Rounded to the device's steps: gains to 0.5 dB, "
                                    "frequencies to 1 Hz.";
        QTest::newRow("rounded, right channel, Chinese")
            << fine << int(Channel::Right) << Half << false
            << "已读取 2 个滤波器到右声道。已按设备的步进取整：增益到 0.5 dB，频率到 1 Hz。";
        // On a tenth-dB device 6.1 and -4.7 dB are steps, so only the 48.75 Hz frequency is
        // listed.
        QTest::newRow("tenths on a tenth-dB device, frequency rounded")
            << fine << int(Channel::Both) << Tenth << true
            << "2 filters read. Rounded to the device's steps: frequencies to 1 Hz.";
        // 100.0 Hz and 6.5 dB are already steps of a half-dB device, so only the count remains.
        QTest::newRow("held as written")
            << QByteArray("Filter 1: ON PK Fc 100.0 Hz Gain 6.5 dB Q 1\n") << int(Channel::Left) << Half
            << true << "1 filter read into the left channel.";
    }
    void statusLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, channel);
        QFETCH(int, unit);
        QFETCH(bool, english);
        const FilterTextFile::Reading reading = FilterTextFile::read(text);
        // statusText is checked only for readings without details. This check keeps a row from
        // silently testing a reading that has details.
        QVERIFY(!FilterImportReport::hasDetails(reading));
        QTEST(FilterImportReport::statusText(reading, Channel(channel), GainUnit(unit), english), "status");
    }

    // Why nothing was read: the file's kind, its emptiness, or its lines.
    void noFilterTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        // newConfiguration selects the closing sentence: "Nothing was changed." or, for a new
        // configuration, that it keeps its values.
        QTest::addColumn<bool>("newConfiguration");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty")
            << QByteArray() << false << true
            << "No filter could be read from this file: the file is empty. Nothing was changed.";
        // Blank lines alone count as an empty file, like no bytes at all.
        QTest::newRow("empty, Chinese") << QByteArray("\n\n") << false << false
                                        << "无法从该文件读取任何滤波参数：文件为空，未做任何更改。";
        // The length 12 is passed because the bytes hold zeros, which would end the literal early
        // if it were read as a C string.
        QTest::newRow("not text")
            << QByteArray("\x7f"
                          "ELF\x02\x01\x01\0\0\0\0",
                          12)
            << false << true
            << "No filter could be read from this file: it is not a text file. Nothing was "
               "changed.";
        QTest::newRow("UTF-16")
            << filterfiles::utf16("Preamp: 1 dB\n") << false << true
            << "No filter could be read from this file: it is UTF-16 text. Save it as UTF-8 or "
               "ASCII text and import it again. Nothing was changed.";
        // mid(2) drops the first two bytes, which the row name calls the mark, and the text is
        // still recognised as UTF-16.
        QTest::newRow("UTF-16 without a mark")
            << filterfiles::utf16("Preamp: 1 dB\n").mid(2) << false << true
            << "No filter could be read from this file: it is UTF-16 text. Save "
               "it as UTF-8 or ASCII text and import it again. Nothing was "
               "changed.";
        QTest::newRow("a preamp alone")
            << QByteArray("Preamp: -6.5 dB\n") << true << true
            << "No filter could be read from this file: it holds no filter line. The "
               "new configuration keeps its values.";
        QTest::newRow("lines listed") << filterfiles::curveFileNotFilters() << false << true
                                      << "No filter could be read from this file. Nothing was changed.\n"
                                         "Lines not understood:\n"
                                         "line 1: Frequency,SPL\n"
                                         "line 2: 20,80.1\n"
                                         "line 3: 100,82.5\n"
                                         "line 4: 1000,85.0\n"
                                         "line 5: 10000,79.9";
        QTest::newRow("five lines listed, the rest counted")
            << QByteArray("a\nb\nc\n\nd\ne\nf\ng\n") << false << true
            << "No filter could be read from this file. Nothing was changed.\n"
               "Lines not understood:\n"
               "line 1: a\nline 2: b\nline 3: c\nline 5: d\nline 6: e\nand 2 more.";
    }
    void noFilterTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, newConfiguration);
        QFETCH(bool, english);
        const FilterTextFile::Reading reading = FilterTextFile::read(text);
        // Every row must yield no filter, since noFilterText is meant only for that case.
        QCOMPARE(reading.filters.size(), 0);
        QTEST(FilterImportReport::noFilterText(reading, newConfiguration, english), "message");
    }

    void aFileThatCannotBeOpened()
    {
        // readFile on a name not present in the working directory is reported as a file that
        // cannot be opened.
        const FilterTextFile::Reading reading = FilterTextFile::readFile(QStringLiteral("missing.txt"));
        QCOMPARE(FilterImportReport::noFilterText(reading, false, true),
                 QStringLiteral(
                     "No filter could be read from this file: it cannot be opened. Nothing was changed."));
    }
};

QTEST_GUILESS_MAIN(tst_filterimportreport)
#include "tst_filterimportreport.moc"
