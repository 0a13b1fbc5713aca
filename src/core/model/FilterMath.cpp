/*
 * Builds analog second-order sections for each filter type and evaluates them on one fixed grid of
 * 182 frequencies, from 20 Hz to 22 kHz. responseOnDisplayGrid works in complex arithmetic. The
 * magnitude routes use real arithmetic on |N|^2 and |D|^2, with w and w^2 computed at compile time
 * in Omega from the same grid, so both routes sample the same points. combinedLevelsOnDisplayGrid
 * starts from 1 at every point, multiplies in each section's |H|^2 and converts to dB once, adding
 * the offset. A NaN from any section stays NaN through the product.
 */
#include "core/model/FilterMath.h"

#include "core/model/FilterTypeTable.h"

#include <cmath>
#include <limits>

namespace {

constexpr double TwoPi = 6.283185307179586;

// Ascending frequencies in Hz. Index 85 is 500 Hz and index 103 is 1000 Hz, which DisplayGrid500Hz
// and DisplayGrid1000Hz rely on.
constexpr std::array<double, DisplayGridSize> Grid = {
    20.0,    21.0,    22.0,    23.0,    24.0,    25.0,    26.0,    27.0,    28.0,    29.0,    30.0,
    32.0,    33.0,    34.0,    35.0,    37.0,    38.0,    40.0,    42.0,    43.0,    45.0,    47.0,
    49.0,    50.0,    51.0,    53.0,    55.0,    57.0,    59.0,    61.0,    64.0,    66.0,    69.0,
    72.0,    75.0,    78.0,    81.0,    84.0,    87.0,    91.0,    95.0,    98.0,    100.0,   102.0,
    106.0,   111.0,   115.0,   120.0,   124.0,   129.0,   135.0,   140.0,   146.0,   151.0,   158.0,
    164.0,   170.0,   177.0,   184.0,   192.0,   200.0,   207.0,   216.0,   224.0,   233.0,   242.0,
    252.0,   262.0,   273.0,   284.0,   295.0,   300.0,   307.0,   319.0,   332.0,   345.0,   359.0,
    373.0,   388.0,   404.0,   420.0,   437.0,   454.0,   472.0,   491.0,   500.0,   510.0,   525.0,
    550.0,   570.0,   600.0,   620.0,   640.0,   670.0,   700.0,   720.0,   750.0,   780.0,   810.0,
    850.0,   880.0,   920.0,   950.0,   1000.0,  1030.0,  1070.0,  1110.0,  1160.0,  1210.0,  1250.0,
    1310.0,  1360.0,  1410.0,  1470.0,  1530.0,  1590.0,  1650.0,  1720.0,  1790.0,  1860.0,  1940.0,
    2000.0,  2090.0,  2180.0,  2260.0,  2350.0,  2450.0,  2550.0,  2650.0,  2750.0,  2860.0,  2980.0,
    3100.0,  3220.0,  3350.0,  3490.0,  3630.0,  3770.0,  3920.0,  4080.0,  4240.0,  4410.0,  4590.0,
    4770.0,  5000.0,  5160.0,  5370.0,  5580.0,  5810.0,  6040.0,  6280.0,  6530.0,  6800.0,  7070.0,
    7350.0,  7640.0,  7950.0,  8270.0,  8600.0,  8940.0,  9300.0,  9670.0,  10000.0, 10400.0, 10900.0,
    11300.0, 11800.0, 12250.0, 12700.0, 13300.0, 13800.0, 14300.0, 14900.0, 15500.0, 16000.0, 16700.0,
    17400.0, 18500.0, 19000.0, 19500.0, 20000.0, 22000.0,
};

struct GridOmega
{
    std::array<double, DisplayGridSize> w;
    std::array<double, DisplayGridSize> w2;
};

constexpr GridOmega makeGridOmega()
{
    GridOmega g{};
    for (int i = 0; i < DisplayGridSize; ++i) {
        g.w[i] = Grid[i] * TwoPi;
        g.w2[i] = g.w[i] * g.w[i]; // what the complex square of jw gives
    }
    return g;
}

constexpr GridOmega Omega = makeGridOmega();

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Common
{
    double w0;
    double w0sq;
    double A;
    double r;
};

Common common(double frequency, double gainDb)
{
    Common c;
    c.w0 = frequency * TwoPi;
    c.w0sq = std::pow(c.w0, 2.0);
    // A is 10^(gainDb/40), the square root of the linear gain. For 6 dB, A is about 1.413 and r =
    // sqrt(A) is about 1.189.
    c.A = std::sqrt(std::pow(10.0, gainDb / 20.0));
    c.r = std::sqrt(c.A);
    return c;
}

bool denominatorFinite(const BiquadCoeffs& c)
{
    return std::isfinite(c.a[0]) && std::isfinite(c.a[1]) && std::isfinite(c.a[2]);
}

} // namespace

const std::array<double, DisplayGridSize> DisplayFrequencyGrid = Grid;

BiquadCoeffs makePeaking(double frequency, double gainDb, double q)
{
    const Common c = common(frequency, gainDb);
    // At s = jw0 the s^2 and w0^2 terms cancel, leaving (A/q)/(1/(Aq)) = A^2, so the peak level is
    // exactly gainDb; a q of 0 makes the denominator infinite.
    return {{1.0, c.A * c.w0 / q, c.w0sq}, {1.0, c.w0 / (c.A * q), c.w0sq}};
}

BiquadCoeffs makeLowPass(double frequency, double q)
{
    const Common c = common(frequency, 0.0);
    // The numerator is w0^2 alone, so |H| is 1 at 0 Hz and falls off above w0.
    return {{0.0, 0.0, c.w0sq}, {1.0, c.w0 / q, c.w0sq}};
}

BiquadCoeffs makeHighPass(double frequency, double q)
{
    const Common c = common(frequency, 0.0);
    // The numerator is s^2 alone, so |H| tends to 0 at 0 Hz and to 1 far above w0.
    return {{1.0, 0.0, 0.0}, {1.0, c.w0 / q, c.w0sq}};
}

BiquadCoeffs makeLowShelf(double frequency, double gainDb, double q)
{
    const Common c = common(frequency, gainDb);
    // At s = 0 the ratio is A*w0^2 / (w0^2/A) = A^2, so the low end sits at gainDb and the high
    // end at 0 dB.
    return {{1.0, c.r * c.w0 / q, c.A * c.w0sq}, {1.0, c.w0 / (c.r * q), c.w0sq / c.A}};
}

BiquadCoeffs makeHighShelf(double frequency, double gainDb, double q)
{
    const Common c = common(frequency, gainDb);
    // Mirror of the low shelf: the s^2 coefficients A and 1/A give A^2 at high frequency, while at
    // 0 Hz the w0^2 terms cancel to 0 dB.
    return {{c.A, c.r * c.w0 / q, c.w0sq}, {1.0 / c.A, c.w0 / (c.r * q), c.w0sq}};
}

BiquadCoeffs bandFilter(const BandRecord& band)
{
    const FilterTypeTable::Row* type = FilterTypeTable::find(band.type);
    // An unknown type falls back to the peaking row. A type without gain is built at 0 dB, and one
    // without Q at DefaultBandQ.
    if (!type)
        type = FilterTypeTable::find(FilterPeaking);
    return type->filter(band.center_frequency, type->usesGain ? band.gain : 0.0,
                        type->usesQ ? band.q : DefaultBandQ);
}

GridResponse responseOnDisplayGrid(const BiquadCoeffs& coeffs)
{
    GridResponse out;
    for (int i = 0; i < DisplayGridSize; ++i) {
        const std::complex<double> s(0.0, Grid[i] * TwoPi);
        const std::complex<double> s2 = s * s;
        const std::complex<double> n = coeffs.b[0] * s2 + coeffs.b[1] * s + coeffs.b[2];
        const std::complex<double> d = coeffs.a[0] * s2 + coeffs.a[1] * s + coeffs.a[2];
        if (!std::isfinite(d.real()) || !std::isfinite(d.imag()) || d == 0.0)
            out[i] = {NaN, NaN};
        else
            out[i] = n / d;
    }
    return out;
}

double levelDb(std::complex<double> h)
{
    // hypot forms |H| without squaring the parts in the result's range. |H| = 2 gives about 6.02
    // dB, and |H| = 0 gives minus infinity.
    return 20.0 * std::log10(std::hypot(h.real(), h.imag()));
}

namespace {

// out[i] *= |H(jw_i)|^2, or NaN where the section has no defined value.
void multiplyMagnitudeSquared(const BiquadCoeffs& c, double* out)
{
    // A non-finite denominator coefficient leaves the section undefined, for example a q of 0 in a
    // peaking or pass filter, so every point becomes NaN.
    if (!denominatorFinite(c)) {
        for (int i = 0; i < DisplayGridSize; ++i)
            out[i] = NaN;
        return;
    }
    const double b0 = c.b[0], b1 = c.b[1], b2 = c.b[2];
    const double a0 = c.a[0], a1 = c.a[1], a2 = c.a[2];
    // With a1 != 0 the denominator's imaginary part a1*w never vanishes on the
    // grid, so the loop needs no zero test and stays branch-free.
    const bool mayVanish = a1 == 0.0;
    for (int i = 0; i < DisplayGridSize; ++i) {
        const double w = Omega.w[i];
        const double w2 = Omega.w2[i];
        // With s = jw, s^2 = -w^2, so the real parts are b2 - b0 w^2 and a2 - a0 w^2, and the
        // imaginary parts are b1 w and a1 w.
        const double nr = b2 - b0 * w2;
        const double ni = b1 * w;
        const double dr = a2 - a0 * w2;
        const double di = a1 * w;
        const double den = dr * dr + di * di;
        out[i] *= (nr * nr + ni * ni) / den;
    }
    // Where a2 = a0 w^2 on the grid, den was 0 and the product became inf or NaN; this pass turns
    // those points into NaN, as the complex route does.
    if (mayVanish) {
        for (int i = 0; i < DisplayGridSize; ++i) {
            const double dr = a2 - a0 * Omega.w2[i];
            if (dr == 0.0)
                out[i] = NaN;
        }
    }
}

void toDb(const double* magnitudeSquared, double offsetDb, double* outDb)
{
    for (int i = 0; i < DisplayGridSize; ++i)
        outDb[i] = 10.0 * std::log10(magnitudeSquared[i]) + offsetDb;
}

} // namespace

void magnitudeSquaredOnDisplayGrid(const BiquadCoeffs& coeffs, GridLevels& out)
{
    out.fill(1.0);
    multiplyMagnitudeSquared(coeffs, out.data());
}

void levelsOnDisplayGrid(const BiquadCoeffs& coeffs, GridLevels& outDb)
{
    magnitudeSquaredOnDisplayGrid(coeffs, outDb);
    toDb(outDb.data(), 0.0, outDb.data());
}

void combinedLevelsOnDisplayGrid(const BiquadCoeffs* sections, int count, double offsetDb, GridLevels& outDb)
{
    // With count 0 every point stays 1, whose level is 0 dB, so the result is offsetDb everywhere.
    outDb.fill(1.0);
    for (int k = 0; k < count; ++k)
        multiplyMagnitudeSquared(sections[k], outDb.data());
    toDb(outDb.data(), offsetDb, outDb.data());
}
