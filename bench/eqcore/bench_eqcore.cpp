// What every knob move costs the chart: the responses of eleven enabled bands
// and their combination into dB on the display grid, by the fast real route
// and by a plain std::complex evaluation of the same formulas.
#include "core/model/BandRecord.h"
#include "core/model/FilterMath.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Counted by the replacement operator new below; bestMicroseconds reads it before and after its
// rounds, so its figure is every new call made while one route was timed.
std::atomic<long> allocations{0};

constexpr int Bands = 11;
constexpr int Rounds = 25;     // timed batches; the best one is reported
constexpr int PerRound = 4000; // recomputes per batch

// Both the check in main and each timed run copy this set, so every route starts from the same
// records; index 5 is the band whose gain the knob walks.
const BandRecord bandSet[Bands] = {
    {1, 2, 18000, 0.0, 0.707}, {1, 3, 25, 0.0, 0.5},    {1, 4, 105, 4.5, 0.707}, {1, 5, 8148, -3.0, 0.9},
    {1, 1, 60, -6.5, 1.4},     {1, 1, 240, 2.0, 0.3},   {1, 1, 632, -1.5, 2.2},  {1, 1, 1352, 3.5, 4.0},
    {1, 1, 2891, -9.0, 7.7},   {1, 1, 5383, 1.0, 15.0}, {1, 1, 12332, 6.0, 0.2},
};

// The knob moves: band 6's gain walks through its range.
double knobGain(int i)
{
    // There are 481 steps of 0.05 dB: i = 0 gives -12.0, i = 240 gives 0.0, i = 480 gives +12.0,
    // and i = 481 wraps back to -12.0.
    return -12.0 + (i % 481) * 0.05;
}

// The coefficients of all eleven bands are rebuilt on each call, then combined with the preamp
// into dB per grid point.
void fastRecompute(BandRecord* bands, double preampDb, GridLevels& out)
{
    BiquadCoeffs sections[Bands];
    for (int k = 0; k < Bands; ++k)
        sections[k] = bandFilter(bands[k]);
    combinedLevelsOnDisplayGrid(sections, Bands, preampDb, out);
}

// The complex responses are multiplied point by point, starting from 1, and then turned into dB.
// For example, a magnitude of 2 gives about 6.02 dB, which with the -3 dB preamp is 3.02 dB.
void complexRecompute(BandRecord* bands, double preampDb, GridLevels& out)
{
    GridResponse product;
    product.fill(1.0);
    for (int k = 0; k < Bands; ++k) {
        const GridResponse h = responseOnDisplayGrid(bandFilter(bands[k]));
        for (int i = 0; i < DisplayGridSize; ++i)
            product[i] *= h[i];
    }
    for (int i = 0; i < DisplayGridSize; ++i)
        out[i] = 20.0 * std::log10(std::abs(product[i])) + preampDb;
}

// Returns the per-call time of the fastest round, not the mean.
template <typename F> double bestMicroseconds(F recompute, double& sink, long& allocated)
{
    BandRecord bands[Bands];
    std::copy(std::begin(bandSet), std::end(bandSet), bands);
    GridLevels out;
    double best = 1e300;
    const long before = allocations.load();
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < PerRound; ++i) {
            bands[5].gain = knobGain(i);
            recompute(bands, -3.0, out);
            // Each call adds one output point to sink, so the computed levels are used. i %
            // DisplayGridSize picks a different point on each call.
            sink += out[i % DisplayGridSize];
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / PerRound);
    }
    allocated = allocations.load() - before;
    return best;
}

} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    // A size of zero asks malloc for one byte, so a real pointer comes back; a failure throws as
    // the standard operator does.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main()
{
    // Same curve by both routes, over the whole knob range.
    double worst = 0;
    {
        BandRecord bands[Bands];
        std::copy(std::begin(bandSet), std::end(bandSet), bands);
        GridLevels fast, plain;
        // The 481 steps cover every gain knobGain yields, and worst keeps the largest dB gap
        // between the two routes.
        for (int i = 0; i < 481; ++i) {
            bands[5].gain = knobGain(i);
            fastRecompute(bands, -3.0, fast);
            complexRecompute(bands, -3.0, plain);
            for (int p = 0; p < DisplayGridSize; ++p)
                worst = std::max(worst, std::abs(fast[p] - plain[p]));
        }
    }

    double sink = 0;
    long fastAllocated = 0, plainAllocated = 0;
    const double plainUs = bestMicroseconds(complexRecompute, sink, plainAllocated);
    const double fastUs = bestMicroseconds(fastRecompute, sink, fastAllocated);

    std::printf("full recompute, %d enabled bands on %d grid points (best of %d x %d)\n", Bands,
                DisplayGridSize, Rounds, PerRound);
    std::printf("  fast real route:      %8.3f us  (%ld allocations)\n", fastUs, fastAllocated);
    std::printf("  plain std::complex:   %8.3f us  (%ld allocations)\n", plainUs, plainAllocated);
    std::printf("  speed-up:             %8.2f x\n", plainUs / fastUs);
    std::printf("  largest difference:   %8.2e dB\n", worst);
    // fastAllocated == 0 means the fast route called operator new in none of its timed rounds.
    std::printf("  goal (<= 10 us, >= 2x, no allocation): %s\n",
                fastUs <= 10.0 && plainUs / fastUs >= 2.0 && fastAllocated == 0 ? "met" : "NOT met");
    std::printf("(checksum %g)\n", sink);
    return 0;
}
