/*
 * Turns a board's game in play into a stored JSON record and back, so that it can be resumed.
 * GameKeeper holds a working copy of the game; while it is keeping, a change goes into that copy
 * and the whole record is then written again under its key. Resuming runs the other way: Load
 * reads and checks a record without adopting it, ReplayKeptGame rebuilds the board from it, and
 * Keep makes it the working copy.
 */
#include "core/kept_game.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/revealed_positions.h"
#include "core/scoring.h"
#include "core/tile.h"
#include "core/word_board.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/prefs.h"

namespace glimra {

namespace {
constexpr size_t kShortestWord = 4;
constexpr size_t kLongestWord = 7;

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// An empty string passes here, since all_of holds for no characters; the length checks of the
// callers turn it away.
std::string ReadWord(const nlohmann::json& j, const char* what) {
    if (!j.is_string()) throw std::runtime_error(std::string(what) + " is not text");
    const std::string& s = j.get_ref<const std::string&>();
    if (!std::all_of(s.begin(), s.end(), IsLetter)) throw std::runtime_error(std::string(what) + " is not a to z");
    return s;
}

std::vector<char> ReadLetters(const nlohmann::json& j, const char* what) {
    if (!j.is_array()) throw std::runtime_error(std::string(what) + " are not a list");
    std::vector<char> out;
    for (const auto& item : j) {
        const std::string s = ReadWord(item, what);
        if (s.size() != 1) throw std::runtime_error(std::string(what) + ": not one letter: " + s);
        out.push_back(s[0]);
    }
    return out;
}

// Each letter is stored as a one-character string: a bare char would become a JSON number, which
// ReadLetters refuses.
nlohmann::json Letters(const std::vector<char>& letters) {
    nlohmann::json arr = nlohmann::json::array();
    for (char c : letters) arr.push_back(std::string(1, c));
    return arr;
}
}  // namespace

void to_json(nlohmann::json& j, const KeptGame& game) {
    j = nlohmann::json::object();
    j["word"] = game.word;
    j["rows"] = game.rows;
    j["typedLetters"] = Letters(game.typedLetters);
    j["revealedPositions"] = game.revealedPositions;
    j["removedLetters"] = Letters(game.removedLetters);
}

// Resets `game` first, so a list absent from the record reads as empty. A throw from a later check
// leaves `game` partly filled, so its contents count only after a normal return.
void from_json(const nlohmann::json& j, KeptGame& game) {
    if (!j.is_object() || !j.contains("word")) throw std::runtime_error("not a kept game");
    game = KeptGame{};
    game.word = ReadWord(j.at("word"), "the word");
    const size_t n = game.word.size();
    if (n < kShortestWord || n > kLongestWord) throw std::runtime_error("a word of " + std::to_string(n) + " letters");
    if (j.contains("rows")) {
        const auto& rows = j.at("rows");
        if (!rows.is_array()) throw std::runtime_error("rows are not a list");
        for (const auto& r : rows) {
            std::string row = ReadWord(r, "a row");
            if (row.size() != n) throw std::runtime_error("a row of " + std::to_string(row.size()) + " letters");
            game.rows.push_back(std::move(row));
        }
    }
    if (j.contains("typedLetters")) game.typedLetters = ReadLetters(j.at("typedLetters"), "typed letters");
    if (game.typedLetters.size() > n) throw std::runtime_error("more typed letters than the word has");
    if (j.contains("revealedPositions"))
        game.revealedPositions = ReadRevealedPositions(j.at("revealedPositions"), n, "the word");
    if (j.contains("removedLetters")) {
        for (char c : ReadLetters(j.at("removedLetters"), "removed letters")) {
            if (game.word.find(c) != std::string::npos)
                throw std::runtime_error(std::string("removed letter '") + c + "' is in the word");
            if (std::find(game.removedLetters.begin(), game.removedLetters.end(), c) != game.removedLetters.end())
                throw std::runtime_error(std::string("removed letter '") + c + "' twice");
            game.removedLetters.push_back(c);
        }
    }
}

// An absent key gives none without a warning. A full grid still loads: with `maxRows` 6, six rows
// pass and seven are refused. A refused record is not deleted here.
std::optional<KeptGame> GameKeeper::Load(size_t maxRows, size_t wordLength) const {
    PrefStore& prefs = engine().prefs();
    if (!prefs.HasKey(key_)) return std::nullopt;
    const std::string what = "kept game " + key_;
    std::optional<KeptGame> game = ReadRecord<KeptGame>(prefs.GetString(key_), &engine().log(), what);
    if (game && game->rows.size() > maxRows) {
        WarnJson(&engine().log(), what,
                 std::to_string(game->rows.size()) + " rows, more than the grid's " + std::to_string(maxRows));
        return std::nullopt;
    }
    if (game && game->word.size() != wordLength) {
        WarnJson(
            &engine().log(), what,
            "a word of " + std::to_string(game->word.size()) + " letters on a board of " + std::to_string(wordLength));
        return std::nullopt;
    }
    return game;
}

void GameKeeper::Begin(const WordBoard& board) {
    const BoardView view = board.View();
    KeptGame game;
    game.word = view.word;
    game.removedLetters = view.removedLetters;
    Keep(std::move(game));
}

// An empty word means there is nothing to keep: `keeping_` turns false and Store then deletes the
// key instead of writing.
void GameKeeper::Keep(KeptGame game) {
    game_ = std::move(game);
    keeping_ = !game_.word.empty();
    Store();
}

void GameKeeper::RowPlayed(const Row& row) {
    if (!keeping_) return;
    game_.rows.push_back(row.word());
    // The entry lists described the row just played. Left in place, they would come back after a
    // restart as letters already typed into the next row.
    game_.typedLetters.clear();
    game_.revealedPositions.clear();
    Store();
}

void GameKeeper::EntryChanged(const WordBoard& board) {
    // During a replay the board's active row is still being rebuilt, and storing it then could
    // overwrite the kept entry with a half-filled one.
    if (!keeping_ || board.restoring()) return;
    std::vector<char> typed = board.TypedLetters();
    const std::vector<int>& revealed = board.View().revealedIndices;
    if (typed == game_.typedLetters && revealed == game_.revealedPositions) return;
    game_.typedLetters = std::move(typed);
    game_.revealedPositions = revealed;
    Store();
}

// The letter must be a to z, outside the word and not removed before: it is stored unchecked, and
// from_json refuses a whole record that breaks this.
void GameKeeper::LetterRemoved(char letter) {
    if (!keeping_) return;
    game_.removedLetters.push_back(letter);
    Store();
}

void GameKeeper::Forget() {
    keeping_ = false;
    game_ = KeptGame{};
    engine().prefs().DeleteKey(key_);
}

void GameKeeper::Store() {
    if (!keeping_) {
        engine().prefs().DeleteKey(key_);
        return;
    }
    engine().prefs().SetString(key_, WriteRecord(game_));
}

// With the word "crane" and the one row "slate", row 0 is shown and scored, `shown` becomes 1, and
// entry resumes at row 1 with the kept letters. The keeper is not touched, so the caller hands the
// game to Keep itself.
int ReplayKeptGame(WordBoard& board, const KeptGame& game, const std::function<Row*(int)>& rowFor, bool& won) {
    won = false;
    board.SetWord(game.word);
    board.ResetRemovableLetters();
    board.SetPhase(Phase::Restoring);
    // The removed keys first: a removed letter played since shows its mark.
    for (char c : game.removedLetters) board.KeepRemoved(c);
    board.UpdateButtonColors();
    int shown = 0;
    for (const std::string& letters : game.rows) {
        Row* row = rowFor(shown);
        if (!row) break;
        board.SetEntry(shown, 0);
        board.ShowPlayedRow(*row, letters, ScoreGuess(letters, game.word));
        ++shown;
        won = board.HasWon(row);
        // Rows stored after a winning one are ignored.
        if (won) break;
    }
    if (won) {
        // Entry stays on the winning row: a win on the third row has `shown` 3 and index 2. The
        // phase is not moved on to Entering here.
        board.SetEntry(shown - 1, 0);
        return shown;
    }
    if (Row* next = rowFor(shown)) {
        // RestoreActiveRow is given no row, so the entry position and the prepared row have to be
        // in place before it.
        board.SetEntry(shown, 0);
        board.PrepareRow(next);
        board.RestoreActiveRow(game.revealedPositions, game.typedLetters);
    } else {
        board.SetEntry(shown, 0);
    }
    board.SetPhase(Phase::Entering);
    return shown;
}

}  // namespace glimra
