#pragma once

#include "core/model/BandRecord.h"

#include <array>
#include <complex>

// A second-order section in s: H(s) = (b0 s^2 + b1 s + b2) / (a0 s^2 + a1 s + a2).
struct BiquadCoeffs
{
    std::array<double, 3> b{}; // numerator
    std::array<double, 3> a{}; // denominator
};

// The fixed frequencies (Hz, ascending) every response is computed and exported on.
constexpr int DisplayGridSize = 182;
constexpr int DisplayGrid500Hz = 85;
constexpr int DisplayGrid1000Hz = 103;
extern const std::array<double, DisplayGridSize> DisplayFrequencyGrid;

using GridResponse = std::array<std::complex<double>, DisplayGridSize>;
using GridLevels = std::array<double, DisplayGridSize>;

// Analog prototypes; frequency in Hz, gain in dB.
BiquadCoeffs makePeaking(double frequency, double gainDb, double q);
BiquadCoeffs makeLowPass(double frequency, double q);
BiquadCoeffs makeHighPass(double frequency, double q);
BiquadCoeffs makeLowShelf(double frequency, double gainDb, double q);
BiquadCoeffs makeHighShelf(double frequency, double gainDb, double q);

// The filter of a band record chosen by its type (FilterTypeTable); a type
// outside the table is drawn as peaking.
BiquadCoeffs bandFilter(const BandRecord& band);

// H(jw) at every grid frequency. A point whose denominator is not finite or is
// zero is NaN + jNaN (for example with Q 0); nothing is raised.
GridResponse responseOnDisplayGrid(const BiquadCoeffs& coeffs);

// 20 log10 |H|.
double levelDb(std::complex<double> h);

// The fast route for redraws: real arithmetic on |N|^2 / |D|^2 with the grid's
// w and w^2 precomputed; the same curve as responseOnDisplayGrid (to rounding),
// NaN at the same points. Nothing is allocated.
//
// |H|^2 of one section at every grid point.
void magnitudeSquaredOnDisplayGrid(const BiquadCoeffs& coeffs, GridLevels& out);
// Level in dB of one section at every grid point.
void levelsOnDisplayGrid(const BiquadCoeffs& coeffs, GridLevels& outDb);
// Level in dB of the product of count sections, plus offsetDb (the preamp), at
// every grid point. No sections gives offsetDb everywhere.
void combinedLevelsOnDisplayGrid(const BiquadCoeffs* sections, int count, double offsetDb, GridLevels& outDb);
