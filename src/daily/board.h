#pragma once
// The daily board: plays the word the calendar chose for one day, at four to seven letters.

#include <string>
#include <vector>

#include "core/keyboard.h"
#include "core/word_board.h"
#include "core/word_lists.h"

namespace glimra {

class Board : public WordBoard {
public:
    /// The live daily board; set when a board wakes and no live one is registered.
    static Ref<Board> instance;

    WordList solutions, validWords, validFourLetterWords, validsixLetterWords, validSevenLetterWords;
    /// Every accepted guess of four, six and seven letters (supersets of the daily lists).
    WordList fourLetterAll, sixLetterAll, sevenLetterAll;
    bool isFourLetterMode = false, isSixLetterMode = false, isFiveLetterMode = false;

    Ref<GameObject> tryAgainButton, newWordButton;
    Ref<GameObject> completeImage, failImage;
    Ref<GameObject> invalidEnteries;
    Ref<Text> actualWord;
    Ref<Text> UserMoney, Booster, Boom;
    Ref<GameObject> instructionPanel, hintPanel;
    Ref<GameObject> glimraCanvas, datesCanvas;
    Ref<Button> showLetter;
    std::string Menu = "MainMenu";
    std::string Calender = "Calendar";
    Ref<CanvasGroup> Bluring;
    float alphaValue = 0.35f;
    /// Shown, with input blocked, when no word for the chosen day and length can be found.
    Ref<GameObject> noWordMessage;
    std::string uniqueKey, uniqueKeyForProgress;

    /// Loads the word lists; a list whose resource is missing stays as it was (empty).
    void LoadData();
    bool IsValidWord(const std::string& wordToCheck) override;

    void ReduceToFour() { ReduceTo(4); }
    void ReduceToFive() { ReduceTo(5); }
    void ReduceToSix() { ReduceTo(6); }
    /// Every tile empty, no input position; back to the first row.
    void ClearBoard();
    void NewGame();
    void TryAgain();
    void index();
    /// The hidden word from the calendar screen's hand-off, lower-cased.
    void selectdateword();
    /// A random hidden word (the main menu calls it on a live board).
    void SetRandomWord();

    void showinstruction();
    void hindinstruction();
    void showhint();
    void Hidehint();
    void glimra();
    void backtodateselection();

    /// True when no word could be found for the day: every input is ignored.
    bool noWord() const { return noWord_; }

    const char* TypeName() const override { return "Board"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    std::vector<Ref<Button>> LetterButtons() const override;
    void OnWin() override;
    void FailGame() override;

private:
    void ReduceTo(int n);
    void RefreshLabels();
    void ChooseWord(int length, int day);
    void OpenPanel(GameObject* panel, float fadeSeconds);
    void ClosePanel(GameObject* panel);
    bool fourListLoaded_ = false, sixListLoaded_ = false, sevenListLoaded_ = false;
    bool noWord_ = false;
};

}  // namespace glimra
