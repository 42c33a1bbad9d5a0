// The level board on its own scene: the win and the level progression, the loss with its fail panel, the revive,
// entry, the reveal booster and the word lists, on the deterministic clock.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "board_fixtures_all.h"
#include "core/economy.h"
#include "core/keyboard.h"
#include "core/look.h"
#include "key_contrast.h"
#include "levels/level_mode.h"
#include "levels/levels_scene.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;
using glimra::testing_support::Levels;
using glimra::testing_support::UnreadableKeyLabels;

namespace {

// ---- start-up ----

struct StoredLevelCase {
    const char* name;
    // When false the test writes neither key, so level and fill go unused and the scene starts on
    // its own defaults: label 1 and an empty bar.
    bool stored;
    int level;
    float fill;
    const char* label;
    float shownFill;
};
class LevelsStartUp : public Levels, public ::testing::WithParamInterface<StoredLevelCase> {};

// The keys have to be in the store before Open, since the scene takes its level and bar from there
// as it starts. The rest holds for both cases: six rows, no fail panel or revive button showing,
// and the first tile ready for input.
TEST_P(LevelsStartUp, ShowsTheStoredLevelAndBar) {
    const StoredLevelCase& c = GetParam();
    if (c.stored) {
        engine->prefs().SetInt("LevelCurrent", c.level);
        engine->prefs().SetFloat("FillAmount", c.fill);
    }
    Open();
    EXPECT_EQ(mode()->levelLabel->text, c.label);
    EXPECT_FLOAT_EQ(mode()->fillImage->fillAmount, c.shownFill);
    EXPECT_EQ(Pref("FixedCoins"), 1);
    EXPECT_EQ(board()->View().word, "crane");
    EXPECT_EQ(board()->parts().answerLabel->text, "Actual Word  CRANE");
    EXPECT_EQ(board()->View().rows.size(), 6u);
    EXPECT_FALSE(mode()->reviveButton->gameObject()->activeSelf());
    EXPECT_FALSE(board()->parts().failPanel->activeSelf());
    EXPECT_EQ(TileAt(0, 0)->state, board()->availableForInputState);
    EXPECT_TRUE(AdsService()->isBannerShowing);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsStartUp,
                         ::testing::Values(StoredLevelCase{"NothingStored", false, 0, 0, "1", 0},
                                           StoredLevelCase{"LevelSevenStored", true, 7, 0.4f, "7", 0.4f}),
                         testing_support::CaseName<StoredLevelCase>);

// ---- the win and the progression ----

TEST_F(Levels, TheLevelBarShowsEmptyAtLevelOneInEveryLook) {
    Open();
    GameObject* track = engine->sceneRoot()->Find("LevelsCanvas/blureEffect/Level/ProgressBar");
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->activeInHierarchy());
    EXPECT_FLOAT_EQ(mode()->fillImage->fillAmount, 0) << "nothing won yet";
    for (const Look look : {Look{false, false}, Look{true, false}, Look{false, true}, Look{true, true}}) {
        SCOPED_TRACE(std::string(look.dark ? "dark" : "light") + (look.highContrast ? ", high contrast" : ""));
        ApplyLook(look);
        // Read inside the loop, after ApplyLook, because the look decides the colour. The bar is
        // held to the contrast an empty tile's outline has on the same sky colour, not to a fixed
        // ratio, and 1e-4 allows for rounding when the two are equal.
        const Color fill = track->GetComponent<Image>()->color;
        // An empty bar stands out from the sky at least as well as an empty tile's outline does.
        for (const Role sky : {Role::SkyTop, Role::SkyBottom})
            EXPECT_GE(ContrastRatio(fill, ColorOf(sky, look)),
                      ContrastRatio(ColorOf(Role::EmptyOutline, look), ColorOf(sky, look)) - 1e-4f);
    }
    // Leaves the default look behind, not the last one tried, which is dark with high contrast.
    ApplyLook(Look{});
}

// Each result card names the word, lost or found, and says what it means.
TEST_F(Levels, TheResultCardsNameTheWordAndItsMeaning) {
    // Written before Open so that the scene finds it. The line has three fields split by tabs, and
    // the card joins the last two with a colon, as "noun: a large wading bird".
    WriteList("meanings", "crane\tnoun\ta large wading bird\n");
    struct Case {
        const char* what;
        bool won;
        const char* card;
        const char* wordLabel;
    };
    for (const Case c : {Case{"the fail card", false, "failPanel", "failWordText"},
                         Case{"the level-complete card", true, "completeImage", "completeWordText"}}) {
        SCOPED_TRACE(c.what);
        Open();
        if (c.won)
            FinalGuess("crane");
        else
            LoseWithSecondAndFifthFound();
        GameObject* card = engine->sceneRoot()->Find(std::string("LevelsCanvas/") + c.card);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->activeSelf());
        GameObject* word = card->Child(c.wordLabel);
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(word->activeInHierarchy());
        EXPECT_EQ(word->GetComponent<Text>()->text, "CRANE");
        GameObject* meaning = card->Child("WordMeaning");
        ASSERT_NE(meaning, nullptr);
        EXPECT_TRUE(meaning->activeInHierarchy());
        EXPECT_EQ(meaning->GetComponent<Text>()->text, "noun: a large wading bird");
    }
}

TEST_F(Levels, AWinOnTheThirdRowShowsThePanelAtOnceAndPaysNoCoins) {
    engine->prefs().SetInt("TotalCoins", 30);
    Open();
    Guess("moist");
    Guess("plumb");
    FinalGuess("crane");
    EXPECT_TRUE(board()->parts().winPanel->activeSelf()) << "the panel shows as the reveal ends";
    EXPECT_TRUE(Logged("You won!"));
    EXPECT_TRUE(AdsService()->isMRecShowing);
    // An empty list would let the loop below pass without checking a button.
    ASSERT_FALSE(mode()->buttonsToHide.empty());
    for (auto& b : mode()->buttonsToHide) {
        EXPECT_FALSE(b->activeSelf()) << b->name;
    }
    EXPECT_EQ(Pref("TotalCoins"), 30);
    EXPECT_FALSE(board()->parts().failPanel->activeSelf());
    EXPECT_EQ(KeyImage('c')->color, board()->correctState->keyBoardColor);
}

TEST_F(Levels, AWinLeavesTheSubmitKeyWhereItWasSoNoKeyMoves) {
    Open();
    FinalGuess("crane");
    ASSERT_TRUE(board()->parts().winPanel->activeSelf());
    // Unlike a loss, which hides this key, a win keeps it in place, and after NewGame it must
    // still be there and usable.
    EXPECT_TRUE(board()->submitButton->activeSelf());
    board()->NewGame();
    EXPECT_TRUE(board()->submitButton->activeSelf());
    EXPECT_TRUE(board()->submitButton->GetComponent<Button>()->interactable);
}

struct WinProgressCase {
    const char* name;
    int level;
    float fill;
    int nextLevel;
    float nextFill;   // stored
    float shownFill;  // on the bar until the next level starts
    bool reward;
};
class LevelsAWin : public Levels, public ::testing::WithParamInterface<WinProgressCase> {};

TEST_P(LevelsAWin, RaisesTheLevelAndFillsTheBarByAFifth) {
    const WinProgressCase& c = GetParam();
    engine->prefs().SetInt("LevelCurrent", c.level);
    engine->prefs().SetFloat("FillAmount", c.fill);
    engine->prefs().SetInt("Boster", 2);
    Open();
    FinalGuess("crane");
    EXPECT_EQ(Pref("LevelCurrent"), c.nextLevel);
    // Compared with a tolerance because fifths have no exact float form and the sums round.
    EXPECT_NEAR(engine->prefs().GetFloat("FillAmount"), c.nextFill, 1e-5);
    EXPECT_EQ(mode()->levelLabel->text, std::to_string(c.nextLevel));
    EXPECT_NEAR(mode()->fillImage->fillAmount, c.shownFill, 1e-5);
    EXPECT_EQ(mode()->rewardImage->activeSelf(), c.reward);
    EXPECT_EQ(Pref("Boster"), c.reward ? 3 : 2);
    EXPECT_EQ(board()->revealBoosterLabel->text, c.reward ? "3" : "2");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsAWin,
                         ::testing::Values(WinProgressCase{"LevelOne", 1, 0.0f, 2, 0.2f, 0.2f, false},
                                           WinProgressCase{"LevelFour", 4, 0.6f, 5, 0.8f, 0.8f, false},
                                           WinProgressCase{"LevelNine", 9, 0.8f, 10, 0, 1, true}),
                         testing_support::CaseName<WinProgressCase>);

TEST_F(Levels, FiveWinsFillTheBarOnceAndStartItAgain) {
    Open();
    // Wins one to five take the bar through 0.2, 0.4, 0.6 and 0.8 to full, where the reward shows;
    // NewGame has to hide it again for the sixth. That win starts from 0 and leaves 0.2, so the
    // level ends at 1 + 6 = 7 with a single booster.
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE(win);
        FinalGuess("crane");
        EXPECT_EQ(mode()->rewardImage->activeSelf(), win == 5);
        board()->NewGame();
    }
    EXPECT_EQ(Pref("LevelCurrent"), 7);
    EXPECT_EQ(Pref("Boster"), 1);
    EXPECT_NEAR(engine->prefs().GetFloat("FillAmount"), 0.2f, 1e-5);
}

struct FifthWinCase {
    const char* name;
    bool quits;  // the player leaves the scene instead of pressing Next level
};
class LevelsTheFifthWin : public Levels, public ::testing::WithParamInterface<FifthWinCase> {};

// The store moves on at the moment of the win, while the screen keeps the full bar and its reward
// until the next level. The test checks both halves first and then leaves by one of two ways,
// which must end in the same state.
TEST_P(LevelsTheFifthWin, ShowsTheBarFullUntilTheNextLevelStarts) {
    const FifthWinCase& c = GetParam();
    engine->prefs().SetInt("LevelCurrent", 9);
    engine->prefs().SetFloat("FillAmount", 0.8f);
    Open();
    FinalGuess("crane");
    EXPECT_FLOAT_EQ(mode()->fillImage->fillAmount, 1) << "full, with its reward";
    EXPECT_TRUE(mode()->rewardImage->activeSelf());
    // What the store holds already counts the reward: nothing is lost or paid twice if the player quits now.
    EXPECT_FALSE(engine->prefs().Dirty()) << "flushed";
    EXPECT_FLOAT_EQ(engine->prefs().GetFloat("FillAmount"), 0);
    EXPECT_EQ(Pref("Boster"), 1);
    EXPECT_EQ(Pref("LevelCurrent"), 10);
    engine->RunSeconds(2);
    EXPECT_FLOAT_EQ(mode()->fillImage->fillAmount, 1) << "it stays full while the win panel is up";

    if (c.quits) {
        // Opens the scene again without pressing Next level, so what it shows now comes from the
        // store: fill 0 and level 10.
        Open();
    } else {
        engine->sceneRoot()->Find("completeImage")->Child("NewGame")->GetComponent<Button>()->onClick.Invoke();
        engine->Frame();
    }
    EXPECT_FLOAT_EQ(mode()->fillImage->fillAmount, 0) << "the next level starts an empty bar";
    EXPECT_FALSE(mode()->rewardImage->activeSelf());
    EXPECT_EQ(mode()->levelLabel->text, "10");
    EXPECT_EQ(Pref("Boster"), 1);
    FinalGuess("crane");
    EXPECT_NEAR(mode()->fillImage->fillAmount, 0.2f, 1e-5);
    EXPECT_EQ(Pref("Boster"), 1) << "the reward is paid once";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsTheFifthWin,
                         ::testing::Values(FifthWinCase{"NextLevel", false}, FifthWinCase{"QuitAndComeBack", true}),
                         testing_support::CaseName<FifthWinCase>);

// Before and after values for the two counts that a filling win raises, the boosters and the
// level. Both stop at kMaxCount: one below it still goes up by one, at it nothing changes, and a
// stored INT_MAX comes out as kMaxCount. Adding one to INT_MAX before the limit is applied would
// overflow an int, which C++ leaves undefined.
struct SaturationCase {
    const char* name;
    int boosters, boostersAfter;
    int level, levelAfter;
};
class LevelsSaturation : public Levels, public ::testing::WithParamInterface<SaturationCase> {};

TEST_P(LevelsSaturation, TheRewardAndTheLevelSaturateAtTheTopOfTheRange) {
    const SaturationCase& c = GetParam();
    engine->prefs().SetInt("Boster", c.boosters);
    engine->prefs().SetInt("LevelCurrent", c.level);
    engine->prefs().SetFloat("FillAmount", 0.8f);  // this win fills the bar
    engine->prefs().SetInt("TotalCoins", 40);
    Open();
    FinalGuess("crane");
    EXPECT_EQ(Pref("Boster"), c.boostersAfter);
    EXPECT_EQ(board()->revealBoosterLabel->text, std::to_string(c.boostersAfter));
    EXPECT_EQ(Pref("LevelCurrent"), c.levelAfter);
    EXPECT_EQ(mode()->levelLabel->text, std::to_string(c.levelAfter));
    EXPECT_EQ(board()->coinsLabel->text, "40") << "the coin label shows the stored balance; a level win pays none";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsSaturation,
                         ::testing::Values(SaturationCase{"FromNothing", 0, 1, 1, 2},
                                           SaturationCase{"OneBelowTheTop", kMaxCount - 1, kMaxCount, kMaxCount - 1,
                                                          kMaxCount},
                                           SaturationCase{"AtTheTop", kMaxCount, kMaxCount, kMaxCount, kMaxCount},
                                           SaturationCase{"StoredAboveTheTop", INT_MAX, kMaxCount, INT_MAX, kMaxCount}),
                         testing_support::CaseName<SaturationCase>);

TEST_F(Levels, TheNextLevelButtonStartsAFreshWord) {
    Open();
    Guess("brick");
    FinalGuess("crane");
    const std::string level = mode()->levelLabel->text;
    engine->sceneRoot()->Find("completeImage")->Child("NewGame")->GetComponent<Button>()->onClick.Invoke();
    engine->Frame();
    EXPECT_FALSE(board()->parts().winPanel->activeSelf());
    for (auto& b : mode()->buttonsToHide) {
        EXPECT_TRUE(b->activeSelf()) << b->name;
    }
    // The letters of both words played, crane and brick, once each: every key that got a colour
    // has to be white again.
    for (char c : std::string("cranebik")) {
        EXPECT_EQ(KeyImage(c)->color, Color::White()) << c;
    }
    EXPECT_TRUE(board()->enabled());
    EXPECT_EQ(board()->View().rowIndex, 0);
    EXPECT_EQ(TileAt(0, 0)->state, board()->availableForInputState);
    EXPECT_EQ(TileAt(1, 0)->letter, 0);
    EXPECT_EQ(mode()->levelLabel->text, level) << "a new word does not move the level";
    // The keys take fresh marks: a wrong-spot letter of the new word shows as such, not as last word's best.
    Guess("lemon");
    // The letter e is second in lemon and fifth in crane, the word in play, while the win before
    // had marked its key correct.
    EXPECT_EQ(KeyImage('e')->color, board()->wrongSpotState->keyBoardColor);
}

// ---- the loss and the revive ----

TEST_F(Levels, ALossShowsTheLettersFoundPoppingInOneAfterAnother) {
    Open();
    LoseWithSecondAndFifthFound();
    EXPECT_TRUE(Logged("Player failed."));
    EXPECT_TRUE(board()->parts().failPanel->activeSelf());
    EXPECT_FALSE(board()->submitButton->activeSelf());
    EXPECT_TRUE(mode()->reviveButton->gameObject()->activeSelf());
    EXPECT_EQ(board()->parts().failSentence->text, "You found 2/5 letters!");
    std::vector<GameObject*> tiles = FailTiles();
    ASSERT_EQ(tiles.size(), 5u);
    const Color grey(0.2f, 0.2f, 0.2f, 0.35f);
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        // Indices count from 0, so the second and fifth letters, R and E, are 1 and 4; the other
        // tiles stay blank and grey.
        const bool found = p == 1 || p == 4;
        auto* label = tiles[p]->GetComponentInChildren<RichText>(true);
        EXPECT_EQ(label->text, found ? std::string(1, "CRANE"[p]) : "");
        EXPECT_EQ(tiles[p]->GetComponent<Image>()->color, found ? board()->correctState->keyBoardColor : grey);
        if (found) {
            EXPECT_EQ(label->color, board()->correctState->textColor);
        }
    }
    // Tile p starts p x 0.03 s after the first; each takes 0.22 s.
    engine->RunSeconds(0.07);
    // At 0.07 s the first tile is 0.07 s into its pop, the second, begun at 0.03, is 0.04 s in and
    // so smaller, and the fifth does not begin until 0.12.
    EXPECT_GT(tiles[0]->transform()->localScale.x, 0.0f);
    EXPECT_GT(tiles[1]->transform()->localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(tiles[4]->transform()->localScale.x, 0.0f);
    EXPECT_LT(tiles[1]->transform()->localScale.x, tiles[0]->transform()->localScale.x);
    // The last pop ends at 4 x 0.03 + 0.22 = 0.34 s, and this brings the clock to 0.57 s, so each
    // tile has reached its full size.
    engine->RunSeconds(0.5);
    for (GameObject* t : tiles) {
        EXPECT_FLOAT_EQ(t->transform()->localScale.x, 1.0f);
    }
}

TEST_F(Levels, AReviveReplaysTheSameWordOncePerVisit) {
    Open();
    LoseWithSecondAndFifthFound();
    const Color keyR = KeyImage('r')->color;
    Button* revive = mode()->reviveButton.get();
    // The press only asks for an ad and locks the button; the game comes back through ReviveGame,
    // which the test calls itself further down.
    revive->onClick.Invoke();
    EXPECT_TRUE(Logged("Revive pressed - playing ad"));
    EXPECT_FALSE(revive->interactable);
    EXPECT_TRUE(board()->parts().failPanel->activeSelf()) << "no ad earned: no revive";
    EXPECT_FALSE(board()->parts().dimmingGroup->interactable) << "the game behind the fail panel is dimmed";

    // The reward the ad grants.
    board()->ReviveGame();
    EXPECT_FALSE(board()->parts().failPanel->activeSelf());
    EXPECT_TRUE(board()->parts().dimmingGroup->interactable) << "the revived game is bright again";
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, 1);
    EXPECT_TRUE(board()->enabled());
    EXPECT_NE(board()->phase(), Phase::Lost);
    EXPECT_EQ(board()->View().word, "crane");
    EXPECT_EQ(board()->View().rowIndex, 0);
    EXPECT_EQ(board()->View().columnIndex, 0);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(TileAt(r, c)->letter, 0);
        }
    }
    EXPECT_EQ(TileAt(0, 0)->state, board()->availableForInputState);
    EXPECT_EQ(TileAt(0, 1)->state, board()->emptyState);
    EXPECT_EQ(KeyImage('r')->color, keyR) << "the keys keep their colours";
    EXPECT_TRUE(board()->submitButton->activeSelf());

    LoseWithSecondAndFifthFound();
    // The second loss shows the button again, but the lock set by the first press outlasts both
    // the revive and this loss.
    EXPECT_TRUE(revive->gameObject()->activeSelf());
    EXPECT_FALSE(revive->IsInteractable()) << "one revive a visit";
}

TEST_F(Levels, ASecondFailureReportIsIgnored) {
    Open();
    LoseWithSecondAndFifthFound();
    // Hides the panel by hand, so a second report that was acted on would give itself away by
    // showing it again.
    board()->parts().failPanel->SetActive(false);
    board()->FailGame();
    EXPECT_FALSE(board()->parts().failPanel->activeSelf());
}

// ---- entry and boosters ----

TEST_F(Levels, EnterWithThreeLettersShowsTheMessageAndShakes) {
    Open();
    engine->RunSeconds(0.3);  // the pops of the typed letters end
    Type("cra");
    engine->RunSeconds(0.3);
    Enter();
    engine->Frame();
    EXPECT_TRUE(board()->invalidWordText->activeSelf());
    EXPECT_LT(TileAt(0, 0)->transform()->localScale.x, 1.0f) << "the row shakes";
    // The fifth tile holds no letter, as only three were typed, yet it shakes with the row.
    EXPECT_LT(TileAt(0, 4)->transform()->localScale.x, 1.0f);
    EXPECT_EQ(board()->View().rowIndex, 0);
    engine->RunSeconds(1.5);
    EXPECT_FALSE(board()->invalidWordText->activeSelf());
}

TEST_F(Levels, ARevealedLetterTurnsItsTileAndKeyCorrect) {
    engine->prefs().SetInt("TotalCoins", 100);
    Open();
    board()->showLetter->onClick.Invoke();
    // Must hold before the first index is read. Which position gets revealed is not fixed here, so
    // the test takes it from the view and derives the letter from it.
    ASSERT_EQ(board()->View().revealedIndices.size(), 1u);
    const int p = board()->View().revealedIndices[0];
    const char letter = std::string("crane")[p];
    EXPECT_EQ(TileAt(0, p)->letter, letter);
    EXPECT_EQ(TileAt(0, p)->state, board()->correctState);
    // The reveal costs 70 of the 100 coins.
    EXPECT_EQ(Pref("TotalCoins"), 30);
    engine->RunSeconds(0.5);
    EXPECT_EQ(KeyImage(letter)->color, board()->correctState->keyBoardColor);
    EXPECT_TRUE(Logged(std::string("Revealed Letter is: ") + letter));
}

TEST_F(Levels, ARevealedLetterIsLockedAndEnterStillTakesAShortRow) {
    Open();
    Row* row = board()->View().rows[0].get();
    // Locks r into the second tile, so typing b, i, c and k fills tiles 0, 2, 3 and 4 and the row
    // reads brick. Input that did not skip the tile would overwrite the r or put the later letters
    // one place off.
    board()->PlaceRandomLetterInTile('r', 1);
    EXPECT_EQ(row->TileAt(1)->state, board()->correctState);
    Type("b");
    engine->input().PressKey(Key::I);  // the physical keys pass over it too
    engine->input().PressKey(Key::C);
    engine->Frame();
    Type("k");
    EXPECT_EQ(row->word(), "brick");
    keyboard()->HandleBackspace();
    keyboard()->HandleBackspace();
    EXPECT_EQ(row->word().substr(0, 3), "bri");
    EXPECT_EQ(row->TileAt(3)->letter, 0);
    Enter();  // a short row here is tried, and is not a word
    engine->Frame();
    EXPECT_TRUE(board()->invalidWordText->activeSelf());
    EXPECT_EQ(row->TileAt(1)->state, board()->correctState) << "the shake leaves the revealed look";
    Type("ck");
    Enter();
    // Long enough for the reveal to end and the row to advance. Against crane the r is in its
    // right place and b is not in the word, which gives the two states below.
    engine->RunSeconds(1.1);
    EXPECT_EQ(board()->View().rowIndex, 1);
    EXPECT_EQ(row->TileAt(1)->state, board()->correctState);
    EXPECT_EQ(row->TileAt(0)->state, board()->incorrectState);
}

// An empty string from UnreadableKeyLabels means that no label was found hard to read on its key.
// It is asked for once per set of key colours: black after the remove booster, amber for a wrong
// spot, the correct colour after the win, and white for the next word.
TEST_F(Levels, KeyLabelsReadOnTheirKeysThroughAWordAndTheNext) {
    engine->prefs().SetInt("TotalCoins", 500);
    Open();
    engine->Frame();
    board()->RemoveLetters();  // three keys black
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "black keys";
    Guess("lemon");  // e and n elsewhere: amber keys
    ASSERT_EQ(KeyImage('e')->color, board()->wrongSpotState->keyBoardColor);
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "after a scored row";
    FinalGuess("crane");
    engine->RunSeconds(0.5);
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "after the win";
    board()->NewGame();
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "the next word's white keys";
}

// The booster costs 50 of the 100 coins and takes three letters, none of them from the hidden
// word. NewGame gives them back: the removable letters are again the 26 of the alphabet less the
// five different ones in crane.
TEST_F(Levels, TheRemoveBoosterRemovesLettersTheWordLacks) {
    engine->prefs().SetInt("TotalCoins", 100);
    Open();
    board()->RemoveLetters();
    ASSERT_EQ(board()->View().removedLetters.size(), 3u);
    EXPECT_EQ(Pref("TotalCoins"), 50);
    for (char c : board()->View().removedLetters) {
        EXPECT_EQ(std::string("crane").find(c), std::string::npos) << c;
        EXPECT_EQ(KeyImage(c)->color, Color::Black()) << c;
    }
    board()->NewGame();
    EXPECT_TRUE(board()->View().removedLetters.empty());
    EXPECT_EQ(board()->View().removableLetters.size(), 26u - 5u);
    for (auto& k : keyboard()->letterButtons) {
        EXPECT_EQ(k->gameObject()->GetComponent<Image>()->color, Color::White()) << k->gameObject()->name;
    }
}

// ---- word lists ----

// The level board reads its lists with the splitter every board shares.
TEST(LevelWordList, EveryLineFeedAndEveryCarriageReturnCuts) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    // Both characters cut by themselves, so \r\n cuts twice, and the empty piece between them is
    // dropped. A lone \r therefore splits cra from ne, and a text of nothing but breaks gives no
    // entries.
    const Case cases[] = {
        {"crane\nslate\n", {"crane", "slate"}},
        {"crane\r\nslate\r\n", {"crane", "slate"}},
        {"cra\rne\nslate", {"cra", "ne", "slate"}},
        {"\r\n\r\r\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitWordList(c.text), c.entries) << c.text;
    }
}

TEST_F(Levels, AGuessListWithALoneCarriageReturnAcceptsBothHalves) {
    WriteList("official_glimra_all", "moist\rcrane\nplumb");
    Open();
    // Three entries show that the \r cut; otherwise moist and crane would be one entry of eleven
    // characters and the list would hold two.
    ASSERT_EQ(board()->ListsOf(5).guesses.size(), 3u);
    Guess("moist");
    EXPECT_EQ(board()->View().rowIndex, 1) << "accepted";
    FinalGuess("crane");
    EXPECT_TRUE(board()->parts().winPanel->activeSelf());
}

// The hidden word comes from official_glimra_common, which is still there, and it has to be
// accepted although no guess list holds it; otherwise the level could not be won.
TEST_F(Levels, TheHiddenWordIsAcceptedWithoutAGuessList) {
    std::filesystem::remove(resDir / "official_glimra_all.txt");
    Open();
    ASSERT_EQ(board()->View().word, "crane");
    Guess("brick");
    EXPECT_EQ(board()->View().rowIndex, 0) << "another word is refused";
    // The refused word stays in its tiles, so its five letters have to be erased before crane can
    // be typed into the same row.
    for (int i = 0; i < 5; ++i) keyboard()->HandleBackspace();
    FinalGuess("crane");
    EXPECT_TRUE(board()->parts().winPanel->activeSelf());
}

TEST_F(Levels, AMissingHiddenWordListIsAnErrorAndNoGame) {
    std::filesystem::remove(resDir / "official_glimra_common.txt");
    Open();
    // A missing guess list leaves the game playable, but without this list there is no word to
    // guess, so the load logs an error and the board stays disabled.
    EXPECT_TRUE(Logged("Failed to load word list", LogLevel::Error));
    EXPECT_TRUE(board()->View().word.empty());
    EXPECT_FALSE(board()->enabled());
}

// ---- the scene's buttons ----

TEST_F(Levels, TheScenesButtonsReachTheirPanelsAndTheMenu) {
    Open();
    // Invokes the button's handler by its path, without a pointer, so this checks what each button
    // is wired to and not whether a tap can reach it.
    auto click = [this](const std::string& path) {
        engine->sceneRoot()->Find(path)->GetComponent<Button>()->onClick.Invoke();
    };
    click("LevelsCanvas/blureEffect/TopBar/showinstruction");
    EXPECT_TRUE(board()->parts().instructionPanel->activeSelf());
    EXPECT_NEAR(board()->parts().dimmingGroup->alpha, board()->parts().dimAlpha, 1e-5);
    click("LevelsCanvas/instructionPanel/hindinstruction");
    EXPECT_FALSE(board()->parts().instructionPanel->activeSelf());
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, 1.0f);
    click("LevelsCanvas/blureEffect/TopBar/showhint");
    EXPECT_TRUE(board()->parts().hintPanel->activeSelf());
    click("LevelsCanvas/hintPanel/Hidehint");
    EXPECT_FALSE(board()->parts().hintPanel->activeSelf());
    ASSERT_EQ(keyboard()->letterButtons.size(), 26u);

    bool menu = false;
    // Registers a MainMenu that builds nothing and only sets the flag. The click asks for the
    // scene and the next frame loads it, while menu, captured by reference, is still in scope.
    engine->RegisterScene("MainMenu", [&](GameObject*) { menu = true; });
    click("LevelsCanvas/blureEffect/TopBar/backtodateselection");
    engine->Frame();
    EXPECT_TRUE(menu);
}

}  // namespace

// Three letters are typed and refused, then one is erased with the physical key: the cursor goes
// from 3 to 2, and one frame later the message is still within its time.
TEST_F(Levels, APhysicalEraseLeavesTheInvalidWordMessageUp) {
    Open();
    engine->RunSeconds(0.3);
    Type("cra");
    Enter();
    engine->Frame();
    ASSERT_TRUE(board()->invalidWordText->activeSelf());
    engine->input().PressKey(Key::Backspace);
    engine->Frame();
    EXPECT_EQ(board()->View().columnIndex, 2);
    EXPECT_TRUE(board()->invalidWordText->activeSelf()) << "on this board only the timer hides it";
}

// ---- panels of the top bar around the results ----

struct TopBarPanelCase {
    const char* name;
    bool wins;
    const char* open;
    const char* panel;
    const char* close;
};
class LevelsATopBarPanel : public Levels, public ::testing::WithParamInterface<TopBarPanelCase> {};

// Opens a panel while the last row is being revealed, when the outcome is settled but not yet
// shown. When the result comes it has to close the panel, dim the game and block the top bar, and
// its own button must still lead on to a new word.
TEST_P(LevelsATopBarPanel, NeverStaysStuckUnderAResult) {
    const TopBarPanelCase& c = GetParam();
    Open();
    // Five wrong words use up five of the six rows, so that plumb below is the losing guess.
    // Repeating moist is allowed.
    if (!c.wins)
        for (const char* g : {"brick", "fudge", "moist", "plumb", "moist"}) Guess(g);
    // Typed and entered step by step, because the test has to act while the reveal is still
    // running.
    Type(c.wins ? "crane" : "plumb");
    Enter();
    ASSERT_TRUE(board()->revealing());
    GameObject* topBar = engine->sceneRoot()->Find("LevelsCanvas/blureEffect/TopBar");
    GameObject* open = topBar->Child(c.open);
    GameObject* panel = engine->sceneRoot()->Find("LevelsCanvas/" + std::string(c.panel));
    ASSERT_TRUE(testing_support::Reachable(*engine, open));
    testing_support::Tap(*engine, open);
    ASSERT_TRUE(panel->activeSelf());
    // Stops at 300 frames, so a reveal that never ended would fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 300 && board()->enabled(); ++i) engine->Frame();
    ASSERT_FALSE(board()->enabled()) << "the word ended";
    engine->Frame();

    GameObject* result = c.wins ? board()->parts().winPanel.get() : board()->parts().failPanel.get();
    ASSERT_TRUE(result->activeSelf());
    EXPECT_FALSE(panel->activeSelf()) << "the result takes the screen";
    // As on the other boards, the game behind a result is dimmed and takes no taps: nothing of the top bar
    // can open over the result.
    EXPECT_FALSE(board()->parts().dimmingGroup->interactable);
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, board()->parts().dimAlpha);
    // Looks at both buttons, not just the one used, since either panel could otherwise open over
    // the result.
    for (const char* name : {"showinstruction", "showhint"})
        EXPECT_FALSE(testing_support::Reachable(*engine, topBar->Child(name))) << name;
    GameObject* next = result->Child("NewGame");
    EXPECT_TRUE(testing_support::Reachable(*engine, next));
    testing_support::Tap(*engine, next);
    EXPECT_TRUE(board()->enabled()) << "a new word";
    EXPECT_FALSE(result->activeSelf());
    EXPECT_TRUE(board()->parts().dimmingGroup->interactable) << "the next word's game is bright again";
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsATopBarPanel,
                         ::testing::Values(
                             // hint during the winning reveal
                             TopBarPanelCase{"HintDuringTheWinningReveal", true, "showhint", "hintPanel", "Hidehint"},
                             // instructions during the last losing reveal
                             TopBarPanelCase{"InstructionsDuringTheLastLosingReveal", false, "showinstruction",
                                             "instructionPanel", "hindinstruction"}),
                         testing_support::CaseName<TopBarPanelCase>);
