/*
 * Converts between user-facing values and the device's codes. Frequency and Q knob positions map
 * through lookup tables and map back to the nearest entry. Band gain and Q become scaled integer
 * registers that saturate at the int32 bounds and give 0 for NaN. A preamp level goes from dB to a
 * tenth-dB step to a code from one of two fixed-point tables and back, with the nearest code used
 * when no entry matches.
 */
#include "core/model/ValueEncodings.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Entry i is the frequency in Hz of knob position i - 1, ascending from 20 to 22000.
const std::array<double, FrequencyIndexCount> FrequencyIndexTable = {
    20,    21,    23,    25,    26,    28,    30,    32,    35,    37,    40,    43,    46,   49,   53,
    56,    60,    65,    69,    74,    80,    85,    91,    98,    105,   112,   121,   129,  138,  148,
    159,   170,   182,   195,   209,   224,   240,   258,   276,   296,   317,   340,   364,  390,  418,
    448,   480,   514,   551,   590,   632,   678,   726,   778,   834,   893,   957,   1026, 1099, 1178,
    1262,  1352,  1449,  1552,  1664,  1783,  1910,  2047,  2193,  2350,  2518,  2698,  2891, 3098, 3319,
    3557,  3811,  4083,  4376,  4688,  5024,  5383,  5768,  6181,  6623,  7096,  7604,  8148, 8730, 9355,
    10024, 10741, 11509, 12332, 13214, 14159, 15172, 16257, 17419, 18665, 20000, 22000,
};

// Entry i is Q x 10000 for knob position i - 1, ascending from Q 0.1 to Q 15.
const std::array<double, QIndexCount> QIndexTable = {
    1000,  1040,  1120,  1190,  1250,  1350,  1405,  1563,  1953,   2000,   2168,   2293,
    2441,  2679,  3052,  3433,  3815,  4239,  4421,  4768,  5395,   5960,   6800,   7070,
    9030,  11642, 13206, 14552, 18190, 20213, 22737, 24120, 25623,  28422,  31452,  35527,
    38477, 44409, 49865, 55511, 60724, 69389, 77348, 86736, 108420, 135525, 150000,
};

// The positive table comes first, then the negative one, matching the member order of
// Q25GainTableSet; each is indexed by the step's magnitude in tenths of a dB.
const Q25GainTableSet Q25GainTables = {
    {{
        0x02000000, 0x0205EDAE, 0x020BECED, 0x0211FE21, 0x02182129, 0x021E5668, 0x02249E23, 0x022AF859,
        0x02316590, 0x0237E5A7, 0x023E7924, 0x02452007, 0x024BDAB5, 0x0252A94F, 0x02598C19, 0x02608355,
        0x02678F25, 0x026EAFEE, 0x0275E5AF, 0x027D30F0, 0x028491F2, 0x028C0895, 0x0293955F, 0x029B3892,
        0x02A2F273, 0x02ABA12B, 0x02B2AB25, 0x02BAAA9F, 0x02C2C1B1, 0x02CAF0BF, 0x02D3380C, 0x02DB97DD,
        0x02E41094, 0x02ECA276, 0x02F54DA4, 0x02FC1615, 0x0306F177, 0x030FEAA2, 0x0318FE69, 0x03222D2F,
        0x032B7718, 0x0334DC87, 0x033E5DE1, 0x0347FB48, 0x0351B541, 0x035B8C32, 0x0365801B, 0x036F91A3,
        0x0379C0EB, 0x03840E7B, 0x038E7A95, 0x0399057D, 0x03A3AFB7, 0x03AE79AA, 0x03B96377, 0x03C46DA4,
        0x03CF9873, 0x03DAE46C, 0x03E651F3, 0x03F1E14B, 0x03FD92FB, 0x04096744, 0x04155E8D, 0x0421797C,
        0x042DB834, 0x043A1B3A, 0x0446A2F4, 0x04534FC6, 0x04602235, 0x046D1AA8, 0x047A39A3, 0x04877F6B,
        0x0494EC84, 0x04A28177, 0x04B03EA7, 0x04BE249A, 0x04CC33B5, 0x04DA6CA0, 0x04E8CF7C, 0x04F75D35,
        0x050615EB, 0x0514FA48, 0x05240AD0, 0x0533480A, 0x0542B25B, 0x05524A8C, 0x056210BE, 0x057205DD,
        0x05822A2C, 0x05927E73, 0x05A302F7, 0x05B3B8A1, 0x05C49FB6, 0x05D5B8FD, 0x05E704DD, 0x05F883FD,
        0x060A3704, 0x061C1E9A, 0x062E3B25, 0x06408D6D, 0x065315F8, 0x0665D590, 0x0678CC9A, 0x068BFBDF,
        0x069F6427, 0x06B305D9, 0x06C6E1BD, 0x06DAF87A, 0x06EF4ADB, 0x0703D966, 0x0718A4E3, 0x072DAE1C,
        0x0742F598, 0x07587C41, 0x076E429E, 0x07844998, 0x079A91B8, 0x07B11C08, 0x07C7E931, 0x07DEF9DB,
        0x07F64EF0,
    }},
    {{
        0x02000000, 0x01FA239E, 0x01F45868, 0x01EE9E1B, 0x01E8F4B6, 0x01E35BD5, 0x01DDD377, 0x01D85B39,
        0x01D2F2F9, 0x01CD9AB6, 0x01C851EB, 0x01C318B9, 0x01BDEEDC, 0x01B8D413, 0x01B3C85C, 0x01AECB53,
        0x01A9DCD7, 0x01A4FCE7, 0x01A02B40, 0x019B67C2, 0x0196B228, 0x01920A52, 0x018D703F, 0x0188E38A,
        0x01846434, 0x017FF21B, 0x017B8CFB, 0x017734B5, 0x0172E924, 0x016EAA4B, 0x016A77C4, 0x0166518F,
        0x0162378A, 0x015E2995, 0x015A276B, 0x0156310D, 0x0152465A, 0x014E670E, 0x014A9329, 0x0146CA68,
        0x01430CCB, 0x013F5A10, 0x013BB256, 0x0138151A, 0x0134829C, 0x0130FA9C, 0x012D7CD4, 0x012A0967,
        0x01269FF0, 0x01269FF0, 0x011FEB28, 0x011C9F72, 0x01195D4E, 0x011624DD, 0x0112F5BA, 0x010FD007,
        0x010CB380, 0x0109A027, 0x010695B7, 0x01039431, 0x01009B95, 0x00FDAB9F, 0x00FAC42E, 0x00F7E564,
        0x00F50EFD, 0x00F240D9, 0x00EF7AF6, 0x00ECBD33, 0x00EA0770, 0x00E75989, 0x00E4B3A2, 0x00E21576,
        0x00DF7EE4, 0x00DCF00E, 0x00DA6890, 0x00D7E889, 0x00D56FDA, 0x00D2FE60, 0x00D0941C, 0x00CE30EC,
        0x00CBD4AE, 0x00C97F62, 0x00C730E7, 0x00C4E91C, 0x00C2A821, 0x00C06DB5, 0x00BE39D5, 0x00BC0C62,
        0x00B9E55C, 0x00B7C47E, 0x00B5AA0C, 0x00B395A2, 0x00B18761, 0x00AF7F27, 0x00AD7CF5, 0x00AB8088,
        0x00A98A00, 0x00A7991B, 0x00A5ADFB, 0x00A3C87D, 0x00A1E881, 0x00A00E06, 0x009E390C, 0x009C6972,
        0x009A9F16, 0x0098D9F9, 0x009719F7, 0x00955F35, 0x0093A98E, 0x0091F8C2, 0x00904D12, 0x008EA63B,
        0x008D041C, 0x008B66F9, 0x0089CE6C, 0x00883A96, 0x0086AB58, 0x008520AF, 0x00839A9D, 0x00821900,
        0x00809BB6,
    }},
};

namespace {

// Nearest entry by whole-unit distance, strictly closer wins (ties keep the
// lower entry); nothing within startDistance gives entry 0 ... position -1.
template <std::size_t N>
int nearestPosition(const std::array<double, N>& table, long long value, long long startDistance)
{
    // An entry wins only if it is strictly closer than startDistance. The callers pass their
    // table's top value. Example freqToIndex(1000): 957 is 43 away and 1026 is 26 away, so entry
    // 57 wins and position 56 is returned, and indexToFreq(56) gives 1026.
    long long best = startDistance;
    int bestEntry = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // The value arrives as an int widened to long long, so the subtraction cannot overflow.
        // The table holds whole numbers, so the cast drops nothing.
        const long long distance = std::llabs(value - static_cast<long long>(table[i]));
        if (distance < best) {
            best = distance;
            bestEntry = static_cast<int>(i);
        }
    }
    // Entry index to knob position. Entry 0 is position -1, so a match of entry 0 and no match
    // both return -1.
    return bestEntry - 1;
}

std::int32_t truncToInt32(double value)
{
    // NaN has no integer value, so 0 stands in for it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Saturates instead of making an out-of-range cast: a gain of 1e12 dB encodes as the int32
    // maximum.
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

} // namespace

int indexToFreq(int position)
{
    // The clamp keeps the shifted index inside 0..101.
    return static_cast<int>(
        FrequencyIndexTable[std::clamp(position, FrequencyKnobMin, FrequencyKnobMax) + 1]);
}

int freqToIndex(int hz)
{
    return nearestPosition(FrequencyIndexTable, hz, 22000);
}

int indexToQ(int position)
{
    return static_cast<int>(QIndexTable[std::clamp(position, QKnobMin, QKnobMax) + 1]);
}

int qToIndex(int q)
{
    return nearestPosition(QIndexTable, q, 150000);
}

std::uint32_t gainStepToQ25(int step)
{
    // Example: step 35 (+3.5 dB) reads positive[35], and step 500 is capped at entry 120.
    if (step > 0)
        return Q25GainTables.positive[std::min(step, PreampStepLimit)];
    // -step would overflow for INT_MIN; anything below -120 is -12 dB anyway.
    return Q25GainTables.negative[step < -PreampStepLimit ? PreampStepLimit : -step];
}

int q25ToGainStep(int code)
{
    const auto& pos = Q25GainTables.positive;
    const auto& neg = Q25GainTables.negative;
    int result = 0;
    bool exact = false;
    // A code at or above unity is searched only in the positive table. A code below it is searched
    // in the negative table from entry 1, since entry 0 is the 0 dB level.
    if (code >= static_cast<int>(Q25UnityGain)) {
        for (int i = 0; i < Q25GainTableSize && !exact; ++i) {
            if (static_cast<int>(pos[i]) == code) {
                result = i;
                exact = true;
            }
        }
    } else {
        for (int i = 1; i < Q25GainTableSize && !exact; ++i) {
            if (static_cast<int>(neg[i]) == code) {
                qDebug() << "global_gain_change:" << i << code;
                result = -i;
                exact = true;
            }
        }
    }
    // Positive entries are tried before negative ones, and only a strictly smaller distance
    // replaces the best. On a tie, the positive step wins, and within a table the smaller step
    // wins.
    if (!exact) {
        // Not a code of ours: take the closest level instead of 0 dB, or the
        // next save would write 0 dB back to the device.
        long long best = std::numeric_limits<long long>::max();
        for (int i = 0; i < Q25GainTableSize; ++i) {
            // The difference is computed in long long, since a code near the int minimum minus a
            // table value would overflow int.
            const long long distance = std::llabs(static_cast<long long>(code) - pos[i]);
            if (distance < best) {
                best = distance;
                result = i;
            }
        }
        for (int i = 1; i < Q25GainTableSize; ++i) {
            const long long distance = std::llabs(static_cast<long long>(code) - neg[i]);
            if (distance < best) {
                best = distance;
                result = -i;
            }
        }
    }
    qDebug() << "global_gain_change:" << result << code;
    return result;
}

std::int32_t encodeGainRegister(double gainDb, bool gainInTenthDb)
{
    // Gains are decimal steps held in doubles; nudge by far less than one step
    // before truncating so an exact step never drops to the one below.
    const double scaled = gainDb * (gainInTenthDb ? 10.0 : 2.0);
    // The nudge is 1e-7 of the value (at least 1e-7) and points away from zero, so truncation
    // still goes toward zero. Example: -1.5 dB on a half-dB device scales to -3, is nudged to
    // about -3.0000003 and gives -3, while 0.74 dB scales to 1.48 and still gives 1.
    return truncToInt32(scaled + std::copysign(1e-7 * std::max(1.0, std::fabs(scaled)), scaled));
}

std::int32_t encodeQRegister(double q)
{
    const double units = q * 10000.0;
    if (std::isnan(units))
        return 0;
    // The range checks come first, so lround only sees values that fit int32. Example: Q 0.707
    // gives 7070.
    if (units <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (units >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::lround(units));
}

double decodeQRegister(std::int32_t value)
{
    return value / 10000.0;
}

std::uint32_t encodePreampRegister(double gainDb)
{
    // No nudge here: the product is truncated toward zero, so -3.45 dB becomes step -34 and the
    // code negative[34]. Out-of-range levels saturate and are then capped at step 120.
    return gainStepToQ25(truncToInt32(gainDb * 10.0));
}

double decodePreampRegister(std::uint32_t code)
{
    // The code is read as an int before the lookup. A table code returns its own step, so
    // positive[25] gives 25, which is 2.5 dB.
    return q25ToGainStep(static_cast<int>(code)) / 10.0;
}
