#include "levels/level_mode.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/record.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace glimra {

namespace {
// The bar fills by one step per win and grants its reward when it holds all of them.
constexpr int kBarSteps = 5;
}  // namespace

BoardDefinition LevelMode::Definition() {
    return {
        .typeName = "BoardThird",
        // The message stays up through a physical erase; Enter takes a row with empty tiles too (it holds the
        // character 0 and is refused as not a word); a win moves the level on and pays no coins.
        .rules = {.physicalEraseHidesMessage = false,
                  .entersShortRow = true,
                  .logsBoosterSteps = true,
                  .keyRest = KeyRest::White,
                  .winCoins = 0},
        .lists =
            {{5,
              {Listed("official_glimra_common", "", "Failed to load word list"), Listed("official_glimra_all"), {}}}},
        .noWordWarning = "no hidden word: this level cannot be played",
        .shareScore = ShareScore::OutOfRows,
        // The win panel shows with the win, over the game dimmed at once.
        .winCard = {.delaySeconds = 0, .popSeconds = 0, .hidesSubmit = false},
        .failPanel = {.ignoreCase = true,
                      .destroyLastFirst = true,
                      .tileSprites = false,
                      .notFoundColor = Color(0.2f, 0.2f, 0.2f, 0.35f),
                      .popDelay = 0.03f,
                      .popSeconds = 0.22f,
                      .sentenceFormat = "You found {0}/{1} letters!"},
        .answerPrefix = "Actual Word  ",
    };
}

// ---- creation and start-up ----

void LevelMode::Awake() {
    PrefStore& prefs = engine().prefs();
    // A first run that begins here starts with no coins.
    GrantFirstRun(prefs, FirstRunGrant::Nothing);
    prefs.Save();
    engine().tweens().Init(TweenSettings{});
    board().SetEntry(0, 0);
}

void LevelMode::Start() {
    ShowLevel();
    ads::ShowBanner();
    // Read before the new game, which keeps its own word in place of it.
    const std::optional<KeptGame> kept = keeper_.Load(board().View().rows.size(), 5);
    board().NewGame();
    // The word drawn here is the one played.
    board().SetRandomWord();
    board().ResetRemovableLetters();
    board().ShowAnswer();
    if (board().phase() != Phase::NoWord) {
        if (kept)
            Resume(*kept);
        else
            keeper_.Begin(board());
    }
    if (Button* b = reviveButton.get()) {
        b->gameObject()->SetActive(false);
        Ref<WordBoard> self = &board();
        b->onClick.AddListener([self] {
            if (WordBoard* wb = self.get())
                if (auto* mode = wb->ModeAs<LevelMode>()) mode->OnReviveButtonPressed();
        });
    }
    if (GameObject* p = board().parts().failPanel.get()) p->SetActive(false);
}

void LevelMode::Resume(const KeptGame& game) {
    WordBoard& b = board();
    auto rowFor = [this](int i) -> Row* {
        const auto& rows = board().View().rows;
        return i < static_cast<int>(rows.size()) ? rows[i].get() : nullptr;
    };
    bool won = false;
    const int shown = ReplayKeptGame(b, game, rowFor, won);
    b.ShowAnswer();
    keeper_.Keep(game);
    engine().log().Info("Level word resumed with " + std::to_string(shown) + " rows played");
    // Left during the reveal of the row that ended the word: it ends now.
    if (won)
        b.WinGame();
    else if (!b.ActiveRow())
        b.FailGame();
}

void LevelMode::ShowLevel() {
    PrefStore& prefs = engine().prefs();
    if (Text* t = levelLabel.get()) t->text = std::to_string(prefs.GetInt(kLevelKey, 1));
    if (Image* f = fillImage.get()) f->fillAmount = prefs.GetFloat(kLevelBarKey, 0);
}

// ---- a new word ----

void LevelMode::OnNewGame() {
    // A bar shown full with its reward empties as the next level starts.
    ShowLevel();
    board().ShowAnswer();
    if (GameObject* r = rewardImage.get()) r->SetActive(false);
    // The ad that came with the win goes with it.
    ads::HideMRec();
    if (Button* b = reviveButton.get()) b->gameObject()->SetActive(false);
    for (auto& ref : buttonsToHide)
        if (GameObject* o = ref.get()) o->SetActive(true);
}

// ---- the win ----

void LevelMode::OnWin() {
    engine().log().Info("You won!");
    ads::ShowMRec();
    for (auto& ref : buttonsToHide)
        if (GameObject* o = ref.get()) o->SetActive(false);
    CountModeWin(engine().prefs(), kLevelWordsKey, kLevelRowsKey, board().View().rowIndex + 1);
    keeper_.Forget();
    playedLevel_ = engine().prefs().GetInt(kLevelKey, 1);
    AdvanceLevel();
    // A disabled board no longer refreshes its labels each frame: show a granted booster now.
    board().RefreshLabels();
}

void LevelMode::AdvanceLevel() {
    PrefStore& prefs = engine().prefs();
    prefs.SetInt(kLevelKey, SaturatingAdd(prefs.GetInt(kLevelKey, 1), 1));
    // Counted in whole steps, so five wins make a full bar whatever the float rounding.
    int steps = static_cast<int>(std::lround(prefs.GetFloat(kLevelBarKey, 0) * kBarSteps)) + 1;
    const bool full = steps >= kBarSteps;
    if (full) {
        if (GameObject* r = rewardImage.get()) r->SetActive(true);
        AddToStored(prefs, kRevealBoosterKey, 1);
        steps = 0;
    }
    // The emptied bar is stored in the same flush as the booster it paid: quitting now neither loses the reward
    // nor pays it twice.
    prefs.SetFloat(kLevelBarKey, static_cast<float>(steps) / kBarSteps);
    prefs.Save();
    ShowLevel();
    // The player sees the bar full, with its reward, until the next level starts.
    if (full) {
        if (Image* f = fillImage.get()) f->fillAmount = 1;
    }
}

// ---- the loss and the revive ----

void LevelMode::OnLost() {
    // A lost word is over: the board opens on a new one.
    keeper_.Forget();
    playedLevel_ = engine().prefs().GetInt(kLevelKey, 1);
    if (Button* b = reviveButton.get()) b->gameObject()->SetActive(ads::OffersVideos());
}

void LevelMode::OnReviveButtonPressed() {
    engine().log().Info("🎬 Revive pressed - playing ad");
    // Without an ad service there is no ad to watch: the button stays usable.
    if (!ads::Available()) return;
    if (Button* b = reviveButton.get()) b->interactable = false;
    Ref<WordBoard> self = &board();
    ads::ShowRewardedAd([self] {
        if (WordBoard* b = self.get()) b->ReviveGame();
    });
}

// ---- boosters ----

void LevelMode::OnLetterRevealed(char letter, int position) {
    (void)position;
    // Its tile already shows it found; here its key does too, at once.
    board().UpdateKeyboardState(letter, board().correctState);
    keeper_.EntryChanged(board());
}

void LevelMode::OnLetterRemoved(char letter) { keeper_.LetterRemoved(letter); }

void LevelMode::OnInputMoved(int delta, bool onScreen) {
    (void)delta;
    (void)onScreen;
    keeper_.EntryChanged(board());
}

void LevelMode::OnGuessAccepted(Row& row) { keeper_.RowPlayed(row); }

void LevelMode::OnGameStarted() { keeper_.Begin(board()); }

void LevelMode::OnRevived() {
    // The same word again on an empty grid, its removed letters kept.
    keeper_.Begin(board());
}

void LevelMode::OnTryAgain() { keeper_.Begin(board()); }

// ---- leaving and sharing ----

void LevelMode::OnLeave() { ads::HideMRec(); }

std::string LevelMode::ShareTitle() const { return fmt::format("Levels \u00B7 level {}", playedLevel_); }

void LevelMode::DumpFields(nlohmann::json& out) const {
    out["rows"] = board().View().rows.size();
    out["hasFailed"] = board().phase() == Phase::Lost;
}

}  // namespace glimra
