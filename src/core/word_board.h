#pragma once
// What every board shares: entering letters, submitting a row, the invalid-word message, scoring, the
// tile-by-tile reveal with its tile and key animations, and the win test. What differs between the boards and
// never changes is a BoardRules value given at construction; a board adds its own word lists, save, win and
// loss through the events at the end.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/economy.h"
#include "core/look.h"
#include "core/record.h"
#include "core/scoring.h"
#include "core/tile.h"
#include "platform/tween.h"

namespace glimra {

/// How a reveal is paid for.
enum class RevealPayment {
    /// Coins when both the shown and the stored balance reach the price, else one owned booster when both its
    /// label and the store hold one; the label shows what is left.
    ShownAndStored,
    /// Refused when the shown balance is short of the price and no booster is owned; otherwise coins when the
    /// stored balance reaches the price, else one owned booster. Each step is logged.
    StoredFirst,
};

/// What keys keep when they return to rest.
enum class KeyRest {
    /// Their scored colours and the best marks they stand for; each label in a colour that reads on its key.
    KeepColours,
    /// Nothing: every key white, its label black, and no mark remembered.
    White,
};

/// What one board does differently from another, constant for the board's life.
struct BoardRules {
    /// A letter typed on the physical keyboard pops as an on-screen one does.
    bool popsPhysicalLetters = false;
    /// An erase on the physical keyboard hides the invalid-word message at once.
    bool physicalEraseHidesMessage = true;
    /// Every entry (a letter, an erase, a submit, from either keyboard) first hides the invalid-word message
    /// without its animation.
    bool entryHidesMessageAtOnce = false;
    /// Enter submits a row with empty positions too (it is then refused as not a word); otherwise only a row
    /// whose every position holds a letter, typed or revealed.
    bool entersShortRow = false;
    /// The booster steps write their log lines: the letters compared, revealed, removed and painted.
    bool logsBoosterSteps = false;
    /// Returning the keys to rest writes a line per key.
    bool logsKeyRest = false;
    /// What the keys keep when a game returns them to rest.
    KeyRest keyRest = KeyRest::KeepColours;
    RevealPayment revealPayment = RevealPayment::ShownAndStored;
    /// Coins a reveal and a removal cost, and a win pays.
    int revealPrice = kRevealPrice;
    int removePrice = kRemovePrice;
    int winCoins = kWinCoins;
    /// A help card's dimming fades in over this long; 0: at once.
    float helpFadeSeconds = 0;
};

/// Where a board's game is: what its input and boosters may do now.
enum class Phase {
    /// Letters, erases, submits and boosters act on the active row.
    Entering,
    /// A valid row turns tile by tile; input is ignored until it ends.
    Revealing,
    /// A saved game is replayed: no entry or tile animations.
    Restoring,
    Won,
    Lost,
    /// No hidden word could be found: nothing can be played.
    NoWord,
};

/// How a fail panel's letter tile looks, found or not; what is unset is left as the template has it.
struct FailTileLook {
    /// The image's sprite (an unset look: none set).
    Tile::StateRef sprite;
    /// The image's colour.
    std::optional<Paint> imageColor;
    /// The label's colour.
    std::optional<Paint> textColor;
};

/// What differs between the boards' fail panels, which show one tile per letter of the word: the letters the
/// played rows found, the others blank, and a sentence counting the found ones.
struct FailPanelLetters {
    GameObject* parent = nullptr;
    std::string tileTemplate;
    Text* sentence = nullptr;
    /// The first rows of the grid that count (at most every row).
    int rowsCounted = 0;
    /// A tile's letter matches the word's whatever their case.
    bool ignoreCase = false;
    /// The old tiles are destroyed the last first, the dead ones passed over; otherwise all in order.
    bool destroyLastFirst = false;
    /// Logged as a warning when the parent, the template or the sentence is missing; empty: nothing logged.
    std::string missingWarning;
    FailTileLook found, notFound;
    /// Each tile pops from scale 0 to 1 in `popSeconds` after its position times `popDelay` (unscaled time);
    /// `popSeconds` 0: no pop.
    float popDelay = 0;
    float popSeconds = 0;
    /// The sentence, {0} the found positions and {1} the word's length.
    std::string sentenceFormat = "{0}/{1}";
};

/// How a board opens a panel over its game.
struct PanelLook {
    /// The board's dimming group, and its alpha behind an open panel.
    CanvasGroup* group = nullptr;
    float alpha = 0.35f;
    /// The dimming fades in from 0 over this long; 0: at once.
    float fadeSeconds = 0;
};

class Keyboard;

/// What a board's game stands at, read-only: for dumps, tests and the scene around it.
struct BoardView {
    const std::vector<Ref<Row>>& rows;
    /// The active row and the input position in it.
    int rowIndex;
    int columnIndex;
    /// The hidden word, lower case; empty without one.
    const std::string& word;
    Phase phase;
    /// Letters not in the word and not yet removed, and those removed so far in removal order.
    const std::vector<char>& removableLetters;
    const std::vector<char>& removedLetters;
    /// Positions of the word revealed in the active row.
    const std::vector<int>& revealedIndices;
};

/// The parts of its scene a board works with, handed to it by the scene builder in one value. An empty part is
/// one the scene does not have.
struct BoardParts {
    /// The how-to-play and hint cards.
    Ref<GameObject> instructionPanel, hintPanel;
    /// The dimming group over the game while a card is open, and its alpha then (0..1).
    Ref<CanvasGroup> dimmingGroup;
    float dimAlpha = 0.35f;
    /// The on-screen keyboard whose letter keys the board colours.
    Ref<Keyboard> keyboard;
    /// The result cards: the win panel and the fail panel.
    Ref<GameObject> winPanel, failPanel;
    /// A result card's try-again and new-word buttons, hidden whenever the board is enabled.
    Ref<GameObject> tryAgainButton, newWordButton;
    /// The answer label over the keyboard (hidden: for testing).
    Ref<Text> answerLabel;
    /// Shown, with input blocked, when no hidden word can be found.
    Ref<GameObject> noWordMessage;
};

class WordBoard : public Behaviour {
public:
    using StateRef = Tile::StateRef;
    explicit WordBoard(BoardRules rules = {});

    /// What this board does differently from the others.
    const BoardRules& rules() const { return rules_; }
    /// The parts of the scene this board works with.
    const BoardParts& parts() const { return parts_; }
    /// Hands the board the parts of its scene; the scene builder calls it once, before the scene wakes.
    void SetParts(BoardParts parts) { parts_ = std::move(parts); }

    /// Opens the how-to-play card over the dimmed game.
    void ShowInstructions();
    /// Closes the how-to-play card; the game comes back unless a result card is still up behind it.
    void HideInstructions();
    /// Opens the hint card over the dimmed game.
    void ShowHint();
    /// Closes the hint card; the game comes back unless a result card is still up behind it.
    void HideHint();
    /// True while the win or the fail panel is up.
    bool ResultPanelShowing() const;
    /// Hides the help cards, as a result card coming up takes the screen; true when one of them was up.
    bool CloseHelpPanels();
    Phase phase() const { return phase_; }

    /// What the board's game stands at, read-only; valid until the board changes.
    BoardView View() const {
        return {rows, rowIndex, columnIndex, word, phase_, removableLetters, removedLetters, revealedIndices};
    }

    StateRef emptyState, occupiedState, correctState, wrongSpotState, incorrectState, availableForInputState;
    Ref<GameObject> invalidWordText;
    Ref<GameObject> submitButton;

    // Coins and boosters.
    Ref<Text> coinsLabel, revealBoosterLabel, removeBoosterLabel;
    /// The reveal-a-letter button; wired to RevealLetter.
    Ref<Button> showLetter;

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

    void ShowInvalidWordMessage();
    void HideInvalidWordAnimated();
    void HideInvalidWordMessage();

    /// Applies a look to a tile with the look's animation (none while restoring).
    void UpdateTileState(Tile* tile, StateRef state);
    /// Colours and animates the key of `letter`, its label in a colour that reads on it. A key keeps the best mark
    /// its letter has had.
    void UpdateKeyboardState(char letter, StateRef state);
    /// True when `row`'s letters score right place at every position against the hidden word.
    bool HasWon(const Row* row) const;
    /// The rows scored so far, in order, as values: each row whose every tile holds a scored look.
    std::vector<PlayedRow> ScoredRows() const;
    /// Returns every key's tint, labels and scale to rest, keeping what the board's rules keep (BoardRules::keyRest).
    void ResetKeyboardState() { ResetKeys(rules_.keyRest); }
    /// Returns every key's tint, labels and scale to rest. KeepColours: the key colours stay, each label in a
    /// colour that reads on its key. White: every key white with a black label, and its best mark forgotten.
    void ResetKeys(KeyRest rest);
    /// Forgets the keys' best marks (for boards that return their keys to white).
    void ForgetKeyMarks() { keyMarks_.clear(); }
    /// After a change of look: every tile shows its look again and every key its mark's colour (or rest, or the
    /// black of a removed letter) now, with a label that reads on it; a key still turning to its mark ends on it.
    void RestyleMarks();

    /// The active row, or nullptr when `rowIndex` is outside the rows.
    Row* ActiveRow() const;
    /// True from the submission of a valid row until its reveal ends: letter, erase, submit and booster
    /// input is ignored, so the shown, scored and saved letters always agree.
    bool revealing() const { return phase_ == Phase::Revealing; }
    /// True while a saved game is replayed.
    bool restoring() const { return phase_ == Phase::Restoring; }
    /// True when entry and boosters may act now: enabled, entering, on a row of the grid.
    bool AcceptsInput() const;

    /// What every board shows in a dump: its word, where entry stands and whether it takes input. A board adds
    /// its own fields after calling this.
    void DumpFields(nlohmann::json& out) const override;

    /// Every row object's Row, in hierarchy order among the board's descendants.
    void CollectRows();

    /// Shows the stored coin balance.
    void UpdateCoins();
    /// The reveal-a-letter booster, paid as the board's rules say (BoardRules::revealPayment).
    void RevealLetter();
    /// The remove-letters booster: its price in coins when both the shown and the stored balance are more than it,
    /// else one owned "Boom".
    void RemoveLetters();
    void ShowRandomLetter();
    /// Writes a revealed letter into the active row at `position`, replacing a typed one there: it takes the
    /// correct look and stays locked until the row is done; an input position it covers moves on to the next free
    /// tile.
    void PlaceRandomLetterInTile(char randomLetter, int position);
    bool AllLettersRevealed() const;
    /// The letters a to z that `inputWord` does not hold, in alphabetical order.
    void CompareLetters(const std::string& inputWord);
    void CollectButtonLetters();
    /// Removes three random letters of those not in the word; returns false (and removes none) when fewer
    /// than three are left.
    bool RemoveRandomLetters();
    /// Paints the keys of removed letters black with white labels.
    void UpdateButtonColors();

protected:
    /// Hides the result cards' try-again and new-word buttons.
    void OnEnable() override;
    /// Frame input from the physical keyboard, and the coin and booster labels refreshed from the store: the
    /// boosters decide on the shown balance, so keeping it the stored one means they never overdraw it.
    void Update() override;

    std::vector<Ref<Row>> rows;
    int rowIndex = 0;
    int columnIndex = 0;
    /// The hidden word, lower case.
    std::string word;
    Tween invalidWordTween;
    /// The looks the last scoring gave, one per tile.
    std::vector<StateRef> targetStates;
    /// Positions of the word revealed in the active row.
    std::vector<int> revealedIndices;
    /// a to z.
    std::vector<char> alphabet;
    /// Letters not in the word and not yet removed.
    std::vector<char> removableLetters;
    /// Letters removed so far, in removal order.
    std::vector<char> removedLetters;
    /// The first letter of each key label, collected for the log.
    std::vector<std::string> buttonLetters;

    /// Frame input from the physical keyboard (no animations): every letter, Backspace and Return that went down
    /// this frame, in the order the presses arrived.
    void PollPhysicalKeys();
    void SetSubmitInteractable(bool on);
    /// Every tile of every row empty, every position revealable again; input back to row 0, position 0.
    void ClearRows();
    /// Clears a row to empty tiles and marks its first tile as the input position.
    void PrepareRow(Row* row);

    /// Moves the game to `phase`.
    void SetPhase(Phase phase);

    // What a board supplies.
    virtual bool IsValidWord(const std::string& guess) = 0;
    /// The on-screen letter keys the board colours: its keyboard's.
    std::vector<Ref<Button>> LetterButtons() const;
    /// How a card dims this board, fading in over `fadeSeconds`.
    PanelLook Look(float fadeSeconds = 0) const { return {parts_.dimmingGroup.get(), parts_.dimAlpha, fadeSeconds}; }
    /// No hidden word could be found: logs `warning`; the board forgets its word, takes no input and shows its
    /// no-word message.
    void BlockWithoutWord(const std::string& warning);
    /// Draws the hidden word uniformly from `solutions`, lower-cased and trimmed; with none to draw from, logs an
    /// error and leaves the board without a word (false).
    bool DrawRandomWord(const std::vector<std::string>& solutions);

    // The events a board answers.
    /// A valid row was scored: record and save it.
    virtual void OnGuessAccepted(Row* row) { (void)row; }
    /// The reveal of a winning row ended (the board is already disabled, in the Won phase).
    virtual void OnWin() {}
    /// The reveal of the last row ended without a win.
    virtual void FailGame() {}
    /// A letter was removed by the remove-letters booster: record it.
    virtual void OnLetterRemoved(char letter) { (void)letter; }
    /// The reveal of the last row of the grid ended without a win; by default the game is lost.
    virtual void OnLastRowPlayed() { FailGame(); }
    /// The input position moved by `delta` (+1 a letter typed, -1 a letter erased); `onScreen` for the
    /// on-screen keys, false for the physical keyboard.
    virtual void OnInputMoved(int delta, bool onScreen) {
        (void)delta;
        (void)onScreen;
    }
    /// Enter was pressed on the on-screen keys with `row` active, before the rules decide whether it submits.
    virtual void OnEnterPressed(const Row& row) { (void)row; }
    /// A reveal wrote `letter` at `position` of the active row (its tile already shows it locked).
    virtual void OnLetterRevealed(char letter, int position) {
        (void)letter;
        (void)position;
    }
    /// Why a listed `guess` may not be played now (told in the invalid-word message, the row shaking as for a word
    /// not in the list); empty when it may.
    virtual std::string RefusalOf(const std::string& guess) {
        (void)guess;
        return {};
    }

public:
    /// The player changed the setting stored under `key` (a key of core/player_settings.h).
    virtual void OnSettingChanged(std::string_view key) { (void)key; }

protected:
    /// Pays for one reveal as the rules say; false when it cannot be paid (nothing is revealed or charged then).
    /// Flushed at once.
    bool PayForReveal();
    /// Hides the invalid-word message at once, without its animation, and cancels its timed hide; nothing when it
    /// is not up.
    void HideMessageAtOnce();
    /// Hides the invalid-word message at once, without its animation; the submit key becomes usable.
    void HideMessageInstantly();
    /// True when a booster may act now: the board takes input on a row of the grid and no reveal runs.
    bool BoostersAllowed() const { return AcceptsInput(); }
    /// The first-run grant of kFirstRunBalance, once per install; shows the balance.
    void GrantFirstRunCoins();
    /// Refreshes the coin and booster labels from the store.
    void RefreshLabels();
    /// A new row may reveal all its positions again.
    void ForgetRevealedLetters();
    /// Passes `text` to onNotice, when one is set.
    void Notice(const std::string& text);
    /// Rebuilds a fail panel's letter tiles and its sentence as `panel` says.
    void ShowFailPanelLetters(const FailPanelLetters& panel);

private:
    void TypePhysicalLetter(Row& row, char letter);
    void ErasePhysical(Row& row);
    void SubmitPhysical(Row& row);
    void FinishReveal(Ref<Row> row);
    void PopTile(Tile* tile);
    void ShakeRow(Row* row);
    /// Refuses `row`: the message says `text` (the scene's own text when empty) and the row shakes.
    void RefuseRow(Row* row, const std::string& text);
    /// The message's label shows `text`, or the text the scene gave it when empty.
    void SetMessageText(const std::string& text);

    void BeforeEntry();

    BoardRules rules_;
    BoardParts parts_;
    Phase phase_ = Phase::Entering;
    std::map<char, StateRef> keyMarks_;
    /// The invalid-word message's text as the scene set it, once another was shown.
    std::optional<std::string> sceneMessage_;
};

/// Dims a board's dimming group behind an open panel (nothing when there is none): it stops taking taps, and
/// its alpha goes to `alpha` at once or, with `fadeSeconds`, fades there from `from` (negative: from where it is).
void DimGroup(CanvasGroup* group, float alpha, float fadeSeconds = 0, float from = -1, Ease ease = Ease::Default);
/// Brings a dimming group back: alpha 1, taking taps again.
void RestoreGroup(CanvasGroup* group);

/// Shows `panel` (with `raise`, above every other card of its parent, so its close button is never under
/// another one) and dims the game behind it as `look` says.
void OpenPanel(GameObject* panel, const PanelLook& look, bool raise = true);
/// Hides `panel`; the game comes back, or stays dimmed and out of reach when `resultShowing` (a result panel is
/// still up behind it).
void ClosePanel(GameObject* panel, const PanelLook& look, bool resultShowing);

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
