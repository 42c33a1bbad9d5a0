#pragma once
// The daily mode: plays the word the calendar chose for one day, at four to seven letters, saving the attempt
// as it goes, recording the day's result and keeping to hard mode.

#include <optional>
#include <string>
#include <vector>

#include "core/board_mode.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/scoring.h"
#include "daily/daily_challenge_data.h"

namespace glimra {

class DailyMode final : public BoardMode {
public:
    /// `pick`: the day a player picked, played as it says; without one the board plays today at the stored length
    /// ("Glimra"), with the day's own word.
    explicit DailyMode(std::optional<DailyPick> pick = {});

    /// The daily board: its lists, rules and cards.
    static BoardDefinition Definition();

    /// The line under the grid that says only listed words count.
    Ref<GameObject> invalidEntries;
    /// The saved attempt of the day being played, and the keys of its two stored entries.
    DailyChallengeData attempt;
    std::string attemptKey, progressKey;
    /// The win panel's label of the coins won, and its line above the word: whose word it was, today's or that of
    /// the day played.
    Ref<Text> winCoinsLabel, winCaption;
    /// The top bar's title: the day and length played, in a font that fits kit::kBoardTitleWidth.
    Ref<Text> title;

    /// A finished day reopened: the strip over the top of the grid that says how it ended, with its answer and
    /// meaning (won, or lost once asked for), and its buttons: share, retry through a rewarded video and show the
    /// word (lost). `playControls` are hidden while it shows (the boosters and the help buttons).
    Ref<GameObject> finishedDay;
    Ref<Text> finishedStatus, finishedWord, finishedMeaning;
    Ref<GameObject> finishedShareButton, retryButton, showWordButton;
    std::vector<Ref<GameObject>> playControls;

    /// The word length played.
    int wordLength() const { return length_; }

    /// Writes the attempt under `attemptKey`; with `clear`, starts a new empty record and deletes the entry. Does
    /// nothing on a board without a word.
    void StoreAttempt(bool clear);
    /// Writes `progressStatus` under `progressKey`; nothing on a board without a word.
    void UpdateProgress(ProgressStatus progressStatus);
    ProgressStatus StoredProgress() const;

    /// Asks for a rewarded ad whose reward revives the day.
    void OnReviveButtonPressed();
    /// The reopened lost day's retry: a fresh game of the same word once a rewarded video was watched. A retry is
    /// practice: its win pays nothing and the day stays lost. Not offered once the word was shown.
    void RetryFinishedDay();
    /// The reopened lost day's answer and meaning; the day stays lost, and is no longer offered a retry.
    void ShowTheWord();
    /// The text the day's stored result is shared as; empty without one.
    std::string ShareTextOfDay() const;
    /// The stored result of the day played (read at start-up, replaced when a game ends).
    const std::optional<GameResult>& dayResult() const { return result_; }
    /// True while a finished day is shown as it ended: nothing is played, charged or paid.
    bool showingFinishedDay() const { return showingFinished_; }
    /// True when the game in play keeps to hard mode: fixed by its first row, else the stored setting.
    bool hardMode() const;
    /// True when no word could be found for the day: the day cannot be played, every input is ignored, the board
    /// stays disabled and nothing of the day (attempt or progress) is written.
    bool noWord() const;

    void Start() override;
    void OnGuessAccepted(Row& row) override;
    void OnLetterRemoved(char letter) override;
    void OnLetterRevealed(char letter, int position) override;
    void OnInputMoved(int delta, bool onScreen) override;
    void OnWin() override;
    bool PaysForWin() const override;
    void OnLost() override;
    void OnRevived() override;
    void OnLeave() override;
    void OnWinPanelOpening() override;
    std::string RefusalOf(const std::string& guess) override;
    /// A change of the hard-mode setting while a game is under way waits for the next one, and says so.
    void OnSettingChanged(std::string_view key) override;
    std::optional<std::string> OwnWord() const override;
    void DumpFields(nlohmann::json& out) const override;

private:
    void ChooseWord(int length, int day);
    void ReplaySavedAttempt();
    /// Writes `letters` into `row` with the looks of `marks`, and colours their keys.
    void ShowMarks(Row& row, const std::string& letters, const std::vector<Mark>& marks);
    /// Shows the finished day as it ended (won or lost) without starting a game.
    void ShowFinishedDay(bool won);
    /// The fresh game a retry of a lost day starts.
    void StartRetry();
    /// Stores the result of the game just ended, in the frame that stores its progress.
    void StoreDayResult(bool won);
    /// Keeps a mark on the day's stored result (`result_`) without naming it the game finished last.
    void RewriteDayResult();
    /// The player knows the answer of the lost day: shown on request, or found on a retry. A retry would be no game.
    bool answerKnown() const { return result_ && (result_->wordShown || result_->solvedOnRetry); }
    /// The word of the finished day shown: the one its result was played on, else the day's.
    const std::string& Answer() const;
    void ReadSavedAttempt();
    /// Stores the letters typed and revealed into the active row when they differ from the saved attempt's.
    void StoreTypedLetters();
    /// Writes the saved attempt's revealed and typed letters back into row `rowIndex`, the active row of a
    /// replayed game.
    void RestoreEntry(int rowIndex);
    /// The win panel's caption for the day played, in the device's language for the month.
    std::string WinCaption() const;
    /// The day was already Completed when the board opened: it stays Completed and pays no second win.
    bool completedBefore_ = false;
    /// The day played: the date of its word, of its saved attempt and of its progress; and its word length.
    Date wordDay_;
    int length_ = 5;
    std::optional<GameResult> result_;
    bool showingFinished_ = false;
    /// A booster helped in the game being played.
    bool boostersUsed_ = false;
    /// The game being played is the revive of the day's first game, taken from its fail card: its rows join the
    /// lost ones in the day's result.
    bool revivingFirstGame_ = false;
    /// The game being played is practice after the day's first game was lost (a retry, or a revive after the
    /// first one): it pays nothing and leaves the day's result as it was, but for the mark of a find.
    bool practice_ = false;
    /// The game's hard mode, once its first row fixed it (`modeFixed_`).
    bool hardMode_ = false;
    bool modeFixed_ = false;
    /// The day picked to play, when the board was opened with one.
    std::optional<DailyPick> pick_;
};

}  // namespace glimra
