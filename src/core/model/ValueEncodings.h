#pragma once

#include <array>
#include <cstdint>

// Frequency knob: positions -1..100, position p stands for entry p + 1 (Hz).
constexpr int FrequencyIndexCount = 102;
constexpr int FrequencyKnobMin = -1;
constexpr int FrequencyKnobMax = 100;
extern const std::array<double, FrequencyIndexCount> FrequencyIndexTable;

// Q knob: positions -1..45, entries are Q x 10000.
constexpr int QIndexCount = 47;
constexpr int QKnobMin = -1;
constexpr int QKnobMax = 45;
extern const std::array<double, QIndexCount> QIndexTable;

// Preamp level codes: linear gain with 25 fraction bits (0x02000000 is 0 dB),
// entry i of each table is +i/10 dB or -i/10 dB. The device's own codes, with
// their irregular entries, so never recomputed from the formula.
constexpr int Q25GainTableSize = 121;
constexpr int PreampStepLimit = 120; // tenths of a dB
constexpr std::uint32_t Q25UnityGain = 0x02000000;
struct Q25GainTableSet
{
    std::array<std::uint32_t, Q25GainTableSize> positive;
    std::array<std::uint32_t, Q25GainTableSize> negative;
};
extern const Q25GainTableSet Q25GainTables;

// Knob position -> Hz; positions outside -1..100 are clamped.
int indexToFreq(int position);
// Hz -> nearest knob position (ties to the lower one); -1 when nothing is near.
int freqToIndex(int hz);
// Knob position -> Q x 10000; positions outside -1..45 are clamped.
int indexToQ(int position);
// Q x 10000 -> nearest knob position (ties to the lower one); -1 when nothing is near.
int qToIndex(int q);

// Preamp step in tenths of a dB -> device code; beyond +-120 gives the +-12 dB code.
std::uint32_t gainStepToQ25(int step);
// Device code -> step in tenths of a dB. An exact table code gives its own
// step (the first match); any other code gives the step of the nearest code,
// so a stored level never silently turns into 0 dB.
int q25ToGainStep(int code);

// Register values the senders and the configuration block writers use.
// Gain: dB x 10 on tenth-dB devices, else dB x 2, truncated toward zero.
std::int32_t encodeGainRegister(double gainDb, bool gainInTenthDb);
// Q: Q x 10000 rounded to the nearest unit (a truncated product loses one
// unit for many values, e.g. 1.1642 -> 11641).
std::int32_t encodeQRegister(double q);
// Inverse of encodeQRegister; a division so that 7070 gives exactly 0.707.
double decodeQRegister(std::int32_t value);
// Preamp level in dB -> code of its tenth-dB step (truncated toward zero).
std::uint32_t encodePreampRegister(double gainDb);
// Device code -> preamp level in dB.
double decodePreampRegister(std::uint32_t code);
