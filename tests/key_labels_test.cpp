// The daily game scene as it is built: after a removal, scored rows and a win, every letter key's label reads on
// the colour its key ends with.
#include <gtest/gtest.h>

#include <any>
#include "calendar/calendar_screen.h"
#include "core/daily_keys.h"
#include "core/keyboard.h"
#include "core/open_daily.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "key_contrast.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/prefs.h"

using namespace glimra;
using glimra::testing_support::UnreadableKeyLabels;

namespace {

// Loads the daily scene with a fixed date and the word crane, so the marks each guess earns are
// known in advance. Date, word length and coins are set before LoadScene, so the scene is built
// with them in place.
class DailyKeyLabels : public ::testing::Test {
protected:
    void SetUp() override {
        engine.dates().SetToday(Date{2025, 3, 14});
        engine.prefs().SetInt(kWordLengthKey, 5);
        engine.prefs().SetInt("FixedCoins", 1);
        engine.prefs().SetInt("TotalCoins", 1000);
        engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
        engine.RegisterScene("Calendar", [](GameObject*) {});
        engine.LoadScene(kDailyGameSceneName, DailyPick{Date{2025, 3, 14}, 5, "crane"});
        engine.RunFrames(3);
    }

    // The call is qualified because the member `engine` hides the free function of that name
    // inside this class.
    WordBoard* board() const { return glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true); }
    const std::vector<Ref<Button>>& keys() const {
        return glimra::engine().sceneRoot()->GetComponentInChildren<Keyboard>(true)->letterButtons;
    }
    // Enters a row as the keyboard would, then runs 1.1 seconds so that the keys are checked after
    // the row has been scored.
    void Guess(const std::string& letters) {
        for (char c : letters) board()->HandleLetterInput(c);
        board()->HandleEnter();
        engine.RunSeconds(1.1);
    }

    Engine engine;
};

TEST_F(DailyKeyLabels, EveryLabelReadsOnItsKeyFromTheFirstRowToTheWin) {
    ASSERT_NE(board(), nullptr);
    ASSERT_EQ(board()->View().word, "crane");
    EXPECT_EQ(UnreadableKeyLabels(keys()), "") << "white keys";
    // Each call takes three letters, so two calls give the six black keys checked next.
    board()->RemoveLetters();
    board()->RemoveLetters();
    EXPECT_EQ(UnreadableKeyLabels(keys()), "") << "six black keys";
    Guess("abbey");  // a and e amber, b and y dark
    EXPECT_EQ(UnreadableKeyLabels(keys()), "") << "after a scored row";
    // slate has a and e third and fifth, where crane has them; abbey had both in other places.
    Guess("slate");
    Guess("crane");
    // The board is disabled once the word is found, which confirms that the third guess was
    // accepted before the last two checks.
    ASSERT_FALSE(board()->enabled()) << "won";
    EXPECT_EQ(UnreadableKeyLabels(keys()), "") << "after the win";
    engine.RunSeconds(2);  // the win panel
    EXPECT_EQ(UnreadableKeyLabels(keys()), "") << "behind the win panel";
}

}  // namespace
