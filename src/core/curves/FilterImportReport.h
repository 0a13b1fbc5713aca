#pragma once

#include "core/curves/FilterTextFile.h"

#include <QString>

// What the user is told about a filter import: how many filters were read,
// into which channel, what was left out, which values the device plays
// otherwise than the file writes them, and why nothing could be read.
class FilterImportReport
{
public:
    // The channel an import filled; Both where one set of bands plays on both.
    enum class Channel
    {
        Both,
        Left,
        Right
    };
    // Lines, values and filters named one by one; the rest are counted.
    static constexpr int Shown = 5;

    // "4 filters read.", "4 filters read into the left channel."
    static QString readText(int count, Channel channel, bool english);
    // The count, then what was left out or taken otherwise, one item a line.
    static QString summary(const FilterTextFile::Reading& reading, Channel channel, bool english);
    // True when the summary says more than the count.
    static bool hasDetails(const FilterTextFile::Reading& reading);
    // A reading without a filter: why, and what became of the configuration.
    static QString noFilterText(const FilterTextFile::Reading& reading, bool newConfiguration, bool english);
    // One value: "Filter 3 (line 4): Q 30 played as 15"; the filter's number
    // is the band it fills.
    static QString noteText(const FilterTextFile::ValueNote& note, bool english);
};
