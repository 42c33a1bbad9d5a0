#pragma once
// The daily board: plays the word the calendar chose for one day, at four to seven letters.

#include <optional>
#include <string>
#include <vector>

#include "core/daily_keys.h"
#include "core/keyboard.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/word_board.h"
#include "core/word_lists.h"
#include "daily/daily_challenge_data.h"

namespace glimra {

class DailyBoard : public WordBoard {
public:
    /// `pick`: the day a player picked, played as it says; without one the board plays today at the stored length
    /// ("Glimra"), with the day's own word.
    explicit DailyBoard(std::optional<DailyPick> pick = {});

    WordList solutions, validWords, validFourLetterWords, validSixLetterWords, validSevenLetterWords;
    /// Every accepted guess of four, six and seven letters (supersets of the daily lists).
    WordList fourLetterAll, sixLetterAll, sevenLetterAll;
    bool isFourLetterMode = false, isSixLetterMode = false, isFiveLetterMode = false;

    /// The line under the grid that says only listed words count.
    Ref<GameObject> invalidEntries;
    std::string Menu = "MainMenu";
    std::string Calender = "Calendar";
    /// The saved attempt of the day being played, and the keys of its two stored entries.
    DailyChallengeData data;
    std::string uniqueKey, uniqueKeyForProgress;
    /// The fail panel: one small tile per letter of the word, copied from the template, and the count found.
    Ref<GameObject> failPanelTilesParent;
    std::string failPanelTileTemplate;
    Ref<Text> failProgressText;
    /// The win panel's label of the coins won, and of the word.
    Ref<Text> completeCoinsText, completeWordText;
    /// The win panel's line above the word: whose word it was, today's or that of the day played.
    Ref<Text> completeCaptionText;
    /// The win panel's meaning of the word (hidden when none is known).
    Ref<Text> completeMeaning;
    /// The top bar's title: the day and length played, in a font that fits kit::kBoardTitleWidth.
    Ref<Text> title;

    /// A finished day reopened: the strip over the top of the grid that says how it ended, with its answer and
    /// meaning (won, or lost once asked for), and its buttons: share, retry through a rewarded video and show the
    /// word (lost). `playControls` are hidden while it shows (the boosters and the help buttons).
    Ref<GameObject> finishedDay;
    Ref<Text> finishedStatus, finishedWord, finishedMeaning;
    Ref<GameObject> finishedShareButton, retryButton, showWordButton;
    std::vector<Ref<GameObject>> playControls;

    /// Loads the word lists of the board's own length; the lists of another length are read the first time a
    /// guess or a draw of that length needs them. A list whose resource is missing stays as it was (empty). A
    /// missing or empty "official_glimra_all" is an error line.
    void LoadData();
    bool IsValidWord(const std::string& wordToCheck) override;

    void ReduceToFour() { ReduceTo(4); }
    void ReduceToFive() { ReduceTo(5); }
    void ReduceToSix() { ReduceTo(6); }
    /// Every tile empty, no input position; back to the first row.
    void ClearBoard();
    void NewGame();
    void TryAgain();
    /// A new hidden word: the picked day's word when the board was opened with one, else one drawn from the lists of
    /// the board's length.
    void SetRandomWord();

    void GoBack();

    /// Writes the attempt under `uniqueKey`; with `clear`, starts a new empty record and deletes the entry. Does
    /// nothing on a board without a word.
    void UpdateData(bool clear);
    /// Writes `progressStatus` under `uniqueKeyForProgress`; nothing on a board without a word.
    void UpdateProgress(ProgressStatus progressStatus);
    ProgressStatus StoredProgress() const;

    void ShowWinPanel();
    void ShowInterstitialAd();
    void ShowFailPanelProgress();
    void OnReviveButtonPressed();
    void ReviveGame();

    /// The reopened lost day's retry: a fresh game of the same word once a rewarded video was watched.
    void RetryFinishedDay();
    /// The reopened lost day's answer and meaning; the day stays lost.
    void ShowTheWord();
    /// The text the day's stored result is shared as; empty without one.
    std::string ShareTextOfDay() const;
    /// The stored result of the day played (read at start-up, replaced when a game ends).
    const std::optional<GameResult>& dayResult() const { return result_; }
    /// True while a finished day is shown as it ended: nothing is played, charged or paid.
    bool showingFinishedDay() const { return showingFinished_; }
    /// True when the game in play keeps to hard mode: fixed by its first row, else the stored setting.
    bool hardMode() const;
    /// A change of the hard-mode setting while a game is under way waits for the next one, and says so.
    void OnSettingChanged(std::string_view key) override;

    /// True when no word could be found for the day: the day cannot be played, every input is ignored, the board
    /// stays disabled and nothing of the day (attempt or progress) is written.
    bool noWord() const { return phase() == Phase::NoWord; }

    const char* TypeName() const override { return "Board"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

    void OnGuessAccepted(Row* row) override;
    void OnLetterRemoved(char letter) override;
    void OnLetterRevealed(char letter, int position) override;
    void OnWin() override;
    void FailGame() override;
    std::string RefusalOf(const std::string& guess) override;

private:
    void ReduceTo(int n);
    /// Back to entering, enabled; nothing on a day without a word.
    void Restart();
    void ChooseWord(int length, int day);
    void ReplaySavedAttempt();
    /// Shows the finished day as it ended (won or lost) without starting a game.
    void ShowFinishedDay(bool won);
    /// The fresh game a retry of a lost day starts.
    void StartRetry();
    /// Stores the result of the game just ended, in the frame that stores its progress.
    void StoreDayResult(bool won);
    /// The word of the finished day shown: the one its result was played on, else the day's.
    const std::string& Answer() const;
    void ReadSavedAttempt();
    void StartWinSequence();
    /// The win panel's caption for the day played, in the device's language for the month.
    std::string WinCaption() const;
    /// Reads the lists of `wordLength` letters once per board, on first use.
    void LoadListsOf(size_t wordLength);
    bool fourListLoaded_ = false, sixListLoaded_ = false, sevenListLoaded_ = false;
    /// Bit n: the lists of n letters have been read.
    unsigned listsRead_ = 0;
    /// The day was already Completed when the board opened: it stays Completed and pays no second win.
    bool completedBefore_ = false;
    /// The day played: the date of its word, of its saved attempt and of its progress; and its word length.
    Date wordDay_;
    int length_ = 5;
    std::optional<GameResult> result_;
    bool showingFinished_ = false;
    /// A booster helped in the game being played.
    bool boostersUsed_ = false;
    /// The game being played follows a loss of the day (a revive or a retry).
    bool afterLoss_ = false;
    /// The game's hard mode, once its first row fixed it (`modeFixed_`).
    bool hardMode_ = false;
    bool modeFixed_ = false;
    /// The day picked to play, when the board was opened with one.
    std::optional<DailyPick> pick_;
};

}  // namespace glimra
