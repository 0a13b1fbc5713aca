#pragma once

// Filter lists as users bring them, written by the tests themselves: an
// equalizer tool's file with a "Preamp:" line and shelf filters, an older file
// of the same tool without a "Preamp:" line, and a room-measurement tool's
// "Filter Settings file" (nine header lines, eleven filters), and the variants
// that go wrong when read loosely (decimal commas, a preamp line further down,
// comments, unnumbered filter lines, too few or too many filters, a Q above
// the knob, half-read lines, UTF-16). Each comes with the band records it
// must give and what must be reported as left out.

#include "core/model/BandRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace filterfiles {

struct Expected
{
    bool hasPreamp = false;
    double preampDb = 0.0;
    QList<BandRecord> bands; // bands 1, 2, ... in file order
};

struct Fixture
{
    QByteArray text;
    Expected expected;
};

// LF line ends, or CR LF; with or without a UTF-8 byte-order mark.
inline QByteArray asUserFile(QByteArray text, bool crlf, bool bom)
{
    if (crlf)
        text.replace("\n", "\r\n");
    return bom ? QByteArray("\xEF\xBB\xBF") + text : text;
}

inline Fixture toolFileWithPreamp()
{
    Fixture f;
    f.text = "Preamp: -6.4 dB\n"
             "Filter 1: ON LSC Fc 105 Hz Gain 5.5 dB Q 0.70\n"
             "Filter 2: ON PK Fc 180 Hz Gain -2.6 dB Q 0.43\n"
             "Filter 3: ON PK Fc 1200 Hz Gain 1.9 dB Q 1.72\n"
             "Filter 4: ON PK Fc 2700 Hz Gain -3.1 dB Q 2.4\n"
             "Filter 5: ON PK Fc 4400 Hz Gain 3.4 dB Q 3.8\n"
             "Filter 6: ON PK Fc 6100 Hz Gain -2.2 dB Q 4.6\n"
             "Filter 7: ON PK Fc 8300 Hz Gain 1.2 dB Q 2.1\n"
             "Filter 8: ON PK Fc 9800 Hz Gain -1.5 dB Q 5.2\n"
             "Filter 9: ON HSC Fc 10000 Hz Gain -2.5 dB Q 0.70\n"
             "Filter 10: ON PK Fc 15000 Hz Gain 0.8 dB Q 1.1\n";
    f.expected.hasPreamp = true;
    f.expected.preampDb = -6.4;
    f.expected.bands = {{1, FilterLowShelf, 105, 5.5, 0.70},     {1, FilterPeaking, 180, -2.6, 0.43},
                        {1, FilterPeaking, 1200, 1.9, 1.72},     {1, FilterPeaking, 2700, -3.1, 2.4},
                        {1, FilterPeaking, 4400, 3.4, 3.8},      {1, FilterPeaking, 6100, -2.2, 4.6},
                        {1, FilterPeaking, 8300, 1.2, 2.1},      {1, FilterPeaking, 9800, -1.5, 5.2},
                        {1, FilterHighShelf, 10000, -2.5, 0.70}, {1, FilterPeaking, 15000, 0.8, 1.1}};
    return f;
}

// The same tool's older files start with filter 1: no "Preamp:" line.
inline Fixture olderToolFile()
{
    Fixture f;
    f.text = "Filter 1: ON PK Fc 32 Hz Gain -1.3 dB Q 0.53\n"
             "Filter 2: ON PK Fc 64 Hz Gain 2.7 dB Q 1.1\n"
             "Filter 3: ON PK Fc 125 Hz Gain -4.2 dB Q 0.9\n"
             "Filter 4: OFF PK Fc 250 Hz Gain 1.5 dB Q 1.3\n"
             "Filter 5: ON PK Fc 500 Hz Gain -0.8 dB Q 2.2\n"
             "Filter 6: ON PK Fc 1000 Hz Gain 2.1 dB Q 1.7\n"
             "Filter 7: ON PK Fc 2000 Hz Gain -3.6 dB Q 3.1\n"
             "Filter 8: ON PK Fc 4000 Hz Gain 4.4 dB Q 2.6\n"
             "Filter 9: ON PK Fc 8000 Hz Gain -5.9 dB Q 4.2\n"
             "Filter 10: ON PK Fc 16000 Hz Gain 1.8 dB Q 0.8\n";
    f.expected.bands = {{1, FilterPeaking, 32, -1.3, 0.53},  {1, FilterPeaking, 64, 2.7, 1.1},
                        {1, FilterPeaking, 125, -4.2, 0.9},  {0, FilterPeaking, 250, 1.5, 1.3},
                        {1, FilterPeaking, 500, -0.8, 2.2},  {1, FilterPeaking, 1000, 2.1, 1.7},
                        {1, FilterPeaking, 2000, -3.6, 3.1}, {1, FilterPeaking, 4000, 4.4, 2.6},
                        {1, FilterPeaking, 8000, -5.9, 4.2}, {1, FilterPeaking, 16000, 1.8, 0.8}};
    return f;
}

// Nine header lines, then aligned columns: never read as the other layout.
inline Fixture roomMeasurementFile()
{
    Fixture f;
    f.text = "Filter Settings file\n"
             "\n"
             "Measurement program V3.2\n"
             "Dated: 12-Mar-2024 10:15:02\n"
             "\n"
             "Notes:Left speaker, listening position\n"
             "\n"
             "Equaliser: Generic\n"
             "Mar 12 10:14:20 2024\n"
             "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -5.0 dB  Q  4.00\n"
             "Filter  2: ON  PK       Fc    120 Hz  Gain  -3.5 dB  Q  2.50\n"
             "Filter  3: ON  LS       Fc     90 Hz  Gain   3.0 dB  Q  0.71\n"
             "Filter  4: ON  PK       Fc    250 Hz  Gain  -2.0 dB  Q  1.80\n"
             "Filter  5: OFF PK       Fc    400 Hz  Gain   1.5 dB  Q  3.00\n"
             "Filter  6: ON  PK       Fc    800 Hz  Gain  -1.5 dB  Q  2.20\n"
             "Filter  7: ON  PK       Fc   1600 Hz  Gain   2.5 dB  Q  1.40\n"
             "Filter  8: ON  PK       Fc   3150 Hz  Gain  -4.0 dB  Q  5.00\n"
             "Filter  9: ON  HS       Fc   6300 Hz  Gain  -2.0 dB  Q  0.71\n"
             "Filter 10: ON  PK       Fc   9000 Hz  Gain   1.0 dB  Q  6.50\n"
             "Filter 11: ON  PK       Fc  12500 Hz  Gain  -1.0 dB  Q  3.00\n";
    f.expected.bands = {{1, FilterPeaking, 63, -5.0, 4.0},      {1, FilterPeaking, 120, -3.5, 2.5},
                        {1, FilterLowShelf, 90, 3.0, 0.71},     {1, FilterPeaking, 250, -2.0, 1.8},
                        {0, FilterPeaking, 400, 1.5, 3.0},      {1, FilterPeaking, 800, -1.5, 2.2},
                        {1, FilterPeaking, 1600, 2.5, 1.4},     {1, FilterPeaking, 3150, -4.0, 5.0},
                        {1, FilterHighShelf, 6300, -2.0, 0.71}, {1, FilterPeaking, 9000, 1.0, 6.5},
                        {1, FilterPeaking, 12500, -1.0, 3.0}};
    return f;
}

inline Fixture byName(const QString& name)
{
    if (name == QLatin1String("tool with preamp"))
        return toolFileWithPreamp();
    if (name == QLatin1String("older tool"))
        return olderToolFile();
    return roomMeasurementFile();
}

// Files from which no filter can be read.
inline QByteArray curveFileNotFilters()
{
    return "Frequency,SPL\n20,80.1\n100,82.5\n1000,85.0\n10000,79.9\n";
}

// One unknown type word, one Q above the knob, one frequency with a
// thousands separator and a preamp below the limit: two filters are read.
inline QByteArray mixedFile()
{
    return "Preamp: -15 dB\n"
           "Filter 1: ON PK Fc 1,000 Hz Gain -3.5 dB Q 1.41\n"
           "Filter 2: ON XX Fc 200 Hz Gain 2 dB Q 1\n"
           "Filter 3: ON PK Fc 3000 Hz Gain 2.5 dB Q 30\n";
}

inline QByteArray utf16(const QByteArray& ascii)
{
    QByteArray out("\xFF\xFE");
    for (char c : ascii)
        out.append(c).append('\0');
    return out;
}

// The variants users bring, each with what must be read from it and what
// must be reported as left out. Gains as the file says them (not rounded).
struct Variant
{
    Variant(const char* n, QByteArray t) : name(n), text(std::move(t)) {}
    const char* name;
    QByteArray text;
    Expected expected;
    int leftOut = 0;               // filters after the tenth
    QList<int> unreadLines;        // lines not understood
    QString encoding;              // an encoding the reader does not take
    QStringList named;             // values played otherwise than written, as the user is told
    bool frequencyRounded = false; // a frequency that is no whole number
};

inline QList<Variant> variants()
{
    QList<Variant> v;
    {
        Variant x{"decimal commas", "Preamp: -6,1 dB\n"
                                    "Filter 1: ON LSC Fc 105 Hz Gain 6,1 dB Q 0,70\n"
                                    "Filter 2: ON PK Fc 180 Hz Gain -2,5 dB Q 1,41\n"
                                    "Filter 3: ON HSC Fc 6608 Hz Gain -4 dB Q 0,7\n"};
        x.expected = {true,
                      -6.1,
                      {{1, FilterLowShelf, 105, 6.1, 0.70},
                       {1, FilterPeaking, 180, -2.5, 1.41},
                       {1, FilterHighShelf, 6608, -4.0, 0.7}}};
        v << x;
    }
    {
        Variant x{"preamp not first, lower case", "# made for the left speaker\n"
                                                  "preamp: -4.5 dB\n"
                                                  "Filter 1: ON PK Fc 60 Hz Gain 3 dB Q 0.9\n"
                                                  "Filter 2: OFF PK Fc 400 Hz Gain -1 dB Q 2\n"};
        x.expected = {true, -4.5, {{1, FilterPeaking, 60, 3.0, 0.9}, {0, FilterPeaking, 400, -1.0, 2.0}}};
        v << x;
    }
    {
        Variant x{"comment lines", "; equalizer settings\n"
                                   "// exported by hand\n"
                                   "Preamp: -2 dB\n"
                                   "# bass\n"
                                   "Filter 1: ON LSC Fc 90 Hz Gain 2 dB Q 0.71\n"
                                   "\n"
                                   "# treble\n"
                                   "Filter 2: ON HSC Fc 9000 Hz Gain -1.5 dB Q 0.71\n"};
        x.expected = {
            true, -2.0, {{1, FilterLowShelf, 90, 2.0, 0.71}, {1, FilterHighShelf, 9000, -1.5, 0.71}}};
        v << x;
    }
    {
        // a room-measurement tool's other export: title lines, the preamp
        // further down, unnumbered filter lines and an unused slot
        Variant x{"unnumbered Filter lines", "Filter Settings file\n"
                                             "Measurement program V3.2\n"
                                             "Notes: left speaker\n"
                                             "Preamp: -5.3 dB\n"
                                             "Filter: ON PK Fc 50 Hz Gain -6.2 dB Q 5.1\n"
                                             "Filter: OFF None\n"
                                             "Filter: ON PK Fc 125.5 Hz Gain 2.4 dB Q 3\n"
                                             "Filter: ON HS Fc 8000 Hz Gain 1.5 dB Q 0.7\n"};
        x.expected = {true,
                      -5.3,
                      {{1, FilterPeaking, 50, -6.2, 5.1},
                       {1, FilterPeaking, 126, 2.4, 3.0},
                       {1, FilterHighShelf, 8000, 1.5, 0.7}}};
        x.frequencyRounded = true; // 125.5 Hz
        v << x;
    }
    {
        Variant x{"three filters", "Preamp: -3.2 dB\n"
                                   "Filter 1: ON PK Fc 100 Hz Gain 3.2 dB Q 1\n"
                                   "Filter 2: ON PK Fc 1000 Hz Gain -4.7 dB Q 2\n"
                                   "Filter 3: ON PK Fc 5000 Hz Gain 0.9 dB Q 4\n"};
        x.expected = {true,
                      -3.2,
                      {{1, FilterPeaking, 100, 3.2, 1.0},
                       {1, FilterPeaking, 1000, -4.7, 2.0},
                       {1, FilterPeaking, 5000, 0.9, 4.0}}};
        v << x;
    }
    {
        Variant x{"thirteen filters", "Preamp: -1 dB\n"};
        x.expected.hasPreamp = true;
        x.expected.preampDb = -1.0;
        for (int i = 1; i <= 13; ++i) {
            x.text += "Filter " + QByteArray::number(i) + ": ON PK Fc " + QByteArray::number(100 * i) +
                      " Hz Gain " + QByteArray::number(i % 2 ? 1 : -1) + " dB Q 1\n";
            if (i <= 10)
                x.expected.bands << BandRecord{1, FilterPeaking, 100 * i, double(i % 2 ? 1 : -1), 1.0};
        }
        x.leftOut = 3;
        v << x;
    }
    {
        Variant x{"T60 target, Q above the knob", {}};
        x.text = roomMeasurementFile().text.left(roomMeasurementFile().text.indexOf("Filter  1:"));
        x.text += "Filter  1: ON  Modal    Fc   45.0 Hz  Gain  -8.0 dB  Q  9.00  T60 target 1000 ms\n"
                  "Filter  2: ON  Modal    Fc   70.0 Hz  Gain  -4.0 dB  Q  4.00  T60 target  385 ms\n"
                  "Filter  3: ON  PK       Fc  200.0 Hz  Gain  -2.0 dB  Q 40.00\n";
        x.expected.bands = {{1, FilterPeaking, 45, -8.0, 15.0},
                            {1, FilterPeaking, 70, -4.0, 10.0},
                            {1, FilterPeaking, 200, -2.0, 15.0}};
        x.named = QStringList{"Filter 1 (line 10): Q 25.97 played as 15",
                              "Filter 3 (line 12): Q 40.00 played as 15"};
        v << x;
    }
    {
        // lines the reader does not fully understand are left out and named
        Variant x{"lines not understood", "Preamp: -3 dB\n"
                                          "Filter 1: ON PK Fc 100 Hz Gain 2 dB Q 1\n"
                                          "Filter 2: ON PK Fc 1k Hz Gain 2 dB Q 1\n"
                                          "Filter 3: ON PK Fc 300 Hz Gain two dB Q 1\n"
                                          "Filter 4: ON PK Fc 400 Hz Gain -2 dB Q 2\n"};
        x.expected = {true, -3.0, {{1, FilterPeaking, 100, 2.0, 1.0}, {1, FilterPeaking, 400, -2.0, 2.0}}};
        x.unreadLines = {3, 4};
        v << x;
    }
    {
        Variant x{"UTF-16", utf16(toolFileWithPreamp().text)};
        x.encoding = QStringLiteral("UTF-16");
        v << x;
    }
    return v;
}

} // namespace filterfiles
