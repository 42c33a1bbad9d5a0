#pragma once
// The levels mode: a random five-letter word on a fixed grid of rows. A win shows the win panel and an MREC over
// the dimmed game and moves the level on; a last row without a win shows the fail panel with the letters found and
// offers one revive per visit through a rewarded ad. A win pays no coins. The word in play is kept with its rows
// and the letters paid for, so leaving and coming back plays it on.

#include <string>
#include <vector>

#include "core/board_mode.h"
#include "core/economy.h"
#include "core/kept_game.h"

namespace glimra {

class LevelMode final : public BoardMode {
public:
    /// The levels board: its lists, rules and cards.
    static BoardDefinition Definition();

    /// Shown when a win fills the progress bar; hidden when a new word starts.
    Ref<GameObject> rewardImage;
    Ref<Text> levelLabel;
    /// The progress bar towards the next reward (fill amount 0..1).
    Ref<Image> fillImage;
    /// The revive button; its press is bound at start-up.
    Ref<Button> reviveButton;
    /// Shown when a new word starts, hidden on a win.
    std::vector<Ref<GameObject>> buttonsToHide;

    /// Asks for a rewarded ad whose reward revives the word; the revive button then stays unusable.
    void OnReviveButtonPressed();

    void Awake() override;
    void Start() override;
    void OnWin() override;
    void OnLost() override;
    void OnLetterRevealed(char letter, int position) override;
    void OnLetterRemoved(char letter) override;
    void OnInputMoved(int delta, bool onScreen) override;
    void OnGuessAccepted(Row& row) override;
    void OnNewGame() override;
    void OnGameStarted() override;
    void OnRevived() override;
    void OnTryAgain() override;
    void OnLeave() override;
    std::string ShareTitle() const override;
    void DumpFields(nlohmann::json& out) const override;

private:
    void ShowLevel();
    /// The level moves on: "LevelCurrent" + 1, the bar a fifth fuller; a full bar grants a reveal booster.
    void AdvanceLevel();
    /// Plays `game` on from where it was left.
    void Resume(const KeptGame& game);
    /// The level of the word last won or lost.
    int playedLevel_ = 1;
    GameKeeper keeper_{std::string(kLevelGameKey)};
};

}  // namespace glimra
