#include "levels/level_board.h"

#include <fmt/format.h>

#include <cmath>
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
BoardRules LevelRules() {
    BoardRules r;
    // The message stays up through a physical erase on this board.
    r.physicalEraseHidesMessage = false;
    // Full or not: a row with empty tiles holds the character 0 and is rejected as not a word.
    r.entersShortRow = true;
    r.logsBoosterSteps = true;
    r.keyRest = KeyRest::White;
    // A win moves the level on and pays no coins.
    r.winCoins = 0;
    return r;
}
}  // namespace

LevelBoard::LevelBoard() : WordBoard(LevelRules()) {}

namespace {
// The bar fills by one step per win and grants its reward when it holds all of them.
constexpr int kBarSteps = 5;
constexpr float kFailTileDelay = 0.03f;
constexpr float kFailTileSeconds = 0.22f;
const Color kNotFound(0.2f, 0.2f, 0.2f, 0.35f);
}  // namespace

// ---- creation and start-up ----

void LevelBoard::Awake() {
    PrefStore& prefs = engine().prefs();
    // A first run that begins here starts with no coins.
    GrantFirstRun(prefs, FirstRunGrant::Nothing);
    prefs.Save();
    engine().tweens().Init(TweenSettings{});
    CollectRows();
    LoadData();
    rowIndex = 0;
    columnIndex = 0;
}

void LevelBoard::Start() {
    ShowLevel();
    ads::ShowBanner();
    NewGame();
    // The word drawn here is the one played.
    SetRandomWord();
    if (Text* a = parts().answerLabel.get()) a->text = "Actual Word  " + Upper(word);
    if (Button* b = reviveButton.get()) {
        b->gameObject()->SetActive(false);
        Ref<LevelBoard> self = this;
        b->onClick.AddListener([self] {
            if (LevelBoard* board = self.get()) board->OnReviveButtonPressed();
        });
    }
    if (GameObject* p = parts().failPanel.get()) p->SetActive(false);
}

void LevelBoard::ShowLevel() {
    PrefStore& prefs = engine().prefs();
    if (Text* t = levelLabel.get()) t->text = std::to_string(prefs.GetInt(kLevelKey, 1));
    if (Image* f = fillImage.get()) f->fillAmount = prefs.GetFloat(kLevelBarKey, 0);
}

// ---- word lists and words ----

void LevelBoard::LoadData() {
    if (!LoadWordList("official_glimra_common", 5, solutions)) engine().log().Error("Failed to load word list");
    LoadWordList("official_glimra_all", 5, validWords);
}

bool LevelBoard::IsValidWord(const std::string& guess) { return guess.size() == 5 && ListContains(validWords, guess); }

void LevelBoard::SetRandomWord() {
    if (!DrawRandomWord(solutions)) return;
    // The remove-letters booster works on the letters this word lacks, none removed yet.
    removedLetters.clear();
    CompareLetters(word);
}

// ---- a new word ----

void LevelBoard::ClearBoard() { ClearRows(); }

void LevelBoard::NewGame() {
    SetPhase(Phase::Entering);
    hasFailed = false;
    // A bar shown full with its reward empties as the next level starts.
    ShowLevel();
    ResetKeyboardState();
    ClearBoard();
    SetRandomWord();
    ForgetRevealedLetters();
    rowIndex = 0;
    columnIndex = 0;
    SetEnabled(true);
    if (Text* a = parts().answerLabel.get()) a->text = "Actual Word  " + Upper(word);
    for (GameObject* o : {parts().winPanel.get(), rewardImage.get(), parts().failPanel.get()})
        if (o) o->SetActive(false);
    // The next word's board comes back bright, and the ad that came with the win goes with it.
    RestoreGroup(parts().dimmingGroup.get());
    ads::HideMRec();
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        SetSubmitInteractable(true);
    }
    if (!rows.empty())
        if (Row* first = rows[0].get())
            if (Tile* t = first->TileAt(0)) t->SetState(availableForInputState);
    if (Button* b = reviveButton.get()) b->gameObject()->SetActive(false);
    for (auto& ref : buttonsToHide)
        if (GameObject* o = ref.get()) o->SetActive(true);
    if (word.empty()) BlockWithoutWord("no hidden word: this level cannot be played");
}

// ---- the win ----

void LevelBoard::OnWin() {
    engine().log().Info("You won!");
    // A help card closed here gives the game back; the result then dims it again at once.
    if (CloseHelpPanels()) RestoreGroup(parts().dimmingGroup.get());
    // As on the other boards, the game behind a result is dimmed and takes no taps.
    DimGroup(parts().dimmingGroup.get(), parts().dimAlpha);
    if (GameObject* c = parts().winPanel.get()) c->SetActive(true);
    ads::ShowMRec();
    for (auto& ref : buttonsToHide)
        if (GameObject* o = ref.get()) o->SetActive(false);
    kit::ShowMeaning(completeMeaning.get(), word);
    CountModeWin(engine().prefs(), kLevelWordsKey, kLevelRowsKey, rowIndex + 1);
    playedLevel_ = engine().prefs().GetInt(kLevelKey, 1);
    AdvanceLevel();
    // A disabled board no longer refreshes its labels each frame: show a granted booster now.
    RefreshLabels();
}

void LevelBoard::AdvanceLevel() {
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

void LevelBoard::FailGame() {
    if (phase() == Phase::Lost) return;
    SetPhase(Phase::Lost);
    hasFailed = true;
    playedLevel_ = engine().prefs().GetInt(kLevelKey, 1);
    engine().log().Info("❌ Player failed.");
    // A help card closed here gives the game back; the result then dims it again at once.
    if (CloseHelpPanels()) RestoreGroup(parts().dimmingGroup.get());
    SetEnabled(false);
    if (GameObject* s = submitButton.get()) s->SetActive(false);
    DimGroup(parts().dimmingGroup.get(), parts().dimAlpha);
    if (GameObject* p = parts().failPanel.get()) p->SetActive(true);
    ShowFailPanelProgress();
    if (Button* b = reviveButton.get()) b->gameObject()->SetActive(ads::OffersVideos());
}

void LevelBoard::ShowFailPanelProgress() {
    FailPanelLetters panel;
    panel.parent = failPanelTilesParent.get();
    panel.tileTemplate = failPanelTileTemplate;
    panel.sentence = failProgressText.get();
    panel.rowsCounted = static_cast<int>(rows.size());
    panel.ignoreCase = true;
    panel.destroyLastFirst = true;
    // The right-place mark's colours by role, so that a change of look re-colours the letters shown.
    panel.found.textColor = correctState ? Paint(Role::TileInkOnCorrect) : Paint(Color::White());
    if (correctState) panel.found.imageColor = Paint(Role::Correct);
    panel.notFound.imageColor = kNotFound;
    panel.popDelay = kFailTileDelay;
    panel.popSeconds = kFailTileSeconds;
    panel.sentenceFormat = "You found {0}/{1} letters!";
    ShowFailPanelLetters(panel);
}

void LevelBoard::OnReviveButtonPressed() {
    engine().log().Info("🎬 Revive pressed - playing ad");
    // Without an ad service there is no ad to watch: the button stays usable.
    if (!ads::Available()) return;
    if (Button* b = reviveButton.get()) b->interactable = false;
    Ref<LevelBoard> self = this;
    ads::ShowRewardedAd([self] {
        if (LevelBoard* b = self.get()) b->ReviveWord();
    });
}

void LevelBoard::ReviveWord() {
    if (GameObject* p = parts().failPanel.get()) p->SetActive(false);
    RestoreGroup(parts().dimmingGroup.get());
    SetPhase(Phase::Entering);
    hasFailed = false;
    SetEnabled(true);
    ClearBoard();
    if (!rows.empty())
        if (Row* first = rows[0].get())
            if (Tile* t = first->TileAt(0)) t->SetState(availableForInputState);
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        SetSubmitInteractable(true);
    }
}

// ---- boosters ----

void LevelBoard::OnLetterRevealed(char letter, int position) {
    (void)position;
    // Its tile already shows it found; here its key does too, at once.
    UpdateKeyboardState(letter, correctState);
}

// ---- panels and leaving ----

void LevelBoard::GoBack() {
    engine().LoadScene(Menu);
    ads::HideMRec();
}

std::string LevelBoard::ResultShareText() const {
    const std::vector<PlayedRow> played = ScoredRows();
    if (played.empty() || (phase() != Phase::Won && phase() != Phase::Lost)) return {};
    const int rowCount = static_cast<int>(rows.size());
    const std::string score =
        phase() == Phase::Won ? fmt::format("{}/{}", played.size(), rowCount) : fmt::format("X/{}", rowCount);
    return ModeShareText(fmt::format("Levels \u00B7 level {}", playedLevel_), score, played, StoredShareOptions());
}

void LevelBoard::DumpFields(nlohmann::json& out) const {
    WordBoard::DumpFields(out);
    out["rows"] = rows.size();
    out["hasFailed"] = hasFailed;
}

}  // namespace glimra
