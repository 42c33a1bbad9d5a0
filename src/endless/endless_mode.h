#pragma once
// The endless mode: five-letter words one after another, a grid that grows by a row for every valid guess until
// the word is found, 50 coins a win and a level number that rises with every word found. The word in play is kept
// with its rows and the letters paid for, so leaving and coming back plays it on.

#include <string>

#include "core/board_mode.h"
#include "core/economy.h"
#include "core/kept_game.h"

namespace glimra {

class EndlessMode final : public BoardMode {
public:
    /// The endless board: its lists, rules and cards.
    static BoardDefinition Definition();

    /// Letters typed (either keyboard) and revealed into the active row, less the letters erased; Enter
    /// submits once it reaches the row's length. It starts again with every row and every word.
    int lettersInRow = 0;
    /// The template every row is a copy of: one object carrying a Row and its five tiles, all the same height.
    std::string rowTemplate;
    /// The container the rows hang in, set by whoever builds the board; its parent may carry the scrolling view.
    Ref<GameObject> rowsContainer;
    /// The endless level number.
    Ref<Text> levelLabel;

    /// Adds a copy of the row template below the others and makes it the active row, popping its tiles in
    /// over 0.5 s. The rows container grows to hold every row, 10 units apart.
    void GenerateNewRow();
    /// The next word: a new word on a single row, the keys white again; one level up unless the word left was
    /// won (its win raised the level already).
    void NextWord();
    /// Stores "EndlessLevel" one higher (flushed) and shows it.
    void IncreaseLevel();
    /// The container the rows hang in (nullptr when none was set or it is gone).
    GameObject* RowsContainer() const { return rowsContainer.get(); }

    void Awake() override;
    void Start() override;
    void OnGuessAccepted(Row& row) override;
    void OnWin() override;
    void OnLastRowPlayed() override;
    void OnInputMoved(int delta, bool onScreen) override;
    void OnEnterPressed(const Row& row) override;
    void OnLetterRevealed(char letter, int position) override;
    void OnLetterRemoved(char letter) override;
    void OnCleared() override;
    void OnNewGame() override;
    void OnGameStarted() override;
    void OnTryAgain() override;
    void OnLeave() override;
    std::string ShareTitle() const override;
    void OnWinPanelUp() override;
    void DumpFields(nlohmann::json& out) const override;

private:
    Routine StartUp();
    /// Plays `game` on from where it was left.
    void Resume(const KeptGame& game);
    /// Stores "EndlessLevel" one higher (flushed), once per word.
    void RaiseLevelOnce();
    void PopIn(Row* row);
    /// Scrolls the rows view so the active row shows.
    void KeepActiveRowInView();
    void ShowLevel();

    GameKeeper keeper_{std::string(kEndlessGameKey)};
    /// The word in play has raised the level (it was won).
    bool levelRaised_ = false;
    /// The level the word last won was played at; 0: none won yet.
    int wonLevel_ = 0;
};

}  // namespace glimra
