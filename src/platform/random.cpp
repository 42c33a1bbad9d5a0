#include "platform/random.h"

#include <cmath>

namespace glimra {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Every game generator uses one stream; the seed alone picks the sequence. 54 is the stream of the generator's
// published test vectors, which our tests replay.
constexpr uint64_t kIncrement = (54ULL << 1) | 1;
}  // namespace

void Random::Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t Random::Next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits 32 bits even for the whole int range. Scaling a 32-bit draw by it puts the result in the high
    // half; the low half tells whether the draw fell in the few values that would favour some results, and those
    // draws are taken again.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t scaled = static_cast<uint64_t>(Next()) * span;
    auto low = static_cast<uint32_t>(scaled);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (low < threshold) {
            scaled = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(scaled);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(scaled >> 32));
}

float Random::Value01() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // In double so that a span wider than the largest float does not overflow.
    const double value = min + (static_cast<double>(max) - min) * Value01();
    const auto result = static_cast<float>(value);
    // Rounding to float can land on max; the range is half-open.
    return result < max ? result : std::nextafter(max, min);
}

}  // namespace glimra
