/*
 * Checks that the day picked for a daily game reaches the scene that plays it. OpenDailyGame hands
 * the pick to an opener registered on the live engine and returns whether there was one; the
 * game's own opener loads the daily scene with the pick as the scene argument. That load happens
 * at the end of a frame, so the tests run one before looking at the scene, and a builder has to
 * copy the argument while it builds.
 */
#include "core/open_daily.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "daily/daily_scene.h"
#include "platform/engine.h"
#include "scenes.h"

using namespace glimra;

TEST(OpenDailyGame, RunsTheOpenerOfTheLiveEngineOnlyWithThePick) {
    int opened = 0;
    DailyPick received;
    const DailyPick pick{Date{2025, 3, 14}, 6, "planet"};
    {
        Engine first;
        EXPECT_FALSE(OpenDailyGame(pick)) << "no opener registered on this engine";
        SetDailyGameOpener([&](const DailyPick& p) {
            ++opened;
            received = p;
        });
        EXPECT_TRUE(OpenDailyGame(pick));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(received.date, pick.date);
        EXPECT_EQ(received.length, 6);
        EXPECT_EQ(received.word, "planet");
        // Adds 10 where the first opener added 1: 11 shows that the new one ran alone, 12 would
        // mean both ran.
        SetDailyGameOpener([&opened](const DailyPick&) { opened += 10; });
        EXPECT_TRUE(OpenDailyGame(pick)) << "a later opener replaces the earlier one";
        EXPECT_EQ(opened, 11);
    }
    Engine second;
    EXPECT_FALSE(OpenDailyGame(pick)) << "the opener went with the engine whose menu registered it";
    EXPECT_EQ(opened, 11);
}

TEST(OpenDailyGame, TheProgramOpensTheDailySceneWithThePickFromAnyScene) {
    Engine engine;
    RegisterGameScenes(engine);
    std::vector<DailyPick> built;
    // Registered after the game's scenes under the same name, so this recording builder is the one
    // that runs.
    engine.RegisterScene(kDailyGameSceneName, [&](GameObject*) {
        // The pointer form of any_cast gives null for another type or no value instead of
        // throwing.
        if (const auto* pick = std::any_cast<DailyPick>(&engine.sceneArgument())) built.push_back(*pick);
    });
    engine.RegisterScene("Elsewhere", [](GameObject*) {});
    engine.LoadScene("Elsewhere");
    engine.Frame();
    EXPECT_TRUE(OpenDailyGame(DailyPick{Date{2024, 12, 31}, 7, "example"}));
    EXPECT_EQ(engine.activeScene(), "Elsewhere") << "the load waits for the end of the frame";
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), kDailyGameSceneName);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].date, (Date{2024, 12, 31}));
    EXPECT_EQ(built[0].length, 7);
    EXPECT_EQ(built[0].word, "example");
}

TEST(SceneArgument, TheBuilderReadsTheArgumentItsLoadWasGivenAndOnlyWhileItBuilds) {
    Engine engine;
    std::vector<int> seen;
    engine.RegisterScene("Numbered", [&](GameObject*) {
        const int* n = std::any_cast<int>(&engine.sceneArgument());
        seen.push_back(n ? *n : -1);
    });
    engine.LoadScene("Numbered", 7);
    engine.Frame();
    engine.LoadScene("Numbered");
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<int>{7, -1})) << "a load by name alone builds with no argument";
    EXPECT_FALSE(engine.sceneArgument().has_value()) << "the argument lives only as long as the build";
}
