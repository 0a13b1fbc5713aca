#pragma once

#include <QString>

// Texts of the band fields and the conversions between knob values, field
// texts and stored values. Every typed field reads one way: a plain decimal
// number with an optional sign, a decimal comma as a decimal point, whatever
// its length (no exponent, no "inf"), and then limited. A text that is not a
// number sets `isNumber` false (the field then shows its value again and
// nothing changes); the value returned for it is the field's default.
class BandFieldText
{
public:
    static constexpr int MinFrequency = 20;
    static constexpr int MaxFrequency = 22000;
    static constexpr int DefaultFrequency = 632;
    static constexpr double MaxGain = 12.0;
    static constexpr int MaxQCode = 150000;
    static constexpr int DefaultQCode = 7070;

    // "632Hz", "-3.0dB", "0.7070".
    static QString frequencyText(int hz);
    static QString gainText(double db);
    static QString qText(double q);

    // A typed frequency: "Hz" removed anywhere (any case), a number with
    // blanks around it allowed, taken to the nearest whole Hz; below 20 gives
    // 632, above 22000 gives 22000.
    static int parseFrequency(const QString& text, bool* isNumber = nullptr);
    // A typed gain or preamp level: "dB" removed anywhere (any case), the
    // number limited to -12..12.
    static double parseGain(const QString& text, bool* isNumber = nullptr);
    // A typed Q as its code (Q x 10000, through the shared Q encoding): above
    // 15 gives 150000, a code of 0 or less 7070.
    static int parseQCode(const QString& text, bool* isNumber = nullptr);

    // Gain and preamp knobs notify ten times their position; the gain is a
    // twentieth of that. The stored gain is the number the text shows.
    static double knobGain(int knobValue);
    static double roundedGain(double db);
    // A band gain at the nearest step the device holds: 0.1 dB, or 0.5 dB on
    // a device that counts band gains in half decibels.
    static double deviceStepGain(double db, bool tenthDb);
    // What a field moves its knob to: the emitting setter's argument (gain x 20)
    // and the silent setter's position (gain x 2), both truncated.
    static int gainKnobValue(double db);
    static int gainKnobPosition(double db);
};
