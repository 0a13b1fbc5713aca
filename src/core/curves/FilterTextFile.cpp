#include "core/curves/FilterTextFile.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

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

    QString rest = QString::fromUtf8(bytes);
    const QString first = takeLine(&rest);
    qDebug().noquote() << "tem_string:tem_string" << first;

    const bool preampLayout = first.contains(QLatin1String("Preamp"));
    if (preampLayout) {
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
    } else {
        for (int line = 2; line <= 9; ++line) {
            if (rest.isEmpty())
                return 0; // nine lines or fewer: no filter
            const QString header = takeLine(&rest);
            qDebug().noquote() << QStringLiteral("tem_string:tem_string%1").arg(line) << header;
        }
    }
    qDebug().noquote() << "tem_content:" << rest.left(4096);

    const QRegularExpression& expression = preampLayout ? preampFilter : headerFilter;
    int band = 0;
    QRegularExpressionMatchIterator it = expression.globalMatch(rest);
    while (it.hasNext() && band < BandCount) {
        const QRegularExpressionMatch match = it.next();
        FilterMatch m{match.captured(1), match.captured(2), match.captured(3),
                      match.captured(4), match.captured(5), preampLayout ? QString() : match.captured(6)};
        ++band;
        applyMatch(m, band, targets);
    }
    return band;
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
