// Hard mode's rule: what earlier rows showed must be kept to, and the player is told what a guess misses.
#include "core/hard_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glimra;

namespace {

TEST(HardMode, OrdinalsNameEachPlace) {
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21 and 22 show that the last digit
    // decides again after them.
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {5, "5th"},   {6, "6th"},   {7, "7th"},   {11, "11th"},
                                                 {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(Ordinal(n), text);
}

TEST(HardMode, AGuessKeepsToWhatEarlierRowsShowed) {
    struct Case {
        const char* name;
        const char* word;
        std::vector<const char*> played;  // scored against the word
        const char* guess;
        const char* refusal;  // "" when allowed
    };
    // Right places are checked before wrong-place letters, and over all rows together, lowest
    // place first. With slate and brace played against crane, zzazz breaks E in 5th from slate and
    // R in 2nd from brace; the answer names the 2nd, which a check row by row would not.
    // Wrong-place letters follow in the order they were marked: react marks r, e and c, so rzazz
    // is told of E and not C. A guess shorter than the word, such as sla, counts as missing the
    // places past its end.
    const Case cases[] = {
        {"no row yet", "crane", {}, "zzzzz", ""},
        {"right places kept", "crane", {"slate"}, "trace", ""},
        {"a right-place letter moved", "crane", {"slate"}, "brick", "3rd letter must be A"},
        {"the second right place moved", "crane", {"slate"}, "react", "5th letter must be E"},
        {"the first place is named first", "crane", {"crust"}, "zrzzz", "1st letter must be C"},
        {"a wrong-place letter left out", "crane", {"react"}, "beach", "Guess must contain R"},
        {"wrong-place letters in the order marked", "crane", {"react"}, "rzazz", "Guess must contain E"},
        {"a wrong-place letter may stay where it was", "crane", {"react"}, "rearc", ""},
        {"a letter marked absent used again", "crane", {"slate"}, "stale", ""},
        {"right places of every row", "crane", {"slate", "brace"}, "zzazz", "2nd letter must be R"},
        {"the hidden word always keeps to it", "crane", {"react", "slate"}, "crane", ""},
        // abbey against bobby: b wrong place, o absent, b right place, b absent, y right place: two b's proved.
        {"both repeated letters needed", "abbey", {"bobby"}, "zzbzy", "Guess must contain 2 Bs"},
        {"repeated letters kept", "abbey", {"bobby"}, "abbey", ""},
        {"a repeat marked absent asks for one", "crane", {"eerie"}, "zzzzz", "5th letter must be E"},
        {"a letter in wrong and right places counts twice", "spell", {"lolly"}, "zzzlz", "Guess must contain 2 Ls"},
        {"both copies kept", "spell", {"lolly"}, "lzzlz", ""},
        {"seventh place", "example", {"trample"}, "exampzz", "6th letter must be L"},
        {"seventh letter named", "example", {"zzzzzze"}, "exampll", "7th letter must be E"},
        {"a short guess misses the place", "crane", {"slate"}, "sla", "5th letter must be E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlayedRow> rows;
        // Rows are scored by the game's own ScoreRow, so the marks for repeated letters come from
        // the real scoring: lolly against spell marks the first l wrong place, the third letter
        // absent and the fourth right, which proves two Ls.
        for (const char* p : c.played) rows.push_back(ScoreRow(p, c.word));
        EXPECT_EQ(HardModeRefusal(rows, c.guess), c.refusal);
    }
}

}  // namespace
