#pragma once
// The endless board: five-letter words one after another, a grid that grows by a row for every valid guess
// until the word is found, 50 coins a win and a level number that rises with every next word.

#include <string>
#include <vector>

#include "core/keyboard.h"
#include "core/word_board.h"
#include "core/word_lists.h"

namespace glimra {

class EndlessBoard : public WordBoard {
public:
    EndlessBoard();

    /// The hidden words, the accepted five-letter guesses and the accepted four-letter guesses.
    WordList solutions, validWords, validFourLetterWords;
    /// Letters typed (either keyboard) and revealed into the active row, less the letters erased; Enter
    /// submits once it reaches the row's length. It starts again with every row and every word.
    int lettersInRow = 0;
    /// The template every row is a copy of: one object carrying a Row and its five tiles, all the same height.
    std::string rowTemplate;
    /// The container the rows hang in, set by whoever builds the board; its parent may carry the scrolling view.
    Ref<GameObject> rowsContainer;
    /// The main menu's scene.
    std::string Menu = "MainMenu";

    /// The endless level number.
    Ref<Text> levelLabel;
    /// The win panel's label of the word found, and of its meaning (hidden when none is known).
    Ref<Text> completeWordText;
    Ref<Text> completeMeaning;

    /// Loads the three word lists; a missing one logs an error and stays as it was.
    void LoadData();
    bool IsValidWord(const std::string& guess) override;

    /// A uniformly random hidden word from `solutions`, lower-cased and trimmed.
    void SetRandomWord();
    /// Every tile of every row empty; input back to row 0.
    void ClearBoard();
    /// A new word on a grid of one fresh row, the keys white again.
    void NewGame();
    /// Adds a copy of the row template below the others and makes it the active row, popping its tiles in
    /// over 0.5 s. The rows container grows to hold every row, 10 units apart.
    void GenerateNewRow();
    void ResetInputForNewRow();

    /// The win panel, 1 s after a win: it pops in, then the next-word button.
    void ShowWinPanel();
    /// The interstitial 2 s after a win.
    void ShowInterstitialAd();
    /// The next word: one level up, a new word on a single row, the keys white again.
    void NextWord();
    /// Stores "EndlessLevel" one higher (flushed) and shows it.
    void IncreaseLevel();
    /// The same word again from row 0; the rows stay, emptied.
    void TryAgain();
    /// Every key back to rest and to white: the scored colours and the black of removed letters go.
    void ResetKeyboardState() { ResetKeys(KeyRest::White); }

    /// Back to the main menu.
    void GoBack();
    /// What the win panel shares: the level, the rows the word took and their marks.
    std::string ResultShareText() const;

    /// The container the rows hang in (nullptr when none was set or it is gone).
    GameObject* RowsContainer() const { return rowsContainer.get(); }

    const char* TypeName() const override { return "Boardsecond"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

    void OnGuessAccepted(Row* row) override;
    void OnWin() override;
    void OnLastRowPlayed() override;
    void OnInputMoved(int delta, bool onScreen) override;
    void OnEnterPressed(const Row& row) override;
    void OnLetterRevealed(char letter, int position) override;

private:
    Routine StartUp();
    /// The remove-letters lists of a new word: every letter it lacks, none removed yet.
    void ResetRemovableLetters();
    void DestroyRows();
    void PopIn(Row* row);
    /// Scrolls the rows view so the active row shows.
    void KeepActiveRowInView();
    void ShowLevel();
};

}  // namespace glimra
