#include "core/curves/FilterTextFile.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

int typeFromWord(const QString& word, int previous)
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
    return previous;
}

// A number from a capture; 0 for text that is not a number or not finite.
double toNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double clampDouble(double v, double lo, double hi)
{
    return v >= hi ? hi : (v <= lo ? lo : v);
}

// Splits off the first line (without its line end) and returns the rest.
QString takeLine(QString* text)
{
    const int end = text->indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? *text : text->left(end);
    *text = end < 0 ? QString() : text->mid(end + 1);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

struct FilterMatch
{
    QString onOff, type, frequency, gain, q, t60;
};

void applyMatch(const FilterMatch& m, int band, const QVector<BandTable*>& targets)
{
    const double rawFrequency = toNumber(m.frequency);
    qDebug() << "FC1" << rawFrequency;
    // Clamp before the integer conversion: a huge number must not overflow.
    const double clampedFrequency =
        clampDouble(rawFrequency, FilterTextFile::MinFrequencyHz, FilterTextFile::MaxFrequencyHz);
    const int frequency = QString::number(clampedFrequency, 'f', 0).toInt();
    qDebug() << "FC2" << frequency;

    const double gain = m.gain.isEmpty() ? 0.0
                                         : clampDouble(toNumber(m.gain), -FilterTextFile::GainLimitDb,
                                                       FilterTextFile::GainLimitDb);

    double q = DefaultBandQ;
    if (!m.q.isEmpty()) {
        if (!m.t60.isEmpty()) {
            const double t60 = toNumber(m.t60);
            qDebug() << "T60.toDouble()" << t60;
            // A T60 target may ask for more than the knob's 15, but a Q of 0 or
            // an unbounded one would break the curves and the device code.
            q = clampDouble(t60 / 38.5, FilterTextFile::MinQ, 1000.0);
            qDebug() << "T60.toDouble()/38.5" << q;
        } else {
            q = clampDouble(toNumber(m.q), FilterTextFile::MinQ, FilterTextFile::MaxQ);
        }
    }
    qDebug().noquote() << "data:" << m.onOff << m.type << m.frequency << m.gain << m.q;

    for (BandTable* table : targets) {
        BandRecord& r = *(*table)[band];
        r.status = m.onOff == QLatin1String("ON") ? 1 : 0;
        r.type = typeFromWord(m.type, r.type);
        r.center_frequency = frequency;
        r.gain = gain;
        r.q = q;
        sanitizeExternalBand(r);
    }
}

// Every match of a layout's filter expression, in text order.
QVector<FilterMatch> collectMatches(const QRegularExpression& expression, const QString& text, bool withT60)
{
    QVector<FilterMatch> matches;
    QRegularExpressionMatchIterator it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.append(FilterMatch{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5),
                                   withT60 ? m.captured(6) : QString()});
    }
    return matches;
}

} // namespace

int FilterTextFile::parseText(const QByteArray& bytes, const QVector<BandTable*>& targets)
{
    static const QRegularExpression preampLine(QStringLiteral("Preamp: ([\\d.-]+) dB"));
    static const QRegularExpression preampFilter(
        QStringLiteral("Filter \\d+: (\\w+) (\\w+) Fc ([\\d.]+) Hz Gain ([\\d.-]+) dB Q ([\\d.]+)"));
    static const QRegularExpression headerFilter(
        QStringLiteral("(ON|OFF)\\s+(\\w+)\\s+Fc\\s+(\\d+(?:\\.\\d+)?)\\s*(?:Hz)?\\s*(?:Gain\\s+([+-]?\\d+(?:"
                       "\\.\\d+)?)\\s*dB)?"
                       "\\s*(?:Q\\s+(\\d+(?:\\.\\d+)?))?\\s*(?:T60 target\\s+(\\d+)\\s*ms)?"));

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1); // a byte-order mark is no part of the first line
    QString rest = text;
    const QString first = takeLine(&rest);
    qDebug().noquote() << "tem_string:tem_string" << first;

    // The layout follows what the file holds. Filter lines of the preamp
    // layout are read in that layout, with or without a "Preamp" first line
    // (older files have none, and their filter 1 stands on line 1); every
    // other file has nine header lines before its filters.
    const bool hasPreampLine = first.contains(QLatin1String("Preamp"));
    const QString preampLayoutText = hasPreampLine ? rest : text;
    // Lines 2 to 9 are the header layout's header; a file of nine lines or
    // fewer holds no filter in that layout.
    QString headerLayoutText = rest;
    QStringList headerLines;
    for (int line = 2; line <= 9 && !headerLayoutText.isEmpty(); ++line)
        headerLines << takeLine(&headerLayoutText);
    if (headerLines.size() < 8)
        headerLayoutText.clear();

    const QVector<FilterMatch> preampMatches = collectMatches(preampFilter, preampLayoutText, false);
    const QVector<FilterMatch> headerMatches = collectMatches(headerFilter, headerLayoutText, true);
    // Lines of both kinds (rare): a "Preamp" first line decides, else the layout that reads more.
    const bool preampLayout =
        !preampMatches.isEmpty() && (hasPreampLine || preampMatches.size() >= headerMatches.size());
    const QVector<FilterMatch>& matches = preampLayout ? preampMatches : headerMatches;
    if (!preampLayout) {
        for (int i = 0; i < headerLines.size(); ++i)
            qDebug().noquote() << QStringLiteral("tem_string:tem_string%1").arg(i + 2) << headerLines.at(i);
    }
    qDebug().noquote() << "tem_content:" << (preampLayout ? preampLayoutText : headerLayoutText).left(4096);

    // A file without a readable filter (another format, decimal commas) changes nothing at all.
    if (matches.isEmpty()) {
        qDebug() << "no filter read";
        return 0;
    }

    if (preampLayout && hasPreampLine) {
        const QString captured = preampLine.match(first).captured(1);
        qDebug().noquote() << "preampValue:" << captured;
        const double level = clampDouble(toNumber(captured), -GainLimitDb, GainLimitDb);
        const double rounded = QString::number(level, 'f', 1).toDouble();
        qDebug() << "preampValue2:" << rounded;
        for (BandTable* table : targets) {
            BandRecord& preamp = *(*table)[0];
            preamp.gain = rounded;
            preamp.status = 1;
        }
    }

    const int count = qMin(int(matches.size()), BandCount);
    for (int band = 1; band <= count; ++band)
        applyMatch(matches.at(band - 1), band, targets);
    return count;
}

int FilterTextFile::parse(const QString& path, const QVector<BandTable*>& targets)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return parseText(file.readAll(), targets);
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
