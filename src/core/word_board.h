#pragma once
// What every board shares: entering letters, submitting a row, the invalid-word message, scoring, the
// tile-by-tile reveal with its tile and key animations, and the win test. A board adds its own word lists,
// save, win and loss through the hooks at the end.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/scoring.h"
#include "core/tile.h"
#include "platform/tween.h"

namespace glimra {

class WordBoard : public Behaviour {
public:
    using StateRef = Tile::StateRef;
    WordBoard();

    std::vector<Ref<Row>> rows;
    int rowIndex = 0;
    int columnIndex = 0;
    /// The hidden word, lower case.
    std::string word;
    StateRef emptyState, occupiedState, correctState, wrongSpotState, incorrectState, availableForInputState;
    /// True only while a saved game is replayed: no entry or tile animations.
    bool isRestoring = false;
    Ref<GameObject> invalidWordText;
    Tween invalidWordTween;
    Ref<GameObject> submitButton;
    /// The row last passed to HandleEnter; kept for inspection.
    Ref<Row> TestingRow;
    /// The looks the last scoring gave, one per tile.
    std::vector<StateRef> targetStates;

    // Coins and boosters.
    Ref<Text> UserMoney, Booster, Boom;
    /// The reveal-a-letter button; wired to searchLetter at start-up.
    Ref<Button> showLetter;
    /// Positions of the word revealed in the active row.
    std::vector<int> revealedIndices;
    /// a to z.
    std::vector<char> alphabet;
    /// Letters not in the word and not yet removed.
    std::vector<char> remainingLettersInInspector;
    /// Letters removed so far, in removal order.
    std::vector<char> removedLettersInspector;
    /// The first letter of each key label, collected for the log.
    std::vector<std::string> buttonLetters;

    /// Tells the player something a press could not do (a booster without the coins to pay for it); set once by
    /// whoever shows messages, empty in a board on its own.
    static std::function<void(const std::string& text)> onNotice;

    /// The on-screen key path: types into the input position with a pop and marks the next free tile. Revealed
    /// letters are passed over, so the letter lands in the next position that does not hold one.
    void HandleLetterInput(char letter);
    /// Erases the last typed letter, never a revealed one; the freed tile becomes the input position.
    void HandleBackspace();
    /// Submits the active row when every position holds a letter, typed or revealed (a board may ask less).
    void HandleEnter();
    /// Validates, scores, records and reveals `row`, then advances, wins or loses. The hidden word is accepted
    /// whether the board's lists hold it or not.
    void SubmitRow(Row* row);

    void ShowInvalidWordPopup();
    void DeactivateInvalidWordAnimated();
    void DeactiveInvalidword();

    /// Applies a look to a tile with the look's animation (none while restoring).
    void UpdateTileState(Tile* tile, StateRef state);
    /// Colours and animates the key of `letter`, its label in a colour that reads on it. A key keeps the best mark
    /// its letter has had.
    void UpdateKeyboardState(char letter, StateRef state);
    /// True when every tile of the row has the correct look (by identity).
    bool HasWon(const Row* row) const;
    /// Returns every key's tint, labels and scale to rest; the key colours stay, each label in a colour that reads
    /// on its key.
    void ResetKeyboardState();
    /// Forgets the keys' best marks (for boards that return their keys to white).
    void ForgetKeyMarks() { keyMarks_.clear(); }

    /// The active row, or nullptr when `rowIndex` is outside the rows.
    Row* ActiveRow() const;
    /// True from the submission of a valid row until its reveal ends: letter, erase, submit and booster
    /// input is ignored, so the shown, scored and saved letters always agree.
    bool revealing() const { return revealing_; }
    /// True when entry and boosters may act now: enabled, on a row of the grid, not revealing.
    bool AcceptsInput() const;

    /// Every row object's Row, in hierarchy order among the board's descendants.
    void CollectRows();

    /// Shows the stored coin balance.
    void UpdateCoins();
    /// The reveal-a-letter booster: 70 coins when the balance is 70 or more, else one owned "Boster".
    void searchLetter();
    /// The remove-letters booster: 50 coins when the balance is more than 50, else one owned "Boom".
    void NotInword();
    void ShowRandomLetter();
    /// Writes a revealed letter into the active row at `position`, replacing a typed one there: it takes the
    /// correct look and stays locked until the row is done; an input position it covers moves on to the next free
    /// tile.
    void PlaceRandomLetterInTile(char randomLetter, int position);
    bool isAllLetterRevealed() const;
    /// The letters a to z that `inputWord` does not hold, in alphabetical order.
    void CompareLetters(const std::string& inputWord);
    void CollectButtonLetters();
    /// Removes three random letters of those not in the word; returns false (and removes none) when fewer
    /// than three are left.
    bool RemoveRandomLetters();
    /// Paints the keys of removed letters black with white labels.
    void UpdateButtonColors();

protected:
    /// Frame input from the physical keyboard (no animations): every letter, Backspace and Return that went down
    /// this frame, in the order the presses arrived.
    void PollPhysicalKeys();
    void SetSubmitInteractable(bool on);
    /// Clears a row to empty tiles and marks its first tile as the input position.
    void PrepareRow(Row* row);

    // Hooks of each board.
    virtual bool IsValidWord(const std::string& guess) = 0;
    /// The on-screen letter keys the board colours.
    virtual std::vector<Ref<Button>> LetterButtons() const = 0;
    /// A valid row was scored: record and save it.
    virtual void OnGuessAccepted(Row* row) { (void)row; }
    /// The reveal of a winning row ended (the board is already disabled).
    virtual void OnWin() {}
    /// The reveal of the last row ended without a win.
    virtual void FailGame() {}
    /// A letter was removed by the remove-letters booster: record it.
    virtual void OnLetterRemoved(char letter) { (void)letter; }
    /// The reveal of the last row of the grid ended without a win; by default the game is lost.
    virtual void OnLastRowPlayed() { FailGame(); }
    /// Runs just before a letter is typed, a letter erased or a row submitted, from either keyboard.
    virtual void BeforeEntry() {}
    /// The input position moved by `delta` (+1 a letter typed, -1 a letter erased); `onScreen` for the
    /// on-screen keys, false for the physical keyboard.
    virtual void OnInputMoved(int delta, bool onScreen) {
        (void)delta;
        (void)onScreen;
    }
    /// True when a letter typed on the physical keyboard pops as an on-screen one does.
    virtual bool PopsPhysicalLetters() const { return false; }
    /// True when an erase on the physical keyboard hides the invalid-word message at once.
    virtual bool PhysicalEraseHidesMessage() const { return true; }
    /// Asked once for every Enter on the active row: true submits it. By default every position must hold a
    /// letter, typed or revealed.
    virtual bool AcceptsEnter(const Row& row) { return row.IsFull(); }
    /// Pays for one reveal; false when it cannot be paid (nothing is revealed or charged then). By default 70 coins
    /// when both the shown and the stored balance are 70 or more, else one owned "Boster" when both the label and
    /// the store hold one; flushed at once.
    virtual bool PayForReveal();
    /// A reveal wrote `letter` at `position` of the active row (its tile already shows it locked).
    virtual void OnLetterRevealed(char letter, int position) {
        (void)letter;
        (void)position;
    }
    /// When true the booster steps write their log lines: the letters compared, revealed, removed and painted.
    bool logsBoosterSteps = false;
    /// True when a booster may act now: the board takes input on a row of the grid and no reveal runs.
    bool BoostersAllowed() const { return AcceptsInput(); }
    /// The first-run grant of 100 coins, once per install.
    void GrantFirstRunCoins();
    /// Refreshes the coin and booster labels from the store.
    void RefreshLabels();
    /// A new row may reveal all its positions again.
    void ForgetRevealedLetters();
    /// Passes `text` to onNotice, when one is set.
    void Notice(const std::string& text);

private:
    void TypePhysicalLetter(Row& row, char letter);
    void ErasePhysical(Row& row);
    void SubmitPhysical(Row& row);
    void FinishReveal(Ref<Row> row);
    void PopTile(Tile* tile);
    void ShakeRow(Row* row);

    bool revealing_ = false;
    std::map<char, StateRef> keyMarks_;
};

/// Dims a board's dimming group behind an open panel (nothing when there is none): it stops taking taps, and
/// its alpha goes to `alpha` at once or, with `fadeSeconds`, fades there from `from` (negative: from where it is).
void DimGroup(CanvasGroup* group, float alpha, float fadeSeconds = 0, float from = -1, Ease ease = Ease::Default);
/// Brings a dimming group back: alpha 1, taking taps again.
void RestoreGroup(CanvasGroup* group);

/// The button whose key label reads `letter` (basic label if it has text, else advanced), or nullptr.
Button* FindKey(const std::vector<Ref<Button>>& keys, char letter);

/// The first position of `row` at or after `from` that does not hold a revealed letter; the row's size when none.
int FreePositionFrom(const Row& row, int from);
/// The last position of `row` before `before` that does not hold a revealed letter; -1 when none.
int FreePositionBefore(const Row& row, int before);

/// The contrast ratio of two colours, 1 (none) to 21 (black on white), from their relative luminance (sRGB);
/// alpha is ignored.
float ContrastRatio(Color a, Color b);
/// The colour of a key label that reads on a key filled with `fill`: white where white reaches 4.5:1, otherwise
/// black (which then reaches at least 4.58:1).
Color LabelColorOn(Color fill);
/// The colour a key shows: its image colour tinting the image's sprite; white for a key without an image.
Color KeyFill(const Button* key);

}  // namespace glimra
