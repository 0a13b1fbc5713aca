#pragma once

#include "core/curves/FilterTextFile.h"

#include <QString>

// What the user is told about a filter import: how many filters were read,
// into which channel, which values were rounded to the device's steps, what
// was left out, which values the device plays otherwise than the file writes
// them, and why nothing could be read. Filters are named by the file's own
// labels ("Filter 7") where their lines have them.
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
    // The count and, where values were rounded, the rounding: the status bar's
    // line after an import that needs no box. Band gains are held in `unit`.
    static QString statusText(const FilterTextFile::Reading& reading, Channel channel, GainUnit unit,
                              bool english);
    // The count, then what was rounded, left out or taken otherwise, one item
    // a line.
    static QString summary(const FilterTextFile::Reading& reading, Channel channel, GainUnit unit,
                           bool english);
    // True when something was left out or is played otherwise than written:
    // more than the status bar's line can hold.
    static bool hasDetails(const FilterTextFile::Reading& reading);
    // "Rounded to the device's steps: gains to 0.5 dB, frequencies to 1 Hz.";
    // empty when every value is held as written.
    static QString roundingText(const FilterTextFile::Reading& reading, GainUnit unit, bool english);
    // A reading without a filter: why, and what became of the configuration.
    static QString noFilterText(const FilterTextFile::Reading& reading, bool newConfiguration, bool english);
    // One value: "Filter 3 (line 4): Q 30 played as 15"; the filter's number
    // is its label's, or the band it fills where the line has no label.
    static QString noteText(const FilterTextFile::ValueNote& note, bool english);
};
