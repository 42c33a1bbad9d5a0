#pragma once
// A board's word kept in the store while it is played: the word, the rows played on it, the letters typed and
// revealed into the row being entered and the letters removed, so that leaving the board or a restart brings back
// the same game instead of a new word (and the letters paid for with it).

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace glimra {

class Row;
class WordBoard;

struct KeptGame {
    /// The hidden word, lower case.
    std::string word;
    /// The rows played, in order, each the word's length.
    std::vector<std::string> rows;
    /// The row being entered: the letters typed, in tile order, and the positions the reveal booster showed.
    std::vector<char> typedLetters;
    std::vector<int> revealedPositions;
    /// The letters the remove booster took, in removal order.
    std::vector<char> removedLetters;
};

// Stored as {"word": "crane", "rows": ["slate"], "typedLetters": ["c"], "revealedPositions": [4],
// "removedLetters": ["q"]}. Reading refuses any other shape and what no board writes: a word that is not four to
// seven letters a to z, a row of another length or with other characters, more typed letters than the word has, a
// revealed position outside the word or given twice, or a removed letter that is not a to z, is in the word or is
// given twice (it throws; ReadRecord turns that into a warning).
void to_json(nlohmann::json& j, const KeptGame& game);
void from_json(const nlohmann::json& j, KeptGame& game);

/// Keeps one board's game under a stored key of its own, written as the game goes (the frame's commit flushes it).
class GameKeeper {
public:
    explicit GameKeeper(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    /// The game kept under the key; none when there is none, or it cannot be read, holds more than `maxRows` rows or
    /// a word of another length than `wordLength` (a warning then).
    std::optional<KeptGame> Load(size_t maxRows, size_t wordLength) const;
    /// A new game of the board's word begins: kept with no row played, and the letters the board has removed.
    void Begin(const WordBoard& board);
    /// Keeps `game` as it is, the board now showing it.
    void Keep(KeptGame game);
    /// A valid row was played: kept, and the next row starts empty.
    void RowPlayed(const Row& row);
    /// The board's active row changed (a letter typed, erased or revealed): kept when it differs.
    void EntryChanged(const WordBoard& board);
    void LetterRemoved(char letter);
    /// The game is over: nothing is kept any more.
    void Forget();
    /// The game as kept.
    const KeptGame& game() const { return game_; }

private:
    void Store();

    std::string key_;
    KeptGame game_;
    /// A game is kept under the key now (Begin or Keep was called since the last Forget).
    bool keeping_ = false;
};

/// Replays `game` on `board`, whose word it sets: each row played shown with its marks and its keys coloured (no
/// animation) on the row `rowFor(i)` gives for the i-th (nullptr: no more rows), then the row being entered and the
/// removed letters. Returns the number of rows shown, and sets `won` when the last of them wins.
int ReplayKeptGame(WordBoard& board, const KeptGame& game, const std::function<Row*(int)>& rowFor, bool& won);

}  // namespace glimra
