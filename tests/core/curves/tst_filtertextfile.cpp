/*
 * Checks how FilterTextFile reads filter text into band tables and writes a table back out.
 * parseText and parse fill each given BandTable and return the number of filters taken. read
 * returns a Reading with the filters, value notes, unread lines, preamp and file-kind flags, and
 * FilterImportReport::noteText turns the notes into English sentences for comparison. Two layouts
 * are covered: bare filter lines under title lines, built by headerLayout, and lines led by a
 * "Preamp:" line. Every Table starts from marked values, so each test sees which records a call
 * wrote, switched off or left alone.
 */
#include "core/curves/FilterImportReport.h"
#include "core/curves/FilterTextFile.h"

#include "support/FilterFileFixtures.h"

#include <QtTest>

namespace {

// Record 0 is the preamp and records 1 onward are the bands. table points into records, so a
// copied Table keeps pointing at the original's records.
struct Table
{
    std::array<BandRecord, BandTableSize> records{};
    BandTable table{};
    Table()
    {
        for (int i = 0; i < BandTableSize; ++i) {
            // Fields in order are status, type, center frequency, gain and Q. The -1 dB preamp
            // that is off and the 777 Hz bands mark records that parsing has not written.
            records[i] = i == 0 ? BandRecord{0, 0, 0, -1.0, 0.0} : BandRecord{0, 2, 777, 1.0, 2.0};
            table[i] = &records[i];
        }
    }
};

QByteArray headerLayout(const QByteArray& filters)
{
    QByteArray text;
    for (int i = 1; i <= 9; ++i)
        text += "header line " + QByteArray::number(i) + (i == 1 ? " Filter Settings" : "") + "\n";
    return text + filters;
}

} // namespace

// Registering BandRecord lets it serve as a QTest data column in everyWordAndLimitOfALine_data.
Q_DECLARE_METATYPE(BandRecord)

class tst_filtertextfile : public QObject
{
    Q_OBJECT
private slots:
    void headerLayoutLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");

        // A "Filter 1:" label and doubled blanks between words are accepted.
        QTest::newRow("text before ON, many blanks")
            << QByteArray("Filter  1: ON  PK   Fc 63.0 Hz  Gain -5.0 dB  Q 4.00") << 1 << 1 << 63 << -5.0
            << 4.0;
        // A T60 target replaces the written Q. 385 ms at 100 Hz gives Q 10, 1000 ms is limited to
        // 15, 0 ms gives the lowest Q 0.1, and a value too long for any integer still ends at 15.
        QTest::newRow("T60 385 ms") << QByteArray("ON PK Fc 100 Hz Gain 1 dB Q 4.00 T60 target 385 ms") << 1
                                    << 1 << 100 << 1.0 << 10.0;
        QTest::newRow("T60 1000 ms limited to the knob's 15")
            << QByteArray("ON Modal Fc 100 Hz Gain 1 dB Q 4.00 T60 target 1000 ms") << 1 << 1 << 100 << 1.0
            << 15.0;
        QTest::newRow("T60 0 ms stays above zero")
            << QByteArray("ON PK Fc 100 Hz Gain 1 dB Q 4.00 T60 target 0 ms") << 1 << 1 << 100 << 1.0 << 0.1;
        QTest::newRow("T60 huge stays bounded")
            << QByteArray("ON PK Fc 100 Hz Gain 1 dB Q 4 T60 target 99999999999999999999 ms") << 1 << 1 << 100
            << 1.0 << 15.0;
        // A T60 target with no Q leaves the default 0.707, as a missing Q does, and a missing gain
        // reads as 0 dB.
        QTest::newRow("T60 without Q")
            << QByteArray("ON PK Fc 100 Hz Gain 1 dB T60 target 385 ms") << 1 << 1 << 100 << 1.0 << 0.707;
        QTest::newRow("no gain") << QByteArray("ON LPQ Fc 500 Hz Q 2") << 1 << 2 << 500 << 0.0 << 2.0;
        QTest::newRow("OFF high shelf, no Q")
            << QByteArray("OFF HS Fc 8000 Hz Gain 4 dB") << 0 << 5 << 8000 << 4.0 << 0.707;
        // Frequencies are held to 20-22000 Hz and rounded to whole hertz. 25000 gives 22000, 10
        // gives 20, 99.6 gives 100, and a thirty-digit number gives 22000 without overflowing.
        QTest::newRow("frequency too high")
            << QByteArray("ON PK Fc 25000 Hz Gain 0 dB Q 1") << 1 << 1 << 22000 << 0.0 << 1.0;
        QTest::newRow("frequency too low")
            << QByteArray("ON PK Fc 10 Hz Gain 0 dB Q 1") << 1 << 1 << 20 << 0.0 << 1.0;
        QTest::newRow("frequency rounded")
            << QByteArray("ON PK Fc 99.6 Hz Gain 0 dB Q 1") << 1 << 1 << 100 << 0.0 << 1.0;
        QTest::newRow("frequency huge")
            << QByteArray("ON PK Fc 123456789012345678901234567890 Hz Q 1") << 1 << 1 << 22000 << 0.0 << 1.0;
        // Gains are held to ±12 dB but otherwise kept as written, so 3.14159 dB stays 3.14159.
        QTest::newRow("gain limits") << QByteArray("ON PK Fc 100 Hz Gain 15.3 dB Q 1") << 1 << 1 << 100
                                     << 12.0 << 1.0;
        QTest::newRow("gain negative limit")
            << QByteArray("ON PK Fc 100 Hz Gain -20 dB Q 1") << 1 << 1 << 100 << -12.0 << 1.0;
        QTest::newRow("gain not rounded")
            << QByteArray("ON PK Fc 100 Hz Gain 3.14159 dB Q 1") << 1 << 1 << 100 << 3.14159 << 1.0;
        // With decimal commas, 99,6 Hz becomes 100 Hz and -2,5 dB becomes -2.5 dB.
        QTest::newRow("decimal commas") << QByteArray("Filter  1: ON  PK  Fc 99,6 Hz  Gain -2,5 dB  Q 1,41")
                                        << 1 << 1 << 100 << -2.5 << 1.41;
        // A "Filter:" label without a number is still accepted, and HSC gives the high-shelf type
        // 5.
        QTest::newRow("unnumbered Filter label")
            << QByteArray("Filter: ON HSC Fc 8000 Hz Gain 4 dB Q 0.7") << 1 << 5 << 8000 << 4.0 << 0.7;
    }
    void headerLayoutLines()
    {
        QFETCH(QByteArray, line);
        Table t;
        QVector<BandTable*> targets{&t.table};
        // The one filter lands in record 1 and parseText counts it.
        QCOMPARE(FilterTextFile::parseText(headerLayout(line + "\n"), targets), 1);
        const BandRecord& b = t.records[1];
        QTEST(int(b.status), "status");
        QTEST(b.type, "type");
        QTEST(b.center_frequency, "frequency");
        QTEST(b.gain, "gain");
        QFETCH(double, q);
        // Q is compared within 1e-9 because a Q worked out from a T60 target need not equal the
        // listed double exactly.
        QVERIFY2(qAbs(b.q - q) < 1e-9, qPrintable(QString::number(b.q)));
        QCOMPARE(t.records[0].status, quint8(0)); // the header layout never touches the preamp
        QCOMPARE(t.records[0].gain, -1.0);
        // later bands switched off, their other values kept
        QCOMPARE(t.records[2].status, quint8(0));
        QCOMPARE(t.records[2].center_frequency, 777);
        QCOMPARE(t.records[11].status, quint8(0));
        QCOMPARE(t.records[11].gain, 1.0);
    }

    void preampLayoutLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("preamp");
        QTest::addColumn<int>("preampStatus");
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("status1");
        QTest::addColumn<double>("gain1");
        QTest::addColumn<double>("q1");

        // The preamp is kept to tenths, so -6.35 dB is stored as -6.3 dB. A preamp that is read
        // switches record 0 on.
        QTest::newRow("common tool layout")
            << QByteArray("Preamp: -6.35 dB\nFilter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.41\n") << -6.3 << 1
            << 1 << 1 << -3.5 << 1.41;
        // Q is held to the range 0.1-15.
        QTest::newRow("Q limits low")
            << QByteArray("Preamp: 0 dB\nFilter 1: ON PK Fc 1000 Hz Gain 1 dB Q 0.05\n") << 0.0 << 1 << 1 << 1
            << 1.0 << 0.1;
        QTest::newRow("Q limits high")
            << QByteArray("Preamp: 0 dB\nFilter 1: ON PK Fc 1000 Hz Gain 1 dB Q 30\n") << 0.0 << 1 << 1 << 1
            << 1.0 << 15.0;
        // A plus sign is read as a sign, and the second filter makes parseText return 2.
        QTest::newRow("plus sign is a sign")
            << QByteArray("Preamp: 1 dB\nFilter 1: ON PK Fc 100 Hz Gain +3 dB Q 1\n"
                          "Filter 2: ON PK Fc 200 Hz Gain 2 dB Q 2\n")
            << 1.0 << 1 << 2 << 1 << 3.0 << 1.0;
        QTest::newRow("On is on") << QByteArray("Preamp: 1 dB\nFilter 1: On PK Fc 100 Hz Gain 3 dB Q 1\n")
                                  << 1.0 << 1 << 1 << 1 << 3.0 << 1.0;
        QTest::newRow("preamp with plus")
            << QByteArray("Preamp: +3 dB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\n") << 3.0 << 1 << 1 << 1
            << 3.0 << 1.0;
        // A preamp too large for any integer is limited to -12 dB.
        QTest::newRow("preamp limited")
            << QByteArray("Preamp: -99999999999999999999 dB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\n")
            << -12.0 << 1 << 1 << 1 << 3.0 << 1.0;
        // a preamp line that is not understood sets nothing
        QTest::newRow("preamp not a number")
            << QByteArray("Preamp: 1.2.3 dB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\n") << -1.0 << 0 << 1
            << 1 << 3.0 << 1.0;
        // Preamp and dB are matched in any case, with a decimal comma.
        QTest::newRow("preamp in capitals, decimal comma")
            << QByteArray("PREAMP: -6,1 DB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\n") << -6.1 << 1 << 1 << 1
            << 3.0 << 1.0;
        // The preamp line is taken wherever it stands, even after the filters.
        QTest::newRow("preamp after the filters")
            << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\nPreamp: -3.5 dB\n") << -3.5 << 1 << 1 << 1
            << 3.0 << 1.0;
        // With CRLF line ends both lines are still read, and the trailing carriage return does not
        // spoil Q 0.7.
        QTest::newRow("CRLF") << QByteArray("Preamp: -2 dB\r\nFilter 1: ON HP Fc 80 Hz Gain 0 dB Q 0.7\r\n")
                              << -2.0 << 1 << 1 << 1 << 0.0 << 0.7;
    }
    void preampLayoutLines()
    {
        QFETCH(QByteArray, text);
        Table t;
        QVector<BandTable*> targets{&t.table};
        QTEST(FilterTextFile::parseText(text, targets), "matches");
        QTEST(t.records[0].gain, "preamp");
        QTEST(int(t.records[0].status), "preampStatus");
        QTEST(int(t.records[1].status), "status1");
        QTEST(t.records[1].gain, "gain1");
        QTEST(t.records[1].q, "q1");
    }

    // Every variant users bring: what is read, and what is left out and named.
    void variants_data()
    {
        // Each row carries only the variant's index, so the test can look the variant up again.
        QTest::addColumn<int>("index");
        const QList<filterfiles::Variant> all = filterfiles::variants();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }
    void variants()
    {
        QFETCH(int, index);
        const filterfiles::Variant v = filterfiles::variants().at(index);
        const FilterTextFile::Reading reading = FilterTextFile::read(v.text);
        // The same fields are checked for every variant: encoding, preamp, each filter within
        // 1e-9, the left-out count and the unread lines.
        QCOMPARE(reading.encoding, v.encoding);
        QCOMPARE(reading.preampRead, v.expected.hasPreamp);
        if (v.expected.hasPreamp)
            QCOMPARE(reading.preampDb, v.expected.preampDb);
        QCOMPARE(reading.filters.size(), v.expected.bands.size());
        for (int i = 0; i < v.expected.bands.size(); ++i) {
            const BandRecord& want = v.expected.bands[i];
            const BandRecord& got = reading.filters[i];
            const QByteArray where = "filter " + QByteArray::number(i + 1);
            QVERIFY2(got.status == want.status, where);
            QVERIFY2(got.type == want.type, where);
            QVERIFY2(got.center_frequency == want.center_frequency, where);
            QVERIFY2(qAbs(got.gain - want.gain) < 1e-9, where);
            QVERIFY2(qAbs(got.q - want.q) < 1e-9, where);
        }
        QCOMPARE(reading.filtersLeftOut, v.leftOut);
        // unreadLineNumbers is turned into a QList to match the fixture's type.
        QCOMPARE(QList<int>(reading.unreadLineNumbers.begin(), reading.unreadLineNumbers.end()),
                 v.unreadLines);
        QCOMPARE(reading.unreadLines.size(), v.unreadLines.size());
        QStringList told;
        // Notes are compared as English sentences, so a changed note shows up as a text
        // difference.
        for (const FilterTextFile::ValueNote& note : reading.notes)
            told << FilterImportReport::noteText(note, true);
        QCOMPARE(told, v.named);
    }

    // Every word of a filter line, known and unknown, in three letter cases,
    // and every value outside the device's range: whether the line is taken,
    // the values it gives and what is named about them.
    void everyWordAndLimitOfALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("understood");
        QTest::addColumn<BandRecord>("taken");
        QTest::addColumn<QStringList>("named");

        // cased("Modal") gives "MODAL", "modal" and "Modal", so each word is tried in upper case,
        // lower case and capitalised.
        const auto cased = [](const QByteArray& word) {
            QByteArray capital = word.toLower();
            capital[0] = word.toUpper().at(0);
            return QList<QByteArray>{word.toUpper(), word.toLower(), capital};
        };
        // Ten type words name five filter types, two words each.
        const QPair<QByteArray, int> known[] = {{"PK", FilterPeaking},   {"Modal", FilterPeaking},
                                                {"LP", FilterLowPass},   {"LPQ", FilterLowPass},
                                                {"HP", FilterHighPass},  {"HPQ", FilterHighPass},
                                                {"LS", FilterLowShelf},  {"LSC", FilterLowShelf},
                                                {"HS", FilterHighShelf}, {"HSC", FilterHighShelf}};
        for (const auto& [word, type] : known) {
            for (const QByteArray& w : cased(word))
                QTest::newRow(("type " + w).constData())
                    << "Filter 4: ON " + w + " Fc 250 Hz Gain -2 dB Q 1.5" << true
                    << BandRecord{1, type, 250, -2.0, 1.5} << QStringList();
        }
        // Near misses such as Peak and PKX are refused because the whole word must match, and a
        // refused type word leaves the line unread.
        for (const QByteArray& word : {QByteArray("XX"), QByteArray("QQ"), QByteArray("BP"),
                                       QByteArray("Peak"), QByteArray("None1"), QByteArray("PKX")}) {
            for (const QByteArray& w : cased(word))
                QTest::newRow(("unknown type " + w).constData())
                    << "Filter 4: ON " + w + " Fc 250 Hz Gain -2 dB Q 1.5" << false << BandRecord{}
                    << QStringList();
        }
        for (const QByteArray& on : cased("ON"))
            QTest::newRow(("switch " + on).constData())
                << "Filter 1: " + on + " PK Fc 63 Hz Gain 3 dB Q 2" << true
                << BandRecord{1, FilterPeaking, 63, 3.0, 2.0} << QStringList();
        for (const QByteArray& off : cased("OFF"))
            QTest::newRow(("switch " + off).constData())
                << "Filter 1: " + off + " PK Fc 63 Hz Gain 3 dB Q 2" << true
                << BandRecord{0, FilterPeaking, 63, 3.0, 2.0} << QStringList();
        // Only ON and OFF are accepted in the switch position; any other word there refuses the
        // line.
        QTest::newRow("switch word unknown") << QByteArray("Filter 1: YES PK Fc 63 Hz Gain 3 dB Q 2") << false
                                             << BandRecord{} << QStringList();
        // The other fixed words are matched regardless of case.
        QTest::newRow("other words in any case")
            << QByteArray("filter 2: on pk fc 63 hz gain 3 db q 2") << true
            << BandRecord{1, FilterPeaking, 63, 3.0, 2.0} << QStringList();
        // Extra words refuse the line wherever they stand: before ON or the label, after Q, or
        // between values. So does a label other than Filter.
        QTest::newRow("a word before ON") << QByteArray("Filter 1: xx ON PK Fc 63 Hz Gain 3 dB Q 2") << false
                                          << BandRecord{} << QStringList();
        QTest::newRow("a word before the label") << QByteArray("xx Filter 1: ON PK Fc 63 Hz Gain 3 dB Q 2")
                                                 << false << BandRecord{} << QStringList();
        QTest::newRow("another label")
            << QByteArray("Band 1: ON PK Fc 63 Hz Gain 3 dB Q 2") << false << BandRecord{} << QStringList();
        QTest::newRow("a word after the Q") << QByteArray("Filter 1: ON PK Fc 63 Hz Gain 3 dB Q 2 xx")
                                            << false << BandRecord{} << QStringList();
        QTest::newRow("a word between values") << QByteArray("Filter 1: ON PK Fc 63 Hz xx Gain 3 dB Q 2")
                                               << false << BandRecord{} << QStringList();
        // In a frequency, a comma followed by exactly three digits is a thousands separator and
        // gives a "read as" note. One or four digits after the comma make it a decimal comma with
        // no note. In a gain, 1,500 reads as 1.5.
        QTest::newRow("thousands separator") << QByteArray("Filter 1: ON PK Fc 1,000 Hz Gain 3 dB Q 2")
                                             << true << BandRecord{1, FilterPeaking, 1000, 3.0, 2.0}
                                             << QStringList{"Filter 1 (line 1): Fc 1,000 Hz read as 1000 Hz"};
        // 2,500.6 Hz reads as 2500.6 and rounds to 2501, and the note names it with the written
        // text.
        QTest::newRow("thousands separator and a fraction")
            << QByteArray("Filter 1: ON PK Fc 2,500.6 Hz Gain 3 dB Q 2") << true
            << BandRecord{1, FilterPeaking, 2501, 3.0, 2.0}
            << QStringList{"Filter 1 (line 1): Fc 2,500.6 Hz read as 2501 Hz"};
        // 1,000,000 Hz is beyond the limit, so its single note says "played as" 22000 Hz rather
        // than "read as".
        QTest::newRow("two thousands separators, limited")
            << QByteArray("Filter 1: ON PK Fc 1,000,000 Hz Gain 3 dB Q 2") << true
            << BandRecord{1, FilterPeaking, 22000, 3.0, 2.0}
            << QStringList{"Filter 1 (line 1): Fc 1,000,000 Hz played as 22000 Hz"};
        QTest::newRow("a decimal comma is no separator")
            << QByteArray("Filter 1: ON PK Fc 99,6 Hz Gain 3 dB Q 2") << true
            << BandRecord{1, FilterPeaking, 100, 3.0, 2.0} << QStringList();
        QTest::newRow("four digits after the comma are a fraction")
            << QByteArray("Filter 1: ON PK Fc 1000,0005 Hz Gain 3 dB Q 2") << true
            << BandRecord{1, FilterPeaking, 1000, 3.0, 2.0} << QStringList();
        QTest::newRow("a comma in a gain is a decimal comma")
            << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1,500 dB Q 2") << true
            << BandRecord{1, FilterPeaking, 100, 1.5, 2.0} << QStringList();
        QTest::newRow("frequency below") << QByteArray("Filter 1: ON PK Fc 17 Hz Gain 3 dB Q 2") << true
                                         << BandRecord{1, FilterPeaking, 20, 3.0, 2.0}
                                         << QStringList{"Filter 1 (line 1): Fc 17 Hz played as 20 Hz"};
        QTest::newRow("frequency above") << QByteArray("Filter 1: ON PK Fc 25000 Hz Gain 3 dB Q 2") << true
                                         << BandRecord{1, FilterPeaking, 22000, 3.0, 2.0}
                                         << QStringList{"Filter 1 (line 1): Fc 25000 Hz played as 22000 Hz"};
        // Values exactly at the limits, 20 Hz, 12 dB and Q 15, give no note.
        QTest::newRow("frequency at the limits")
            << QByteArray("Filter 1: ON PK Fc 20 Hz Gain 12 dB Q 15") << true
            << BandRecord{1, FilterPeaking, 20, 12.0, 15.0} << QStringList();
        QTest::newRow("gain below") << QByteArray("Filter 1: ON PK Fc 100 Hz Gain -14.8 dB Q 2") << true
                                    << BandRecord{1, FilterPeaking, 100, -12.0, 2.0}
                                    << QStringList{"Filter 1 (line 1): Gain -14.8 dB played as -12 dB"};
        // Notes quote the value as written, plus sign included.
        QTest::newRow("gain above") << QByteArray("Filter 1: ON PK Fc 100 Hz Gain +15.3 dB Q 2") << true
                                    << BandRecord{1, FilterPeaking, 100, 12.0, 2.0}
                                    << QStringList{"Filter 1 (line 1): Gain +15.3 dB played as 12 dB"};
        QTest::newRow("Q below") << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 0.03") << true
                                 << BandRecord{1, FilterPeaking, 100, 1.0, 0.1}
                                 << QStringList{"Filter 1 (line 1): Q 0.03 played as 0.1"};
        QTest::newRow("Q above") << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 30") << true
                                 << BandRecord{1, FilterPeaking, 100, 1.0, 15.0}
                                 << QStringList{"Filter 1 (line 1): Q 30 played as 15"};
        // The T60 target gives Q 25.97, which the note shows before it is limited to 15. A line
        // without a label is named by its position, filter 1.
        QTest::newRow("Q from a T60 target above")
            << QByteArray("ON Modal Fc 45 Hz Gain -8 dB Q 9 T60 target 1000 ms") << true
            << BandRecord{1, FilterPeaking, 45, -8.0, 15.0}
            << QStringList{"Filter 1 (line 1): Q 25.97 played as 15"};
        // An OFF filter is limited and named too, with one note per value in the order Fc, Gain,
        // Q.
        QTest::newRow("every value out of range")
            << QByteArray("Filter 1: OFF HSC Fc 17 Hz Gain -14.8 dB Q 30") << true
            << BandRecord{0, FilterHighShelf, 20, -12.0, 15.0}
            << QStringList{"Filter 1 (line 1): Fc 17 Hz played as 20 Hz",
                           "Filter 1 (line 1): Gain -14.8 dB played as -12 dB",
                           "Filter 1 (line 1): Q 30 played as 15"};
    }
    void everyWordAndLimitOfALine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, understood);
        QFETCH(BandRecord, taken);
        QFETCH(QStringList, named);
        const FilterTextFile::Reading reading = FilterTextFile::read(line + "\n");
        QStringList told;
        for (const FilterTextFile::ValueNote& note : reading.notes)
            told << FilterImportReport::noteText(note, true);
        QCOMPARE(told, named);
        // A refused line leaves no filter, and its line number and original text are reported as
        // unread.
        if (!understood) {
            QCOMPARE(reading.filters.size(), 0);
            QCOMPARE(reading.unreadLineNumbers, QVector<int>{1});
            QCOMPARE(reading.unreadLines, QStringList{QString::fromLatin1(line)});
            return;
        }
        QCOMPARE(reading.filters.size(), 1);
        QVERIFY(reading.unreadLineNumbers.isEmpty());
        const BandRecord& got = reading.filters.first();
        QCOMPARE(int(got.status), int(taken.status));
        QCOMPARE(got.type, taken.type);
        QCOMPARE(got.center_frequency, taken.center_frequency);
        // Gain and Q are compared exactly, since each expected value is either written in the line
        // or a limit.
        QCOMPARE(got.gain, taken.gain);
        QCOMPARE(got.q, taken.q);
    }

    // Files: where in the file the named values and lines are, the preamp's
    // limit, and what is read from files that hold no filter.
    void filesNameWhatTheyCouldNotTake_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("filters");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QVector<int>>("unread");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("notText");
        QTest::newRow("unknown word, limited Q, thousands")
            << filterfiles::mixedFile() << 2
            << QStringList{"Preamp (line 1): -15 dB played as -12 dB",
                           "Filter 1 (line 2): Fc 1,000 Hz read as 1000 Hz",
                           "Filter 3 (line 4): Q 30 played as 15"}
            << QVector<int>{3} << false << false;
        QTest::newRow("no filter: every line named")
            << filterfiles::curveFileNotFilters() << 0 << QStringList() << QVector<int>{1, 2, 3, 4, 5}
            << false << false;
        QTest::newRow("no filter: an unknown type word")
            << QByteArray("Preamp: -3 dB\nFilter 1: ON QQ Fc 100 Hz Gain 1 dB Q 1\n") << 0 << QStringList()
            << QVector<int>{2} << false << false;
        QTest::newRow("empty") << QByteArray() << 0 << QStringList() << QVector<int>() << true << false;
        // Blanks, tabs and line ends alone count as empty and leave no unread line.
        QTest::newRow("blanks only") << QByteArray(" \r\n\t\n") << 0 << QStringList() << QVector<int>()
                                     << true << false;
        // Bytes holding zeros count as not text. The length is given because of the embedded zero
        // bytes.
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << 0
                                  << QStringList() << QVector<int>() << false << true;
        // Control bytes without any zero also make the input not text, even though a filter-like
        // phrase follows them.
        QTest::newRow("control bytes, no zero")
            << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f Filter 1: ON PK Fc 100 Hz") << 0
            << QStringList() << QVector<int>() << false << true;
    }
    void filesNameWhatTheyCouldNotTake()
    {
        QFETCH(QByteArray, text);
        const FilterTextFile::Reading reading = FilterTextFile::read(text);
        QTEST(int(reading.filters.size()), "filters");
        QStringList told;
        for (const FilterTextFile::ValueNote& note : reading.notes)
            told << FilterImportReport::noteText(note, true);
        QTEST(told, "named");
        QTEST(reading.unreadLineNumbers, "unread");
        QCOMPARE(reading.unreadLines.size(), reading.unreadLineNumbers.size());
        QTEST(reading.empty, "empty");
        QTEST(reading.notText, "notText");
        // None of these rows reports an encoding.
        QVERIFY(reading.encoding.isEmpty());
    }

    // Only a whole line that is understood is read; the rest is named, with its line number.
    void linesNotFullyUnderstood_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("firstUnread");
        // "ON LSC" alone reads as one more title line; the line with "Fc" is named
        QTest::newRow("parts on two lines") << QByteArray("ON LSC\nFc 120 Hz\nGain 2.5 dB\nQ 0.9") << 11;
        QTest::newRow("ON inside a word") << QByteArray("COMMON PK Fc 100 Hz") << 10;
        // A semicolon in the gain makes the line unread rather than a filter without a gain.
        QTest::newRow("a gain the loose reading took for none")
            << QByteArray("Filter  1: ON  PK  Fc 6608 Hz  Gain 6;1 dB  Q 0,70") << 10;
        QTest::newRow("text after the filter")
            << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1 extra") << 10;
        // A unit prefix such as 1k is not read as a number, so the line is unread.
        QTest::newRow("frequency with a unit prefix")
            << QByteArray("Filter 1: ON PK Fc 1k Hz Gain 1 dB Q 1") << 10;
    }
    void linesNotFullyUnderstood()
    {
        QFETCH(QByteArray, line);
        // A good filter follows each bad line, which shows that reading goes on past it.
        const QByteArray text = headerLayout(line + "\nON PK Fc 500 Hz Gain 1 dB Q 2\n");
        const FilterTextFile::Reading reading = FilterTextFile::read(text);
        // Only that good filter, at 500 Hz, is taken.
        QCOMPARE(reading.filters.size(), 1);
        QCOMPARE(reading.filters[0].center_frequency, 500);
        QVERIFY(!reading.unreadLineNumbers.isEmpty());
        QTEST(reading.unreadLineNumbers.first(), "firstUnread");
    }

    // Thirteen bare lines go into two tables at once: both get the same ten filters, three are
    // left out, and band 11 is switched off in each. The right table's band 11 is switched on
    // first to make the switching off visible, while its 777 Hz stays.
    void bothTablesAndTenBandsAtMost()
    {
        QByteArray text;
        for (int i = 1; i <= 13; ++i)
            text += "ON PK Fc " + QByteArray::number(100 * i) + " Hz Gain 1 dB Q 1\n";
        Table left, right;
        right.records[11].status = 1;
        QVector<BandTable*> targets{&left.table, &right.table};
        QCOMPARE(FilterTextFile::parseText(headerLayout(text), targets), 10);
        QCOMPARE(FilterTextFile::read(headerLayout(text)).filtersLeftOut, 3);
        QCOMPARE(left.records[10].center_frequency, 1000);
        QCOMPARE(right.records[10].center_frequency, 1000);
        QCOMPARE(right.records[1].center_frequency, 100);
        // the device plays ten bands: band 11 is off in both tables
        QCOMPARE(left.records[11].status, quint8(0));
        QCOMPARE(right.records[11].status, quint8(0));
        QCOMPARE(right.records[11].center_frequency, 777);
    }

    // Title lines above the first filter are no filter and are not reported.
    void titleLinesAboveTheFilters()
    {
        // Title lines a, b and c are skipped above the first filter without any "Filter Settings"
        // text.
        Table t;
        QVector<BandTable*> targets{&t.table};
        const QByteArray text = "a\nb\nc\nON PK Fc 100 Hz\n";
        QCOMPARE(FilterTextFile::parseText(text, targets), 1);
        QCOMPARE(t.records[1].center_frequency, 100);
        QVERIFY(FilterTextFile::read(text).unreadLineNumbers.isEmpty());
        QCOMPARE(t.records[0].gain, -1.0); // no preamp line: the preamp is not touched
    }

    // Files as users bring them, compared band by band with the values in the file.
    void realWorldFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("bom");
        // Each of the three fixtures is tried plain, with CRLF, with a byte-order mark and with
        // both, giving twelve rows.
        for (const char* name : {"tool with preamp", "older tool", "room measurement"}) {
            QTest::newRow(name) << QString(name) << false << false;
            QTest::newRow(qPrintable(QString(name) + " CRLF")) << QString(name) << true << false;
            QTest::newRow(qPrintable(QString(name) + " BOM")) << QString(name) << false << true;
            QTest::newRow(qPrintable(QString(name) + " CRLF BOM")) << QString(name) << true << true;
        }
    }
    void realWorldFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, crlf);
        QFETCH(bool, bom);
        const filterfiles::Fixture f = filterfiles::byName(fixture);
        // The text is written to user.txt in the working directory so that parse reads it from
        // disk.
        QFile file("user.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(filterfiles::asUserFile(f.text, crlf, bom));
        file.close();

        Table t;
        QVector<BandTable*> targets{&t.table};
        // Only MaxFilters bands can be filled, so a fixture with more filters is compared up to
        // that count.
        const int read = qMin(int(f.expected.bands.size()), FilterTextFile::MaxFilters);
        QCOMPARE(FilterTextFile::parse("user.txt", targets), read);
        if (f.expected.hasPreamp) {
            QCOMPARE(t.records[0].gain, f.expected.preampDb);
            QCOMPARE(t.records[0].status, quint8(1));
        } else {
            // no "Preamp:" line: the preamp stays as it was
            QCOMPARE(t.records[0].gain, -1.0);
            QCOMPARE(t.records[0].status, quint8(0));
        }
        for (int i = 0; i < read; ++i) {
            const BandRecord& want = f.expected.bands[i];
            const BandRecord& got = t.records[i + 1];
            const QByteArray where = "band " + QByteArray::number(i + 1);
            QVERIFY2(got.status == want.status, where);
            QVERIFY2(got.type == want.type, where);
            QVERIFY2(got.center_frequency == want.center_frequency, where);
            // Gain and Q are compared exactly, so the fixture's expected values must equal what
            // parse stores.
            QVERIFY2(got.gain == want.gain, where);
            QVERIFY2(got.q == want.q, where);
        }
        // Bands after the last read filter are switched off but keep their 777 Hz.
        for (int band = read + 1; band <= BandCount; ++band) {
            QCOMPARE(t.records[band].status, quint8(0));
            QCOMPARE(t.records[band].center_frequency, 777);
        }
    }

    // The header layout is kept for files whose filter lines are not of the
    // preamp layout, whatever their first line says.
    void headerFileWithPreampInItsFirstLine()
    {
        QByteArray text = filterfiles::roomMeasurementFile().text;
        // With "Preamp" in its first line, the file is still read in the header layout: the preamp
        // stays untouched and ten filters are read, the first at 63 Hz.
        text.replace("Filter Settings file", "Preamp and filter settings");
        Table t;
        QVector<BandTable*> targets{&t.table};
        QCOMPARE(FilterTextFile::parseText(text, targets), 10);
        QCOMPARE(t.records[0].gain, -1.0);
        QCOMPARE(t.records[0].status, quint8(0));
        QCOMPARE(t.records[1].center_frequency, 63);
    }

    // Nothing readable: no record changes, not even the preamp.
    void noFilterChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A UTF-16 copy of a readable file yields no filter here.
        QTest::newRow("UTF-16") << filterfiles::utf16(filterfiles::toolFileWithPreamp().text);
        // A Q of "." is not a number, so the line is unread and the preamp line above it is not
        // applied.
        QTest::newRow("a Q that is no number")
            << QByteArray("Preamp: 0 dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q .\n");
        QTest::newRow("a curve, not filters") << filterfiles::curveFileNotFilters();
        // Without any filter, the preamp line is not applied either.
        QTest::newRow("preamp line only") << QByteArray("Preamp: -6.5 dB\n");
        QTest::newRow("empty") << QByteArray();
        // A T60 word with no target after it leaves the line half-read, and the line is refused.
        QTest::newRow("half-read lines only")
            << QByteArray("Preamp: 2 dB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1 T60\n");
    }
    void noFilterChangesNothing()
    {
        QFETCH(QByteArray, text);
        Table t;
        // The array is copied by value before parsing, so the comparison sees the old contents.
        const std::array<BandRecord, BandTableSize> before = t.records;
        QVector<BandTable*> targets{&t.table};
        QCOMPARE(FilterTextFile::parseText(text, targets), 0);
        for (int i = 0; i < BandTableSize; ++i) {
            QCOMPARE(t.records[i].status, before[i].status);
            QCOMPARE(t.records[i].type, before[i].type);
            QCOMPARE(t.records[i].center_frequency, before[i].center_frequency);
            QCOMPARE(t.records[i].gain, before[i].gain);
            QCOMPARE(t.records[i].q, before[i].q);
        }
    }

    void exportIsExactAndReadsBack()
    {
        Table t;
        t.records[0] = {1, 0, 0, -3.0, 0.0};
        t.records[1] = {1, 1, 1000, -3.5, 1.41};
        t.records[2] = {0, 4, 80, 6.0, 0.707};
        // 0.70710678 is written with six significant digits as 0.707107, so record 3's gain is not
        // compared after reading back.
        t.records[3] = {1, 5, 8000, 0.70710678, 15.0};
        for (int i = 4; i <= 11; ++i)
            t.records[i] = {0, 2, 632 + i, 0.0, 0.707};
        // Types 1, 4, 5 and 2 are written as PK, LSC, HSC and LP. Numbers take their shortest
        // form, so -3.0 gives -3 and 15.0 gives 15.
        const QByteArray expected = "Preamp: -3 dB\n"
                                    "Filter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.41\n"
                                    "Filter 2: OFF LSC Fc 80 Hz Gain 6 dB Q 0.707\n"
                                    "Filter 3: ON HSC Fc 8000 Hz Gain 0.707107 dB Q 15\n"
                                    "Filter 4: OFF LP Fc 636 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 5: OFF LP Fc 637 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 6: OFF LP Fc 638 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 7: OFF LP Fc 639 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 8: OFF LP Fc 640 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 9: OFF LP Fc 641 Hz Gain 0 dB Q 0.707\n"
                                    "Filter 10: OFF LP Fc 642 Hz Gain 0 dB Q 0.707\n";
        // exportTo writes filters.txt in the working directory and reports success with true.
        QVERIFY(FilterTextFile::exportTo("filters.txt", t.table));
        QFile f("filters.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), expected);

        Table back;
        QVector<BandTable*> targets{&back.table};
        // Reading the file back takes all ten filters and switches the preamp on again.
        QCOMPARE(FilterTextFile::parse("filters.txt", targets), 10);
        QCOMPARE(back.records[0].gain, -3.0);
        QCOMPARE(back.records[0].status, quint8(1));
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(back.records[i].status, t.records[i].status);
            QCOMPARE(back.records[i].type, t.records[i].type);
            QCOMPARE(back.records[i].center_frequency, t.records[i].center_frequency);
        }
        QCOMPARE(back.records[1].gain, -3.5);
        QCOMPARE(back.records[1].q, 1.41);
        QCOMPARE(back.records[11].center_frequency, 777); // band 11 is never written
        QCOMPARE(back.records[11].status, quint8(0));
    }

    void exportToBadPathFails()
    {
        Table t;
        // exportTo returns false for an empty path and for a path in a folder that does not exist,
        // and parse of a missing file takes 0 filters.
        QVERIFY(!FilterTextFile::exportTo(QString(), t.table));
        QVERIFY(!FilterTextFile::exportTo("no/such/folder/f.txt", t.table));
        QVector<BandTable*> targets{&t.table};
        QCOMPARE(FilterTextFile::parse("missing.txt", targets), 0);
    }
};

QTEST_GUILESS_MAIN(tst_filtertextfile)
#include "tst_filtertextfile.moc"
