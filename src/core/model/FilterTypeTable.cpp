/*
 * Holds the filter-type rows in the type combo's order and answers lookups over them by combo
 * index, type code and file word. Each lookup is a linear scan that returns a pointer into static
 * storage, or nullptr (or -1 from indexOf) on a miss. lowPass and highPass drop the gain argument
 * so that makers without a gain fit the Row::filter signature.
 */
#include "core/model/FilterTypeTable.h"

#include "core/model/FilterMath.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

BiquadCoeffs lowPass(double frequency, double, double q)
{
    return makeLowPass(frequency, q);
}

BiquadCoeffs highPass(double frequency, double, double q)
{
    return makeHighPass(frequency, q);
}

// In the type combo's order.
const FilterTypeTable::Row kRows[] = {
    {FilterPeaking, {"PK", "Modal"}, "Peaking filter", "峰值滤波", true, true, true, makePeaking},
    {FilterLowPass, {"LP", "LPQ"}, "Low-pass filter", "低通滤波", false, true, false, lowPass},
    {FilterHighPass, {"HP", "HPQ"}, "High-pass filter", "高通滤波", false, true, false, highPass},
    {FilterLowShelf, {"LSC", "LS"}, "Low-shelf filter", "低滤搁架", true, true, false, makeLowShelf},
    {FilterHighShelf, {"HSC", "HS"}, "High-shelf filter", "高滤搁架", true, true, false, makeHighShelf},
};

constexpr int kCount = int(sizeof(kRows) / sizeof(kRows[0]));

} // namespace

int FilterTypeTable::count()
{
    return kCount;
}

const FilterTypeTable::Row& FilterTypeTable::at(int index)
{
    // index must be in 0..count()-1; atIndex is the form that accepts any index.
    return kRows[index];
}

const FilterTypeTable::Row* FilterTypeTable::atIndex(int index)
{
    return index >= 0 && index < kCount ? &kRows[index] : nullptr;
}

const FilterTypeTable::Row* FilterTypeTable::find(int code)
{
    for (const Row& row : kRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

int FilterTypeTable::indexOf(int code)
{
    const Row* row = find(code);
    // The pointer difference gives the combo position: FilterHighPass is at row 2.
    return row ? int(row - kRows) : -1;
}

const FilterTypeTable::Row* FilterTypeTable::fromFileWord(const QString& word)
{
    // Upper case on both sides, as the reader always compared.
    const QString upper = word.toUpper();
    for (const Row& row : kRows) {
        // The rows list fewer than MaxFileWords words, so the trailing entries are nullptr and are
        // skipped here and below.
        for (const char* known : row.fileWords) {
            if (known && upper == QString::fromLatin1(known).toUpper())
                return &row;
        }
    }
    return nullptr;
}

QString FilterTypeTable::fileWordAlternatives()
{
    QStringList words;
    for (const Row& row : kRows) {
        for (const char* known : row.fileWords) {
            if (known)
                words << QRegularExpression::escape(QLatin1String(known));
        }
    }
    return words.join(QLatin1Char('|'));
}
