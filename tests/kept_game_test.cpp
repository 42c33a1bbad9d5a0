// The endless and the level board keep the word in play: its rows, the letters revealed and removed and the letters
// typed into the row being entered come back after leaving the board, and a kept game of another word plays that
// word instead of a new one.
#include <nlohmann/json.hpp>

#include "board_fixtures_all.h"
#include "core/kept_game.h"
#include "platform/json.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

constexpr const char* kElsewhere = "Elsewhere";

// What each board's test needs to play, leave and come back, whichever board it is.
struct KeptBoard {
    const char* name;
    const char* key;
};

template <class Fixture>
class KeptGameOn : public Fixture {
protected:
    void Leave() {
        this->engine->RegisterScene(kElsewhere, [](GameObject*) {});
        this->engine->LoadScene(kElsewhere);
        this->engine->Frame();
    }
    /// The letters of row `i`, '.' where a tile holds none.
    std::string Letters(int i) const {
        std::string out;
        for (auto& t : this->board()->View().rows.at(i)->tiles) out += t->letter ? t->letter : '.';
        return out;
    }
    /// The looks of row `i`: C right place, W wrong place, I not in the word, O typed, . anything else.
    std::string Looks(int i) const {
        const WordBoard* b = this->board();
        std::string out;
        for (auto& t : b->View().rows.at(i)->tiles) {
            const auto& s = t->state;
            out += s == b->correctState     ? 'C'
                   : s == b->wrongSpotState ? 'W'
                   : s == b->incorrectState ? 'I'
                   : s == b->occupiedState  ? 'O'
                                            : '.';
        }
        return out;
    }
    void Rich(int coins) {
        this->engine->prefs().SetInt("FixedCoins", 1);
        this->engine->prefs().SetInt("TotalCoins", coins);
    }
    nlohmann::json Kept(const char* key) const {
        return nlohmann::json::parse(this->engine->prefs().GetString(key), nullptr, false);
    }

    // Plays a row, reveals a letter, removes three, types one letter; leaves and opens the board again. Checks
    // that the same game is there, nothing paid twice.
    void PlayLeaveAndReturn(const char* key, const std::function<void()>& open) {
        Rich(1000);
        open();
        this->Guess("brick");
        WordBoard* b = this->board();
        b->RevealLetter();
        b->RemoveLetters();
        this->Type("m");
        ASSERT_EQ(b->View().revealedIndices.size(), 1u);
        const int revealed = b->View().revealedIndices[0];
        const std::vector<char> removed = b->View().removedLetters;
        ASSERT_EQ(removed.size(), 3u);
        const int coins = this->Pref("TotalCoins");
        const int row = b->View().rowIndex;
        const std::string letters = Letters(row);
        ASSERT_TRUE(this->engine->prefs().HasKey(key)) << "kept as it is played";

        Leave();
        open();
        b = this->board();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->View().word, "crane");
        EXPECT_EQ(b->View().rowIndex, row);
        EXPECT_EQ(Letters(0), "brick");
        EXPECT_EQ(Looks(0), "ICIWI") << "the row played shows its marks again";
        EXPECT_EQ(Letters(row), letters) << "the revealed letter and the typed one, where they were";
        EXPECT_EQ(b->View().revealedIndices, std::vector<int>{revealed});
        EXPECT_TRUE(b->View().rows[row]->IsRevealed(revealed)) << "locked, as it was";
        std::string looks;
        for (int p = 0; p < 5; ++p) looks += p == revealed ? 'C' : letters[p] == '.' ? '.' : 'O';
        EXPECT_EQ(Looks(row), looks);
        EXPECT_EQ(b->View().removedLetters, removed);
        for (char c : removed) EXPECT_EQ(this->KeyImage(c)->color, Color::Black()) << c;
        EXPECT_EQ(this->KeyImage('b')->color, b->incorrectState->keyBoardColor) << "keys keep their marks";
        EXPECT_EQ(this->Pref("TotalCoins"), coins) << "nothing is paid again";
        EXPECT_TRUE(b->AcceptsInput());

        // The game goes on from there: the rest of the word typed, it is won, and nothing is kept any more.
        this->Erase();
        std::string rest;
        for (int p = 0; p < 5; ++p)
            if (p != revealed) rest += std::string("crane")[p];
        this->Type(rest);
        this->Enter();
        this->engine->RunSeconds(1.5);
        EXPECT_EQ(b->phase(), Phase::Won);
        EXPECT_FALSE(this->engine->prefs().HasKey(key)) << "a word won is over";
    }

    // A kept game of another word than the lists would draw: the board plays that word on.
    void PlaysTheKeptWord(const char* key, const std::function<void()>& open) {
        this->engine->prefs().SetString(
            key, R"({"word":"lemon","rows":["melon"],"typedLetters":["l"],"revealedPositions":[4],)"
                 R"("removedLetters":["q","z"]})");
        open();
        const WordBoard* b = this->board();
        EXPECT_EQ(b->View().word, "lemon");
        EXPECT_EQ(Letters(0), "melon");
        EXPECT_EQ(Looks(0), "WCWCC");
        EXPECT_EQ(Letters(1), "l...n");
        EXPECT_EQ(b->View().columnIndex, 1) << "typing goes on after the kept letter";
        EXPECT_EQ(b->View().removedLetters, (std::vector<char>{'q', 'z'}));
        EXPECT_EQ(this->KeyImage('q')->color, Color::Black());
        EXPECT_EQ(Kept(key)["word"], "lemon") << "and keeps it";
    }

    // What no board writes is no game: the board draws its word, with a warning.
    void IgnoresAnUnreadableGame(const char* key, const std::function<void()>& open) {
        for (const char* text :
             {"not json", R"({"word":"lemon","rows":["melo"]})", R"({"word":"lemon","rows":[7]})",
              R"({"word":"lemon","revealedPositions":[5]})", R"({"word":"lemon","revealedPositions":[1,1]})",
              R"({"word":"lemon","removedLetters":["e"]})",
              R"({"word":"lemon","typedLetters":["a","b","c","d","e","f"]})", R"({"word":"LEMON"})",
              R"({"word":"lemonade"})", R"({"word":"moon","rows":["moan"]})"}) {
            SCOPED_TRACE(text);
            this->engine->prefs().SetString(key, text);
            this->engine->logCapture()->lines.clear();
            open();
            EXPECT_EQ(this->board()->View().word, "crane");
            EXPECT_EQ(this->board()->View().rowIndex, 0);
            EXPECT_TRUE(this->engine->logCapture()->HasContaining(LogLevel::Warning, key));
            EXPECT_EQ(Kept(key)["word"], "crane") << "the word drawn is kept in its place";
            Leave();
        }
    }
};

using KeptEndless = KeptGameOn<Endless>;
using KeptLevels = KeptGameOn<Levels>;

TEST_F(KeptEndless, TheWordItsRowsAndItsPaidLettersComeBackAfterLeaving) {
    PlayLeaveAndReturn("EndlessGame", [this] { Open(); });
}
TEST_F(KeptLevels, TheWordItsRowsAndItsPaidLettersComeBackAfterLeaving) {
    PlayLeaveAndReturn("LevelGame", [this] { Open(); });
}
TEST_F(KeptEndless, AKeptGamePlaysItsOwnWord) {
    PlaysTheKeptWord("EndlessGame", [this] { Open(); });
    EXPECT_EQ(board()->View().rows.size(), 2u) << "the grid grew a row for the row played";
    EXPECT_EQ(mode()->lettersInRow, 2) << "Enter counts the kept letters";
}
TEST_F(KeptLevels, AKeptGamePlaysItsOwnWord) {
    PlaysTheKeptWord("LevelGame", [this] { Open(); });
}
TEST_F(KeptEndless, AnUnreadableKeptGameIsNone) {
    IgnoresAnUnreadableGame("EndlessGame", [this] { Open(); });
}
TEST_F(KeptLevels, AnUnreadableKeptGameIsNone) {
    IgnoresAnUnreadableGame("LevelGame", [this] { Open(); });
}

TEST_F(KeptLevels, AKeptGameOfMoreRowsThanTheGridIsNone) {
    engine->prefs().SetString("LevelGame",
                              R"({"word":"lemon","rows":["melon","melon","melon","melon","melon","melon","melon"]})");
    Open();
    EXPECT_EQ(board()->View().word, "crane");
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, "LevelGame"));
}

TEST_F(KeptLevels, ALostWordIsNotKept) {
    Open();
    LoseWithSecondAndFifthFound();
    EXPECT_FALSE(engine->prefs().HasKey("LevelGame"));
    // A revive plays the same word again: it is kept again, from an empty grid.
    board()->ReviveGame();
    EXPECT_EQ(Kept("LevelGame")["word"], "crane");
    EXPECT_TRUE(Kept("LevelGame")["rows"].empty());
}

TEST_F(KeptEndless, TheNextWordIsKeptInPlaceOfTheOneWon) {
    Open();
    Guess("crane");
    engine->RunSeconds(2.5);
    EXPECT_FALSE(engine->prefs().HasKey("EndlessGame"));
    mode()->NextWord();
    EXPECT_EQ(Kept("EndlessGame")["word"], "crane");
    EXPECT_TRUE(Kept("EndlessGame")["rows"].empty());
    EXPECT_FALSE(engine->prefs().Dirty()) << "flushed with the level";
}

}  // namespace
