/*
 * Runs one day's puzzle, from the calendar's hand-off to the win or fail panel. Start does the
 * setup in a fixed order: it reads length and day from the prefs, builds the save keys, takes the
 * handed-off word, cuts the rows to length, loads the guess lists and lets ChooseWord settle the
 * word. `word`, `rowIndex` and `columnIndex` are the shared state that the reset methods and
 * outcomes work on. Guesses are checked through IsValidWord, and panels open and close through one
 * pair of helpers that also fade the group behind them.
 */
#include "daily/board.h"

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "calendar/handoff.h"
#include "daily/daily_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

Ref<Board> Board::instance;

namespace {
// The list the calendar draws each length's daily word from.
const char* DailyListName(int length) {
    switch (length) {
        case 4: return "fourletter";
        case 5: return "five_letter_word";
        case 6: return "six_letter_word";
        case 7: return "seven_letter_word";
        default: return nullptr;
    }
}
}  // namespace

// The rows are gathered before Start, which trims them and prepares the first one.
void Board::Awake() {
    if (!instance) instance = this;
    CollectRows();
}

void Board::OnEnable() {
    if (GameObject* b = tryAgainButton.get()) b->SetActive(false);
    if (GameObject* b = newWordButton.get()) b->SetActive(false);
}

void Board::Start() {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBanner();
    // The first-run coin grant comes here, with the boosters.
    RefreshLabels();

    PrefStore& prefs = engine().prefs();
    // With nothing stored, the board falls back to five letters and day 1.
    const int length = prefs.GetInt(kWordLengthKey, 5);
    const int day = prefs.GetInt(kActiveYearDayKey, 1);

    // The stored day is only a number and needs the chosen year to become a date: day 60 is 29
    // February in a leap year and 1 March in any other. The progress key takes the chosen date
    // directly, so both keys name one day only while the stored day matches that date.
    const DateTime& chosen = CalendarScreen::currentDateTime();
    uniqueKey = GeneratePrefKey(GetDateFromDayOfYear(day, chosen.date.year), "daily", length);
    uniqueKeyForProgress = GeneratePrefKey(chosen.date, "progress", length);
    engine().log().Info("Current Key :" + uniqueKey);
    // The boosters' button wiring comes here.

    selectdateword();
    switch (length) {
        case 4: ReduceToFour(); break;
        case 5: ReduceToFive(); break;
        case 6: ReduceToSix(); break;
        default: break;  // seven letters: the scene's rows as they are
    }
    LoadData();
    ChooseWord(length, day);
    if (Text* a = actualWord.get()) {
        std::string upper = word;
        // In ASCII a to z lie 32 above A to Z, so 'c' (99) becomes 'C' (67); other characters pass
        // unchanged.
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        a->text = "ACTUAL WORD: " + upper;
    }

    // The replay of a saved attempt comes here; without one, play starts on the first row.
    rowIndex = 0;
    columnIndex = 0;
    if (Row* first = ActiveRow()) PrepareRow(first);
}

// Needs selectdateword to have run: a handed-off word is kept on its length alone, so "crane"
// stays at length 5 but gives way to the list's word at length 6.
void Board::ChooseWord(int length, int day) {
    if (static_cast<int>(word.size()) == length) return;
    // Opened without a word of the right length (no calendar on the way): take the day's word of that
    // length the way the calendar does, or block the board when there is none.
    WordList daily;
    const char* listName = DailyListName(length);
    if (listName) LoadWordList(listName, daily);
    if (daily.empty()) {
        engine().log().Warning("no word for day " + std::to_string(day) + " at length " + std::to_string(length));
        word.clear();
        noWord_ = true;
        SetEnabled(false);
        if (GameObject* m = noWordMessage.get()) m->SetActive(true);
        SetSubmitInteractable(false);
        return;
    }
    // Day 1 is index 0. Day 366 of a 365-entry list falls back to index 365 / 2 = 182. Testing
    // `day >= 1` first keeps zero or a negative day from wrapping round in the unsigned cast.
    size_t i = day >= 1 && static_cast<size_t>(day - 1) < daily.size() ? static_cast<size_t>(day - 1) : daily.size() / 2;
    engine().log().Warning("the handed-off word '" + word + "' does not have " + std::to_string(length) +
                           " letters; playing the day's word instead");
    word = LowerTrimmed(daily[i]);
}

void Board::Update() {
    // NewGame and TryAgain enable the board without clearing `noWord_`, so this test still keeps
    // physical keys out when there is no word.
    if (!noWord_) PollPhysicalKeys();
    RefreshLabels();
}

// Called each frame by Update, so a changed balance shows without its writer having to notify the
// board.
void Board::RefreshLabels() {
    PrefStore& prefs = engine().prefs();
    if (Text* t = UserMoney.get()) t->text = std::to_string(prefs.GetInt("TotalCoins"));
    if (Text* t = Booster.get()) t->text = std::to_string(prefs.GetInt("Boster"));
    if (Text* t = Boom.get()) t->text = std::to_string(prefs.GetInt("Boom"));
}

std::vector<Ref<Button>> Board::LetterButtons() const {
    if (Keyboard* k = Keyboard::instance.get()) return k->letterButtons;
    return {};
}

// ---- word lists ----

void Board::LoadData() {
    LoadWordList("official_glimra_common", solutions);
    LoadWordList("official_glimra_all", validWords);
    // The results kept for four, six and seven letters gate IsValidWord. Five letters needs no
    // flag, since an empty `validWords` already refuses every guess.
    sevenListLoaded_ = LoadWordList("seven_letter_word", validSevenLetterWords);
    sixListLoaded_ = LoadWordList("six_letter_word", validsixLetterWords);
    fourListLoaded_ = LoadWordList("fourletter", validFourLetterWords);
    LoadWordList("fourletter_all", fourLetterAll);
    LoadWordList("six_letter_all", sixLetterAll);
    LoadWordList("seven_letter_all", sevenLetterAll);
}

// The guess's own length picks the lists, not the board's mode flags.
bool Board::IsValidWord(const std::string& wordToCheck) {
    // The larger lists only widen a length whose daily list is there.
    switch (wordToCheck.size()) {
        case 4: return fourListLoaded_ && (ListContains(validFourLetterWords, wordToCheck) || ListContains(fourLetterAll, wordToCheck));
        case 5: return ListContains(validWords, wordToCheck);
        case 6: return sixListLoaded_ && (ListContains(validsixLetterWords, wordToCheck) || ListContains(sixLetterAll, wordToCheck));
        case 7: return sevenListLoaded_ && (ListContains(validSevenLetterWords, wordToCheck) || ListContains(sevenLetterAll, wordToCheck));
        default: return false;
    }
}

// ---- the grid ----

void Board::ReduceTo(int n) {
    // Seven letters has no flag of its own: it is the case where all three are false.
    isFourLetterMode = n == 4;
    isFiveLetterMode = n == 5;
    isSixLetterMode = n == 6;
    for (auto& ref : rows) {
        Row* row = ref.get();
        // Rows are only ever shortened. Asking for five after four changes the flags but leaves
        // four tiles.
        if (!row || row->size() <= n) continue;
        // Destroy the surplus tiles while the row still refers to them, then shrink it: at n = 5 a
        // seven-tile row loses indices 5 and 6.
        for (int i = n; i < row->size(); ++i)
            if (Tile* t = row->TileAt(i)) Destroy(t->gameObject());
        row->tiles.resize(n);
    }
    rowIndex = 0;
    columnIndex = 0;
    if (GameObject* g = invalidEnteries.get()) g->SetActive(false);
}

void Board::ClearBoard() {
    for (auto& ref : rows) {
        Row* row = ref.get();
        if (!row) continue;
        for (auto& t : row->tiles) {
            if (!t) continue;
            t->SetLetter(0);
            t->SetState(emptyState);
        }
    }
    rowIndex = 0;
    columnIndex = 0;
}

// The hidden word is kept; SetRandomWord is what changes it.
void Board::NewGame() {
    ClearBoard();
    rowIndex = 0;
    columnIndex = 0;
    SetEnabled(true);
}

void Board::TryAgain() {
    ClearBoard();
    SetEnabled(true);
    if (GameObject* c = completeImage.get()) c->SetActive(false);
}

void Board::index() {
    rowIndex = 0;
    columnIndex = 0;
}

void Board::selectdateword() { word = Lower(CalendarScreen::selectedWordForDate); }

// Four-letter mode draws from its own list even when a word was handed off. Otherwise the
// handed-off word wins, read from CalendarGenerator and not from CalendarScreen as in
// selectdateword. An empty list leaves `word` as it was.
void Board::SetRandomWord() {
    Random& rng = engine().random();
    if (isFourLetterMode) {
        // `size()` is one past the last index, so the draw relies on Range leaving out its upper
        // bound.
        if (!validFourLetterWords.empty())
            word = LowerTrimmed(validFourLetterWords[rng.Range(0, static_cast<int>(validFourLetterWords.size()))]);
        return;
    }
    if (!CalendarGenerator::selectedWordForDate.empty()) {
        word = CalendarGenerator::selectedWordForDate;
        return;
    }
    if (!solutions.empty()) word = LowerTrimmed(solutions[rng.Range(0, static_cast<int>(solutions.size()))]);
}

// ---- panels and navigation ----

void Board::OpenPanel(GameObject* panel, float fadeSeconds) {
    if (panel) panel->SetActive(true);
    if (CanvasGroup* g = Bluring.get()) {
        // Stop a running fade first, or it would keep writing alpha against the new one.
        KillTweensOf(g);
        g->alpha = 0;
        FadeTo(g, alphaValue, fadeSeconds);
        g->interactable = false;
    }
}

void Board::ClosePanel(GameObject* panel) {
    if (panel) panel->SetActive(false);
    if (CanvasGroup* g = Bluring.get()) {
        // A panel closed within its 0.25 s fade would otherwise have its alpha pulled back towards
        // `alphaValue` after the reset to 1.
        KillTweensOf(g);
        g->alpha = 1;
        g->interactable = true;
    }
}

void Board::showinstruction() { OpenPanel(instructionPanel.get(), 0.25f); }
void Board::hindinstruction() { ClosePanel(instructionPanel.get()); }
void Board::showhint() { OpenPanel(hintPanel.get(), 0.25f); }
void Board::Hidehint() { ClosePanel(hintPanel.get()); }

void Board::glimra() {
    if (GameObject* g = glimraCanvas.get()) g->SetActive(true);
    if (GameObject* d = datesCanvas.get()) d->SetActive(false);
}

void Board::backtodateselection() {
    engine().LoadScene(Calender);
    if (AdsManager* ads = AdsManager::instance.get()) ads->HideMRec();
}

// ---- outcomes ----

void Board::OnWin() {
    // The coins, the saved progress and the interstitials of a win come with the results; the panel opens
    // after the last tile has settled.
    Invoke("completepanel", 1.0, [this] { OpenPanel(completeImage.get(), 0.3f); });
}

void Board::FailGame() {
    SetEnabled(false);
    // One past the last row, so no row is active: with six rows the index becomes 6.
    rowIndex = static_cast<int>(rows.size());
    OpenPanel(failImage.get(), 0.3f);
}

// Changes nothing on the board; it includes the hidden word and overwrites entries of the same
// name already in `out`.
void Board::DumpFields(nlohmann::json& out) const {
    out["word"] = word;
    out["rowIndex"] = rowIndex;
    out["columnIndex"] = columnIndex;
    out["enabled"] = enabled();
    out["revealing"] = revealing();
    out["uniqueKey"] = uniqueKey;
    out["uniqueKeyForProgress"] = uniqueKeyForProgress;
}

}  // namespace glimra
