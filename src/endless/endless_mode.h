#pragma once
// The endless mode: five-letter words one after another, a grid that grows by a row for every valid guess until
// the word is found, 50 coins a win and a level number that rises with every next word.

#include <string>

#include "core/board_mode.h"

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
    /// The next word: one level up, a new word on a single row, the keys white again.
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
    void PopIn(Row* row);
    /// Scrolls the rows view so the active row shows.
    void KeepActiveRowInView();
    void ShowLevel();
};

}  // namespace glimra
