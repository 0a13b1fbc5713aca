#include "core/curves/FilterTextFile.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

int typeFromWord(const QString& word)
{
    if (word == QLatin1String("PK") || word == QLatin1String("Modal"))
        return FilterPeaking;
    if (word == QLatin1String("LP") || word == QLatin1String("LPQ"))
        return FilterLowPass;
    if (word == QLatin1String("HP") || word == QLatin1String("HPQ"))
        return FilterHighPass;
    if (word == QLatin1String("LS") || word == QLatin1String("LSC"))
        return FilterLowShelf;
    if (word == QLatin1String("HS") || word == QLatin1String("HSC"))
        return FilterHighShelf;
    return 0; // not known: the band keeps its type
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

double clampDouble(double v, double lo, double hi)
{
    return v >= hi ? hi : (v <= lo ? lo : v);
}

// Numbers as files write them: "63", "63.0", "6,1", ".5"; signed for gains.
#define KO_NUMBER "(\\d+(?:[.,]\\d*)?|[.,]\\d+)"
#define KO_SIGNED "([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))"

const QRegularExpression& preampExpression()
{
    static const QRegularExpression e(QStringLiteral("^\\s*preamp\\s*:\\s*" KO_SIGNED "\\s*(?:dB)?\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return e;
}

// A whole filter line. Captures: 1 the on/off word after a "Filter N:" label,
// 2 ON or OFF after any other (or no) label, 3 type word, 4 frequency, 5 gain,
// 6 Q, 7 T60 target in ms.
const QRegularExpression& filterExpression()
{
    static const QRegularExpression e(QStringLiteral(
        "^\\s*(?:Filter\\s*\\d*\\s*:\\s*(\\w+)|(?:.*[\\s:])?(ON|OFF))\\s+(\\w+)\\s+Fc\\s+" KO_NUMBER
        "\\s*(?:Hz)?(?:\\s+Gain\\s+" KO_SIGNED "\\s*dB)?(?:\\s+Q\\s+" KO_NUMBER
        ")?(?:\\s+T60 target\\s+(\\d+)\\s*ms)?\\s*$"));
    return e;
}

#undef KO_NUMBER
#undef KO_SIGNED

// An unused slot of a filter list: "Filter 3: OFF None".
const QRegularExpression& emptySlotExpression()
{
    static const QRegularExpression e(
        QStringLiteral("^\\s*(?:Filter\\s*\\d*\\s*:\\s*)?(?:ON|OFF)\\s+None\\s*$"));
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

BandRecord filterFrom(const QRegularExpressionMatch& m)
{
    const QString onOff = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    const QString frequencyText = m.captured(4);
    const QString gainText = m.captured(5);
    const QString qText = m.captured(6);
    const QString t60Text = m.captured(7);

    const double rawFrequency = toNumber(frequencyText);
    qDebug() << "FC1" << rawFrequency;
    // Clamp before the integer conversion: a huge number must not overflow.
    const double clampedFrequency =
        clampDouble(rawFrequency, FilterTextFile::MinFrequencyHz, FilterTextFile::MaxFrequencyHz);
    const int frequency = QString::number(clampedFrequency, 'f', 0).toInt();
    qDebug() << "FC2" << frequency;

    const double gain = gainText.isEmpty() ? 0.0
                                           : clampDouble(toNumber(gainText), -FilterTextFile::GainLimitDb,
                                                         FilterTextFile::GainLimitDb);
    double q = DefaultBandQ;
    if (!qText.isEmpty()) {
        double wanted = toNumber(qText);
        if (!t60Text.isEmpty()) {
            wanted = toNumber(t60Text) / 38.5;
            qDebug() << "T60.toDouble()" << toNumber(t60Text) << "T60.toDouble()/38.5" << wanted;
        }
        // The knob's range, whatever the file asks: the device plays no more.
        q = clampDouble(wanted, FilterTextFile::MinQ, FilterTextFile::MaxQ);
    }
    qDebug().noquote() << "data:" << onOff << m.captured(3) << frequencyText << gainText << qText;

    BandRecord r;
    r.status = onOff == QLatin1String("ON") ? 1 : 0;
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
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
        return QStringLiteral("UTF-16");
    return QString();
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

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1); // a byte-order mark is no part of the first line
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    qDebug().noquote() << "tem_string:tem_string" << lines.value(0);

    bool titleLines = true; // lines above the first preamp or filter line
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty() || commentExpression().match(line).hasMatch() ||
            emptySlotExpression().match(line).hasMatch())
            continue;
        const QRegularExpressionMatch filter = filterExpression().match(line);
        if (filter.hasMatch()) {
            titleLines = false;
            if (reading.filters.size() < MaxFilters)
                reading.filters.append(filterFrom(filter));
            else
                ++reading.filtersLeftOut;
            continue;
        }
        const QRegularExpressionMatch preamp = preampExpression().match(line);
        if (preamp.hasMatch() && !reading.preampRead) {
            titleLines = false;
            qDebug().noquote() << "preampValue:" << preamp.captured(1);
            const double level = clampDouble(toNumber(preamp.captured(1)), -GainLimitDb, GainLimitDb);
            reading.preampRead = true;
            reading.preampDb = QString::number(level, 'f', 1).toDouble() + 0.0;
            qDebug() << "preampValue2:" << reading.preampDb;
            continue;
        }
        // A title or notes above the filters are no filter; a second preamp
        // line or a line that half reads as one is reported.
        if (titleLines && !preamp.hasMatch() && !attemptExpression().match(line).hasMatch())
            continue;
        reading.unreadLineNumbers.append(i + 1);
        reading.unreadLines.append(line.trimmed());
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
    QByteArray text = "Preamp: " + number(table[0]->gain) + " dB\n";
    qDebug() << "exportToTXT:" << table[0]->gain;
    for (int band = 1; band <= 10; ++band) {
        const BandRecord& r = *table[band];
        qDebug() << "exportToTXT:" << r.status << r.type << r.center_frequency << r.gain << r.q;
        static const char* const words[] = {"PK ", "LP ", "HP ", "LSC ", "HSC "};
        const char* word = (r.type >= 1 && r.type <= 5) ? words[r.type - 1] : "";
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
