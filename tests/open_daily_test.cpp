/*
 * Checks that the function registered to open the daily game belongs to the live engine: it can be
 * replaced, and it is gone once that engine is.
 */
#include "core/open_daily.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"

using namespace glimra;

TEST(OpenDailyGame, RunsTheOpenerOfTheLiveEngineOnly) {
    int opened = 0;
    {
        Engine first;
        EXPECT_FALSE(OpenDailyGame()) << "no opener registered on this engine";
        SetDailyGameOpener([&opened] { ++opened; });
        EXPECT_TRUE(OpenDailyGame());
        EXPECT_EQ(opened, 1);
        // Adding 10 tells the openers apart: 11 means only the new one ran, 12 would mean both
        // did.
        SetDailyGameOpener([&opened] { opened += 10; });
        EXPECT_TRUE(OpenDailyGame()) << "a later opener replaces the earlier one";
        EXPECT_EQ(opened, 11);
    }
    Engine second;
    EXPECT_FALSE(OpenDailyGame()) << "the opener went with the engine whose menu registered it";
    EXPECT_EQ(opened, 11);
}
