// The endless board on its own scene: the growing grid, the win and the next word, the letter count, the
// boosters and the keyboard, on the deterministic clock.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "endless/endless_mode.h"
#include "endless/endless_scene.h"
#include "key_contrast.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;
using glimra::testing_support::Endless;
using glimra::testing_support::UnreadableKeyLabels;

namespace {

// A row of five tiles, 100 units high, hung from its top edge like the scene's own.
GameObject* HundredUnitRow(GameObject* parent) {
    GameObject* row = parent->CreateChild("Row");
    RectTransform* tr = row->transform();
    // Top-centre anchors together with the top pivot put a row's top edge flush with the
    // container's top at y 0. Lower rows then get negative y values, which is what the stacking
    // test below reads.
    tr->anchorMin = tr->anchorMax = {0.5f, 1};
    tr->pivot = {0.5f, 1};
    tr->sizeDelta = {540, 100};
    row->AddComponent<Row>();
    // Five tiles, named Tile_0 to Tile_4, match the five-letter words these tests play. Each has a
    // child called Letter that holds its text.
    for (int t = 0; t < 5; ++t) {
        GameObject* tile = row->CreateChild("Tile_" + std::to_string(t));
        tile->transform()->sizeDelta = {100, 100};
        tile->AddComponent<Image>();
        tile->CreateChild("Letter")->AddComponent<Text>();
        tile->AddComponent<Tile>();
    }
    return row;
}

// ---- the growing grid ----

TEST_F(Endless, TheGridGrowsARowPerValidGuessStackedTenUnitsApart) {
    // The template is registered before Open, and rowTemplate is set in Open's setup step, so that
    // even the first row, made during start-up, uses it. The height of 100 checked below depends
    // on that.
    engine->RegisterTemplate("HundredUnitRow", HundredUnitRow);
    Open([this] { mode()->rowTemplate = "HundredUnitRow"; });
    ASSERT_EQ(board()->View().rows.size(), 1u);
    EXPECT_FLOAT_EQ(Container()->Size().y, 100);
    const float width = Container()->Size().x;

    // None of the three is the hidden word crane, so each accepted guess ends by adding one fresh
    // row: 1 + 3 = 4.
    for (const char* guess : {"slate", "brick", "lemon"}) Guess(guess);
    ASSERT_EQ(board()->View().rows.size(), 4u);
    // Four rows of 100 units and three gaps of 10 between them: 400 + 30 = 430. No gap is counted
    // above the first row or below the last.
    EXPECT_FLOAT_EQ(Container()->Size().y, 430);
    EXPECT_FLOAT_EQ(Container()->Size().x, width) << "only the height changes";
    // One row step is 100 + 10 = 110 units, so row i sits at -110 * i, measured from the
    // container's top.
    const float expectedY[] = {0, -110, -220, -330};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(board()->View().rows[i]->transform()->anchoredPosition.x, 0) << "row " << i;
        EXPECT_FLOAT_EQ(board()->View().rows[i]->transform()->anchoredPosition.y, expectedY[i]) << "row " << i;
    }
    EXPECT_EQ(board()->View().rowIndex, 3);
    EXPECT_EQ(board()->View().columnIndex, 0);
    // Row 3 is the new active row, and its first tile carries the look that marks where the next
    // letter goes.
    EXPECT_EQ(board()->View().rows[3]->TileAt(0)->state, board()->availableForInputState);
    EXPECT_EQ(board()->View().rows[2]->word(), "lemon") << "played rows keep their letters";
    EXPECT_TRUE(Logged("New row generated. Total rows: 4"));
}

TEST_F(Endless, ANewRowPopsInOverHalfASecondWithTheSubmitKeyUsableAtOnce) {
    Open();
    Type("slate");
    Enter();
    // The reveal takes one second. The extra sixtieth is one more frame, enough for the new row to
    // exist but too little for its pop to have got far.
    engine->RunSeconds(1.0 + 1.0 / 60);  // the reveal has just ended
    ASSERT_EQ(board()->View().rows.size(), 2u);
    Row* row = board()->View().rows[1].get();
    EXPECT_LT(row->TileAt(4)->transform()->localScale.x, 0.5f) << "the last tile has not popped yet";
    // Submit is usable again while the tiles are still popping in, so a player need not wait for
    // the animation.
    EXPECT_TRUE(board()->submitButton->GetComponent<Button>()->interactable);
    // Half a second covers the pop of the whole row, after which each tile must have come to rest
    // at exactly full size.
    engine->RunSeconds(0.5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(row->TileAt(i)->transform()->localScale.x, 1) << "tile " << i;
}

TEST_F(Endless, TheViewScrollsSoTheActiveRowStaysInSight) {
    Open();
    auto* scroll = mode()->RowsContainer()->parent()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The viewport's height, not the content's: the content grows with the rows, while this is the
    // window they are seen through.
    const float view = scroll->transform()->Size().y;
    // Seven accepted guesses that do not win leave eight rows, the last of them, index 7, being
    // the active one.
    for (const char* guess : {"slate", "brick", "lemon", "melon", "stone", "plumb", "moist"}) Guess(guess);
    engine->RunSeconds(0.5);
    ASSERT_EQ(board()->View().rows.size(), 8u);
    // The active row's bottom edge, measured down from the top of the content, sits at the view's bottom edge.
    RectTransform* active = board()->View().rows[7]->transform();
    // Positions run downwards as negative y, so the sign is turned before the row's own height is
    // added. With rows 100 high and 10 apart, row 7 would start at 770 and end at 870.
    const float bottom = -active->anchoredPosition.y + active->Size().y;
    EXPECT_GT(bottom, view) << "eight rows do not fit the view";
    // A positive content y means the content has been pushed up. Pushing it by the part that
    // overhangs the view puts the active row's bottom edge exactly on the view's.
    EXPECT_NEAR(Container()->anchoredPosition.y, bottom - view, 0.01f);
}

TEST_F(Endless, OnlyRowsNearTheViewStayActive) {
    Open();
    // Start-up has already made row 0, so eleven more give rows 0 to 11. Calling GenerateNewRow
    // directly avoids the reveal that a guess would need.
    for (int i = 1; i < 12; ++i) mode()->GenerateNewRow();
    engine->RunSeconds(0.6);
    auto active = [this](int i) { return board()->View().rows[i]->gameObject()->activeSelf(); };
    EXPECT_FALSE(active(0));
    EXPECT_FALSE(active(3));
    EXPECT_TRUE(active(11)) << "the active row is in view";
    // Vertical position 0 is the top here, as the checks after it show: row 0 comes back and row
    // 11 is hidden.
    mode()->RowsContainer()->parent()->GetComponent<ScrollRect>()->SetNormalizedPosition({0, 0});
    // Which rows are active is worked out again as a frame runs, so the scroll has to be followed
    // by one before the rows are looked at.
    engine->Frame();
    EXPECT_TRUE(active(0)) << "scrolled back to the top";
    EXPECT_FALSE(active(11));
    EXPECT_EQ(board()->View().rows[11]->TileAt(0)->state, board()->availableForInputState)
        << "a hidden row keeps its looks";
}

TEST_F(Endless, AnInvalidGuessAddsNoRowAndKeepsTheCount) {
    Open();
    // The word is in neither list. Its letters stay in the tiles after the refusal, which is why
    // both the count and the input position remain at 5, one past the last tile.
    Type("zzzzz");
    Enter();
    engine->RunSeconds(0.5);
    EXPECT_EQ(board()->View().rows.size(), 1u);
    EXPECT_EQ(mode()->lettersInRow, 5);
    EXPECT_EQ(board()->View().columnIndex, 5);
    EXPECT_TRUE(board()->invalidWordText->activeSelf());
    EXPECT_TRUE(Logged("Enter Pressed : States 5  Total Word Letters 5", LogLevel::Error));
}

TEST_F(Endless, EntryHidesTheMessageAtOnceAndCancelsItsHide) {
    Open();
    Type("zzzzz");
    Enter();
    // At 0.3 seconds the message is still up and its timed hide is still pending. Both are
    // asserted first, since otherwise the checks after the erase would prove nothing.
    engine->RunSeconds(0.3);
    ASSERT_TRUE(board()->invalidWordText->activeSelf());
    ASSERT_TRUE(board()->IsInvoking("DeactivateInvalidWordAnimated"));
    Erase();
    EXPECT_FALSE(board()->invalidWordText->activeSelf());
    // Hiding the message is not enough. If the pending call stayed alive, it could later hide a
    // newer message that had only just appeared.
    EXPECT_FALSE(board()->IsInvoking("DeactivateInvalidWordAnimated"));
    // The hide may be cut short at any point of the message's animation, so its scale has to be
    // back at 1 for the next time it shows.
    EXPECT_FLOAT_EQ(board()->invalidWordText->transform()->localScale.x, 1);
    EXPECT_TRUE(board()->submitButton->GetComponent<Button>()->interactable);
}

// ---- the win and the next word ----

TEST_F(Endless, AWinPaysOnceThenThePanelAndTheInterstitialsFollowOnTime) {
    Open();
    // The balance of a first launch, asserted here because the 150 expected after the win is 100 +
    // 50.
    ASSERT_EQ(Pref("TotalCoins"), 100);
    Type("crane");
    Enter();
    // SecondsUntil gives the time waited, and a negative result means the condition was not met.
    // The clock therefore stops right at the win, before the panel is due.
    ASSERT_GE(SecondsUntil([this] { return !board()->enabled(); }), 0) << "the win disables the board";
    EXPECT_EQ(Pref("TotalCoins"), 150);
    EXPECT_EQ(board()->coinsLabel->text, "150");
    EXPECT_TRUE(Logged("Coins Added: "));
    GameObject* panel = board()->parts().winPanel.get();
    EXPECT_FALSE(panel->activeSelf());

    // Each wait starts where the one before it ended, so the times add up from the win: the panel
    // after 1.0 second, the first interstitial at 1.3 and the second at 2.0. The tolerances are
    // one and a half and two and a half frames at 60 a second.
    EXPECT_NEAR(SecondsUntil([&] { return panel->activeSelf(); }), 1.0, 1.5 / 60);
    EXPECT_NEAR(SecondsUntil([this] { return Logged("Showing...Inter completeGame"); }), 0.3, 2.5 / 60);
    EXPECT_TRUE(AdsService()->isMRecShowing);
    EXPECT_TRUE(board()->parts().newWordButton->activeSelf());
    // The second interstitial must not have been asked for yet. Without this line, the wait after
    // it could succeed at once on an early log entry.
    EXPECT_FALSE(Logged("Showing...Inter Inter"));
    EXPECT_NEAR(SecondsUntil([this] { return Logged("Showing...Inter Inter"); }), 0.7, 2.5 / 60);

    // Three seconds carry the clock well past the last timed step, so a second payment or a late
    // extra row would show up here.
    engine->RunSeconds(3);
    EXPECT_EQ(Pref("TotalCoins"), 150) << "one win pays once";
    EXPECT_EQ(board()->View().rows.size(), 1u) << "a win adds no row";
    EXPECT_NEAR(board()->parts().dimmingGroup->alpha, board()->parts().dimAlpha, 1e-4);
    // The keys keep their scored colours until the next word.
    EXPECT_EQ(KeyImage('c')->color, board()->correctState->keyBoardColor);
    EXPECT_EQ(KeyImage('e')->color, board()->correctState->keyBoardColor);
}

TEST_F(Endless, TheNextWordsRowStartsFromEmptyTiles) {
    Open();
    Guess("crane");
    engine->RunSeconds(2.5);
    ASSERT_TRUE(board()->parts().newWordButton->activeSelf());
    mode()->NextWord();
    engine->Frame();
    const Row* row = board()->View().rows.at(0).get();
    ASSERT_EQ(row->size(), 5);
    EXPECT_EQ(row->TileAt(0)->state, board()->availableForInputState);
    // Starts at tile 1 because tile 0 holds the input position and has its own look. The others
    // must have lost the winning colours.
    for (int i = 1; i < row->size(); ++i) EXPECT_EQ(row->TileAt(i)->state, board()->emptyState) << i;
}

TEST_F(Endless, TheNextWordStartsAFreshSingleRowOneLevelUp) {
    Open();
    // A guess before the win leaves two rows on the board, so the next word has to clear more than
    // the one row it could simply reuse.
    Guess("slate");
    Guess("crane");
    engine->RunSeconds(2.5);
    ASSERT_TRUE(board()->parts().newWordButton->activeSelf());
    // The label still shows the level of the word just won. The stored level has already been
    // raised by the win, and the label catches up when the next word starts.
    ASSERT_EQ(mode()->levelLabel->text, "1");
    board()->parts().newWordButton->GetComponent<Button>()->onClick.Invoke();
    // Checked before a frame has run, so the level must already be written out when the click
    // returns, not at some later frame.
    EXPECT_FALSE(engine->prefs().Dirty()) << "the level is flushed";
    engine->Frame();

    EXPECT_EQ(Pref("EndlessLevel"), 2);
    EXPECT_EQ(mode()->levelLabel->text, "2");
    ASSERT_EQ(board()->View().rows.size(), 1u);
    EXPECT_EQ(mode()->RowsContainer()->children().size(), 1u) << "the old rows are gone";
    EXPECT_EQ(board()->View().rows[0]->TileAt(0)->state, board()->availableForInputState);
    // An empty row does not give an empty string: word() holds one zero character for each
    // unfilled tile, here five.
    EXPECT_EQ(board()->View().rows[0]->word(), std::string(5, '\0'));
    EXPECT_EQ(board()->View().rowIndex, 0);
    EXPECT_TRUE(board()->enabled());
    EXPECT_FALSE(AdsService()->isMRecShowing);
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, 1);
    EXPECT_TRUE(board()->parts().dimmingGroup->interactable);
    EXPECT_FALSE(board()->parts().winPanel->activeSelf());
    EXPECT_FALSE(board()->parts().newWordButton->activeSelf());
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(KeyImage(c)->color, Color::White()) << c;
        EXPECT_EQ(KeyButton(c)->gameObject()->GetComponentInChildren<RichText>()->color, Color::Black()) << c;
    }
    // With a single row there are no gaps, so the container must shrink back to exactly that row's
    // height.
    EXPECT_FLOAT_EQ(Container()->Size().y, board()->View().rows[0]->transform()->Size().y);

    // The new word plays as the first did, and the next one after it stores level 3.
    engine->RunSeconds(0.5);
    Guess("crane");
    engine->RunSeconds(2.5);
    mode()->NextWord();
    EXPECT_EQ(Pref("EndlessLevel"), 3);
    // The first grant and two wins: 100 + 50 + 50. Starting a word pays nothing.
    EXPECT_EQ(Pref("TotalCoins"), 200);
}

// One start-up and the prefs it must leave behind. grantedElsewhere means the opening coins were
// given before this scene was first loaded.
struct StartUpCase {
    const char* name;
    bool grantedElsewhere;
    int coinsAfterStart, levelCurrent;
    bool levelStored;
};
class EndlessStartUp : public Endless, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(EndlessStartUp, GrantAndLevelLabel) {
    const StartUpCase& c = GetParam();
    if (c.grantedElsewhere) {
        // Written before Open because start-up looks at this mark to decide on the grant. With it
        // set, the 30 coins must stay 30 and not become 130 or 100.
        engine->prefs().SetInt("FixedCoins", 1);
        engine->prefs().SetInt("TotalCoins", 30);
    }
    Open();
    EXPECT_EQ(Pref("TotalCoins"), c.coinsAfterStart);
    EXPECT_EQ(board()->coinsLabel->text, std::to_string(c.coinsAfterStart));
    EXPECT_EQ(Pref("FixedCoins"), 1);
    EXPECT_EQ(Pref("LevelCurrent"), c.levelCurrent);
    EXPECT_EQ(engine->prefs().HasKey("EndlessLevel"), c.levelStored);
    // The same label in both cases: a level that is absent from the store is shown as level 1.
    EXPECT_EQ(mode()->levelLabel->text, "1");
    EXPECT_EQ(board()->parts().answerLabel->text, "Actuall Word  CRANE");
    // No word has been won here, so NextWord itself takes the level from 1 to 2, whether 1 was
    // stored or merely assumed. After a win it would find the level already raised.
    mode()->NextWord();
    EXPECT_EQ(Pref("EndlessLevel"), 2);
    EXPECT_EQ(board()->parts().answerLabel->text, "ACTUAL WORD: CRANE");
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessStartUp,
                         ::testing::Values(
                             // first run: the grant with its level numbers
                             StartUpCase{"FirstRun", false, 100, 1, true},
                             // the menu made the grant: the level stays absent
                             StartUpCase{"GrantedByTheMenu", true, 30, 0, false}),
                         testing_support::CaseName<StartUpCase>);

TEST_F(Endless, NothingHappensBeforeTheDelayedStartUp) {
    // The scene is loaded by hand because the fixture's Open returns with the game already
    // started, and this test looks at the time before that.
    engine->RegisterScene(kEndlessSceneName, BuildEndlessScene);
    engine->LoadScene(kEndlessSceneName);
    engine->RunSeconds(0.2);
    EXPECT_TRUE(board()->View().rows.empty());
    EXPECT_FALSE(engine->prefs().HasKey("FixedCoins"));
    // Letters typed before start-up are dropped, not queued: the count stays 0 because there is no
    // row to hold them.
    Type("slate");
    EXPECT_EQ(mode()->lettersInRow, 0);
    // This brings the clock to 0.3 seconds. Start-up must fall between 0.2 and 0.3, and then makes
    // the row and draws the word together.
    engine->RunSeconds(0.1);
    EXPECT_EQ(board()->View().rows.size(), 1u);
    EXPECT_EQ(board()->View().word, "crane");
}

// ---- the letter count ----

TEST_F(Endless, EnterNeedsAFullRowOrTheRevealToFillItsGap) {
    Open();
    // A reveal costs 70 coins, so this pays for the five attempts the loop below may need.
    engine->prefs().SetInt("TotalCoins", 5 * 70);
    engine->Frame();
    // Four letters of crane, with the fifth tile left open. Enter must not even start a reveal or
    // show the message for a short row.
    Type("cran");
    Enter();
    engine->RunSeconds(1.2);
    EXPECT_FALSE(board()->revealing());
    EXPECT_EQ(board()->View().rowIndex, 0) << "four letters typed: Enter does nothing";
    EXPECT_FALSE(board()->invalidWordText->activeSelf());

    // Reveals over the typed letters (the word's own) until one fills the fifth position.
    Tile* fifth = board()->View().rows[0]->TileAt(4);
    // Which position a reveal picks is left to chance, and it may land on a typed letter. The loop
    // stops once the fifth tile is filled and gives up after five tries, where the next assertion
    // reports the gap.
    for (int i = 0; i < 5 && !fifth->letter; ++i) {
        board()->RevealLetter();
        engine->Frame();
    }
    ASSERT_EQ(fifth->letter, 'e');
    EXPECT_EQ(board()->View().rows[0]->word(), "crane");
    EXPECT_EQ(mode()->lettersInRow, 5);
    EXPECT_EQ(board()->View().columnIndex, 5) << "the input position passes over the revealed letter";
    Enter();
    EXPECT_TRUE(board()->revealing()) << "the revealed letter completes the row";
    engine->RunSeconds(1.1);
    EXPECT_FALSE(board()->enabled()) << "crane wins";
}

TEST_F(Endless, TheCountStartsAgainWithEveryRowAndFollowsThePhysicalErase) {
    Open();
    Guess("slate");
    ASSERT_EQ(board()->View().rowIndex, 1);
    EXPECT_EQ(mode()->lettersInRow, 0);
    // Four letters in the second row. If the count carried over from slate it would stand at 5 + 4
    // = 9, and Enter could take the row for a full one.
    Type("bric");
    Enter();
    engine->RunSeconds(1.2);
    EXPECT_EQ(board()->View().rowIndex, 1) << "a new row needs its own five letters";
    EXPECT_FALSE(board()->invalidWordText->activeSelf());

    Type("k");
    // The count goes to 5 with the k and back to 4. If the physical key moved the input position
    // alone, the count would stay at 5 and Enter would submit a row with a gap.
    PressPhysical(Key::Backspace);
    EXPECT_EQ(board()->View().columnIndex, 4);
    EXPECT_EQ(mode()->lettersInRow, 4) << "the physical erase lowers the count";
    Enter();
    engine->RunSeconds(1.2);
    EXPECT_EQ(board()->View().rowIndex, 1);
    EXPECT_FALSE(board()->invalidWordText->activeSelf());

    PressPhysical(Key::K);
    EXPECT_EQ(mode()->lettersInRow, 5);
    // With the k typed again the row reads brick, a valid guess, so this time Enter starts the
    // reveal.
    PressPhysical(Key::Return);
    EXPECT_TRUE(board()->revealing());
}

TEST_F(Endless, APhysicalLetterPopsLikeAnOnScreenOne) {
    Open();
    PressPhysical(Key::S);
    Tile* tile = board()->View().rows[0]->TileAt(0);
    EXPECT_EQ(tile->letter, 's');
    EXPECT_EQ(tile->state, board()->occupiedState);
    EXPECT_GT(tile->transform()->localScale.x, 1.0f) << "mid-pop";
    // The pop is over within 0.2 seconds and must end at exactly full size, or tiles would drift
    // larger as letters are typed.
    engine->RunSeconds(0.2);
    EXPECT_FLOAT_EQ(tile->transform()->localScale.x, 1.0f);
    EXPECT_EQ(mode()->lettersInRow, 1);
}

// ---- boosters ----

struct RevealPaymentCase {
    const char* name;
    // The balance and the reveal boosters held before the call. The two fields after them give
    // what must be left of each, so a case shows which one paid.
    int coins, owned;
    int coinsAfter, ownedAfter;
    bool revealed;
};
class EndlessRevealPayment : public Endless, public ::testing::WithParamInterface<RevealPaymentCase> {};

TEST_P(EndlessRevealPayment, PaysWithCoinsOrABoosterOrRefuses) {
    const RevealPaymentCase& c = GetParam();
    // Marks the opening grant as already made. Without it, start-up would make the first-run grant
    // and the case's own balance would not hold.
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", c.coins);
    engine->prefs().SetInt("Boster", c.owned);
    Open();
    std::vector<std::string> notices;
    // onNotice belongs to the class, not to this board, and the handler holds a reference to a
    // local vector. It has to be cleared right after the call, before that vector goes away.
    WordBoard::onNotice = [&notices](const std::string& text) { notices.push_back(text); };
    board()->RevealLetter();
    WordBoard::onNotice = nullptr;
    EXPECT_EQ(notices, c.revealed ? std::vector<std::string>{} : std::vector<std::string>{"Not enough coins"});
    EXPECT_EQ(Pref("TotalCoins"), c.coinsAfter);
    EXPECT_EQ(Pref("Boster"), c.ownedAfter);
    EXPECT_FALSE(engine->prefs().Dirty()) << "a payment is flushed";
    const std::string shown = board()->View().rows[0]->word();
    // Unfilled tiles read as zero characters, so counting the others gives the number of letters
    // in the row.
    const long letters = std::count_if(shown.begin(), shown.end(), [](char ch) { return ch != 0; });
    EXPECT_EQ(letters, c.revealed ? 1 : 0);
    EXPECT_EQ(mode()->lettersInRow, c.revealed ? 1 : 0);
    // A reveal moves the input position only when it lands on it.
    const bool onFirst = c.revealed && board()->View().revealedIndices == std::vector<int>{0};
    EXPECT_EQ(board()->View().columnIndex, onFirst ? 1 : 0);
    EXPECT_EQ(Logged("Revealed Letter is: "), c.revealed);
    // The booster label is refreshed as a frame runs, so the stored number appears in it one frame
    // after the payment.
    engine->Frame();
    EXPECT_EQ(board()->revealBoosterLabel->text, std::to_string(c.ownedAfter)) << "the label follows the store";
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessRevealPayment,
                         ::testing::Values(
                             // 70 coins and two boosters: an owned booster pays, the coins stay
                             RevealPaymentCase{"SeventyCoinsTwoBoosters", 70, 2, 70, 1, true},
                             // 60 coins and one booster: the booster pays
                             RevealPaymentCase{"SixtyCoinsOneBooster", 60, 1, 60, 0, true},
                             // exactly 70 coins and no booster: the coins pay
                             RevealPaymentCase{"ExactlySeventyCoinsNoBooster", 70, 0, 0, 0, true},
                             // 60 coins and no booster: nothing
                             RevealPaymentCase{"SixtyCoinsNoBooster", 60, 0, 60, 0, false}),
                         testing_support::CaseName<RevealPaymentCase>);

TEST_F(Endless, ARevealedLetterIsLockedAndTheCountIsWhatTheRowHolds) {
    Open();
    Row* row = board()->View().rows[0].get();
    Type("slat");
    // Places a given letter at a given position instead of a random one. The row goes from slat to
    // clat, with the c in its revealed, locked look.
    board()->PlaceRandomLetterInTile('c', 0);  // over the typed s
    EXPECT_EQ(row->word().substr(0, 4), "clat");
    EXPECT_EQ(row->TileAt(0)->state, board()->correctState);
    EXPECT_EQ(mode()->lettersInRow, 4) << "a letter took another's place: still four";
    Enter();
    engine->RunSeconds(1.2);
    EXPECT_FALSE(board()->revealing());
    EXPECT_FALSE(board()->invalidWordText->activeSelf()) << "a row with a gap is not submitted";
    // These erases take t, a and l, bringing input back from position 4 to 1, just after the
    // locked c.
    for (int i = 0; i < 3; ++i) Erase();
    PressPhysical(Key::Backspace);  // nothing typed is left before it: the revealed c stays
    EXPECT_EQ(row->word().substr(0, 1), "c");
    EXPECT_EQ(row->TileAt(0)->state, board()->correctState);
    // The locked letter still counts, so four more are enough to fill the row.
    EXPECT_EQ(mode()->lettersInRow, 1);
    EXPECT_EQ(board()->View().columnIndex, 1);
    Type("ra");
    // The last two letters come from the physical keys, so both ways of typing have to go on from
    // the same position and count after a revealed letter.
    for (Key k : {Key::N, Key::E}) PressPhysical(k);
    EXPECT_EQ(row->word(), "crane");
    EXPECT_EQ(mode()->lettersInRow, 5);
    Enter();
    engine->RunSeconds(1.1);
    EXPECT_FALSE(board()->enabled()) << "crane wins";
    EXPECT_EQ(row->TileAt(0)->state, board()->correctState);
}

TEST_F(Endless, KeyLabelsReadOnTheirKeysThroughAWordAndTheNext) {
    Open();
    engine->prefs().SetInt("TotalCoins", 500);
    engine->Frame();
    board()->RemoveLetters();  // three keys black
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "black keys";
    // In lemon the e is second and the n is last, while crane has them last and fourth, so both
    // are scored as being in the wrong spot.
    Guess("lemon");  // e and n elsewhere: amber keys
    // Makes sure that an amber key is really on show before the labels are judged, so that the
    // next check covers that colour.
    ASSERT_EQ(KeyImage('e')->color, board()->wrongSpotState->keyBoardColor);
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "after a scored row";
    Guess("crane");
    ASSERT_FALSE(board()->enabled());
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "after the win";
    engine->RunSeconds(2.5);
    // The keys go back to white here, so label colours chosen for dark or coloured keys have to be
    // reset along with them.
    mode()->NextWord();
    EXPECT_EQ(KeyImage('e')->color, Color::White());
    EXPECT_EQ(UnreadableKeyLabels(keyboard()->letterButtons), "") << "the next word's white keys";
}

TEST_F(Endless, ARemovalThatRemovesNothingIsFree) {
    Open();
    // Seven removals of three take all 21 letters crane lacks.
    engine->prefs().SetInt("TotalCoins", 1000);
    engine->Frame();
    // 26 letters less the five of crane leave 21, and three at a time take seven calls. At 50
    // coins each that is 350, well within the 1000 set above.
    for (int i = 0; i < 7; ++i) {
        board()->RemoveLetters();
        engine->Frame();
    }
    ASSERT_TRUE(board()->View().removableLetters.empty());
    // An owned booster is used first: one held now is what a removal with nothing left would take.
    engine->prefs().SetInt("Boom", 1);
    engine->prefs().SetInt("TotalCoins", 500);
    engine->Frame();
    // The call has a booster and enough coins to pay with but nothing to remove, so it must stop
    // before taking either and leave a warning in the log.
    board()->RemoveLetters();
    EXPECT_EQ(Pref("TotalCoins"), 500);
    EXPECT_TRUE(Logged("Not enough letters to remove 3 random letters.", LogLevel::Warning));
    // Exactly the price of one removal. The second attempt checks that the booster is also left
    // alone when the balance is at its lowest sufficient value.
    engine->prefs().SetInt("TotalCoins", 50);
    engine->Frame();
    board()->RemoveLetters();
    EXPECT_EQ(Pref("Boom"), 1);
}

TEST_F(Endless, RemovedLettersBelongToTheWordBeingPlayed) {
    Open();
    engine->prefs().SetInt("TotalCoins", 500);
    engine->Frame();
    EXPECT_EQ(board()->View().removableLetters.size(), 21u);
    board()->RemoveLetters();
    ASSERT_EQ(board()->View().removedLetters.size(), 3u);
    // One removal costs 50 coins: 500 - 50 = 450.
    EXPECT_EQ(Pref("TotalCoins"), 450);
    for (char c : board()->View().removedLetters) {
        EXPECT_EQ(std::string("crane").find(c), std::string::npos) << c;
        EXPECT_EQ(KeyImage(c)->color, Color::Black()) << c;
    }
    EXPECT_TRUE(Logged("Removed Letters: "));
    EXPECT_TRUE(Logged("Changed colors for letter: "));

    // Replaces the hidden list so that the next word is certain. Moist shares no letter with
    // crane, so a removable list left over from crane would wrongly contain each of its five
    // letters.
    board()->ListsOf(5).hidden = {"moist"};
    mode()->NextWord();
    EXPECT_EQ(board()->View().word, "moist");
    EXPECT_TRUE(board()->View().removedLetters.empty());
    EXPECT_EQ(board()->View().removableLetters.size(), 21u);
    for (char c : std::string("moist"))
        EXPECT_EQ(std::count(board()->View().removableLetters.begin(), board()->View().removableLetters.end(), c), 0)
            << c;
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(KeyImage(c)->color, Color::White()) << c;
    // Seven uses cost 350 of the 450 coins left and take the 21 letters that moist lacks. Only the
    // word's own five keys may then be other than black.
    for (int use = 0; use < 7; ++use) board()->RemoveLetters();
    EXPECT_EQ(board()->View().removedLetters.size(), 21u);
    for (char c : std::string("moist")) EXPECT_NE(KeyImage(c)->color, Color::Black()) << c;
}

// ---- the keyboard ----

TEST_F(Endless, TheKeyboardRefusesAKeyWithAnEmptyLabel) {
    Open([this] {
        // Bindings are read once, before the keyboard's first frame.
        KeyButton('q')->gameObject()->GetComponentInChildren<RichText>()->text = "";
        KeyButton('e')->gameObject()->GetComponentInChildren<RichText>()->text = "e";
    });
    EXPECT_TRUE(Logged("Button Key_Q has no Text or RichText label", LogLevel::Error));
    // The key without a label was left unbound, so pressing it types nothing and input stays at
    // position 0.
    KeyButton('q')->onClick.Invoke();
    EXPECT_EQ(board()->View().columnIndex, 0);
    // The label was set to a small e in the setup step, while r is left as the scene made it. Both
    // must reach the row in lower case, the form the word lists use.
    KeyButton('e')->onClick.Invoke();
    Type("r");
    EXPECT_EQ(board()->View().rows[0]->word().substr(0, 2), "er") << "either case types lower case";
}

TEST_F(Endless, TheScenesButtonsReachTheirPanels) {
    Open();
    CanvasGroup* blur = board()->parts().dimmingGroup.get();
    struct Case {
        const char* open;
        const char* close;
        const char* panel;
    };
    // Both panels follow the same pattern: opening one dims the game behind it and blocks its
    // input, and closing it has to undo both.
    for (const Case& c :
         {Case{"showinstruction", "hindinstruction", "instructionPanel"}, Case{"showhint", "Hidehint", "hintPanel"}}) {
        SCOPED_TRACE(c.open);
        Find("EndlessCanvas/Blur/TopBar/" + std::string(c.open))->GetComponent<Button>()->onClick.Invoke();
        EXPECT_TRUE(Find("EndlessCanvas/" + std::string(c.panel))->activeSelf());
        EXPECT_FLOAT_EQ(blur->alpha, board()->parts().dimAlpha);
        EXPECT_FALSE(blur->interactable);
        Find("EndlessCanvas/" + std::string(c.panel) + "/" + c.close)->GetComponent<Button>()->onClick.Invoke();
        EXPECT_FALSE(Find("EndlessCanvas/" + std::string(c.panel))->activeSelf());
        EXPECT_FLOAT_EQ(blur->alpha, 1);
        EXPECT_TRUE(blur->interactable);
    }
}

// However the win card is left, the word won is a level up, and only one.
struct LeaveWinCase {
    const char* name;
    const char* button;  // on the win card; nullptr: the back key, or (with `quits`) nothing at all
    bool quits;
};
class EndlessLevelRisesWithTheWin : public Endless, public ::testing::WithParamInterface<LeaveWinCase> {};

TEST_P(EndlessLevelRisesWithTheWin, HoweverTheCardIsLeft) {
    const LeaveWinCase& c = GetParam();
    for (const char* scene : {kMainMenuSceneName, kStatisticsSceneName})
        engine->RegisterScene(scene, [](GameObject* root) { root->CreateChild("Elsewhere"); });
    Open();
    Guess("crane");
    engine->RunSeconds(2.5);
    ASSERT_TRUE(board()->parts().winPanel->activeSelf());
    EXPECT_EQ(Pref("EndlessLevel"), 2) << "raised by the win";
    EXPECT_FALSE(engine->prefs().Dirty()) << "and flushed: a quit now keeps it";
    if (c.button) {
        Find("EndlessCanvas/completeImage/" + std::string(c.button))->GetComponent<Button>()->onClick.Invoke();
    } else if (!c.quits) {
        // With no button named and no quit, the case leaves the card by the back key.
        engine->input().PressKey(Key::Back);
    }
    engine->RunSeconds(0.5);
    EXPECT_EQ(Pref("EndlessLevel"), 2) << "the way out adds no second level";
    // A quit has no way back to test. What matters for it was checked above: the raised level is
    // stored and flushed before anything is pressed.
    if (c.quits) return;
    // The next-word button stays in this scene, while the other ways out leave it. Opening it
    // again only for those avoids a second start-up in the first case.
    if (engine->activeScene() != kEndlessSceneName) Open();
    EXPECT_EQ(Pref("EndlessLevel"), 2) << "nor does the next word after coming back";
    EXPECT_EQ(mode()->levelLabel->text, "2");
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessLevelRisesWithTheWin,
                         ::testing::Values(LeaveWinCase{"NextWord", "newWordButton", false},
                                           LeaveWinCase{"Statistics", "StatisticsButton", false},
                                           LeaveWinCase{"Menu", "switchtosplash", false},
                                           LeaveWinCase{"BackKey", nullptr, false},
                                           LeaveWinCase{"Quit", nullptr, true}),
                         testing_support::CaseName<LeaveWinCase>);

TEST_F(Endless, EveryWordWonIsALevel) {
    engine->RegisterScene(kMainMenuSceneName, [](GameObject* root) { root->CreateChild("Menu"); });
    Open();
    for (int won = 1; won <= 4; ++won) {
        Guess("crane");
        engine->RunSeconds(2.5);
        // Starting at level 1, the stored level reads 2, 3, 4 and 5 after the four wins, before
        // the card has been left.
        EXPECT_EQ(Pref("EndlessLevel"), 1 + won);
        // Every other word is left through the menu instead of the next-word button.
        if (won % 2 == 0) {
            Find("EndlessCanvas/completeImage/switchtosplash")->GetComponent<Button>()->onClick.Invoke();
            engine->Frame();
            Open();
        } else {
            mode()->NextWord();
            // Lets the new row finish its half-second pop before the next guess is typed.
            engine->RunSeconds(0.6);
        }
    }
    EXPECT_EQ(Pref("EndlessLevel"), 5);
    EXPECT_EQ(mode()->levelLabel->text, "5");
    // A valid guess that does not win, followed by the top bar's way out and not the win card's,
    // so the word is given up half played.
    Guess("slate");
    Find("EndlessCanvas/Blur/TopBar/switchtosplash")->GetComponent<Button>()->onClick.Invoke();
    engine->Frame();
    EXPECT_EQ(Pref("EndlessLevel"), 5) << "a word left unsolved is no level";
}

TEST_F(Endless, TheHintCardSaysAnOwnedBoosterIsUsedFirst) {
    Open();
    const std::string text = Find("EndlessCanvas/hintPanel/Owned")->GetComponent<Text>()->text;
    EXPECT_NE(text.find("A booster you own is used first"), std::string::npos) << text;
}

TEST_F(Endless, TheBackButtonOpensTheMenu) {
    engine->RegisterScene("MainMenu", [](GameObject* root) { root->CreateChild("Menu"); });
    Open();
    Find("EndlessCanvas/Blur/TopBar/switchtosplash")->GetComponent<Button>()->onClick.Invoke();
    engine->Frame();
    EXPECT_EQ(engine->activeScene(), "MainMenu");
    // Passing true takes inactive objects into the search as well, so a board that was merely
    // switched off would still be found. The name is qualified because the fixture's own engine
    // member hides the function.
    EXPECT_EQ(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true), nullptr);
}

TEST_F(Endless, AMissingListIsAnErrorLineAndNoWordStartsNoGame) {
    // The list has to be gone before Open, since start-up reads it. It supplies the hidden words,
    // while the guesses come from another list, which still loads its 10 words.
    std::filesystem::remove(resDir / "official_glimra_common.txt");
    Open();
    EXPECT_TRUE(Logged("Failed to load official_glimra_common.txt", LogLevel::Error));
    EXPECT_TRUE(Logged("Valid words loaded: 10"));
    // Without a hidden word there is nothing to play: no row is made and the board stays disabled,
    // so it cannot take letters for a game that has not begun.
    EXPECT_TRUE(board()->View().word.empty());
    EXPECT_TRUE(board()->View().rows.empty());
    EXPECT_FALSE(board()->enabled());
}

TEST_F(Endless, GuessListEntriesThatAreNotWordsAreDroppedWithAWarning) {
    WriteList("official_glimra_all", "crane\nSLATE\nmoist\rplumb \r\nbrick\n");
    WriteList("fourletter", "moon\nbirds\n");
    Open();
    EXPECT_TRUE(Logged("Valid words loaded: 3"));
    EXPECT_TRUE(Logged("Valid 4-letter words loaded: 1"));
    // Lines and columns are counted from 1. The message names the first character that is not
    // allowed, which for SLATE is the very first one.
    EXPECT_TRUE(
        Logged("Word list official_glimra_all, line 2 (\"SLATE\"): dropped, 'S' at column 1 is not a "
               "lower-case letter a to z",
               LogLevel::Warning));
    // The trailing space is the sixth character. The entry is dropped and not trimmed, so plumb is
    // missing from the guesses.
    EXPECT_TRUE(
        Logged("Word list official_glimra_all, line 4 (\"plumb \"): dropped, ' ' at column 6 is not a "
               "lower-case letter a to z",
               LogLevel::Warning));
    EXPECT_TRUE(
        Logged("Word list fourletter, line 2 (\"birds\"): dropped, 5 letters where 4 are expected", LogLevel::Warning));
    // The words that are kept stay in the order of the list, with no holes where entries were
    // dropped.
    EXPECT_EQ(board()->ListsOf(5).guesses, (WordList{"crane", "moist", "brick"}));
}

TEST_F(Endless, TheHiddenWordIsAcceptedWithoutAGuessList) {
    // Only the guess list is removed. The hidden word still comes from its own list, so a game
    // starts.
    std::filesystem::remove(resDir / "official_glimra_all.txt");
    Open();
    EXPECT_TRUE(Logged("Failed to load official_glimra_all.txt", LogLevel::Error));
    ASSERT_EQ(board()->View().word, "crane");
    Guess("slate");
    EXPECT_EQ(board()->View().rows.size(), 1u) << "another word is refused";
    // A refused guess keeps its letters in the row, so the five have to be erased before another
    // word can be typed.
    for (int i = 0; i < 5; ++i) Erase();
    Guess("crane");
    EXPECT_FALSE(board()->enabled()) << "the hidden word wins";
}

// ---- rewards at the top of the range, and panels around the win ----

struct SaturateCase {
    const char* name;
    int coins, coinsAfter;
    int level, levelAfter;
};
class EndlessWinCoinsAndTheLevel : public Endless, public ::testing::WithParamInterface<SaturateCase> {};

TEST_P(EndlessWinCoinsAndTheLevel, SaturateAtTheTopOfTheRange) {
    const SaturateCase& c = GetParam();
    // Keeps the opening grant from altering the balance under test, which the first case needs to
    // be exactly 0.
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", c.coins);
    engine->prefs().SetInt("EndlessLevel", c.level);
    Open();
    Type("crane");
    Enter();
    ASSERT_GE(SecondsUntil([this] { return !board()->enabled(); }), 0);
    // A win adds 50 but stops at kMaxCount. From 10 below the top the plain sum would pass it by
    // 40, and from INT_MAX it would overflow the int.
    EXPECT_EQ(Pref("TotalCoins"), c.coinsAfter);
    EXPECT_EQ(board()->coinsLabel->text, std::to_string(c.coinsAfter)) << "the label shows the stored balance";
    engine->RunSeconds(1.5);
    mode()->NextWord();
    // The level has the same ceiling: one below the top rises to it, and a level already at or
    // above it ends at kMaxCount.
    EXPECT_EQ(Pref("EndlessLevel"), c.levelAfter);
    EXPECT_EQ(mode()->levelLabel->text, std::to_string(c.levelAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Endless, EndlessWinCoinsAndTheLevel,
    ::testing::Values(SaturateCase{"FromTheStart", 0, 50, 1, 2},
                      SaturateCase{"FiftyBelowTheTop", kMaxCount - 50, kMaxCount, kMaxCount - 1, kMaxCount},
                      SaturateCase{"TenBelowTheTop", kMaxCount - 10, kMaxCount, kMaxCount, kMaxCount},
                      SaturateCase{"AtTheIntLimit", INT_MAX, kMaxCount, INT_MAX, kMaxCount}),
    testing_support::CaseName<SaturateCase>);

struct PanelCase {
    const char* name;
    const char* open;
    const char* panel;
    const char* close;
    bool afterTheReveal;  // in the second before the win panel, or while the winning row turns
};
class EndlessAPanelOpenedBeforeTheWinPanel : public Endless, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EndlessAPanelOpenedBeforeTheWinPanel, NeverStaysStuck) {
    const PanelCase& c = GetParam();
    Open();
    Guess("slate");
    engine->RunSeconds(0.6);  // the new row has popped in
    Type("crane");
    Enter();
    ASSERT_TRUE(board()->revealing());
    // Two moments are covered: with the flag set, the panel is opened in the second between the
    // end of the reveal and the win panel, and otherwise while the tiles are still turning.
    if (c.afterTheReveal) {
        ASSERT_GE(SecondsUntil([this] { return !board()->revealing(); }), 0);
    }
    GameObject* open = Find("EndlessCanvas/Blur/TopBar/" + std::string(c.open));
    GameObject* panel = Find("EndlessCanvas/" + std::string(c.panel));
    GameObject* close = panel->Child(c.close);
    // Asks first whether a tap at this place would land on the button, so a failure here means
    // that something covers it and not that the button does nothing.
    ASSERT_TRUE(testing_support::Reachable(*engine, open)) << "the top bar takes the tap";
    testing_support::Tap(*engine, open);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(testing_support::Reachable(*engine, close));

    GameObject* win = board()->parts().winPanel.get();
    ASSERT_GE(SecondsUntil([&] { return win->activeSelf(); }), 0);
    engine->RunSeconds(0.6);  // the pop, then the next-word button
    EXPECT_FALSE(panel->activeSelf()) << "the win panel takes the screen";
    EXPECT_TRUE(testing_support::Reachable(*engine, board()->parts().newWordButton.get()));
    EXPECT_TRUE(testing_support::Reachable(*engine, win->Child("switchtosplash")));
    // Closing the open panel to make room must not light up the game behind, because the win panel
    // now needs it dimmed.
    EXPECT_FALSE(board()->parts().dimmingGroup->interactable);

    // Opened while the win panel is up, it closes and leaves the game behind it dimmed.
    board()->ShowHint();
    GameObject* hintClose = Find("EndlessCanvas/hintPanel/Hidehint");
    EXPECT_TRUE(testing_support::Reachable(*engine, hintClose));
    testing_support::Tap(*engine, hintClose);
    EXPECT_FALSE(board()->parts().hintPanel->activeSelf());
    EXPECT_TRUE(win->activeSelf());
    // Closing a panel normally restores the game behind it. With the win panel still up that has
    // to be held back, or the finished board could be played on underneath.
    EXPECT_FALSE(board()->parts().dimmingGroup->interactable);
    EXPECT_FLOAT_EQ(board()->parts().dimmingGroup->alpha, board()->parts().dimAlpha);
    EXPECT_TRUE(testing_support::Reachable(*engine, board()->parts().newWordButton.get()));
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessAPanelOpenedBeforeTheWinPanel,
                         ::testing::Values(PanelCase{"showhint", "showhint", "hintPanel", "Hidehint", true},
                                           PanelCase{"showinstruction", "showinstruction", "instructionPanel",
                                                     "hindinstruction", false}),
                         testing_support::CaseName<PanelCase>);

}  // namespace

namespace {

// The mouse wheel scrolls the rows as a drag would: a notch away from the player goes back towards the first
// rows, one towards the player on through them, never past either end; the rows near the new view show.
TEST_F(Endless, TheWheelScrollsTheRowsAsADragDoes) {
    Open();
    for (int i = 1; i < 12; ++i) mode()->GenerateNewRow();
    engine->RunSeconds(0.6);
    auto* scroll = mode()->RowsContainer()->parent()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const Vec2 over = WorldCenter(scroll->gameObject());
    // The newest row is the active one, so the view starts out scrolled down to it. This is the
    // far end that the wheel must not pass.
    const float atEnd = Container()->anchoredPosition.y;
    ASSERT_GT(atEnd, 2 * InputRouter::kWheelNotchUnits) << "the grid has far more rows than the view";
    struct Case {
        float notches;
        float moved;  // content units, down from the top
    };
    // The cases run on from one another: one notch back from the end, then two more, then one
    // forward again. The last one asks for 100 forward and has to stop at the end.
    const Case cases[] = {{1, -InputRouter::kWheelNotchUnits},
                          {2, -2 * InputRouter::kWheelNotchUnits},
                          {-1, InputRouter::kWheelNotchUnits},
                          {-100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notches);
        const float before = Container()->anchoredPosition.y;
        engine->input().Wheel(over, c.notches);
        engine->Frame();
        // The case of -100 is judged by where it must stop. The others are judged by the distance
        // moved from where the previous case left the rows.
        const float expected = c.notches == -100 ? atEnd : before + c.moved;
        EXPECT_NEAR(Container()->anchoredPosition.y, expected, 0.01f);
    }
    engine->input().Wheel(over, 1000);
    engine->Frame();
    EXPECT_NEAR(Container()->anchoredPosition.y, 0, 0.01f) << "no further than the first row";
    // A further frame lets the rows near the new position be switched on before the first one is
    // checked.
    engine->Frame();
    EXPECT_TRUE(board()->View().rows[0]->gameObject()->activeSelf()) << "the first rows show";
    // A drag of the same length moves it alike.
    const Vec2 from = over;
    // Press, move and release each get a frame of their own, so the router sees a drag and not a
    // single tap.
    engine->input().PointerDown(from);
    engine->Frame();
    // Moving the pointer up pulls the rows up with it, which raises the content's y and shows
    // later rows, as wheel notches below zero do.
    engine->input().PointerMove({from.x, from.y + 2 * InputRouter::kWheelNotchUnits});
    engine->Frame();
    engine->input().PointerUp({from.x, from.y + 2 * InputRouter::kWheelNotchUnits});
    engine->Frame();
    const float dragged = Container()->anchoredPosition.y;
    engine->input().Wheel(over, 2);
    engine->Frame();
    EXPECT_NEAR(Container()->anchoredPosition.y, 0, 0.01f) << "two notches back undo the drag of their length";
    // Guards the check above: had the drag moved nothing, the two notches back would also have
    // ended at 0.
    EXPECT_GT(dragged, 0);
    // Away from the rows the wheel scrolls nothing.
    engine->input().Wheel({over.x, 20}, -3);
    engine->Frame();
    EXPECT_NEAR(Container()->anchoredPosition.y, 0, 0.01f);
}

}  // namespace
