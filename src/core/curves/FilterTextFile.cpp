#include "core/curves/FilterTextFile.h"

#include "core/model/FilterTypeTable.h"
#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

int typeFromWord(const QString& word)
{
    const FilterTypeTable::Row* type = FilterTypeTable::fromFileWord(word);
    return type ? type->code : 0; // not known: the line is not understood
}

// A number from a capture, a decimal comma read as a point; 0 when it is not
// a finite number.
double toNumber(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// "1,000" and "12,500.5": commas before groups of exactly three digits.
bool hasThousandsSeparators(const QString& text)
{
    static const QRegularExpression e(QStringLiteral("^\\d{1,3}(?:,\\d{3})+(?:\\.\\d*)?$"));
    return e.match(text).hasMatch();
}

double clampDouble(double v, double lo, double hi)
{
    return v >= hi ? hi : (v <= lo ? lo : v);
}

// Numbers as files write them: "63", "63.0", "6,1", ".5"; signed for gains.
#define KO_NUMBER "(\\d+(?:[.,]\\d*)?|[.,]\\d+)"
// A frequency may also separate thousands: "1,000", "12,500.5".
#define KO_FREQUENCY "(\\d{1,3}(?:,\\d{3})+(?:\\.\\d*)?|\\d+(?:[.,]\\d*)?|[.,]\\d+)"
#define KO_SIGNED "([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))"

const QRegularExpression& preampExpression()
{
    static const QRegularExpression e(QStringLiteral("^\\s*preamp\\s*:\\s*" KO_SIGNED "\\s*(?:dB)?\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return e;
}

// A whole filter line, every word of it known (in any letter case): an
// optional "Filter N:" label, ON or OFF, the type word, then the values.
// Captures: 1 the label's number, 2 ON or OFF, 3 type word, 4 frequency, 5 gain,
// 6 Q, 7 T60 target in ms.
const QRegularExpression& filterExpression()
{
    static const QRegularExpression e(
        QStringLiteral("^\\s*(?:Filter\\s*(\\d*)\\s*:\\s*)?(ON|OFF)\\s+(") +
            FilterTypeTable::fileWordAlternatives() +
            QStringLiteral(")\\s+"
                           "Fc\\s+" KO_FREQUENCY "\\s*(?:Hz)?(?:\\s+Gain\\s+" KO_SIGNED
                           "\\s*dB)?(?:\\s+Q\\s+" KO_NUMBER ")?(?:\\s+T60 target\\s+(\\d+)\\s*ms)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return e;
}

#undef KO_NUMBER
#undef KO_FREQUENCY
#undef KO_SIGNED

// An unused slot of a filter list: "Filter 3: OFF None".
const QRegularExpression& emptySlotExpression()
{
    static const QRegularExpression e(
        QStringLiteral("^\\s*(?:Filter\\s*\\d*\\s*:\\s*)?(?:ON|OFF)\\s+None\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return e;
}

const QRegularExpression& commentExpression()
{
    static const QRegularExpression e(QStringLiteral("^\\s*(?:#|;|//)"));
    return e;
}

// A line that tried to say a preamp or a filter; never taken for a title line.
const QRegularExpression& attemptExpression()
{
    static const QRegularExpression e(QStringLiteral("preamp|\\bFc\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    return e;
}

using ValueNote = FilterTextFile::ValueNote;

// The number of a "Filter 007:" label as the user reads it ("7"); empty for none.
QString labelNumber(const QString& digits)
{
    QString number = digits;
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

void noteValue(QVector<ValueNote>* notes, int filter, const QString& label, int line, ValueNote::Field field,
               const QString& written, double taken, bool limited)
{
    ValueNote note;
    note.filter = filter;
    note.label = label;
    note.line = line;
    note.field = field;
    note.written = written;
    note.taken = taken;
    note.limited = limited;
    notes->append(note);
}

// Filter `number` (1.. in file order) of a matching line; values brought into
// the device's range are noted, a frequency that is no whole number is told
// through `frequencyRounded`.
BandRecord filterFrom(const QRegularExpressionMatch& m, int number, int line, QVector<ValueNote>* notes,
                      bool* frequencyRounded)
{
    const QString label = labelNumber(m.captured(1));
    const QString onOff = m.captured(2);
    const QString frequencyText = m.captured(4);
    const QString gainText = m.captured(5);
    const QString qText = m.captured(6);
    const QString t60Text = m.captured(7);

    const bool thousands = hasThousandsSeparators(frequencyText);
    const double rawFrequency =
        toNumber(thousands ? QString(frequencyText).remove(QLatin1Char(',')) : frequencyText);
    qDebug() << "FC1" << rawFrequency;
    // Clamp before the integer conversion: a huge number must not overflow.
    const double clampedFrequency =
        clampDouble(rawFrequency, FilterTextFile::MinFrequencyHz, FilterTextFile::MaxFrequencyHz);
    const int frequency = QString::number(clampedFrequency, 'f', 0).toInt();
    qDebug() << "FC2" << frequency;
    const bool frequencyLimited = clampedFrequency != rawFrequency;
    if (frequencyLimited || thousands)
        noteValue(notes, number, label, line, ValueNote::Frequency, frequencyText, frequency,
                  frequencyLimited);
    else if (frequency != rawFrequency)
        *frequencyRounded = true;

    double gain = 0.0;
    if (!gainText.isEmpty()) {
        const double wanted = toNumber(gainText);
        gain = clampDouble(wanted, -FilterTextFile::GainLimitDb, FilterTextFile::GainLimitDb);
        if (gain != wanted)
            noteValue(notes, number, label, line, ValueNote::Gain, gainText, gain, true);
    }
    double q = DefaultBandQ;
    if (!qText.isEmpty()) {
        double wanted = toNumber(qText);
        QString written = qText;
        if (!t60Text.isEmpty()) {
            wanted = toNumber(t60Text) / 38.5;
            written = QString::number(wanted, 'g', 4);
            qDebug() << "T60.toDouble()" << toNumber(t60Text) << "T60.toDouble()/38.5" << wanted;
        }
        // The knob's range, whatever the file asks: the device plays no more.
        q = clampDouble(wanted, FilterTextFile::MinQ, FilterTextFile::MaxQ);
        if (q != wanted)
            noteValue(notes, number, label, line, ValueNote::Q, written, q, true);
    }
    qDebug().noquote() << "data:" << onOff << m.captured(3) << frequencyText << gainText << qText;

    BandRecord r;
    r.status = onOff.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    r.type = typeFromWord(m.captured(3));
    r.center_frequency = frequency;
    r.gain = gain;
    r.q = q;
    return r;
}

// Text the reader does not decode; empty when it is ASCII or UTF-8.
QString unreadableEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) ||
        bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16");
    if (!bytes.contains('\0'))
        return QString();
    // UTF-16 without a mark: in text of Latin letters every other byte is 0.
    const int pairs = int(qMin(bytes.size(), 4096) / 2);
    int zeroEven = 0;
    int zeroOdd = 0;
    for (int i = 0; i < pairs; ++i) {
        zeroEven += bytes.at(2 * i) == '\0' ? 1 : 0;
        zeroOdd += bytes.at(2 * i + 1) == '\0' ? 1 : 0;
    }
    const int most = pairs - pairs / 10;
    if (pairs > 0 && ((zeroOdd >= most && zeroEven == 0) || (zeroEven >= most && zeroOdd == 0)))
        return QStringLiteral("UTF-16");
    return QString();
}

// Bytes that are no text at all: a zero byte outside UTF-16, or control
// characters a text file does not hold.
bool notText(const QByteArray& bytes)
{
    const int size = int(qMin(bytes.size(), 8192));
    int controls = 0;
    for (int i = 0; i < size; ++i) {
        const uchar c = uchar(bytes.at(i));
        if (c == 0)
            return true;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A)
            ++controls;
    }
    return controls * 100 > size; // more than one in a hundred
}

} // namespace

FilterTextFile::Reading FilterTextFile::read(const QByteArray& bytes)
{
    Reading reading;
    reading.opened = true;
    reading.encoding = unreadableEncoding(bytes);
    if (!reading.encoding.isEmpty()) {
        qDebug() << "filter file encoding not read:" << reading.encoding;
        return reading;
    }
    if (notText(bytes)) {
        qDebug() << "filter file is not text";
        reading.notText = true;
        return reading;
    }

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1); // a byte-order mark is no part of the first line
    reading.empty = text.trimmed().isEmpty();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    qDebug().noquote() << "tem_string:tem_string" << lines.value(0);

    bool titleLines = true; // lines above the first preamp or filter line
    QVector<int> titleLineNumbers;
    int filtersSeen = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty() || commentExpression().match(line).hasMatch() ||
            emptySlotExpression().match(line).hasMatch())
            continue;
        const QRegularExpressionMatch filter = filterExpression().match(line);
        if (filter.hasMatch()) {
            titleLines = false;
            ++filtersSeen;
            reading.labels.append(labelNumber(filter.captured(1)));
            if (reading.filters.size() < MaxFilters)
                reading.filters.append(
                    filterFrom(filter, filtersSeen, i + 1, &reading.notes, &reading.frequenciesRounded));
            else
                ++reading.filtersLeftOut;
            continue;
        }
        const QRegularExpressionMatch preamp = preampExpression().match(line);
        if (preamp.hasMatch() && !reading.preampRead) {
            titleLines = false;
            qDebug().noquote() << "preampValue:" << preamp.captured(1);
            const double wanted = toNumber(preamp.captured(1));
            const double level = clampDouble(wanted, -GainLimitDb, GainLimitDb);
            reading.preampRead = true;
            reading.preampDb = QString::number(level, 'f', 1).toDouble() + 0.0;
            if (level != wanted)
                noteValue(&reading.notes, 0, QString(), i + 1, ValueNote::Preamp, preamp.captured(1),
                          reading.preampDb, true);
            else if (reading.preampDb != level)
                reading.preampRounded = true;
            qDebug() << "preampValue2:" << reading.preampDb;
            continue;
        }
        // A title or notes above the filters are no filter; a second preamp
        // line or a line that half reads as one is reported.
        if (titleLines && !preamp.hasMatch() && !attemptExpression().match(line).hasMatch()) {
            titleLineNumbers.append(i + 1);
            continue;
        }
        reading.unreadLineNumbers.append(i + 1);
        reading.unreadLines.append(line.trimmed());
    }
    if (reading.filters.isEmpty() && !titleLineNumbers.isEmpty()) {
        // Nothing was read: the lines taken for titles were not understood either.
        QVector<int> numbers = titleLineNumbers + reading.unreadLineNumbers;
        std::sort(numbers.begin(), numbers.end());
        reading.unreadLineNumbers = numbers;
        reading.unreadLines.clear();
        for (int number : numbers)
            reading.unreadLines.append(lines.at(number - 1).trimmed());
    }
    qDebug() << "filters read:" << reading.filters.size() << "left out:" << reading.filtersLeftOut
             << "lines not read:" << reading.unreadLineNumbers;
    return reading;
}

FilterTextFile::Reading FilterTextFile::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Reading();
    return read(file.readAll());
}

int FilterTextFile::apply(const Reading& reading, const QVector<BandTable*>& targets, GainRule bandGain)
{
    // A file without a readable filter (another format, another encoding) changes nothing at all.
    if (reading.filters.isEmpty())
        return 0;
    const int count = int(reading.filters.size());
    for (BandTable* table : targets) {
        if (reading.preampRead) {
            BandRecord& preamp = *(*table)[0];
            preamp.gain = reading.preampDb;
            preamp.status = 1;
        }
        for (int band = 1; band <= BandCount; ++band) {
            BandRecord& r = *(*table)[band];
            if (band > count) {
                r.status = 0; // the file does not use it
                continue;
            }
            const BandRecord& read = reading.filters.at(band - 1);
            r.status = read.status;
            if (read.type != 0)
                r.type = read.type;
            r.center_frequency = read.center_frequency;
            r.gain = bandGain ? bandGain(read.gain) : read.gain;
            r.q = read.q;
            sanitizeExternalBand(r);
        }
    }
    return count;
}

int FilterTextFile::parse(const QString& path, const QVector<BandTable*>& targets)
{
    return apply(readFile(path), targets);
}

int FilterTextFile::parseText(const QByteArray& bytes, const QVector<BandTable*>& targets)
{
    return apply(read(bytes), targets);
}

QByteArray FilterTextFile::exportText(const BandTable& table)
{
    // A text stream writes doubles with six significant digits, shortest form.
    auto number = [](double v) { return QString::number(v, 'g', 6).toLatin1(); };
    // A switched-off preamp plays no gain: the file says what plays.
    const double preampDb = table[0]->status != 0 ? table[0]->gain : 0.0;
    QByteArray text = "Preamp: " + number(preampDb) + " dB\n";
    qDebug() << "exportToTXT:" << table[0]->gain;
    for (int band = 1; band <= 10; ++band) {
        const BandRecord& r = *table[band];
        qDebug() << "exportToTXT:" << r.status << r.type << r.center_frequency << r.gain << r.q;
        const FilterTypeTable::Row* type = FilterTypeTable::find(r.type);
        const QByteArray word = type ? QByteArray(type->fileWords[0]) + ' ' : QByteArray();
        text += "Filter " + QByteArray::number(band) + ": " + (r.status != 0 ? "ON " : "OFF ") + word +
                "Fc " + QByteArray::number(r.center_frequency) + " Hz Gain " + number(r.gain) + " dB Q " +
                number(r.q) + "\n";
    }
    return text;
}

bool FilterTextFile::exportTo(const QString& path, const BandTable& table)
{
    if (path.isEmpty() || !SafeFile::writeAll(path, exportText(table))) {
        qDebug() << "FILE_ERR";
        return false;
    }
    return true;
}
