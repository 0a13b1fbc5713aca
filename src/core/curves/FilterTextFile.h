#pragma once

#include "core/model/BandTables.h"

#include <QString>
#include <QVector>

// Filter lists as plain text. Two layouts are read: the preamp layout
// ("Preamp: -3.0 dB", then "Filter N: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.41"
// lines; older files have no "Preamp" line) and the header layout (nine
// header lines, then ON/OFF filter lines); the layout is chosen by the filter
// lines the file holds. The preamp layout is written.
class FilterTextFile
{
public:
    // Limits a value read from a file is brought into before it reaches a record.
    static constexpr double GainLimitDb = 12.0;
    static constexpr int MinFrequencyHz = 20;
    static constexpr int MaxFrequencyHz = 22000;
    static constexpr double MinQ = 0.1;
    static constexpr double MaxQ = 15.0;

    // Reads the file into every target table (the active one, or both).
    // Returns the number of filters read. A file that cannot be opened, or
    // from which no filter can be read, changes nothing, not even the preamp.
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
