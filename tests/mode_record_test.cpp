// The endless and level modes' own record: words found and rows used, and what their result cards share.

#include <gtest/gtest.h>

#include <string>

#include "board_fixtures_all.h"
#include "core/record.h"
#include "platform/application.h"

using namespace glimra;

namespace {

using testing_support::Endless;
using testing_support::Levels;

// Squares of a result card: green for C, yellow for W and black for the rest.
constexpr const char* kGreen = "\U0001F7E9";
constexpr const char* kBlack = "\u2B1B";
constexpr const char* kYellow = "\U0001F7E8";

// The squares of a row scored as `marks` (C, W, X).
std::string Squares(const std::string& marks) {
    std::string out;
    // A mark that is neither C nor W becomes black, so "XXCXC" gives black, black, green, black,
    // green.
    for (char m : marks) out += m == 'C' ? kGreen : m == 'W' ? kYellow : kBlack;
    return out;
}

TEST_F(Endless, AWordFoundCountsItsRowsAndSharesThem) {
    Open();
    // Set after Open(), yet the card must say level 3, so the level cannot be a copy taken while
    // the scene opened.
    engine->prefs().SetInt("EndlessLevel", 3);
    // Against the hidden crane, slate has its a and e in place and no other letter of it, which
    // gives XXCXC.
    Guess("slate");
    Guess("crane");
    EXPECT_EQ(Pref("EndlessWordsFound"), 1);
    EXPECT_EQ(Pref("EndlessRowsUsed"), 2);
    EXPECT_EQ(board()->ResultShareText(),
              "Glimra Endless \u00B7 level 3 \u00B7 2 rows\n\n" + Squares("XXCXC") + "\n" + Squares("CCCCC"));
    mode()->NextWord();
    Guess("crane");
    EXPECT_EQ(Pref("EndlessWordsFound"), 2);
    EXPECT_EQ(Pref("EndlessRowsUsed"), 3);
    EXPECT_EQ(Pref("LevelWordsFound"), 0) << "the level mode keeps its own";
}

TEST_F(Levels, AWinAndALossShareTheirRowsAndOnlyAWinCounts) {
    engine->prefs().SetInt("LevelCurrent", 4);
    Open();
    Guess("moist");
    FinalGuess("crane");
    EXPECT_EQ(Pref("LevelWordsFound"), 1);
    EXPECT_EQ(Pref("LevelRowsUsed"), 2);
    // Taken from the board instead of written as a number; the loss below is checked against the
    // same count.
    const std::string rows = std::to_string(board()->View().rows.size());
    EXPECT_EQ(board()->ResultShareText(),
              "Glimra Levels \u00B7 level 4 \u00B7 2/" + rows + "\n\n" + Squares("XXXXX") + "\n" + Squares("CCCCC"))
        << "the level just won";

    // Its Share button puts that text on the clipboard.
    GameObject* share = board()->parts().winPanel->Find("ShareButton");
    ASSERT_NE(share, nullptr);
    share->GetComponent<Button>()->onClick.Invoke();
    auto& app = dynamic_cast<FakeApplication&>(engine->app());
    ASSERT_FALSE(app.clipboard.empty());
    EXPECT_EQ(app.clipboard.back(), board()->ResultShareText());

    // Moves on to the next word: level 4 was won, so the loss that follows is shared as level 5.
    board()->NewGame();
    EXPECT_EQ(board()->ResultShareText(), "") << "nothing to share while a word is played";
    LoseWithSecondAndFifthFound();
    const std::string lost = board()->ResultShareText();
    // Compares the start of the text up to the blank line; the squares of the lost rows are left
    // out.
    EXPECT_EQ(lost.rfind("Glimra Levels \u00B7 level 5 \u00B7 X/" + rows + "\n\n", 0), 0u) << lost;
    EXPECT_EQ(Pref("LevelWordsFound"), 1);
}

}  // namespace
