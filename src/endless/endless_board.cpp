/*
 * Runs a word game in which the grid gains a row whenever the last one has been played, and a win
 * leads on to another word. StartUp leads to NewGame, which draws a word, empties the grid and
 * calls GenerateNewRow; from then on WordBoard drives entry and scoring and calls back through the
 * On... hooks. OnLastRowPlayed adds a row, while OnWin pays the coins and schedules the win panel,
 * whose button leads on to NextWord. The methods share the row list, the row and column indexes
 * and the letter count, and a new row's index comes from the length of that list. Old rows must
 * therefore be destroyed before the first row of a new word is made.
 */
#include "endless/endless_board.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

namespace {
BoardRules EndlessRules() {
    BoardRules r;
    r.popsPhysicalLetters = true;
    r.entryHidesMessageAtOnce = true;
    r.logsBoosterSteps = true;
    r.logsKeyRest = true;
    r.keyRest = KeyRest::White;
    r.revealPayment = RevealPayment::StoredFirst;
    return r;
}
}  // namespace

EndlessBoard::EndlessBoard() : WordBoard(EndlessRules()) {}

namespace {
// GenerateNewRow places the rows with this gap and KeepActiveRowInView works out a row's position
// from it, so both must go on using the same value.
constexpr float kRowGap = 10;  // canvas units between two rows of the grid
constexpr float kScrollSeconds = 0.25f;

// Loads one list with its info line, or its error line when the resource is missing.
void LoadListLogged(const char* resource, size_t length, WordList& list, const char* loadedLine) {
    if (LoadWordList(resource, length, list))
        engine().log().Info(std::string(loadedLine) + std::to_string(list.size()));
    else
        engine().log().Error(std::string("Failed to load ") + resource + ".txt");
}
}  // namespace

// ---- creation and start-up ----

void EndlessBoard::Awake() {
    engine().tweens().Init(TweenSettings{});
    CollectRows();
    LoadData();
}

void EndlessBoard::Start() { StartCoroutine(StartUp()); }

Routine EndlessBoard::StartUp() {
    co_await WaitForSeconds{0.25};
    // The first-run grant comes before the level and coin labels are filled, so on a first run
    // they already show what was granted.
    GrantFirstRun(engine().prefs(), FirstRunGrant::CoinsAndLevels);
    ShowLevel();
    UpdateCoins();
    LoadData();
    NewGame();
    CollectButtonLetters();
    // Replaces the "ACTUAL WORD: " text that SetRandomWord put in the same label during NewGame.
    if (Text* a = parts().answerLabel.get()) a->text = "Actuall Word  " + Upper(word);
}

void EndlessBoard::ShowLevel() {
    if (Text* t = levelLabel.get()) t->text = std::to_string(engine().prefs().GetInt(kEndlessLevelKey, 1));
}

// ---- word lists and words ----

void EndlessBoard::LoadData() {
    LoadListLogged("official_glimra_common", 5, solutions, "Solutions loaded: ");
    LoadListLogged("official_glimra_all", 5, validWords, "Valid words loaded: ");
    LoadListLogged("fourletter", 4, validFourLetterWords, "Valid 4-letter words loaded: ");
}

// The length of the guess picks the list to search; a guess that is neither four nor five letters
// long is refused without a search.
bool EndlessBoard::IsValidWord(const std::string& guess) {
    switch (guess.size()) {
        case 5:
            return ListContains(validWords, guess);
        case 4:
            return ListContains(validFourLetterWords, guess);
        default:
            return false;
    }
}

void EndlessBoard::SetRandomWord() {
    // When no word can be drawn, the label keeps the text it had.
    if (!DrawRandomWord(solutions)) return;
    if (Text* a = parts().answerLabel.get()) a->text = "ACTUAL WORD: " + Upper(word);
}

// Compares against the current hidden word, so it has to run after SetRandomWord; run earlier, it
// would build the lists for the previous word.
void EndlessBoard::ResetRemovableLetters() {
    removedLetters.clear();
    CompareLetters(word);
}

// ---- the grid ----

void EndlessBoard::ClearBoard() {
    ClearRows();
    // This count belongs to this class and not to WordBoard, so clearing the rows does not reset
    // it.
    lettersInRow = 0;
    engine().log().Info("Board Cleared: Row Index " + std::to_string(rowIndex) + ", Column Index " +
                        std::to_string(columnIndex));
}

// A row whose object is already gone is skipped. The list is emptied at once, so the next
// GenerateNewRow counts from zero.
void EndlessBoard::DestroyRows() {
    for (auto& ref : rows)
        if (Row* row = ref.get()) Destroy(row->gameObject());
    rows.clear();
}

void EndlessBoard::NewGame() {
    ClearBoard();
    SetRandomWord();
    ResetRemovableLetters();
    rowIndex = 0;
    columnIndex = 0;
    if (GameObject* c = parts().winPanel.get()) c->SetActive(false);
    ResetKeyboardState();
    DestroyRows();
    // Checked after the old rows are destroyed, so a board without a word shows an empty grid and
    // never opens for entry.
    if (word.empty()) {
        BlockWithoutWord("no hidden word: this word cannot be played");
        return;
    }
    SetPhase(Phase::Entering);
    SetEnabled(true);
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        // Must come before GenerateNewRow: PopIn turns the key off again until the new tiles are
        // in, and enabling it afterwards would cancel that wait.
        SetSubmitInteractable(true);
    }
    GenerateNewRow();
}

// Each failure returns before the row list, the indexes or the letter count change, so the board
// keeps the state it had.
void EndlessBoard::GenerateNewRow() {
    GameObject* container = RowsContainer();
    if (!container) {
        engine().log().Error("Endless board: no rows container under " + gameObject()->name);
        return;
    }
    GameObject* copy = engine().Instantiate(rowTemplate, container);
    Row* row = copy ? copy->GetComponent<Row>() : nullptr;
    if (!row) {
        engine().log().Error("Endless board: the row template '" + rowTemplate + "' has no Row");
        if (copy) Destroy(copy);
        return;
    }
    rows.emplace_back(row);

    // The new row's height stands for all rows. With a height of 100 and three rows, the container
    // must measure 2 * 10 + 3 * 100 = 320; if it measures 210 now, its size delta grows by 110.
    // The rows then sit at y 0, -110 and -220.
    const float h = row->transform()->Size().y;
    const int n = static_cast<int>(rows.size());
    RectTransform* box = container->transform();
    // The height is set through the size delta, whatever the container's anchors add to it.
    box->sizeDelta.y += (n - 1) * kRowGap + n * h - box->Size().y;
    for (int i = 0; i < n; ++i)
        if (Row* r = rows[i].get()) r->transform()->anchoredPosition = {0, -i * (h + kRowGap)};

    rowIndex = n - 1;
    columnIndex = 0;
    lettersInRow = 0;
    if (Tile* first = row->TileAt(0)) first->SetState(availableForInputState);
    engine().log().Info("New row generated. Total rows: " + std::to_string(n));
    PopIn(row);
    // Comes last because it reads the container height, the row list and the row index set above.
    KeepActiveRowInView();
}

// The tiles grow one after the other, 0.06 s each with a 0.04 s pause. In a row of five the last
// tile starts at 0.4 s and the submit key returns at 0.5 s. A row without tiles returns before the
// key is turned off.
void EndlessBoard::PopIn(Row* row) {
    if (row->size() == 0) return;
    SetSubmitInteractable(false);
    auto seq = Sequence();
    for (auto& t : row->tiles) {
        if (!t) continue;
        RectTransform* tr = t->transform();
        // Every tile starts hidden, so the row grows in from the left instead of blinking tile by tile.
        tr->localScale = Vec3(0);
        seq.Append(ScaleTo(tr, 1.0f, 0.06f).SetEase(Ease::OutBack)).AppendInterval(0.04f);
    }
    // The callback holds a Ref and not a bare pointer, because the board may be destroyed while
    // the tiles are still growing.
    Ref<EndlessBoard> self = this;
    seq.OnComplete([self] {
        if (EndlessBoard* b = self.get()) b->SetSubmitInteractable(true);
    });
}

void EndlessBoard::KeepActiveRowInView() {
    GameObject* container = RowsContainer();
    Row* row = ActiveRow();
    if (!container || !row) return;
    ScrollRect* scroll = container->parent()->GetComponent<ScrollRect>();
    if (!scroll) return;
    RectTransform* content = container->transform();
    const float viewHeight = scroll->transform()->Size().y;
    const float h = row->transform()->Size().y;
    // Example with rows of 100, a view of 300 and the content at y 0: the fourth row has top 330
    // and ends at 430, below the view, so y becomes 430 - 300 = 130. The content is 430 high, so
    // range is 130 too and the clamp leaves y alone.
    const float top = rowIndex * (h + kRowGap);
    const float range = std::max(0.0f, content->Size().y - viewHeight);
    // Content y is how far the content is scrolled up: rows from y to y + viewHeight show.
    float y = content->anchoredPosition.y;
    if (top + h > y + viewHeight) y = top + h - viewHeight;
    // Tested after the lower edge, so a row taller than the view shows its top.
    if (top < y) y = top;
    // Content shorter than the view gives a range of 0, which holds the grid at the top.
    y = std::clamp(y, 0.0f, range);
    // Stops a scroll still under way, so that two tweens do not pull the content to different
    // places.
    KillTweensOf(content);
    AnchorPosTo(content, {content->anchoredPosition.x, y}, kScrollSeconds).SetEase(Ease::OutQuad);
}

void EndlessBoard::ResetInputForNewRow() {
    if (rows.empty()) return;
    columnIndex = 0;
    engine().log().Info("Input system reset for the new row.");
}

// ---- entry ----

void EndlessBoard::OnInputMoved(int delta, bool onScreen) {
    lettersInRow += delta;
    // Typed letters and erases not made on screen only change the count.
    if (delta >= 0 || !onScreen) return;
    // An on-screen erase also settles the tiles left of the input position that show no letter look.
    Row* row = ActiveRow();
    if (!row) return;
    for (int i = 0; i < std::min(columnIndex, row->size()); ++i) {
        Tile* t = row->TileAt(i);
        if (!t) continue;
        const StateRef& s = t->state;
        if (s != occupiedState && s != correctState && s != wrongSpotState && s != incorrectState)
            t->SetState(emptyState);
    }
}

void EndlessBoard::OnEnterPressed(const Row& row) {
    (void)row;
    // Letters the reveal placed count too, so a row whose gap was revealed goes in without typing to its end.
    engine().log().Error("Enter Pressed : States " + std::to_string(columnIndex) + "  Total Word Letters " +
                         std::to_string(lettersInRow));
}

void EndlessBoard::OnGuessAccepted(Row* row) {
    (void)row;
    // The row after this one starts its own count; nothing reads it while the row is revealed.
    lettersInRow = 0;
}

void EndlessBoard::OnLastRowPlayed() {
    GenerateNewRow();
    // The submit key is usable at once, while the new row still pops in.
    SetSubmitInteractable(true);
}

// ---- the win and the next word ----

void EndlessBoard::OnWin() {
    // Only the panel and the interstitial wait; the coins and the win count are stored during this
    // call.
    Invoke("completepanel", 1.0, [this] { ShowWinPanel(); });
    Invoke("showInterstitialad", 2.0, [this] { ShowInterstitialAd(); });
    AddToStored(engine().prefs(), kCoinsKey, rules().winCoins);
    engine().log().Info("Coins Added: ");
    // A disabled board no longer refreshes its labels each frame: show the reward now.
    RefreshLabels();
    if (Text* t = completeWordText.get()) t->text = Upper(word);
    kit::ShowMeaning(completeMeaning.get(), word);
    // The row index starts at 0, so a word found on index 2 counts as three rows.
    CountModeWin(engine().prefs(), kEndlessWordsKey, kEndlessRowsKey, rowIndex + 1);
    ForgetRevealedLetters();
}

// Gives an empty string while no row has been scored. The level is read from the prefs at the time
// of the call, so it is the level just won until NextWord raises it.
std::string EndlessBoard::ResultShareText() const {
    const std::vector<PlayedRow> played = ScoredRows();
    if (played.empty()) return {};
    const int n = static_cast<int>(played.size());
    return ModeShareText(fmt::format("Endless \u00B7 level {}", engine().prefs().GetInt(kEndlessLevelKey, 1)),
                         fmt::format("{} {}", n, n == 1 ? "row" : "rows"), played, StoredShareOptions());
}

void EndlessBoard::ShowWinPanel() {
    GameObject* panel = parts().winPanel.get();
    // A panel opened in the second before would lie under the win card, out of reach.
    CloseHelpPanels();
    if (panel) panel->SetActive(true);
    // Stays hidden until the panel has finished growing; the end of the sequence below shows it.
    if (GameObject* b = parts().newWordButton.get()) b->SetActive(false);
    if (GameObject* s = submitButton.get()) s->SetActive(false);
    DimGroup(parts().dimmingGroup.get(), parts().dimAlpha, 0.2f);
    if (!panel) return;
    RectTransform* tr = panel->transform();
    KillTweensOf(tr);
    // The panel's present scale is taken as its resting size before it is set to zero. A panel at
    // 0.8 grows to 0.88 in 0.18 s, then settles at 0.8 in another 0.12 s.
    const Vec3 s = tr->localScale;
    tr->localScale = Vec3(0);
    Ref<EndlessBoard> self = this;
    Sequence()
        .Append(ScaleTo(tr, s * 1.1f, 0.18f).SetEase(Ease::OutBack))
        .Append(ScaleTo(tr, s, 0.12f).SetEase(Ease::InBack))
        .OnComplete([self] {
            // If the board is gone by now, neither the button nor the ads are brought up.
            EndlessBoard* b = self.get();
            if (!b) return;
            if (GameObject* next = b->parts().newWordButton.get()) {
                next->SetActive(true);
                RectTransform* ntr = next->transform();
                KillTweensOf(ntr);
                const Vec3 rest = ntr->localScale;
                ntr->localScale = Vec3(0);
                ScaleTo(ntr, rest, 0.16f).SetEase(Ease::OutBack);
            }
            ads::ShowInterstitialWithoutConditions("completeGame");
            ads::ShowMRec();
        });
}

void EndlessBoard::ShowInterstitialAd() { ads::ShowInterstitialWithoutConditions("Inter"); }

void EndlessBoard::NextWord() {
    ads::HideMRec();
    RestoreGroup(parts().dimmingGroup.get());
    ResetKeyboardState();
    IncreaseLevel();
    SetRandomWord();
    // Needs the word drawn just above.
    ResetRemovableLetters();
    if (GameObject* c = parts().winPanel.get()) c->SetActive(false);
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        SetSubmitInteractable(true);
    }
    // The solved word's rows must go first, so that the new row is the only one and takes index 0.
    DestroyRows();
    GenerateNewRow();
    rowIndex = 0;
    columnIndex = 0;
    if (Row* first = ActiveRow()) PrepareRow(first);
    SetPhase(Phase::Entering);
    SetEnabled(true);
    ResetInputForNewRow();
    if (GameObject* b = parts().newWordButton.get()) b->SetActive(false);
}

void EndlessBoard::IncreaseLevel() {
    PrefStore& prefs = engine().prefs();
    // A level never stored counts as 1, so the first rise stores 2. At the largest int the level
    // stays put and does not wrap to a negative number.
    prefs.SetInt(kEndlessLevelKey, SaturatingAdd(prefs.GetInt(kEndlessLevelKey, 1), 1));
    ShowLevel();
    prefs.Save();
}

// Draws no new word and adds no row.
void EndlessBoard::TryAgain() {
    ClearBoard();
    if (GameObject* c = parts().winPanel.get()) c->SetActive(false);
    SetPhase(Phase::Entering);
    SetEnabled(true);
    // With input back on row 0 the target is y 0, so a grid scrolled down by earlier guesses
    // returns to its top.
    KeepActiveRowInView();
}

// ---- boosters ----

void EndlessBoard::OnLetterRevealed(char letter, int position) {
    (void)letter;
    (void)position;
    // A revealed letter may take the place of a typed one: the count is what the row holds.
    if (const Row* row = ActiveRow()) lettersInRow = row->LetterCount();
}

// ---- panels and leaving ----

void EndlessBoard::GoBack() {
    engine().LoadScene(Menu);
    ads::HideBannersAds();
}

void EndlessBoard::DumpFields(nlohmann::json& out) const {
    // The base fields are written first, so a key used by both would end up with this class's
    // value.
    WordBoard::DumpFields(out);
    out["rows"] = rows.size();
    out["TotalLetterCount"] = lettersInRow;
}

}  // namespace glimra
