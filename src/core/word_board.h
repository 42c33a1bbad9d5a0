#pragma once
// The one word board of every mode: entering letters, submitting a row, the invalid-word message, scoring, the
// tile-by-tile reveal with its tile and key animations, the win test, the word lists, a new game and the way back.
// What differs between the modes and never changes is a BoardDefinition value given at construction; what a mode
// does differently is its BoardMode, which the board calls at its events.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/economy.h"
#include "core/look.h"
#include "core/record.h"
#include "core/scoring.h"
#include "core/tile.h"
#include "core/word_lists.h"
#include "platform/tween.h"

namespace glimra {

/// How a reveal is paid for.
enum class RevealPayment {
    /// One owned booster when both its label and the store hold one (the label shows what is left), else coins
    /// when both the shown and the stored balance reach the price.
    ShownAndStored,
    /// Refused when the shown balance is short of the price and no booster is owned; otherwise one owned booster,
    /// else coins when the stored balance reaches the price. Each step is logged.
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

/// How a board opens a panel over its game.
struct PanelLook {
    /// The board's dimming group, and its alpha behind an open panel.
    CanvasGroup* group = nullptr;
    float alpha = 0.35f;
    /// The dimming fades in from 0 over this long; 0: at once.
    float fadeSeconds = 0;
};

/// One word list a board reads, and what the log says of it.
struct WordListSource {
    /// The resource's name; empty: the board has no such list.
    std::string resource{};
    /// Logged as an info line with the count of its words once read; empty: nothing logged.
    std::string loadedLine{};
    /// Logged as an error line when the resource is missing; empty: nothing logged.
    std::string missingLine{};
    /// An empty list is logged as a missing one.
    bool emptyIsMissing = false;
};

/// The list of resource `resource`, logged as `loadedLine` and `missingLine` say (see WordListSource).
inline WordListSource Listed(std::string resource, std::string loadedLine = {}, std::string missingLine = {},
                             bool emptyIsMissing = false) {
    return {std::move(resource), std::move(loadedLine), std::move(missingLine), emptyIsMissing};
}

/// The lists of one word length.
struct LengthLists {
    /// The hidden words drawn at this length; without a resource they are drawn from the guesses.
    WordListSource hidden{};
    /// The guesses accepted at this length.
    WordListSource guesses{};
    /// More guesses accepted, only where the guesses list itself was read.
    WordListSource wider{};
};

/// The words of one length as read.
struct LengthWords {
    WordList hidden, guesses, wider;
    /// The guesses list was read (its resource is there).
    bool guessesRead = false;
};

/// How the share text of a finished word scores it.
enum class ShareScore {
    /// "3 rows": the rows the word took.
    RowsTaken,
    /// "3/6", or "X/6" for a loss: the rows the word took out of the grid's; only once the word is won or lost.
    OutOfRows,
};

/// How a fail panel shows the word's letters; the tiles, their template and the sentence are parts of the scene.
struct FailPanelStyle {
    /// A tile's letter matches the word's whatever their case.
    bool ignoreCase = false;
    /// The old tiles are destroyed the last first, the dead ones passed over; otherwise all in order.
    bool destroyLastFirst = false;
    /// Logged as a warning when a part is missing; empty: nothing logged.
    std::string missingWarning{};
    /// Found tiles take the right-place tile's sprite and not-found ones the empty tile's; otherwise found tiles
    /// take the right-place colour and not-found ones `notFoundColor`.
    bool tileSprites = true;
    Color notFoundColor = Color::White();
    /// Each tile pops from scale 0 to 1 in `popSeconds` after its position times `popDelay` (unscaled time);
    /// `popSeconds` 0: no pop.
    float popDelay = 0;
    float popSeconds = 0;
    /// The sentence, {0} the found positions and {1} the word's length.
    std::string sentenceFormat = "{0}/{1}";
};

/// How the win panel comes up.
struct WinCard {
    /// It comes up this long after the win (seconds of game time); 0: at once.
    float delaySeconds = 1.0f;
    /// The game behind it dims over this long (0: at once), from no dimming with `dimFromClear`.
    float dimSeconds = 0;
    bool dimFromClear = false;
    /// It pops in from nothing to `popScale` times its scale over `popSeconds`, then settles over
    /// `settleSeconds`; `popSeconds` 0: it shows at once.
    float popScale = 1.1f;
    float popSeconds = 0.18f;
    float settleSeconds = 0.12f;
    /// The submit key hides while it shows.
    bool hidesSubmit = true;
};

/// Everything that makes a mode's board what it is and never changes: given at construction.
struct BoardDefinition {
    /// The board's name in dumps.
    const char* typeName = "Board";
    BoardRules rules{};
    /// The word lists of each length the board plays or accepts, by length.
    std::map<int, LengthLists> lists{};
    /// The lists of a length are read the first time they are needed; otherwise all of them as the board wakes.
    bool listsOnDemand = false;
    /// A new game draws a new hidden word; otherwise it plays the same one again.
    bool newGameDrawsWord = true;
    /// Logged when a new game finds no hidden word.
    std::string noWordWarning = "no hidden word: this word cannot be played";
    /// The scene the way back loads.
    std::string backScene = "MainMenu";
    ShareScore shareScore = ShareScore::RowsTaken;
    WinCard winCard{};
    FailPanelStyle failPanel{};
    /// Logged as a game is lost.
    std::string lostLine = "❌ Player failed.";
    /// The game behind the fail panel dims over this long, from no dimming; 0: at once.
    float failDimSeconds = 0;
    /// What the hidden answer label says before the word, in capitals.
    std::string answerPrefix = "ACTUAL WORD: ";
};

class Keyboard;
class BoardMode;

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
    /// The win panel's labels of the word and of its meaning (hidden when none is known).
    Ref<Text> winWord, winMeaning;
    /// The fail panel's labels of the word that was not found and of its meaning (hidden when none is known).
    Ref<Text> failWord, failMeaning;
    /// The fail panel's letters: the parent of one tile per letter of the word, the template each is copied
    /// from, and the sentence counting the found ones.
    Ref<GameObject> failTiles;
    std::string failTileTemplate;
    Ref<Text> failSentence;
};

class WordBoard final : public Behaviour {
public:
    using StateRef = Tile::StateRef;
    /// A board as `definition` says, doing what `mode` does differently (none: nothing more).
    explicit WordBoard(BoardDefinition definition = {}, std::unique_ptr<BoardMode> mode = nullptr);
    ~WordBoard() override;

    /// What makes this board what it is.
    const BoardDefinition& definition() const { return definition_; }
    /// What this board does differently from the others.
    const BoardRules& rules() const { return definition_.rules; }
    /// The piece that plays this board's mode (nullptr: none).
    BoardMode* mode() const { return mode_.get(); }
    /// The mode piece as `M`, or nullptr when it is another.
    template <class M>
    M* ModeAs() const {
        return dynamic_cast<M*>(mode_.get());
    }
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

    // ---- word lists and the hidden word ----

    /// The words of `length` letters, read first when the board reads its lists on demand.
    const LengthWords& WordsOf(int length);
    /// The words of `length` letters as read so far, reading none.
    LengthWords& ListsOf(int length) { return words_[length]; }
    /// True when `guess` is in a guesses list of its length, or in its wider list where the guesses list was read.
    bool IsValidWord(const std::string& guess);
    /// A new hidden word: the mode's own when it has one, else one drawn uniformly from the hidden words of
    /// `length` letters (0: the word's length, or five), lower-cased and trimmed. With none to draw from, logs an
    /// error and leaves the board without a word (false).
    bool SetRandomWord(int length = 0);
    /// Sets the hidden word as it is given.
    void SetWord(std::string hidden) { word = std::move(hidden); }

    // ---- a game ----

    /// Every tile of every row empty, every position revealable again; input back to row 0, position 0.
    void ClearBoard();
    /// A new game. A board that draws a new word draws one and starts on an empty grid with its keys at rest, the
    /// result cards down and the game undimmed (blocked without a word); one that plays its word again empties the
    /// grid and takes input again, what is up staying up.
    void NewGame();
    /// The same word again from row 0: the grid emptied, the win panel down, the game taking input (unless the
    /// board has no word).
    void TryAgain();
    /// The same word again from an empty grid after a loss: keys and removed letters stay.
    void ReviveGame();
    /// Loads the definition's back scene; the mode takes its ads down.
    void GoBack();
    /// What a result card shares of the rows played, headed by the mode; empty when nothing can be shared.
    std::string ResultShareText() const;
    /// Shows the win panel over the dimmed game, popping it in; the mode adds what it shows with it.
    void ShowWinPanel();
    /// The game is won: the board takes no more input, the win panel comes up as the definition says and the mode
    /// answers.
    void WinGame();
    /// Ends the game as lost: the fail panel with the letters found, the word and its meaning, over the dimmed
    /// game. A second call before a revive or a new game does nothing.
    void FailGame();
    /// Rebuilds the fail panel's letter tiles and its sentence: the letters the rows found, the others blank.
    void ShowFailPanelProgress();
    /// Sets where entry stands: the active row and the input position in it.
    void SetEntry(int row, int column) {
        rowIndex = row;
        columnIndex = column;
    }
    /// Adds a row to the grid (the last one).
    void AddRow(Row* row) { rows.emplace_back(row); }
    /// Destroys every row of the grid.
    void DestroyRows();
    /// Cuts every row to its first `length` tiles; input back to row 0.
    void ShortenRows(int length);
    /// The remove-letters lists of the hidden word: every letter it lacks, none removed yet.
    void ResetRemovableLetters();
    /// Counts `letter` removed by an earlier game of the same word: its key turns black with the next repaint.
    void KeepRemoved(char letter);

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
    void ResetKeyboardState() { ResetKeys(rules().keyRest); }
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
    /// Writes the hidden word, after the definition's prefix, on the answer label (when the scene has one).
    void ShowAnswer();
    /// True from the submission of a valid row until its reveal ends: letter, erase, submit and booster
    /// input is ignored, so the shown, scored and saved letters always agree.
    bool revealing() const { return phase_ == Phase::Revealing; }
    /// True while a saved game is replayed.
    bool restoring() const { return phase_ == Phase::Restoring; }
    /// True when entry and boosters may act now: enabled, entering, on a row of the grid.
    bool AcceptsInput() const;

    /// What every board shows in a dump: its word, where entry stands and whether it takes input, then what its
    /// mode adds.
    void DumpFields(nlohmann::json& out) const override;
    const char* TypeName() const override { return definition_.typeName; }

    /// Every row object's Row, in hierarchy order among the board's descendants.
    void CollectRows();

    /// Shows the stored coin balance.
    void UpdateCoins();
    /// The reveal-a-letter booster, paid as the board's rules say (BoardRules::revealPayment): an owned booster
    /// first, then coins.
    void RevealLetter();
    /// The remove-letters booster: one owned "Boom" when the player has one, else its price in coins when both the
    /// shown and the stored balance are more than it. With no letter left to remove (LettersToRemove) it charges
    /// nothing and tells the player so.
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
    /// The letters a removal may take: those not in the word, not removed yet and not already shown absent on
    /// their key by a scored row, in alphabetical order.
    std::vector<char> LettersToRemove() const;
    /// Removes three random letters of LettersToRemove, or all of them when fewer are left; returns false (and
    /// removes none) when there are none.
    bool RemoveRandomLetters();
    /// Paints the keys of removed letters black with white labels.
    void UpdateButtonColors();

    /// The player changed the setting stored under `key` (a key of core/player_settings.h).
    void OnSettingChanged(std::string_view key);

    // ---- for the mode pieces ----

    void SetSubmitInteractable(bool on);
    /// The on-screen letter keys the board colours: its keyboard's.
    std::vector<Ref<Button>> LetterButtons() const;
    /// Clears a row to empty tiles and marks its first tile as the input position.
    void PrepareRow(Row* row);
    /// Moves the game to `phase`.
    void SetPhase(Phase phase);
    /// How a card dims this board, fading in over `fadeSeconds`.
    PanelLook Look(float fadeSeconds = 0) const { return {parts_.dimmingGroup.get(), parts_.dimAlpha, fadeSeconds}; }
    /// No hidden word could be found: logs `warning`; the board forgets its word, takes no input and shows its
    /// no-word message.
    void BlockWithoutWord(const std::string& warning);
    /// Shows the submit key and makes it usable.
    void ShowSubmit();
    /// Hides the submit key.
    void HideSubmit();
    /// A board that only shows a game (nothing can be entered): the erase and submit keys hide, the letter keys stay
    /// with their marks.
    void HideEntryKeys();
    /// The erase key shows again and the submit key shows, usable.
    void ShowEntryKeys();
    /// The first-run grant of kFirstRunBalance, once per install; shows the balance.
    void GrantFirstRunCoins();
    /// Refreshes the coin and booster labels from the store.
    void RefreshLabels();
    /// A new row may reveal all its positions again.
    void ForgetRevealedLetters();
    /// Writes `letters` into `row` with the looks of `marks` and colours their keys: a row played before, shown
    /// again (without animation while restoring).
    void ShowPlayedRow(Row& row, const std::string& letters, const std::vector<Mark>& marks);
    /// The tile state that shows `mark`.
    const Tile::StateRef& StateOf(Mark mark) const;
    /// Brings back the active row of a kept game: the letters revealed at `revealed` (positions of the word, paid
    /// for before; those outside the row or given twice are passed over), then `typed` in order into the positions
    /// they leave free. Entry goes on after the last typed letter.
    void RestoreActiveRow(const std::vector<int>& revealed, const std::vector<char>& typed);
    /// The letters the player typed into the active row, in tile order, revealed ones left out; none without a row.
    std::vector<char> TypedLetters() const;
    /// Passes `text` to onNotice, when one is set.
    void Notice(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    /// Hides the result cards' try-again and new-word buttons.
    void OnEnable() override;
    /// Frame input from the physical keyboard, and the coin and booster labels refreshed from the store: the
    /// boosters decide on the shown balance, so keeping it the stored one means they never overdraw it.
    void Update() override;

private:
    /// The same word again on the emptied grid, taking input (not on a board without a word).
    void PlayWordAgain();
    /// Reads the lists of `length` letters once.
    void ReadListsOf(int length);
    /// Frame input from the physical keyboard (no animations): every letter, Backspace and Return that went down
    /// this frame, in the order the presses arrived.
    void PollPhysicalKeys();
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
    /// Every tile of every row empty, every position revealable again; input back to row 0, position 0.
    void ClearRows();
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

    BoardDefinition definition_;
    std::unique_ptr<BoardMode> mode_;
    BoardParts parts_;
    Phase phase_ = Phase::Entering;
    std::map<char, StateRef> keyMarks_;
    /// The invalid-word message's text as the scene set it, once another was shown.
    std::optional<std::string> sceneMessage_;
    /// The lists read, by length, and the lengths read.
    std::map<int, LengthWords> words_;
    unsigned lengthsRead_ = 0;

    /// The grid, the active row and the input position in it, and the hidden word, lower case.
    std::vector<Ref<Row>> rows;
    int rowIndex = 0, columnIndex = 0;
    std::string word;
    Tween invalidWordTween;
    /// The looks the last scoring gave, one per tile, and the positions of the word revealed in the active row.
    std::vector<StateRef> targetStates;
    std::vector<int> revealedIndices;
    /// a to z; the letters not in the word and not yet removed; those removed so far, in removal order.
    std::vector<char> alphabet, removableLetters, removedLetters;
    /// The first letter of each key label, collected for the log.
    std::vector<std::string> buttonLetters;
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
