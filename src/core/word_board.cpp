/*
 * Runs a word-guessing board from the draw of the hidden word to the win or fail panel. Letters
 * from on-screen and physical keys land in the active row at columnIndex; SubmitRow checks the row
 * against the word lists, scores it and plays a timed reveal, and FinishReveal then wins the game
 * or moves rowIndex on. The phase gates all this: entry works in Entering, stops during Revealing
 * and stays shut after a win, a loss or a failed draw. A BoardMode object is told of each stage
 * and can supply the word or refuse a guess. A word must be drawn before letters are compared or
 * rows scored.
 */
#include "core/word_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/board_mode.h"
#include "core/economy.h"
#include "core/keyboard.h"
#include "core/look.h"
#include "core/player_settings.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "core/word_lists.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

namespace {

// Every animation first stops what still runs on the same object, so two never fight over one transform.
void Stop(Object* target) { KillTweensOf(target); }

}  // namespace

std::function<void(const std::string&)> WordBoard::onNotice;

// A null mode is replaced by a plain BoardMode, so mode_ is never null and the rest of the class
// calls it without a check.
WordBoard::WordBoard(BoardDefinition definition, std::unique_ptr<BoardMode> mode)
    : definition_(std::move(definition)), mode_(mode ? std::move(mode) : std::make_unique<BoardMode>()) {
    mode_->Attach(*this);
    for (char c = 'a'; c <= 'z'; ++c) alphabet.push_back(c);
}

// Defined where board_mode.h is included, because unique_ptr needs the complete BoardMode type to
// delete it.
WordBoard::~WordBoard() = default;

// Rows are collected and eager lists read before the mode's own Awake, so the mode finds both
// ready. With listsOnDemand the reading waits until WordsOf first asks for a length.
void WordBoard::Awake() {
    CollectRows();
    if (!definition_.listsOnDemand)
        for (const auto& [length, lists] : definition_.lists) ReadListsOf(length);
    mode_->Awake();
}

void WordBoard::Start() { mode_->Start(); }

// ---- word lists and the hidden word ----

namespace {
// Reads one list, logging what its source says; true when its resource is there.
bool ReadList(const WordListSource& source, int length, WordList& list) {
    // A source without a resource name is not an error: nothing is logged and the list simply
    // counts as not there.
    if (source.resource.empty()) return false;
    const bool read = LoadWordList(source.resource, static_cast<size_t>(length), list);
    // With emptyIsMissing the error line is also logged for a list that loaded but holds nothing;
    // the return value still says true then, because the resource itself was there.
    if ((!read || (source.emptyIsMissing && list.empty())) && !source.missingLine.empty())
        engine().log().Error(source.missingLine);
    else if (read && !source.loadedLine.empty())
        engine().log().Info(source.loadedLine + std::to_string(list.size()));
    return read;
}
}  // namespace

void WordBoard::ReadListsOf(int length) {
    // Each length owns one bit of lengthsRead_, so it must lie in 0 to 31 for the shift to stay
    // inside the mask. Length 5 tests and sets bit value 32.
    if (length < 0 || length >= 32 || (lengthsRead_ & (1u << length))) return;
    const auto it = definition_.lists.find(length);
    if (it == definition_.lists.end()) return;
    // Marked before the reading starts, so a list that fails to load is tried once and its error
    // is not logged again at every guess.
    lengthsRead_ |= 1u << length;
    const LengthLists& lists = it->second;
    LengthWords& words = ListsOf(length);
    ReadList(lists.hidden, length, words.hidden);
    words.guessesRead = ReadList(lists.guesses, length, words.guesses);
    ReadList(lists.wider, length, words.wider);
}

const LengthWords& WordBoard::WordsOf(int length) {
    // Safe to ask every time: a length already read returns at once, and one left for later is
    // loaded here on first use.
    ReadListsOf(length);
    return words_[length];
}

// The guess's own size picks the lists, so a guess of a length the definition has no lists for is
// refused before anything is loaded.
bool WordBoard::IsValidWord(const std::string& guess) {
    const int length = static_cast<int>(guess.size());
    if (!definition_.lists.count(length)) return false;
    const LengthWords& words = WordsOf(length);
    // The wider list only widens a length whose own guesses are there.
    return words.guessesRead && (ListContains(words.guesses, guess) || ListContains(words.wider, guess));
}

// A non-empty word from the mode comes first and skips the lists altogether. Otherwise a word is
// drawn at random; when there is none to draw, word is left empty and false comes back, which
// NewGame turns into a blocked board.
bool WordBoard::SetRandomWord(int length) {
    if (std::optional<std::string> own = mode_->OwnWord(); own && !own->empty()) {
        word = std::move(*own);
        return true;
    }
    // Zero or less means the length of the word before: after a six-letter word another six-letter
    // word is drawn, and with no word yet the length is 5.
    if (length <= 0) length = word.empty() ? 5 : static_cast<int>(word.size());
    const LengthWords& words = WordsOf(length);
    // What decides is whether the definition names a hidden list for this length, not whether that
    // list holds words: a named but empty one does not fall back to the guesses.
    const bool ownHidden = definition_.lists.count(length) && !definition_.lists.at(length).hidden.resource.empty();
    const WordList& solutions = ownHidden ? words.hidden : words.guesses;
    if (solutions.empty()) {
        engine().log().Error("No hidden words to draw from: official_glimra_common is empty or missing");
        word.clear();
        return false;
    }
    word = LowerTrimmed(solutions[engine().random().Range(0, static_cast<int>(solutions.size()))]);
    engine().log().Info(fmt::format("New {}-letter word set: {}", word.size(), word));
    return true;
}

// ---- a game ----

void WordBoard::ClearBoard() {
    ClearRows();
    mode_->OnCleared();
}

// rowIndex is left alone: with rows empty, ActiveRow gives null for any index, so no input is
// accepted until rows are collected again.
void WordBoard::DestroyRows() {
    for (auto& ref : rows)
        if (Row* row = ref.get()) Destroy(row->gameObject());
    rows.clear();
}

// Cuts longer rows down to the given length and leaves shorter ones as they are. With length 5, a
// seven-tile row loses tiles 5 and 6.
void WordBoard::ShortenRows(int length) {
    for (auto& ref : rows) {
        Row* row = ref.get();
        if (!row || row->size() <= length) continue;
        // The tile objects are destroyed before resize drops the references, since afterwards
        // nothing here could reach them.
        for (int i = length; i < row->size(); ++i)
            if (Tile* t = row->TileAt(i)) Destroy(t->gameObject());
        row->tiles.resize(length);
    }
    rowIndex = 0;
    columnIndex = 0;
}

// Has to run after the new word is set, because the letters are compared with the current word.
void WordBoard::ResetRemovableLetters() {
    removedLetters.clear();
    CompareLetters(word);
}

// Moves a letter from the removable to the removed ones. A letter already removed is ignored, so
// removedLetters holds no duplicates.
void WordBoard::KeepRemoved(char letter) {
    if (std::find(removedLetters.begin(), removedLetters.end(), letter) != removedLetters.end()) return;
    removedLetters.push_back(letter);
    std::erase(removableLetters, letter);
}

// Also makes the key pressable again, since a refused or accepted row may have left it disabled.
void WordBoard::ShowSubmit() {
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        SetSubmitInteractable(true);
    }
}

void WordBoard::HideSubmit() {
    if (GameObject* s = submitButton.get()) s->SetActive(false);
}

void WordBoard::HideEntryKeys() {
    HideSubmit();
    if (Keyboard* k = parts_.keyboard.get())
        if (GameObject* erase = k->eraseKey.get()) erase->SetActive(false);
}

void WordBoard::ShowEntryKeys() {
    ShowSubmit();
    if (Keyboard* k = parts_.keyboard.get())
        if (GameObject* erase = k->eraseKey.get()) erase->SetActive(true);
}

// Prepares the whole board for another word. The draw comes before the letter comparison that
// depends on it, and ClearBoard comes before PrepareRow, which needs rowIndex back at 0.
void WordBoard::NewGame() {
    if (!definition_.newGameDrawsWord) {
        PlayWordAgain();
        return;
    }
    ResetKeyboardState();
    SetRandomWord();
    ResetRemovableLetters();
    ClearBoard();
    for (GameObject* o : {parts_.winPanel.get(), parts_.failPanel.get()})
        if (o) o->SetActive(false);
    mode_->OnNewGame();
    // Checked after OnNewGame, so that hook runs even when the draw failed, while OnGameStarted is
    // reached only with a word in place.
    if (word.empty()) {
        BlockWithoutWord(definition_.noWordWarning);
        return;
    }
    SetPhase(Phase::Entering);
    SetEnabled(true);
    // The next word's board comes back bright.
    RestoreGroup(parts_.dimmingGroup.get());
    ShowSubmit();
    if (Row* first = ActiveRow()) PrepareRow(first);
    mode_->OnGameStarted();
}

void WordBoard::TryAgain() {
    if (GameObject* c = parts_.winPanel.get()) c->SetActive(false);
    PlayWordAgain();
    mode_->OnTryAgain();
}

// Empties the grid and reopens entry for the same word, from a won or lost game too. The marks on
// the keyboard are not touched here.
void WordBoard::PlayWordAgain() {
    ClearBoard();
    // A board without a word stays unplayable.
    if (phase_ == Phase::NoWord) {
        SetEnabled(false);
        return;
    }
    SetPhase(Phase::Entering);
    SetEnabled(true);
}

// Undoes what FailGame did to the screen and gives the player an empty grid for the same word.
void WordBoard::ReviveGame() {
    if (GameObject* f = parts_.failPanel.get()) f->SetActive(false);
    RestoreGroup(parts_.dimmingGroup.get());
    SetPhase(Phase::Entering);
    SetEnabled(true);
    ClearBoard();
    // Must follow ClearBoard: a lost game can leave rowIndex past the last row, where ActiveRow is
    // null and no first tile would be marked.
    if (Row* first = ActiveRow()) PrepareRow(first);
    ShowSubmit();
    mode_->OnRevived();
}

void WordBoard::GoBack() {
    engine().LoadScene(definition_.backScene);
    mode_->OnLeave();
}

// An empty string means there is nothing to share: no scored row, no title, or a score out of the
// grid's rows asked for before the game ended.
std::string WordBoard::ResultShareText() const {
    const std::vector<PlayedRow> played = ScoredRows();
    const std::string title = mode_->ShareTitle();
    if (played.empty() || title.empty()) return {};
    const int n = static_cast<int>(played.size());
    std::string score;
    if (definition_.shareScore == ShareScore::RowsTaken) {
        score = fmt::format("{} {}", n, n == 1 ? "row" : "rows");
    } else {
        if (phase_ != Phase::Won && phase_ != Phase::Lost) return {};
        const int rowCount = static_cast<int>(rows.size());
        // A win in the third of six rows reads "3/6" and a loss "X/6"; with RowsTaken the same
        // three rows read "3 rows" and a single one "1 row".
        score = phase_ == Phase::Won ? fmt::format("{}/{}", n, rowCount) : fmt::format("X/{}", rowCount);
    }
    return ModeShareText(title, score, played, StoredShareOptions());
}

// Closes input and sets Won before anything else, so the hooks called from here see a finished
// game. The coins are stored now and do not wait for the panel.
void WordBoard::WinGame() {
    SetEnabled(false);
    SetPhase(Phase::Won);
    if (Text* t = parts_.winWord.get()) t->text = Upper(word);
    kit::ShowMeaning(parts_.winMeaning.get(), word);
    if (definition_.rules.winCoins > 0 && mode_->PaysForWin())
        AddToStored(engine().prefs(), kCoinsKey, definition_.rules.winCoins);
    // The board is disabled from now on and no longer refreshes its labels each frame: show the new balance.
    RefreshLabels();
    // With a delay the panel opens after OnWin has run; without one it opens first and OnWin
    // follows.
    if (definition_.winCard.delaySeconds > 0)
        Invoke("completepanel", definition_.winCard.delaySeconds, [this] { ShowWinPanel(); });
    else
        ShowWinPanel();
    mode_->OnWin();
}

// Tells the mode twice: OnWinPanelOpening before anything changes, and OnWinPanelUp when the panel
// rests at full size, at once if nothing pops and otherwise at the end of the pop.
void WordBoard::ShowWinPanel() {
    mode_->OnWinPanelOpening();
    const WinCard& card = definition_.winCard;
    GameObject* panel = parts_.winPanel.get();
    // A panel opened in the second before would lie under the win card, out of reach.
    CloseHelpPanels();
    if (panel) panel->SetActive(true);
    if (GameObject* b = parts_.newWordButton.get()) b->SetActive(false);
    if (card.hidesSubmit) HideSubmit();
    // DimGroup takes a negative start as "from the present alpha", so -1 darkens from what is on
    // screen, while 0 fades in from fully clear.
    DimGroup(parts_.dimmingGroup.get(), parts_.dimAlpha, card.dimSeconds, card.dimFromClear ? 0 : -1);
    if (!panel || card.popSeconds <= 0 || MotionReduced()) {
        // With motion reduced, a pop still running is brought to its end, so the panel is not left
        // at a size in between.
        if (panel && card.popSeconds > 0) KillTweensOf(panel->transform(), true);
        mode_->OnWinPanelUp();
        return;
    }
    RectTransform* tr = panel->transform();
    KillTweensOf(tr);
    // Read before the scale is zeroed, because both steps are measured from it. With a resting
    // scale of 1 and a popScale of 1.1 the panel grows from 0 to 1.1 and settles at 1.
    const Vec3 s = tr->localScale;
    tr->localScale = Vec3(0);
    // The pop may outlast the board, so the callback holds a Ref and looks whether the board is
    // still there.
    Ref<WordBoard> self = this;
    Sequence()
        .Append(ScaleTo(tr, s * card.popScale, card.popSeconds).SetEase(Ease::OutBack))
        .Append(ScaleTo(tr, s, card.settleSeconds).SetEase(Ease::InBack))
        .OnComplete([self] {
            if (WordBoard* b = self.get()) b->mode_->OnWinPanelUp();
        });
}

void WordBoard::FailGame() {
    // A repeated call during the same loss does nothing, so the log line, the panel and OnLost
    // come once. Leaving the phase, as ReviveGame does, makes a new loss possible.
    if (phase_ == Phase::Lost) return;
    engine().log().Info(definition_.lostLine);
    // The last row was played: the row index is past the grid.
    SetPhase(Phase::Lost);
    SetEnabled(false);
    HideSubmit();
    CloseHelpPanels();
    if (GameObject* f = parts_.failPanel.get()) f->SetActive(true);
    ShowFailPanelProgress();
    // The game is over: the player learns the word they missed, as a win shows the one found.
    if (Text* t = parts_.failWord.get()) t->text = Upper(word);
    kit::ShowMeaning(parts_.failMeaning.get(), word);
    // With a fade time the dimming starts from alpha 0 and fades in; without one the final alpha
    // is set at once.
    if (definition_.failDimSeconds > 0)
        DimGroup(parts_.dimmingGroup.get(), parts_.dimAlpha, definition_.failDimSeconds, 0, Ease::OutQuad);
    else
        DimGroup(parts_.dimmingGroup.get(), parts_.dimAlpha);
    mode_->OnLost();
}

void WordBoard::OnSettingChanged(std::string_view key) { mode_->OnSettingChanged(key); }

void WordBoard::ShowAnswer() {
    if (Text* a = parts_.answerLabel.get()) a->text = definition_.answerPrefix + Upper(View().word);
}

// Null when rowIndex lies outside the grid or the row is gone. FinishReveal relies on this to
// notice the end: with six rows, index 6 gives null.
Row* WordBoard::ActiveRow() const {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(rows.size())) return nullptr;
    return rows[rowIndex].get();
}

// The gate for both ways of typing. The input handlers use ActiveRow without a null check after
// it, so the row test has to stay part of the condition.
bool WordBoard::AcceptsInput() const { return enabled() && phase_ == Phase::Entering && ActiveRow() != nullptr; }

void WordBoard::DumpFields(nlohmann::json& out) const {
    const BoardView view = View();
    out["word"] = view.word;
    out["rowIndex"] = view.rowIndex;
    out["columnIndex"] = view.columnIndex;
    out["enabled"] = enabled();
    out["revealing"] = revealing();
    out["acceptsInput"] = AcceptsInput();
    // The mode writes last into the same object, so it can add fields or replace those set above.
    mode_->DumpFields(out);
}

void WordBoard::SetPhase(Phase phase) { phase_ = phase; }

void WordBoard::BeforeEntry() {
    if (definition_.rules.entryHidesMessageAtOnce) HideMessageAtOnce();
}

// The order in which the child rows are found becomes the order of play, since rowIndex counts
// through this list.
void WordBoard::CollectRows() {
    rows.clear();
    for (Row* r : gameObject()->GetComponentsInChildren<Row>()) rows.emplace_back(r);
}

void WordBoard::SetSubmitInteractable(bool on) {
    if (GameObject* s = submitButton.get())
        if (auto* b = s->GetComponent<Button>()) b->interactable = on;
}

// Empties each tile in place and keeps the row objects. The letter 0 marks a tile without a
// letter, which TypedLetters and ScoredRows rely on.
void WordBoard::ClearRows() {
    for (auto& ref : rows) {
        Row* row = ref.get();
        if (!row) continue;
        for (auto& t : row->tiles) {
            if (!t) continue;
            t->SetLetter(0);
            t->SetState(emptyState);
        }
    }
    // An emptied grid holds no revealed letter: every position may be revealed again.
    ForgetRevealedLetters();
    rowIndex = 0;
    columnIndex = 0;
}

// Empties the row and marks its first tile as the one awaiting a letter. The row itself must not
// be null, though single tiles may be.
void WordBoard::PrepareRow(Row* row) {
    for (auto& t : row->tiles) {
        if (!t) continue;
        t->SetLetter(0);
        t->SetState(emptyState);
    }
    if (Tile* first = row->TileAt(0)) first->SetState(availableForInputState);
}

// ---- entry ----

int FreePositionFrom(const Row& row, int from) {
    // Finds the first tile at or after from that is not revealed. With tile 1 of five revealed,
    // from 1 gives 2; when none is left the result is row.size(), which callers read as a full
    // row.
    int i = std::max(0, from);
    while (i < row.size() && row.IsRevealed(i)) ++i;
    return std::min(i, row.size());
}

int FreePositionBefore(const Row& row, int before) {
    // Finds the last tile before the given position that is not revealed, or -1 when there is
    // none. With tile 2 revealed, before 3 gives 1.
    int i = std::min(before, row.size()) - 1;
    while (i >= 0 && row.IsRevealed(i)) --i;
    return i;
}

void WordBoard::PollPhysicalKeys() {
    // Every press of the frame in the order it arrived: a quick typist's letters all land, and an erase or a
    // submit between them acts where it was pressed. Walked over a copy, so nothing they set off can disturb it.
    // Keys go to what lies on top: none reaches the board under an ad, the consent popup, a panel or a card. What
    // covers the screen is asked only in a frame with a key down: the walk is not free, and most frames have none.
    const std::vector<Key> keys = engine().input().KeysDown();
    if (keys.empty() || engine().ScreenCovered()) return;
    for (Key k : keys) {
        // Asked again for each key, because an earlier one may have changed the game: a Return
        // that starts a reveal drops the keys after it in the same frame.
        if (!AcceptsInput()) return;
        Row* row = ActiveRow();
        // The letter case adds the key's number to 'a', so Key::A must be 0 with the letters
        // following in order: key number 2 types 'c'.
        if (k == Key::Backspace)
            ErasePhysical(*row);
        else if (k == Key::Return)
            SubmitPhysical(*row);
        else if (k >= Key::A && k <= Key::Z)
            TypePhysicalLetter(*row, static_cast<char>('a' + static_cast<int>(k)));
    }
}

// Clears one tile and leaves the rest of the row alone, without the animation or the
// awaiting-letter look that HandleBackspace gives.
void WordBoard::ErasePhysical(Row& row) {
    BeforeEntry();
    const int erased = FreePositionBefore(row, columnIndex);
    if (erased >= 0) {
        columnIndex = erased;
        if (Tile* t = row.TileAt(erased)) {
            t->SetLetter(0);
            t->SetState(emptyState);
        }
    }
    // Stands outside the test above, so with this rule the key dismisses the message even when
    // nothing is left to erase.
    if (definition_.rules.physicalEraseHidesMessage) HideInvalidWordMessage();
    if (erased >= 0) mode_->OnInputMoved(-1, false);
}

// Revealed tiles are skipped both before and after the letter is placed, so columnIndex ends on
// the next free tile, or at row.size() once the row is full.
void WordBoard::TypePhysicalLetter(Row& row, char letter) {
    columnIndex = FreePositionFrom(row, columnIndex);
    if (columnIndex >= row.size()) return;  // the row is full: the letter is dropped
    BeforeEntry();
    row.TypeLetter(letter, columnIndex);
    if (Tile* t = row.TileAt(columnIndex)) {
        t->SetState(occupiedState);
        if (definition_.rules.popsPhysicalLetters) PopTile(t);
    }
    columnIndex = FreePositionFrom(row, columnIndex + 1);
    // The second argument is false on the physical-key path and true from HandleLetterInput and
    // HandleBackspace, so the mode can tell the two apart.
    mode_->OnInputMoved(1, false);
}

void WordBoard::SubmitPhysical(Row& row) {
    // A physical Return needs a full row even where entersShortRow lets HandleEnter submit a short
    // one.
    if (!row.IsFull()) return;
    BeforeEntry();
    SubmitRow(&row);
}

// Both steps aim at fixed scales rather than multiples of the present one, so fast typing that
// cuts one pop short cannot make the tile drift: the next pop still ends at 1.0.
void WordBoard::PopTile(Tile* tile) {
    RectTransform* tr = tile->transform();
    Stop(tr);
    if (MotionReduced()) return;
    Sequence()
        .Append(ScaleTo(tr, 1.12f, 0.06f).SetEase(Ease::Linear))
        .Append(ScaleTo(tr, 1.0f, 0.06f).SetEase(Ease::Linear));
}

void WordBoard::HandleLetterInput(char letter) {
    if (!AcceptsInput()) return;
    Row* row = ActiveRow();
    BeforeEntry();
    columnIndex = FreePositionFrom(*row, columnIndex);
    if (columnIndex >= row->size()) return;
    row->TypeLetter(letter, columnIndex);
    Tile* t = row->TileAt(columnIndex);
    if (t) {
        t->SetState(occupiedState);
        // While letters are being put back from a restored game they appear without a pop.
        if (!restoring()) PopTile(t);
    }
    columnIndex = FreePositionFrom(*row, columnIndex + 1);
    // After the last free tile columnIndex equals the row's size, and TileAt is expected to give
    // null there, so no tile is marked.
    if (Tile* next = row->TileAt(columnIndex)) next->SetState(availableForInputState);
    mode_->OnInputMoved(1, true);
}

void WordBoard::HandleBackspace() {
    if (!AcceptsInput()) return;
    Row* row = ActiveRow();
    BeforeEntry();
    // Revealed letters were paid for: an erase passes over them to the last typed letter.
    const int erased = FreePositionBefore(*row, columnIndex);
    if (erased < 0) return;
    columnIndex = erased;
    if (Tile* t = row->TileAt(columnIndex)) t->SetLetter(0);
    // Walks from the erased tile to the end so that one free tile awaits a letter. After three
    // letters typed into five tiles, an erase moves columnIndex from 3 to 2, marks tile 2 as
    // awaiting and returns tiles 3 and 4 to empty; revealed tiles are passed over.
    for (int i = columnIndex; i < row->size(); ++i) {
        Tile* t = row->TileAt(i);
        if (!t || t->revealed) continue;
        if (i == columnIndex) {
            t->SetState(availableForInputState);
        } else {
            t->SetLetter(0);
            t->SetState(emptyState);
        }
    }
    if (!restoring() && !MotionReduced()) {
        if (Tile* t = row->TileAt(columnIndex)) {
            RectTransform* tr = t->transform();
            Stop(tr);
            Sequence()
                .Append(ScaleTo(tr, 0.85f, 0.12f).SetEase(Ease::OutQuad))
                .Append(ScaleTo(tr, 1.0f, 0.14f).SetEase(Ease::OutBack));
        }
    }
    HideInvalidWordMessage();
    mode_->OnInputMoved(-1, true);
}

void WordBoard::HandleEnter() {
    if (!AcceptsInput()) return;
    Row* row = ActiveRow();
    BeforeEntry();
    // Told of every accepted press, also one on a row too short to submit.
    mode_->OnEnterPressed(*row);
    // A short row submitted holds the character 0 and is refused as not a word.
    if (definition_.rules.entersShortRow || row->IsFull()) SubmitRow(row);
}

// Takes a row through its checks in order: a known word first, then the mode's own refusal, then
// scoring. Refused rows stay active and keep their letters; an accepted one is locked until
// FinishReveal.
void WordBoard::SubmitRow(Row* row) {
    if (!row || revealing()) return;
    const std::string guess = row->word();
    // The hidden word is always a word, whatever the lists hold: a list missing or short of it must never make
    // the word impossible to win.
    const bool hiddenWord = !word.empty() && EqualsIgnoringCase(guess, word);
    if (!hiddenWord && !IsValidWord(guess)) {
        RefuseRow(row, {});
        return;
    }
    // Rows replayed while restoring are not put to the mode's refusal again.
    if (!restoring()) {
        if (const std::string refusal = mode_->RefusalOf(guess); !refusal.empty()) {
            RefuseRow(row, refusal);
            return;
        }
    }

    HideInvalidWordMessage();
    // Holds one state per tile, all worked out before the first tile turns; the timed callbacks
    // below read it by index.
    targetStates.clear();
    for (Mark m : ScoreGuess(guess, word))
        targetStates.push_back(m == Mark::Correct     ? correctState
                               : m == Mark::WrongSpot ? wrongSpotState
                                                      : incorrectState);
    mode_->OnGuessAccepted(*row);
    SetSubmitInteractable(false);
    // From here AcceptsInput is false, so nothing can be typed into the row or submitted twice
    // while its tiles turn.
    SetPhase(Phase::Revealing);

    // Tile i turns at i x 0.2 s; the outcome comes 0.2 s after the last one.
    Ref<Row> rowRef = row;
    auto reveal = Sequence();
    // Five tiles turn at 0, 0.2, 0.4, 0.6 and 0.8 s, and the outcome follows at 1.0 s. Each key
    // takes its mark together with its tile, so the keyboard does not give the result away early.
    for (int i = 0; i < row->size(); ++i) {
        reveal.AppendCallback([this, rowRef, i] {
            Row* r = rowRef.get();
            if (!r || i >= static_cast<int>(targetStates.size())) return;
            if (Tile* t = r->TileAt(i)) {
                UpdateTileState(t, targetStates[i]);
                UpdateKeyboardState(t->letter, targetStates[i]);
            }
        });
        reveal.AppendInterval(0.2f);
    }
    // The callbacks hold the board as a plain this, which is sound because SetTarget ties the
    // sequence to the board. The row is held by Ref, since DestroyRows can remove it sooner.
    reveal.OnComplete([this, rowRef] { FinishReveal(rowRef); });
    reveal.SetTarget(this);  // ends with the board
}

// Shows why a row was refused; empty text stands for the scene's own message. The row keeps its
// letters so the player can correct them.
void WordBoard::RefuseRow(Row* row, const std::string& text) {
    SetMessageText(text);
    ShowInvalidWordMessage();
    // Restarts the wait: after refusals at 0 s and 0.6 s the message starts to hide at 1.6 s, not
    // at 1.0 s.
    CancelInvoke("DeactivateInvalidWordAnimated");
    Invoke("DeactivateInvalidWordAnimated", 1.0, [this] { HideInvalidWordAnimated(); });
    if (restoring()) return;
    SetSubmitInteractable(false);
    ShakeRow(row);
}

void WordBoard::SetMessageText(const std::string& text) {
    GameObject* msg = invalidWordText.get();
    Text* label = msg ? msg->GetComponentInChildren<Text>(true) : nullptr;
    if (!label) return;
    // The scene's own text is saved just before it is first replaced, so that a later empty text
    // can bring it back. Until then the label still shows it.
    if (!sceneMessage_) {
        if (text.empty()) return;  // the scene's text shows already
        sceneMessage_ = label->text;
    }
    label->text = text.empty() ? *sceneMessage_ : text;
}

// Ends a reveal. Entering is set first so the next row can be typed; a win then replaces it with
// Won and leaves rowIndex on the winning row.
void WordBoard::FinishReveal(Ref<Row> rowRef) {
    SetPhase(Phase::Entering);
    Row* row = rowRef.get();
    if (row && HasWon(row)) {
        WinGame();
        return;
    }
    ++rowIndex;
    columnIndex = 0;
    // Null past the last row, and then the mode's OnLastRowPlayed decides what follows; the board
    // does not declare the loss here.
    Row* next = ActiveRow();
    if (next && next->size() > 0) {
        PrepareRow(next);
        SetSubmitInteractable(true);
    } else {
        mode_->OnLastRowPlayed();
    }
    // The revealed positions belonged to the row just played, so the next row may have the same
    // ones revealed again.
    ForgetRevealedLetters();
}

void WordBoard::ForgetRevealedLetters() {
    revealedIndices.clear();
    if (Button* b = showLetter.get()) b->interactable = true;
}

void WordBoard::ShowPlayedRow(Row& row, const std::string& letters, const std::vector<Mark>& marks) {
    // The shortest of the three sizes bounds the loop, so a record that does not match the row's
    // length is shown as far as it goes and nothing is read past its end.
    const int n = std::min({static_cast<int>(letters.size()), static_cast<int>(marks.size()), row.size()});
    for (int p = 0; p < n; ++p) {
        Tile* t = row.TileAt(p);
        if (!t) continue;
        t->SetLetter(letters[p]);
        const StateRef& state = StateOf(marks[p]);
        UpdateTileState(t, state);
        UpdateKeyboardState(t->letter, state);
    }
}

// Any mark other than Correct and WrongSpot is shown as incorrect.
const Tile::StateRef& WordBoard::StateOf(Mark mark) const {
    return mark == Mark::Correct ? correctState : mark == Mark::WrongSpot ? wrongSpotState : incorrectState;
}

// Puts back a half-typed row, the counterpart of TypedLetters. Revealed letters go first so the
// typed ones flow around them: with position 1 revealed and c, a typed, c lands on tile 0, a on
// tile 2, and tile 3 awaits the next letter.
void WordBoard::RestoreActiveRow(const std::vector<int>& revealed, const std::vector<char>& typed) {
    Row* row = ActiveRow();
    if (!row) return;
    const std::string w = Lower(word);
    for (int p : revealed) {
        // Positions outside the row or the word are skipped, and the next test skips repeated
        // ones, so revealedIndices holds each position once.
        if (p < 0 || p >= row->size() || p >= static_cast<int>(w.size())) continue;
        if (std::find(revealedIndices.begin(), revealedIndices.end(), p) != revealedIndices.end()) continue;
        revealedIndices.push_back(p);
        PlaceRandomLetterInTile(w[p], p);
    }
    int column = FreePositionFrom(*row, 0);
    for (char c : typed) {
        // Typed letters beyond the free tiles are dropped.
        if (column >= row->size()) break;
        row->TypeLetter(c, column);
        if (Tile* t = row->TileAt(column)) t->SetState(occupiedState);
        column = FreePositionFrom(*row, column + 1);
    }
    if (Tile* next = row->TileAt(column)) next->SetState(availableForInputState);
    columnIndex = column;
    if (AllLettersRevealed())
        if (Button* b = showLetter.get()) b->interactable = false;
}

// Gives the letters in tile order without their positions, which is enough because typing fills
// the free tiles from the left. Revealed letters are left out, as RestoreActiveRow takes those
// separately.
std::vector<char> WordBoard::TypedLetters() const {
    std::vector<char> typed;
    const Row* row = ActiveRow();
    if (!row) return typed;
    for (int i = 0; i < row->size(); ++i) {
        const Tile* t = row->TileAt(i);
        if (t && t->letter != 0 && !t->revealed) typed.push_back(t->letter);
    }
    return typed;
}

void WordBoard::ShakeRow(Row* row) {
    auto parent = Sequence();
    // Stilled, the shake keeps its length: the submit key comes back when it would have.
    const bool still = MotionReduced();
    // The same 0.12 s as the two 0.06 s steps below, so both cases end in the same callback at the
    // same moment.
    if (still) parent.AppendInterval(0.12f).SetTarget(this);
    for (auto& t : row->tiles) {
        if (!t || still) continue;
        RectTransform* tr = t->transform();
        Stop(tr);
        // Inserted at time 0 rather than appended, so all tiles shake together and the whole lasts
        // as long as one of them.
        parent.Insert(0, Sequence()
                             .Append(ScaleTo(tr, 0.8f, 0.06f).SetEase(Ease::Linear))
                             .Append(ScaleTo(tr, 1.0f, 0.06f).SetEase(Ease::Linear)));
    }
    Ref<WordBoard> self = this;
    parent.OnComplete([self] {
        if (WordBoard* b = self.get()) b->SetSubmitInteractable(true);
    });
}

// ---- the invalid-word message ----

void WordBoard::ShowInvalidWordMessage() {
    GameObject* msg = invalidWordText.get();
    if (!msg) return;
    RectTransform* tr = msg->transform();
    // A hide still running would hide the message again when it ends.
    invalidWordTween.Kill();
    Stop(tr);
    msg->SetActive(true);
    SetSubmitInteractable(false);
    if (MotionReduced()) {
        // Shown still, for as long as its pop would have lasted.
        tr->localScale = Vec3(1);
        tr->localEulerAngles = Vec3(0, 0, 0);
        // Matches the longer part of the moving version: its pop takes 0.12 + 0.08 = 0.20 s, its
        // rotation shake 0.22 s.
        invalidWordTween = Sequence().AppendInterval(0.22f).SetTarget(tr).SetAutoKill(false);
        return;
    }
    // Starts from nothing, overshoots to 1.15 and settles at 1.0 while the rotation shake runs
    // from the same start.
    tr->localScale = Vec3(0);
    invalidWordTween = Sequence()
                           .Append(ScaleTo(tr, 1.15f, 0.12f).SetEase(Ease::OutBack))
                           .Append(ScaleTo(tr, 1.0f, 0.08f).SetEase(Ease::InBack))
                           .Insert(0, ShakeRotation(tr, 0.22f, Vec3(0, 0, 12), 18, 90, true))
                           .SetAutoKill(false);
}

// The timed end of the message. Submitting becomes possible again when the hide finishes, not when
// it starts.
void WordBoard::HideInvalidWordAnimated() {
    GameObject* msg = invalidWordText.get();
    // The message may be gone already, since typing or a new submit hides it without cancelling
    // the timer; then there is nothing to do.
    if (!msg || !msg->activeSelf()) return;
    if (invalidWordTween.IsActive()) {
        invalidWordTween.Kill();
        invalidWordTween = Tween();
    }
    RectTransform* tr = msg->transform();
    Stop(tr);
    Ref<GameObject> msgRef = msg;
    Ref<WordBoard> self = this;
    auto hide = Sequence();
    if (MotionReduced())
        hide.AppendInterval(0.18f).SetTarget(tr);
    else
        hide.Append(ScaleTo(tr, 1.08f, 0.06f).SetEase(Ease::OutQuad))
            .Append(ScaleTo(tr, 0.0f, 0.12f).SetEase(Ease::InBack));
    // Kept in invalidWordTween so that ShowInvalidWordMessage can stop it if another refusal comes
    // meanwhile. The scale goes back to 1 because the hide shrank it to 0.
    invalidWordTween = hide.OnComplete([msgRef, self] {
        if (GameObject* m = msgRef.get()) {
            m->SetActive(false);
            m->transform()->localScale = Vec3(1);
        }
        if (WordBoard* b = self.get()) b->SetSubmitInteractable(true);
    });
}

// Hides without a closing animation, but leaves everything ready for the next use: no tween
// running, scale 1, submit key enabled.
void WordBoard::HideMessageInstantly() {
    if (invalidWordTween.IsActive()) {
        invalidWordTween.Kill();
        invalidWordTween = Tween();
    }
    if (GameObject* msg = invalidWordText.get()) {
        KillTweensOf(msg->transform());
        msg->SetActive(false);
        msg->transform()->localScale = Vec3(1);
    }
    SetSubmitInteractable(true);
}

void WordBoard::HideMessageAtOnce() {
    GameObject* msg = invalidWordText.get();
    if (!msg || !msg->activeSelf()) return;
    // The timed hide is cancelled too, as its work is done here.
    CancelInvoke("DeactivateInvalidWordAnimated");
    HideMessageInstantly();
}

// Only switches the message off: the submit key, the timer and running tweens stay as they are,
// and the timed hide returns early when it finds the message inactive.
void WordBoard::HideInvalidWordMessage() {
    if (GameObject* msg = invalidWordText.get()) msg->SetActive(false);
}

// ---- scoring looks ----

namespace {

// How a tile or a key answers the mark it is given: a grow and settle, then a punch, or a squash with a shake.
struct MarkAnimation {
    Vec3 grow;  // scale factors on x, y, z of the current scale
    float growSeconds;
    Ease growEase;
    float settleSeconds;
    Ease settleEase;
    float punch = 0;  // scale punch on all axes after settling; 0: none
    float punchSeconds = 0;
    int punchVibrato = 0;
    float shakeSeconds = 0;  // rotation shake together with the grow; 0: none
    float shakeDegrees = 0;
    int shakeVibrato = 0;
};

// How long a mark's animation runs, from its grow to the end of its punch or shake.
float Seconds(const MarkAnimation& m) {
    // The shake runs beside the grow and settle, the punch after them, hence a maximum over a sum.
    // kTileCorrect takes 0.12 + 0.08 + 0.18 = 0.38 s; kTileIncorrect takes the larger of 0.12 and
    // 0.14, so 0.14 s.
    return std::max(m.growSeconds + m.settleSeconds + (m.punch > 0 ? m.punchSeconds : 0), m.shakeSeconds);
}

void PlayMarkAnimation(RectTransform* tr, const MarkAnimation& m) {
    // Whatever still runs on it (the pop of its last letter, typed a moment ago) jumps to its end first, so
    // the scale this animation returns to is the one the tile rests at, not a moment of that pop.
    KillTweensOf(tr, true);
    if (MotionReduced()) return;
    // Grow factors multiply this scale and the settle returns to it, so objects whose resting
    // scale is not 1 keep their size.
    const Vec3 s = tr->localScale;
    auto seq =
        Sequence()
            .Append(
                ScaleTo(tr, Vec3(s.x * m.grow.x, s.y * m.grow.y, s.z * m.grow.z), m.growSeconds).SetEase(m.growEase))
            .Append(ScaleTo(tr, s, m.settleSeconds).SetEase(m.settleEase));
    if (m.punch > 0) seq.Append(PunchScale(tr, Vec3(m.punch), m.punchSeconds, m.punchVibrato, 0.9f));
    if (m.shakeSeconds > 0)
        seq.Insert(0, ShakeRotation(tr, m.shakeSeconds, Vec3(0, 0, m.shakeDegrees), m.shakeVibrato, 90, true));
}

// Values follow the order of the struct's fields. Those left out stay 0, so the wrong-spot entries
// neither punch nor shake, and the incorrect ones write three zeros for the punch to reach the
// shake fields.
const MarkAnimation kTileCorrect{Vec3(1.2f), 0.12f, Ease::OutBack, 0.08f, Ease::InBack, 0.12f, 0.18f, 10};
const MarkAnimation kTileWrongSpot{Vec3(1.1f), 0.1f, Ease::OutBack, 0.08f, Ease::InBack};
const MarkAnimation kTileIncorrect{{0.96f, 1.04f, 1}, 0.06f, Ease::OutQuad, 0.06f, Ease::InQuad, 0, 0, 0, 0.14f, 8, 12};
const MarkAnimation kTileUnscored{Vec3(1.08f), 0.08f, Ease::OutBack, 0.08f, Ease::InBack};
const MarkAnimation kKeyCorrect{Vec3(1.12f), 0.08f, Ease::OutBack, 0.06f, Ease::InBack, 0.08f, 0.14f, 8};
const MarkAnimation kKeyWrongSpot{Vec3(1.06f), 0.08f, Ease::OutBack, 0.06f, Ease::InBack};
const MarkAnimation kKeyIncorrect{{0.98f, 1.02f, 1}, 0.05f, Ease::OutQuad, 0.05f, Ease::InQuad, 0, 0, 0, 0.12f, 6, 10};

}  // namespace

// The state is set before anything else, so restored tiles carry their mark too and merely skip
// the animation.
void WordBoard::UpdateTileState(Tile* tile, StateRef state) {
    tile->SetState(state);
    if (restoring()) return;
    const MarkAnimation& m = state == correctState     ? kTileCorrect
                             : state == wrongSpotState ? kTileWrongSpot
                             : state == incorrectState ? kTileIncorrect
                                                       : kTileUnscored;
    if (!MotionReduced()) {
        PlayMarkAnimation(tile->transform(), m);
        return;
    }
    // Still: the tile stays at rest and its new colour fades in over the time the flip takes, ending with it.
    KillTweensOf(tile->transform(), true);
    if (Image* fill = tile->fill.get(); fill && fill->enabled()) {
        KillTweensOf(fill);
        // The fade ends at the alpha the fill has here rather than at 1, so a translucent fill
        // stays translucent.
        const float alpha = fill->color.a;
        fill->color.a = 0;
        FadeTo(fill, alpha, Seconds(m)).SetEase(Ease::Linear);
    }
}

namespace {
std::string KeyLetter(const Button* key) {
    // Plain text is preferred to rich text, and a key with neither gives an empty string. The
    // whole label is returned, so FindKey, which looks for a single letter, passes over keys
    // labelled with a longer word.
    const GameObject* o = key->gameObject();
    if (auto* t = o->GetComponentInChildren<Text>(true); t && !t->text.empty()) return Lower(t->text);
    if (auto* r = o->GetComponentInChildren<RichText>(true)) return Lower(r->text);
    return {};
}
}  // namespace

void WordBoard::OnEnable() {
    for (const auto* ref : {&parts_.tryAgainButton, &parts_.newWordButton})
        if (GameObject* b = ref->get()) b->SetActive(false);
}

void WordBoard::Update() {
    // Keys come before labels, so the labels already show what this frame's keys changed.
    PollPhysicalKeys();
    RefreshLabels();
}

std::vector<Ref<Button>> WordBoard::LetterButtons() const {
    // Without a keyboard the list is empty, so the loops over keys do nothing and FindKey gives
    // null.
    if (Keyboard* k = parts_.keyboard.get()) return k->letterButtons;
    return {};
}

bool WordBoard::ResultPanelShowing() const {
    for (const auto* ref : {&parts_.winPanel, &parts_.failPanel})
        if (const GameObject* p = ref->get(); p && p->activeSelf()) return true;
    return false;
}

// A help card opens above any card already up; behind a result card the game stays dimmed when it closes.
void WordBoard::ShowInstructions() {
    OpenPanel(parts_.instructionPanel.get(), Look(definition_.rules.helpFadeSeconds));
}
void WordBoard::HideInstructions() { ClosePanel(parts_.instructionPanel.get(), Look(), ResultPanelShowing()); }
void WordBoard::ShowHint() { OpenPanel(parts_.hintPanel.get(), Look(definition_.rules.helpFadeSeconds)); }
void WordBoard::HideHint() { ClosePanel(parts_.hintPanel.get(), Look(), ResultPanelShowing()); }

// Leaves the dimming alone: ShowWinPanel and FailGame set their own right after. The result tells
// whether a panel was open.
bool WordBoard::CloseHelpPanels() {
    bool closed = false;
    for (const auto* ref : {&parts_.instructionPanel, &parts_.hintPanel}) {
        if (GameObject* p = ref->get(); p && p->activeSelf()) {
            p->SetActive(false);
            closed = true;
        }
    }
    return closed;
}

// Leaves the board shut until a word can be drawn. PlayWordAgain respects the NoWord phase; a
// NewGame whose draw succeeds ends it.
void WordBoard::BlockWithoutWord(const std::string& warning) {
    engine().log().Warning(warning);
    word.clear();
    SetPhase(Phase::NoWord);
    SetEnabled(false);
    if (GameObject* m = parts_.noWordMessage.get()) m->SetActive(true);
    SetSubmitInteractable(false);
}

void DimGroup(CanvasGroup* group, float alpha, float fadeSeconds, float from, Ease ease) {
    if (!group) return;
    // An earlier fade must stop first, or it would go on writing alpha against the new value.
    KillTweensOf(group);
    if (fadeSeconds > 0) {
        // A negative start keeps the present alpha, so the fade continues from what is on screen.
        if (from >= 0) group->alpha = from;
        FadeTo(group, alpha, fadeSeconds).SetEase(ease);
    } else {
        group->alpha = alpha;
    }
    // Input is cut at once and not at the end of the fade, so nothing behind a panel can be
    // pressed while it darkens.
    group->interactable = false;
}

void RestoreGroup(CanvasGroup* group) {
    if (!group) return;
    // A dimming fade still running would otherwise pull alpha down again after it is set to 1.
    KillTweensOf(group);
    group->alpha = 1;
    group->interactable = true;
}

void OpenPanel(GameObject* panel, const PanelLook& look, bool raise) {
    if (panel) {
        if (raise) panel->SetAsLastSibling();
        panel->SetActive(true);
    }
    if (look.fadeSeconds > 0)
        DimGroup(look.group, look.alpha, look.fadeSeconds, 0);
    else
        DimGroup(look.group, look.alpha);
}

void ClosePanel(GameObject* panel, const PanelLook& look, bool resultShowing) {
    if (panel) panel->SetActive(false);
    // Behind a result panel the group stays dimmed and out of reach, with no new fade; otherwise
    // the game becomes bright and usable again.
    if (resultShowing)
        DimGroup(look.group, look.alpha);
    else
        RestoreGroup(look.group);
}

namespace {
// Undoes the sRGB encoding of one channel, with a straight line near black and a power curve above
// it. A channel of 0.5 becomes about 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The weights add up to 1, so white has luminance 1 and black 0. Alpha plays no part.
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
// What an image shows in `color`: the colour tints the sprite's own.
Color Tinted(const Image* img, Color color) {
    const Sprite* s = img ? img->sprite.get() : nullptr;
    if (!s) return color;
    return {color.r * s->color.r, color.g * s->color.g, color.b * s->color.b, color.a * s->color.a};
}
}  // namespace

float ContrastRatio(Color a, Color b) {
    // The added 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. Dividing
    // the larger by the smaller makes the order of the two colours irrelevant.
    const float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

Color LabelColorOn(Color fill) {
    // 4.5:1 is what small text needs to stay readable; where white falls short of it, black reaches it.
    constexpr float kReadable = 4.5f;
    // At a fill luminance of 0.2 white reaches 1.05 / 0.25 = 4.2 and falls short, while black
    // reaches 0.25 / 0.05 = 5. White is kept up to a luminance of about 0.18.
    return ContrastRatio(Color::White(), fill) >= kReadable ? Color::White() : Color::Black();
}

Color KeyFill(const Button* key) {
    const Image* img = key ? key->gameObject()->GetComponent<Image>() : nullptr;
    // A key without an image counts as white and so gets a black label.
    return img ? Tinted(img, img->color) : Color::White();
}

Button* FindKey(const std::vector<Ref<Button>>& keys, char letter) {
    // Both sides are compared in lower case, so the case of the letter or of the key's label does
    // not matter.
    const std::string want(1, Lower(std::string(1, letter))[0]);
    for (auto& k : keys)
        if (Button* b = k.get(); b && KeyLetter(b) == want) return b;
    return nullptr;
}

void WordBoard::UpdateKeyboardState(char letter, StateRef state) {
    Button* key = FindKey(LetterButtons(), letter);
    if (!key || !state) return;
    // A key shows the best mark its letter has had: a later, lower mark never replaces a higher one.
    auto rank = [this](const StateRef& s) {
        return s == correctState ? 3 : s == wrongSpotState ? 2 : s == incorrectState ? 1 : 0;
    };
    StateRef& best = keyMarks_[letter];
    // A letter marked correct in one row and wrong-spot in the next has ranks 3 and 2, so the key
    // stays correct. An equal rank is written again, which changes nothing in the order.
    if (!best || rank(state) >= rank(best)) best = state;
    // Copied, because best refers into keyMarks_ while the fade's callback runs after this call
    // has ended. The colour follows this best mark; the key's movement further down follows the
    // mark just given.
    const StateRef mark = best;
    const Color keyColor = mark->keyBoardColor;

    GameObject* o = key->gameObject();
    Image* img = o->GetComponent<Image>();
    auto* text = o->GetComponentInChildren<Text>(true);
    auto* rich = o->GetComponentInChildren<RichText>(true);
    // The label follows the key's new colour: white on the dark marks, black on the light ones.
    const Color labelColor = LabelColorOn(Tinted(img, keyColor));
    if (restoring()) {
        if (img) img->color = keyColor;
        if (text) text->color = labelColor;
        if (rich) rich->color = labelColor;
        return;
    }
    if (img) {
        // The colour changes while the key is invisible: 0.1 s down to alpha 0, the swap, then 0.1
        // s up to the mark's own alpha.
        Stop(img);
        Ref<Image> imgRef = img;
        // The colour is read when the fade turns, so a change of look meanwhile ends on the new one.
        FadeTo(img, 0, 0.1f).SetEase(Ease::OutQuad).OnComplete([imgRef, mark] {
            if (Image* i = imgRef.get()) {
                const Color c = mark->keyBoardColor;
                i->color = Color(c.r, c.g, c.b, i->color.a);
                FadeTo(i, c.a, 0.1f).SetEase(Ease::OutQuad);
            }
        });
    }
    for (Label* l : {static_cast<Label*>(text), static_cast<Label*>(rich)}) {
        if (!l) continue;
        Stop(l);
        ColorTo(l, labelColor, 0.15f).SetEase(Ease::OutQuad);
    }
    // Keys of any other look keep their scale.
    if (state == correctState)
        PlayMarkAnimation(key->transform(), kKeyCorrect);
    else if (state == wrongSpotState)
        PlayMarkAnimation(key->transform(), kKeyWrongSpot);
    else if (state == incorrectState)
        PlayMarkAnimation(key->transform(), kKeyIncorrect);
}

// Applies the current look to marks already given. Setting each tile's own state again refreshes
// its appearance and leaves the scoring as it was.
void WordBoard::RestyleMarks() {
    for (auto& r : rows)
        if (Row* row = r.get())
            for (auto& t : row->tiles)
                if (Tile* tile = t.get(); tile && tile->state) tile->SetState(tile->state);
    for (auto& k : LetterButtons()) {
        Button* b = k.get();
        if (!b) continue;
        GameObject* o = b->gameObject();
        Image* img = o->GetComponent<Image>();
        const std::string letter = KeyLetter(b);
        Color face = ColorOf(Role::KeyFace);
        // A mark decides the key's face first, then removal, which shows as black; a key with
        // neither keeps the plain face.
        if (!letter.empty()) {
            const char c = letter[0];
            if (auto it = keyMarks_.find(c); it != keyMarks_.end() && it->second)
                face = it->second->keyBoardColor;
            else if (std::find(removedLetters.begin(), removedLetters.end(), c) != removedLetters.end())
                face = Color::Black();
        }
        // A key in the middle of its fade keeps the fade's alpha; its label goes straight to the end colour.
        if (img) img->color = Color(face.r, face.g, face.b, img->color.a);
        const Color labelColor = LabelColorOn(Tinted(img, face));
        for (Label* l : o->GetComponentsInChildren<Label>()) {
            Stop(l);
            l->color = labelColor;
        }
    }
}

bool WordBoard::HasWon(const Row* row) const {
    // The size test also keeps an empty word from winning, since all_of over no marks would be
    // true.
    if (!row || row->size() == 0 || static_cast<size_t>(row->size()) != word.size()) return false;
    const std::vector<Mark> marks = ScoreGuess(row->word(), word);
    return std::all_of(marks.begin(), marks.end(), [](Mark m) { return m == Mark::Correct; });
}

// Reads the played rows back from the tiles themselves, so it needs no separate record and works
// for restored rows as well.
std::vector<PlayedRow> WordBoard::ScoredRows() const {
    std::vector<PlayedRow> out;
    for (const auto& ref : rows) {
        const Row* row = ref.get();
        if (!row || row->size() == 0) continue;
        PlayedRow played;
        for (int i = 0; i < row->size(); ++i) {
            const Tile* t = row->TileAt(i);
            const Tile::StateRef s = t ? t->state : nullptr;
            // A null state also covers a missing tile, so the letter is not read through a null
            // pointer. A row caught in mid-reveal with three of five tiles turned yields three
            // marks and is dropped by the size test below.
            if (!s || !t->letter) break;
            if (s == correctState)
                played.marks.push_back(Mark::Correct);
            else if (s == wrongSpotState)
                played.marks.push_back(Mark::WrongSpot);
            else if (s == incorrectState)
                played.marks.push_back(Mark::Incorrect);
            else
                break;
            played.letters += t->letter;
        }
        // The scored rows come first; the first row not wholly scored ends them.
        if (static_cast<int>(played.marks.size()) != row->size()) break;
        out.push_back(std::move(played));
    }
    return out;
}

// KeyRest::White returns the keys to the plain face and forgets their marks; any other rest keeps
// colours and marks, and only settles running fades, labels and scale.
void WordBoard::ResetKeys(KeyRest rest) {
    if (rest == KeyRest::White) {
        // White first, so the labels chosen below read on white.
        for (auto& k : LetterButtons()) {
            Button* b = k.get();
            if (!b) continue;
            if (auto* img = b->gameObject()->GetComponent<Image>()) {
                if (definition_.rules.logsKeyRest)
                    engine().log().Info("Resetting image color for button: " + b->gameObject()->name);
                // Stopped without being finished, unlike in the second pass: the mark it was
                // turning to is being dropped.
                KillTweensOf(img);
                SetPaint(img, Role::KeyFace);
            }
        }
    }
    for (auto& k : LetterButtons()) {
        Button* b = k.get();
        if (!b) continue;
        b->colors.normal = Color::White();
        GameObject* o = b->gameObject();
        // A key still turning to its mark gets there now, so its label is chosen for the colour it keeps.
        if (Image* img = o->GetComponent<Image>()) KillTweensOf(img, true);
        const Color labelColor = LabelColorOn(KeyFill(b));
        for (Label* l : o->GetComponentsInChildren<Label>()) {
            Stop(l);
            l->color = labelColor;
        }
        // Stopped before the scale is set, or a mark animation still running would move it away
        // from 1 again.
        Stop(b->transform());
        b->transform()->localScale = Vec3(1);
    }
    // White keys start from no mark, so the next word's marks are not held back by this one's.
    if (rest == KeyRest::White) ForgetKeyMarks();
}

// Shows the hidden word on the fail panel with only the found letters filled in, and a sentence
// counting them. Without a parent, a template or a sentence label it logs the configured warning,
// if there is one, and leaves the panel as it is.
void WordBoard::ShowFailPanelProgress() {
    const FailPanelStyle& panel = definition_.failPanel;
    GameObject* parent = parts_.failTiles.get();
    Text* sentence = parts_.failSentence.get();
    if (!parent || parts_.failTileTemplate.empty() || !sentence) {
        if (!panel.missingWarning.empty()) engine().log().Warning(panel.missingWarning);
        return;
    }
    if (panel.destroyLastFirst) {
        const auto& old = parent->children();
        // Counts an unsigned index down from the last child to 0; the test happens before the
        // decrement, so an empty list ends the loop at once.
        for (size_t i = old.size(); i-- > 0;)
            if (old[i]->IsAlive()) Destroy(old[i].get());
    } else {
        for (auto& child : parent->children()) Destroy(child.get());
    }

    // A position is found when some row shows its letter in place.
    const int n = static_cast<int>(word.size());
    std::vector<bool> found(n, false);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row* row = rows[i].get();
        if (!row) continue;
        // Bounded by both the row and the word, as their lengths may differ.
        for (int p = 0; p < std::min(row->size(), n); ++p) {
            const Tile* t = row->TileAt(p);
            if (!t || t->state != correctState) continue;
            const bool same = panel.ignoreCase ? Lower(std::string(1, t->letter)) == Lower(std::string(1, word[p]))
                                               : t->letter == word[p];
            // Several rows can find the same position and it still counts once. For the word
            // "crane" a played "crate" finds positions 0, 1, 2 and 4, so the sentence is given 4
            // and 5.
            if (same) found[p] = true;
        }
    }

    int foundCount = 0;
    for (int p = 0; p < n; ++p) {
        GameObject* copy = engine().Instantiate(parts_.failTileTemplate, parent);
        if (!copy) continue;
        auto* image = copy->GetComponent<Image>();
        auto* label = copy->GetComponentInChildren<RichText>(true);
        // The right-place mark's colours by role, so that a change of look re-colours the letters shown.
        if (panel.tileSprites) {
            const StateRef& look = found[p] ? correctState : emptyState;
            if (image && look) image->sprite = look->sprite;
            if (label && found[p] && correctState) SetPaint(label, Paint(Role::TileInkOnCorrect));
        } else {
            if (image && found[p] && correctState) SetPaint(image, Paint(Role::Correct));
            if (image && !found[p]) SetPaint(image, Paint(panel.notFoundColor));
            if (label && found[p])
                SetPaint(label, correctState ? Paint(Role::TileInkOnCorrect) : Paint(Color::White()));
        }
        if (label) label->text = found[p] ? Upper(std::string(1, word[p])) : std::string();
        foundCount += found[p] ? 1 : 0;
        if (panel.popSeconds > 0 && !MotionReduced()) {
            RectTransform* tr = copy->transform();
            // Tiles start at nothing and open one after another: with a popDelay of 0.1 the fourth
            // tile, p = 3, begins at 0.3 s.
            tr->localScale = Vec3(0);
            Sequence()
                .AppendInterval(p * panel.popDelay)
                .Append(ScaleTo(tr, 1.0f, panel.popSeconds).SetEase(Ease::OutBack))
                .SetUpdate(true);
        }
    }
    // The format comes from the definition, so fmt checks it at run time and throws if it is
    // malformed. It receives the found count first and the word's length second.
    sentence->text = fmt::format(fmt::runtime(panel.sentenceFormat), foundCount, n);
}

}  // namespace glimra
