#include "endless/endless_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/record.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace glimra {

namespace {
constexpr float kRowGap = 10;  // canvas units between two rows of the grid
constexpr float kScrollSeconds = 0.25f;
}  // namespace

BoardDefinition EndlessMode::Definition() {
    return {
        .typeName = "Boardsecond",
        .rules = {.popsPhysicalLetters = true,
                  .entryHidesMessageAtOnce = true,
                  .logsBoosterSteps = true,
                  .logsKeyRest = true,
                  .keyRest = KeyRest::White,
                  .revealPayment = RevealPayment::StoredFirst},
        .lists = {{5,
                   {Listed("official_glimra_common", "Solutions loaded: ", "Failed to load official_glimra_common.txt"),
                    Listed("official_glimra_all", "Valid words loaded: ", "Failed to load official_glimra_all.txt"),
                    {}}},
                  {4,
                   {{}, Listed("fourletter", "Valid 4-letter words loaded: ", "Failed to load fourletter.txt"), {}}}},
        .shareScore = ShareScore::RowsTaken,
        .winCard = {.dimSeconds = 0.2f},
    };
}

// ---- creation and start-up ----

void EndlessMode::Awake() { engine().tweens().Init(TweenSettings{}); }

void EndlessMode::Start() { board().StartCoroutine(StartUp()); }

Routine EndlessMode::StartUp() {
    co_await WaitForSeconds{0.25};
    GrantFirstRun(engine().prefs(), FirstRunGrant::CoinsAndLevels);
    ShowLevel();
    board().UpdateCoins();
    // Read before the new game, which keeps its own word in place of it.
    const std::optional<KeptGame> kept = keeper_.Load(static_cast<size_t>(-1), 5);
    board().NewGame();
    if (kept && board().phase() != Phase::NoWord) Resume(*kept);
    board().CollectButtonLetters();
    if (Text* a = board().parts().answerLabel.get()) a->text = "Actuall Word  " + Upper(board().View().word);
}

void EndlessMode::Resume(const KeptGame& game) {
    WordBoard& b = board();
    // The new game's single row is the first; every row played on adds the next, as it did then.
    auto rowFor = [this](int i) -> Row* {
        const auto& rows = board().View().rows;
        if (i >= static_cast<int>(rows.size())) GenerateNewRow();
        return i < static_cast<int>(rows.size()) ? rows[i].get() : nullptr;
    };
    bool won = false;
    ReplayKeptGame(b, game, rowFor, won);
    b.ShowAnswer();
    keeper_.Keep(game);
    engine().log().Info("Endless word resumed with " + std::to_string(game.rows.size()) + " rows played");
    if (won) {
        // Left during the reveal of the winning row: the word is won now.
        b.WinGame();
        return;
    }
    if (const Row* row = b.ActiveRow()) lettersInRow = row->LetterCount();
    KeepActiveRowInView();
}

void EndlessMode::ShowLevel() {
    if (Text* t = levelLabel.get()) t->text = std::to_string(engine().prefs().GetInt(kEndlessLevelKey, 1));
}

// ---- the grid ----

void EndlessMode::OnCleared() {
    lettersInRow = 0;
    engine().log().Info("Board Cleared: Row Index " + std::to_string(board().View().rowIndex) + ", Column Index " +
                        std::to_string(board().View().columnIndex));
}

void EndlessMode::OnNewGame() {
    board().ShowAnswer();
    // A new word starts on a grid of one fresh row.
    board().DestroyRows();
}

void EndlessMode::OnGameStarted() {
    levelRaised_ = false;
    GenerateNewRow();
    keeper_.Begin(board());
}

void EndlessMode::GenerateNewRow() {
    GameObject* container = RowsContainer();
    if (!container) {
        engine().log().Error("Endless board: no rows container under " + board().gameObject()->name);
        return;
    }
    GameObject* copy = engine().Instantiate(rowTemplate, container);
    Row* row = copy ? copy->GetComponent<Row>() : nullptr;
    if (!row) {
        engine().log().Error("Endless board: the row template '" + rowTemplate + "' has no Row");
        if (copy) Destroy(copy);
        return;
    }
    board().AddRow(row);

    const auto& rows = board().View().rows;
    const float h = row->transform()->Size().y;
    const int n = static_cast<int>(rows.size());
    RectTransform* box = container->transform();
    // The height is set through the size delta, whatever the container's anchors add to it.
    box->sizeDelta.y += (n - 1) * kRowGap + n * h - box->Size().y;
    for (int i = 0; i < n; ++i)
        if (Row* r = rows[i].get()) r->transform()->anchoredPosition = {0, -i * (h + kRowGap)};

    board().SetEntry(n - 1, 0);
    lettersInRow = 0;
    if (Tile* first = row->TileAt(0)) first->SetState(board().availableForInputState);
    engine().log().Info("New row generated. Total rows: " + std::to_string(n));
    PopIn(row);
    KeepActiveRowInView();
}

void EndlessMode::PopIn(Row* row) {
    if (row->size() == 0) return;
    board().SetSubmitInteractable(false);
    auto seq = Sequence();
    for (auto& t : row->tiles) {
        if (!t) continue;
        RectTransform* tr = t->transform();
        // Every tile starts hidden, so the row grows in from the left instead of blinking tile by tile.
        tr->localScale = Vec3(0);
        seq.Append(ScaleTo(tr, 1.0f, 0.06f).SetEase(Ease::OutBack)).AppendInterval(0.04f);
    }
    Ref<WordBoard> self = &board();
    seq.OnComplete([self] {
        if (WordBoard* b = self.get()) b->SetSubmitInteractable(true);
    });
}

void EndlessMode::KeepActiveRowInView() {
    GameObject* container = RowsContainer();
    Row* row = board().ActiveRow();
    if (!container || !row) return;
    ScrollRect* scroll = container->parent()->GetComponent<ScrollRect>();
    if (!scroll) return;
    RectTransform* content = container->transform();
    const float viewHeight = scroll->transform()->Size().y;
    const float h = row->transform()->Size().y;
    const float top = board().View().rowIndex * (h + kRowGap);
    const float range = std::max(0.0f, content->Size().y - viewHeight);
    // Content y is how far the content is scrolled up: rows from y to y + viewHeight show.
    float y = content->anchoredPosition.y;
    if (top + h > y + viewHeight) y = top + h - viewHeight;
    if (top < y) y = top;
    y = std::clamp(y, 0.0f, range);
    KillTweensOf(content);
    AnchorPosTo(content, {content->anchoredPosition.x, y}, kScrollSeconds).SetEase(Ease::OutQuad);
}

void EndlessMode::OnTryAgain() {
    keeper_.Begin(board());
    KeepActiveRowInView();
}

// ---- entry ----

void EndlessMode::OnInputMoved(int delta, bool onScreen) {
    lettersInRow += delta;
    keeper_.EntryChanged(board());
    if (delta >= 0 || !onScreen) return;
    // An on-screen erase also settles the tiles left of the input position that show no letter look.
    Row* row = board().ActiveRow();
    if (!row) return;
    const WordBoard& b = board();
    for (int i = 0; i < std::min(b.View().columnIndex, row->size()); ++i) {
        Tile* t = row->TileAt(i);
        if (!t) continue;
        const Tile::StateRef& s = t->state;
        if (s != b.occupiedState && s != b.correctState && s != b.wrongSpotState && s != b.incorrectState)
            t->SetState(b.emptyState);
    }
}

void EndlessMode::OnEnterPressed(const Row& row) {
    (void)row;
    // Letters the reveal placed count too, so a row whose gap was revealed goes in without typing to its end.
    engine().log().Error("Enter Pressed : States " + std::to_string(board().View().columnIndex) +
                         "  Total Word Letters " + std::to_string(lettersInRow));
}

void EndlessMode::OnGuessAccepted(Row& row) {
    keeper_.RowPlayed(row);
    // The row after this one starts its own count; nothing reads it while the row is revealed.
    lettersInRow = 0;
}

void EndlessMode::OnLastRowPlayed() {
    GenerateNewRow();
    // The submit key is usable at once, while the new row still pops in.
    board().SetSubmitInteractable(true);
}

void EndlessMode::OnLetterRevealed(char letter, int position) {
    (void)letter;
    (void)position;
    // A revealed letter may take the place of a typed one: the count is what the row holds.
    if (const Row* row = board().ActiveRow()) lettersInRow = row->LetterCount();
    keeper_.EntryChanged(board());
}

void EndlessMode::OnLetterRemoved(char letter) { keeper_.LetterRemoved(letter); }

// ---- the win and the next word ----

void EndlessMode::OnWin() {
    board().Invoke("showInterstitialad", 2.0, [] { ads::ShowInterstitialWithoutConditions("Inter"); });
    engine().log().Info("Coins Added: ");
    CountModeWin(engine().prefs(), kEndlessWordsKey, kEndlessRowsKey, board().View().rowIndex + 1);
    board().ForgetRevealedLetters();
    // The level rises with the win itself, however the card is left; the bar shows the level won until the next
    // word starts.
    wonLevel_ = engine().prefs().GetInt(kEndlessLevelKey, 1);
    keeper_.Forget();
    RaiseLevelOnce();
}

void EndlessMode::OnWinPanelUp() {
    if (GameObject* next = board().parts().newWordButton.get()) {
        next->SetActive(true);
        RectTransform* ntr = next->transform();
        KillTweensOf(ntr);
        const Vec3 rest = ntr->localScale;
        ntr->localScale = Vec3(0);
        ScaleTo(ntr, rest, 0.16f).SetEase(Ease::OutBack);
    }
    ads::ShowInterstitialWithoutConditions("completeGame");
    ads::ShowMRec();
}

std::string EndlessMode::ShareTitle() const {
    const int level = wonLevel_ > 0 ? wonLevel_ : engine().prefs().GetInt(kEndlessLevelKey, 1);
    return fmt::format("Endless \u00B7 level {}", level);
}

void EndlessMode::NextWord() {
    ads::HideMRec();
    RaiseLevelOnce();
    ShowLevel();
    wonLevel_ = 0;
    board().NewGame();
    // The new word's row starts from empty tiles, whatever the template's looks.
    if (Row* first = board().ActiveRow()) board().PrepareRow(first);
    engine().log().Info("Input system reset for the new row.");
    if (GameObject* b = board().parts().newWordButton.get()) b->SetActive(false);
    // The new word is kept in the same flush as the level.
    engine().prefs().Save();
}

void EndlessMode::RaiseLevelOnce() {
    if (levelRaised_) return;
    levelRaised_ = true;
    PrefStore& prefs = engine().prefs();
    prefs.SetInt(kEndlessLevelKey, SaturatingAdd(prefs.GetInt(kEndlessLevelKey, 1), 1));
    prefs.Save();
}

void EndlessMode::IncreaseLevel() {
    PrefStore& prefs = engine().prefs();
    prefs.SetInt(kEndlessLevelKey, SaturatingAdd(prefs.GetInt(kEndlessLevelKey, 1), 1));
    ShowLevel();
    prefs.Save();
}

// ---- leaving ----

void EndlessMode::OnLeave() { ads::HideBannersAds(); }

void EndlessMode::DumpFields(nlohmann::json& out) const {
    out["rows"] = board().View().rows.size();
    out["TotalLetterCount"] = lettersInRow;
}

}  // namespace glimra
