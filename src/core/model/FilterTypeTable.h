#pragma once

class QString;
struct BiquadCoeffs;

// Filter type codes as stored in a record and in configuration files, and
// sent to the device.
enum FilterType : int
{
    FilterPeaking = 1,
    FilterLowPass = 2,
    FilterHighPass = 3,
    FilterLowShelf = 4,
    FilterHighShelf = 5,
};

// The filter types a band can hold, one row each, in the order of the band
// rows' type combo boxes (entry index = row index). Whatever lists, counts,
// names, reads or writes filter types asks here: a new type is its code above
// and its row (with a maker in FilterMath when its curve is new).
class FilterTypeTable
{
public:
    static constexpr int MaxFileWords = 3;

    struct Row
    {
        int code;
        // Its words in filter text files, read in any letter case; the first
        // is the one the export writes.
        const char* fileWords[MaxFileWords];
        const char* english; // the type combo's entry
        const char* chinese;
        bool usesGain;        // false: the gain stays 0 dB and cannot be edited
        bool usesQ;           // false: the curve ignores the Q
        bool centerFrequency; // the frequency caption says centre, else corner
        // The curve; gain in dB (0 for a type without gain).
        BiquadCoeffs (*filter)(double frequency, double gainDb, double q);
    };

    static int count();
    // Row `index` of 0..count() - 1, as the type combo lists it.
    static const Row& at(int index);
    // The same, or nullptr for an index outside the table (a combo without an entry).
    static const Row* atIndex(int index);
    // The row of a type code, or nullptr for a code not in the table.
    static const Row* find(int code);
    // The combo entry of a type code; -1 (no entry) for a code not in the table.
    static int indexOf(int code);
    // The type a filter file's word names, in any letter case; nullptr when
    // no type has that word.
    static const Row* fromFileWord(const QString& word);
    // Every file word, escaped and joined by "|" for a regular expression.
    static QString fileWordAlternatives();
};
