#pragma once
// The level board: a random five-letter word on a fixed grid of rows. A win shows the win panel and an MREC over
// the dimmed game and moves the level on; a last row without a win shows the fail panel with the letters found and
// offers one revive per visit through a rewarded ad. A win pays no coins.

#include <string>
#include <vector>

#include "core/keyboard.h"
#include "core/word_board.h"
#include "core/word_lists.h"

namespace glimra {

class LevelBoard : public WordBoard {
public:
    LevelBoard();

    /// The hidden words ("official_glimra_common") and the accepted guesses ("official_glimra_all").
    WordList solutions, validWords;

    /// Shown when a win fills the progress bar; hidden when a new word starts.
    Ref<GameObject> rewardImage;
    Ref<Text> levelLabel;
    /// The progress bar towards the next reward (fill amount 0..1).
    Ref<Image> fillImage;
    /// The scene GoBack loads.
    std::string Menu = "MainMenu";

    /// The fail panel: one small tile per letter of the word, made from a registered template (an image on
    /// itself and an advanced label among its children), and the found-letters sentence.
    Ref<GameObject> failPanelTilesParent;
    std::string failPanelTileTemplate;
    Ref<Text> failProgressText;
    /// The revive button; its press is bound at start-up.
    Ref<Button> reviveButton;
    /// True from a failure until a revive or a new word (the Lost phase), kept for inspection.
    bool hasFailed = false;
    /// Shown when a new word starts, hidden on a win.
    std::vector<Ref<GameObject>> buttonsToHide;

    /// Reads both word lists; a missing list of hidden words logs "Failed to load word list".
    void LoadData();
    /// A uniformly random hidden word, lower-cased and trimmed; none when no list is loaded.
    void SetRandomWord();
    /// A new word from row 0: panels and the MREC hidden, the game undimmed, keys white, `buttonsToHide` shown.
    void NewGame();
    /// Every tile of every row empty; input back to row 0.
    void ClearBoard();
    /// Every key image white, every key label black, every key at scale 1.
    void ResetKeyboardState() { ResetKeys(KeyRest::White); }

    /// Ends the word: the fail panel with the letters found and the revive button. A second call before a
    /// revive or a new word does nothing.
    void FailGame() override;
    /// Fills the fail panel with one tile per letter of the word, the found ones coloured, popping in 0.03 s
    /// apart on unscaled time, and the found-letters sentence.
    void ShowFailPanelProgress();
    /// Asks for a rewarded ad whose reward revives the word; the revive button then stays unusable.
    void OnReviveButtonPressed();
    /// The reward of the revive: the same word again from an empty grid; keys and boosters stay.
    void ReviveWord();

    /// Loads the `Menu` scene and hides the MREC.
    void GoBack();
    /// What the win and fail panels share: the level, the rows the word took ("X" for a loss) and their marks.
    std::string ResultShareText() const;
    /// The win panel's meaning of the word (hidden when none is known).
    Ref<Text> completeMeaning;

    const char* TypeName() const override { return "BoardThird"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

    bool IsValidWord(const std::string& guess) override;
    void OnWin() override;
    void OnLetterRevealed(char letter, int position) override;

private:
    void ShowLevel();
    /// The level moves on: "LevelCurrent" + 1, the bar a fifth fuller; a full bar grants a reveal booster.
    void AdvanceLevel();
    /// The level of the word last won or lost.
    int playedLevel_ = 1;
};

}  // namespace glimra
