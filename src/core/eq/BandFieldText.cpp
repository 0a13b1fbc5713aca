#include "core/eq/BandFieldText.h"

#include "core/model/GainRegister.h"
#include "core/model/ValueEncodings.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

QString withoutUnit(QString text, const QString& unit)
{
    return text.remove(unit, Qt::CaseInsensitive);
}

// The one reading rule of every typed field: blanks around a plain decimal
// number, a sign, digits, a point or a comma before the fraction. No
// exponent, no "inf" or "nan".
const QRegularExpression& typedNumber()
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)([0-9]*)(?:[.,]([0-9]*))?\\s*$"));
    return number;
}

bool hasDigits(const QRegularExpressionMatch& match)
{
    return match.hasMatch() && (!match.captured(2).isEmpty() || !match.captured(3).isEmpty());
}

// The typed number as a double; NaN when it is not one. Digits past what a
// double holds read as the largest double, above every limit.
double readNumber(const QString& text)
{
    const QRegularExpressionMatch match = typedNumber().match(text);
    if (!hasDigits(match))
        return std::nan("");
    const QString plain = match.captured(1) +
                          (match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2)) +
                          QLatin1Char('.') + match.captured(3) + QLatin1Char('0');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    const double huge = std::numeric_limits<double>::max();
    return match.captured(1) == QLatin1String("-") ? -huge : huge;
}

void tell(bool* isNumber, bool value)
{
    if (isNumber)
        *isNumber = value;
}

} // namespace

QString BandFieldText::frequencyText(int hz)
{
    return QString::number(hz) + QLatin1String("Hz");
}

QString BandFieldText::gainText(double db)
{
    QString text = QString::number(db, 'f', 1);
    if (text == QLatin1String("-0.0")) // a small cut rounds to no gain, not to a negative zero
        text.remove(0, 1);
    return text + QLatin1String("dB");
}

QString BandFieldText::qText(double q)
{
    return QString::number(q, 'f', 4);
}

int BandFieldText::parseFrequency(const QString& text, bool* isNumber)
{
    const QRegularExpressionMatch match = typedNumber().match(withoutUnit(text, QStringLiteral("Hz")));
    const bool digitsSeen = hasDigits(match);
    tell(isNumber, digitsSeen);
    if (!digitsSeen)
        return DefaultFrequency;
    if (match.captured(1) == QLatin1String("-"))
        return DefaultFrequency;
    // Any number of digits is still a number: one too long for an int is above the limit anyway.
    QString digits = match.captured(2);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 9)
        return MaxFrequency;
    // Whole Hz: a fraction of a half or more counts as one more.
    const QString fraction = match.captured(3);
    const int hz = digits.toInt() + (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5') ? 1 : 0);
    if (hz > MaxFrequency)
        return MaxFrequency;
    if (hz < MinFrequency)
        return DefaultFrequency;
    return hz;
}

double BandFieldText::parseGain(const QString& text, bool* isNumber)
{
    const double value = readNumber(withoutUnit(text, QStringLiteral("dB")));
    tell(isNumber, !std::isnan(value));
    if (std::isnan(value))
        return 0.0;
    if (value >= MaxGain)
        return MaxGain;
    return std::max(-MaxGain, value);
}

int BandFieldText::parseQCode(const QString& text, bool* isNumber)
{
    const double value = readNumber(text);
    tell(isNumber, !std::isnan(value));
    if (std::isnan(value))
        return DefaultQCode;
    if (value > MaxQCode / 10000.0)
        return MaxQCode;
    // Below the smallest code the text is no Q; the typed value decides, not its rounding.
    if (value < 1 / 10000.0)
        return DefaultQCode;
    return encodeQRegister(value);
}

double BandFieldText::knobGain(int knobValue)
{
    return knobValue / 10.0 * 0.5;
}

double BandFieldText::roundedGain(double db)
{
    return QString::number(db, 'f', 1).toDouble() + 0.0; // + 0.0 turns -0.0 into 0.0
}

double BandFieldText::deviceStepGain(double db, bool tenthDb)
{
    return GainRegister::deviceStep(db, GainRegister::unitOf(tenthDb));
}

int BandFieldText::gainKnobValue(double db)
{
    return int(std::trunc(db * 20.0));
}

int BandFieldText::gainKnobPosition(double db)
{
    return int(std::trunc(db * 2.0));
}
