#pragma once
// The engine's random source: a seedable generator whose every output is fixed by its seed, on every platform and
// in every build, so a seeded run (a test, a replay) draws exactly the same numbers again.

#include <cstdint>

namespace glimra {

/// A PCG32 generator (64-bit state, 32-bit outputs, permuted by xorshift and a random rotation). Ranges are reduced
/// with our own unbiased multiply-and-reject step rather than the standard distributions, whose outputs differ
/// between library vendors.
class Random {
public:
    /// Seeded with `kDefaultSeed`, so an engine that never seeds still draws a known sequence.
    Random() : Random(kDefaultSeed) {}
    explicit Random(uint64_t seed) { Seed(seed); }

    /// Restarts the sequence: the same seed always gives the same draws from then on.
    void Seed(uint64_t seed);

    /// The next raw 32 bits, uniform over 0..2^32 - 1.
    uint32_t Next();
    /// A uniform integer in minInclusive..maxExclusive - 1, exactly unbiased; minInclusive when maxExclusive <= it.
    int Range(int minInclusive, int maxExclusive);
    /// A uniform float in [0, 1) on a grid of 2^-24.
    float Value01();
    /// A uniform float in [min, max), never max itself; min when max <= min.
    float Range(float min, float max);

    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

private:
    uint64_t state_ = 0;
};

}  // namespace glimra
