#include <gtest/gtest.h>

#include <string>

#include "core/scoring.h"

using namespace glimra;

namespace {
std::string Marks(std::string_view guess, std::string_view word) {
    std::string out;
    for (Mark m : ScoreGuess(guess, word)) out += m == Mark::Correct ? 'C' : m == Mark::WrongSpot ? 'W' : 'I';
    return out;
}
}  // namespace

TEST(Scoring, RepeatedLetterCreditsEachLetterOnce) {
    struct Case {
        const char* word;
        const char* guess;
        const char* marks;
    };
    // One case a line, as a table reads.
    // clang-format off
    const Case cases[] = {
        {"sheet", "eerie", "WWIII"},  // two e in the word: the third e of the guess is absent
        {"abbey", "bobby", "WICIC"},  // exact b first, then the leftmost surplus b takes the other
        {"crane", "crane", "CCCCC"},
        {"eerie", "sheet", "IIWWI"},  // a letter once in the guess... twice in the word: never absent
        {"steel", "elect", "WWCIW"},
        {"llama", "hello", "IIWWI"},
        {"crane", "zzzzz", "IIIII"},
        {"abide", "speed", "IIWIW"},
        {"moon", "oooo", "ICCI"},  // four letters
        {"letters", "settles", "ICCCWWC"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Marks(c.guess, c.word), c.marks) << c.word << " / " << c.guess;
}

TEST(Scoring, LetterOnceInGuessTwiceInWordIsNeverIncorrect) {
    for (const char* guess : {"exxxx", "xexxx", "xxxex", "xxxxe"}) {
        std::string marks = Marks(guess, "eerie");
        for (size_t i = 0; i < marks.size(); ++i) {
            if (guess[i] == 'e') {
                EXPECT_NE(marks[i], 'I') << guess;
            }
        }
    }
}
