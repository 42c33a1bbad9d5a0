// Every board without a hidden word to play: it says so, logs why and takes no input.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/ads_manager.h"
#include "board_fixture.h"
#include "core/keyboard.h"
#include "core/open_daily.h"
#include "core/word_board.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "levels/levels_scene.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace glimra;

namespace {

// One mode to start without a word: the scene to build, what it is loaded with and the log line
// that must explain the failure.
struct NoWordCase {
    const char* name;
    const char* scene;
    void (*build)(GameObject* root);
    /// The scene's argument: the day picked, for the daily game.
    bool picksADay;
    /// What the log says of the missing word, and at which level.
    LogLevel level;
    const char* logged;
};

// Runs each case on an engine of its own over an empty resource folder. The folder carries the
// name of the case, so the three cases do not share one.
class BoardWithoutAWord : public ::testing::TestWithParam<NoWordCase> {
protected:
    void SetUp() override {
        // A resource folder without a single word list.
        resDir = std::filesystem::path(::testing::TempDir()) / (std::string("glimra_no_word_") + GetParam().name);
        // Clears what a run that ended before TearDown may have left; a folder that is not there
        // is no error.
        std::filesystem::remove_all(resDir);
        std::filesystem::create_directories(resDir);
        engine.SetResources(MakeFileResources(resDir.string()));
        // 14 March is day 73 of 2025 (31 + 28 + 14), the day the daily game's log line must name.
        engine.dates().SetToday(Date{2025, 3, 14});
        // Made under the persistent root, apart from the scene that the test loads afterwards, and
        // awakened by hand before that load.
        GameObject* ads = engine.persistentRoot()->CreateChild("AdsManager");
        ads->AddComponent<AdsManager>();
        engine.Awaken(ads);
    }
    void TearDown() override { std::filesystem::remove_all(resDir); }

    std::filesystem::path resDir;
    Engine engine;
};

TEST_P(BoardWithoutAWord, SaysSoLogsItAndTakesNoInput) {
    const NoWordCase& c = GetParam();
    engine.RegisterScene(c.scene, c.build);
    // The daily game gets its date and word length here; the two other modes load with an empty
    // argument.
    engine.LoadScene(c.scene, c.picksADay ? std::any(DailyPick{Date{2025, 3, 14}, 5, ""}) : std::any());
    engine.RunSeconds(1.5);  // every board's start-up, the endless board's delayed one too
    ASSERT_EQ(engine.activeScene(), c.scene);

    auto* board = engine.sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->phase(), Phase::NoWord);
    EXPECT_TRUE(board->View().word.empty());
    EXPECT_FALSE(board->enabled());
    EXPECT_FALSE(board->AcceptsInput());
    ASSERT_NE(board->parts().noWordMessage.get(), nullptr);
    EXPECT_TRUE(board->parts().noWordMessage->activeInHierarchy()) << "the player is told the word cannot be played";
    EXPECT_TRUE(engine.logCapture()->HasContaining(c.level, c.logged));
    // Expected in every mode on top of the line of the case itself, whichever level that one has.
    EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Warning, "cannot be played"));

    Keyboard* keyboard = board->parts().keyboard.get();
    ASSERT_NE(keyboard, nullptr);
    // Called on the keyboard itself, so the test does not depend on a tap finding its key.
    keyboard->OnKeyPress("c");
    keyboard->HandleEnter();
    engine.RunFrames(2);
    for (auto& row : board->View().rows) {
        // A row slot may be empty; a letter of 0 marks a tile nothing was typed into.
        if (!row) continue;
        for (auto& tile : row->tiles) EXPECT_EQ(tile->letter, 0) << "a key typed nothing";
    }
    EXPECT_EQ(board->phase(), Phase::NoWord);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BoardWithoutAWord,
                         ::testing::Values(NoWordCase{"Daily", kDailyGameSceneName, BuildDailyGameScene, true,
                                                      LogLevel::Warning, "no word for day 73 at length 5"},
                                           NoWordCase{"Endless", kEndlessSceneName, BuildEndlessScene, false,
                                                      LogLevel::Error, "No hidden words to draw from"},
                                           NoWordCase{"Levels", kLevelsSceneName, BuildLevelsScene, false,
                                                      LogLevel::Error, "No hidden words to draw from"}),
                         testing_support::CaseName<NoWordCase>);

}  // namespace
