#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"

namespace glimra {
namespace {

// The painter's rounding must give what the maths library's does, or a frame's pixels would move: halves away
// from zero, and the float just under a half (whose sum with 0.5 rounds up to 1 in float arithmetic) down.
TEST(Rounding, GivesWhatTheMathsLibraryGives) {
    const float belowHalf = std::nextafter(0.5f, 0.0f);
    const double belowHalfDouble = std::nextafter(0.5, 0.0);
    const std::vector<double> cases = {0.0,
                                       -0.0,
                                       0.25,
                                       0.5,
                                       -0.5,
                                       1.5,
                                       -1.5,
                                       2.5,
                                       -2.5,
                                       belowHalf,
                                       -belowHalf,
                                       belowHalfDouble,
                                       -belowHalfDouble,
                                       1079.4999f,
                                       1079.5f,
                                       -1919.5f,
                                       255.0f * 0.5f,
                                       8388607.5,
                                       std::nextafter(8388608.0f, 0.0f),
                                       4503599627370495.5,
                                       4503599627370497.0,
                                       -4503599627370497.0,
                                       1e18};
    for (const double v : cases) {
        EXPECT_EQ(RoundHalfAway(v), std::llround(v)) << v;
        if (std::fabs(v) < 2e9) {
            EXPECT_EQ(RoundToInt(v), static_cast<int>(std::lround(v))) << v;
        }
    }
    // Every float from -3 to 3 in steps of a 64th of a hundredth, and the ones beside each half.
    for (int i = -19200; i <= 19200; ++i) {
        const float v = static_cast<float>(i) / 6400.0f;
        for (const float f : {v, std::nextafter(v, -4.0f), std::nextafter(v, 4.0f)})
            ASSERT_EQ(RoundToInt(f), static_cast<int>(std::lround(f))) << f;
    }
}

TEST(Rounding, LeavesWhatIsNotANumberToTheMathsLibrary) {
    const double odd[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (const double v : odd) EXPECT_EQ(RoundHalfAway(v), std::llround(v)) << v;
}

}  // namespace
}  // namespace glimra
