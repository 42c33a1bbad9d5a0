// The frame loop's pacing on a simulated clock: 60 frames a second whether or not the present waits for the display.
#include "platform/sdl/frame_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace glimra {
namespace {

struct Display {
    bool waits;          // the present blocks until the next refresh
    double refreshHz;    // its refresh rate
    double presentCost;  // seconds of work in a present that does not wait
};

struct Paced {
    double framesPerSecond;
    bool displayPaces;
};

// Runs `frames` frames of `work` seconds each; every frame presents when `presentEvery` divides its number
// (0: none does). The frame rate is measured over the second half, after any decision has been made.
Paced Simulate(bool vsyncPromised, const Display& display, int frames, double work, int presentEvery) {
    double now = 0;
    FramePacing pacing(vsyncPromised, now);
    std::vector<double> starts;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work;
        const bool presented = presentEvery > 0 && i % presentEvery == 0;
        if (presented) {
            if (display.waits) {
                const double refresh = 1 / display.refreshHz;
                now = (std::floor(now / refresh + 1e-9) + 1) * refresh;
            } else {
                now += display.presentCost;
            }
        }
        const double due = pacing.Due(now, presented);
        if (due > now) now = due;  // the sleep
        pacing.Woke(now);
    }
    const size_t half = starts.size() / 2;
    const double fps = static_cast<double>(starts.size() - 1 - half) / (starts.back() - starts[half]);
    return {fps, pacing.displayPaces()};
}

TEST(FramePacing, KeepsToSixtyWhenThePresentDoesNotWaitThoughVsyncWasPromised) {
    struct Case {
        const char* name;
        double work, presentCost;
        int presentEvery;
    };
    const Case cases[] = {
        {"every frame drawn, a quick present", 0.002, 0.001, 1},
        {"every frame drawn, a slower present", 0.004, 0.006, 1},
        {"every other frame drawn", 0.002, 0.001, 2},
        {"a still screen: nothing drawn", 0.001, 0.001, 0},
    };
    for (const Case& c : cases) {
        const Paced run = Simulate(true, {false, 60, c.presentCost}, 1200, c.work, c.presentEvery);
        EXPECT_NEAR(run.framesPerSecond, 60, 0.5) << c.name;
        if (c.presentEvery == 1) {
            EXPECT_FALSE(run.displayPaces) << c.name << ": seen not to wait";
        }
    }
}

TEST(FramePacing, FollowsADisplayThatHoldsThePresentBack) {
    struct Case {
        double hz;
        double fps;
    };
    // A 60 Hz display paces the loop at its refresh; a faster one is slowed to the game's 60.
    const Case cases[] = {{60, 60}, {59.94, 59.94}, {63, 60}, {120, 60}};
    for (const Case& c : cases) {
        const Paced run = Simulate(true, {true, c.hz, 0}, 1200, 0.003, 1);
        EXPECT_NEAR(run.framesPerSecond, c.fps, 0.7) << c.hz << " Hz";
        EXPECT_EQ(run.displayPaces, c.hz < 61) << c.hz << " Hz";
    }
}

TEST(FramePacing, WithoutVsyncTheLoopIsTheBeat) {
    const Paced run = Simulate(false, {false, 60, 0.001}, 1200, 0.002, 1);
    EXPECT_NEAR(run.framesPerSecond, 60, 0.5);
    EXPECT_FALSE(run.displayPaces);
}

TEST(FramePacing, AFewQuickFramesAtTheStartDecideNothing) {
    // Some drivers let the first presents through before they start to wait.
    double now = 0;
    FramePacing pacing(true, now);
    auto frame = [&](double seconds) {
        now += seconds;
        pacing.Due(now, true);
        pacing.Woke(now);
    };
    for (int i = 0; i < FramePacing::kFramesToDecide - 1; ++i) frame(0.004);
    EXPECT_TRUE(pacing.displayPaces()) << "not yet enough frames";
    for (int i = 0; i < 600; ++i) frame(1.0 / 60);
    EXPECT_TRUE(pacing.displayPaces()) << "then held to the display's 60 Hz";
}

}  // namespace
}  // namespace glimra
