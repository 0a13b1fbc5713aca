#pragma once

#include "core/model/BandTables.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Filter lists as plain text, read line by line: an optional "Preamp: -3.0 dB"
// line (any letter case, anywhere) and filter lines such as
// "Filter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.41" (numbered or not, decimal
// points or commas), or a room-measurement tool's aligned "ON PK Fc 63.0 Hz
// Gain -5.0 dB Q 4.00 [T60 target 385 ms]" lines. Blank lines, comment lines
// ("#", ";", "//"), unused filter slots ("OFF None") and the title lines above
// the first filter are passed over; a line is read only when all of it is
// understood. The preamp layout is written.
class FilterTextFile
{
public:
    // Limits a value read from a file is brought into before it reaches a record.
    static constexpr double GainLimitDb = 12.0;
    static constexpr int MinFrequencyHz = 20;
    static constexpr int MaxFrequencyHz = 22000;
    static constexpr double MinQ = 0.1; // the Q knob's range
    static constexpr double MaxQ = 15.0;
    // The device plays ten bands; filters after the tenth are left out.
    static constexpr int MaxFilters = 10;

    // A value the file writes otherwise than it is taken: brought into the
    // device's range, or a frequency written with thousands separators.
    struct ValueNote
    {
        enum Field
        {
            Frequency,
            Gain,
            Q,
            Preamp
        };
        int filter = 0; // 1.. in file order (the band it fills); 0 for the preamp
        QString label;  // the number of the line's "Filter 7:" label ("7"), empty without one
        int line = 0;   // 1-based
        Field field = Frequency;
        QString written; // the number as the file has it (a derived Q as computed)
        double taken = 0.0;
        bool limited = true; // false: only read differently (thousands separators)
    };

    // What a file holds, before anything is changed.
    struct Reading
    {
        bool opened = false;
        QString encoding;     // set when the file is text the reader does not take ("UTF-16")
        bool notText = false; // binary content: no text at all
        bool empty = false;   // nothing but blanks
        bool preampRead = false;
        double preampDb = 0.0; // limited to +-12 dB, 0.1 dB steps
        // Filters 1..10 in file order, limited; type 0 when the type word is not
        // known (the band keeps its type).
        QVector<BandRecord> filters;
        int filtersLeftOut = 0; // filter lines after the tenth
        // The number of each filter line's own label ("7" of "Filter 7:"),
        // empty where it has none: the filters read, then those left out.
        QStringList labels;
        bool frequenciesRounded = false; // a filter's frequency was no whole number
        bool preampRounded = false;      // the preamp was finer than 0.1 dB
        QVector<int> unreadLineNumbers;  // lines not understood (1-based)
        QStringList unreadLines;         // and their text; with no filter read, every line not read
        QVector<ValueNote> notes;        // values taken otherwise than written, in file order
    };

    static Reading read(const QByteArray& bytes);
    static Reading readFile(const QString& path);

    // A band gain as the device will hold it (its step); null keeps the gain as read.
    using GainRule = double (*)(double);
    // Writes a reading into every target table (the active one, or both):
    // the preamp only from a preamp line, bands 1..n from the filters and the
    // bands after them switched off (their other values kept). A reading
    // without a filter changes nothing, not even the preamp. Returns the
    // number of filters written.
    static int apply(const Reading& reading, const QVector<BandTable*>& targets, GainRule bandGain = nullptr);

    // read + apply.
    static int parse(const QString& path, const QVector<BandTable*>& targets);
    static int parseText(const QByteArray& bytes, const QVector<BandTable*>& targets);

    // The file's text for a band table: the preamp line and bands 1 to 10.
    static QByteArray exportText(const BandTable& table);
    static bool exportTo(const QString& path, const BandTable& table);
};

// The names the window code calls.
inline int parseFilterTextFile(const QString& path, const QVector<BandTable*>& targets)
{
    return FilterTextFile::parse(path, targets);
}
inline bool exportToTXT(const QString& path, const BandTable& table)
{
    return FilterTextFile::exportTo(path, table);
}
