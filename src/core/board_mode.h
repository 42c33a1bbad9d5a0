#pragma once
// What a mode does differently from the others on the one word board: a small piece the board owns and calls at
// its events. Each event does nothing unless a mode says otherwise; the board has already done its own part.

#include <optional>
#include <string>
#include <string_view>

#include "core/word_board.h"

namespace glimra {

class BoardMode {
public:
    virtual ~BoardMode() = default;

    /// The board that owns this piece; set once as the board is made.
    void Attach(WordBoard& owner) { board_ = &owner; }

    /// The board woke (its rows collected, its lists read unless they are read on demand).
    virtual void Awake() {}
    /// The board's first frame.
    virtual void Start() {}
    /// A valid row was scored, before its reveal.
    virtual void OnGuessAccepted(Row& row) { (void)row; }
    /// The reveal of a winning row ended (the board is already disabled, in the Won phase).
    virtual void OnWin() {}
    /// The reveal of the last row of the grid ended without a win; by default the game is lost.
    virtual void OnLastRowPlayed() { board().FailGame(); }
    /// The game was lost: the fail panel is up.
    virtual void OnLost() {}
    /// A letter was removed by the remove-letters booster.
    virtual void OnLetterRemoved(char letter) { (void)letter; }
    /// A reveal wrote `letter` at `position` of the active row (its tile already shows it locked).
    virtual void OnLetterRevealed(char letter, int position) {
        (void)letter;
        (void)position;
    }
    /// The input position moved by `delta` (+1 a letter typed, -1 a letter erased); `onScreen` for the
    /// on-screen keys, false for the physical keyboard.
    virtual void OnInputMoved(int delta, bool onScreen) {
        (void)delta;
        (void)onScreen;
    }
    /// Enter was pressed on the on-screen keys with `row` active, before the rules decide whether it submits.
    virtual void OnEnterPressed(const Row& row) { (void)row; }
    /// Why a listed `guess` may not be played now (told in the invalid-word message, the row shaking as for a word
    /// not in the list); empty when it may.
    virtual std::string RefusalOf(const std::string& guess) {
        (void)guess;
        return {};
    }
    /// The player changed the setting stored under `key`.
    virtual void OnSettingChanged(std::string_view key) { (void)key; }
    /// The grid was emptied.
    virtual void OnCleared() {}
    /// A new game is being set up: its word is chosen and the grid emptied, it does not take input yet.
    virtual void OnNewGame() {}
    /// A new game with a word takes input now.
    virtual void OnGameStarted() {}
    /// A lost game was revived: the same word on an empty grid takes input again.
    virtual void OnRevived() {}
    /// The same word is played again from an empty grid.
    virtual void OnTryAgain() {}
    /// A win pays the definition's coins (BoardRules::winCoins).
    virtual bool PaysForWin() const { return true; }
    /// The player leaves the board's scene.
    virtual void OnLeave() {}
    /// The hidden word this mode plays whatever the lists hold (a picked day's); none: the board draws one.
    virtual std::optional<std::string> OwnWord() const { return std::nullopt; }
    /// The first line of a result card's share text; empty: the card shares nothing.
    virtual std::string ShareTitle() const { return {}; }
    /// The win panel is coming up.
    virtual void OnWinPanelOpening() {}
    /// The win panel has popped in.
    virtual void OnWinPanelUp() {}
    /// Adds the mode's own fields to the board's dump.
    virtual void DumpFields(nlohmann::json& out) const { (void)out; }

protected:
    WordBoard& board() const { return *board_; }

private:
    WordBoard* board_ = nullptr;
};

}  // namespace glimra
