#pragma once
// The year calendar: a whole year as twelve month blocks of date buttons, today highlighted, and the word of
// the picked date played on the daily board. Every day of the year has its own word per length: line k of the
// length's 365-word list is the word of day k. The play button opens the daily game with the picked date, its
// length and its word (a DailyPick).

#include <memory>
#include <string>
#include <vector>

#include "core/daily_keys.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class CalendarGenerator : public Behaviour {
public:
    /// The registered template copied once per date: a button, an image, a text label and a DateButtonSetup,
    /// and a child named kPickMarkName that is shown on the picked date only.
    std::string dateButtonTemplate;
    /// The name of the date button's child that marks the picked date.
    static constexpr const char* kPickMarkName = "selected";
    /// The date button's children that show the day's progress at the chosen length, in the month calendar's
    /// colours and marks: an image (hidden while the day is unplayed) and a text label.
    static constexpr const char* kDayStateName = "DayState";
    static constexpr const char* kDayMarkName = "Mark";
    /// Holds the month blocks; not read here.
    Ref<GameObject> allMonthsParent;
    /// The twelve month containers, January first. Each holds its title label on itself and its date buttons as
    /// its children (clearing removes the children, the title stays).
    std::vector<Ref<GameObject>> monthParents;
    /// Not read here.
    Ref<Text> selectedWordText;
    Ref<Button> fourLetterWordButton, fiveLetterWordButton, sixLetterWordButton, sevenLetterWordButton;
    /// The start button; its click action is replaced on every valid pick.
    Ref<Button> playButton;
    /// Not read here.
    Ref<Button> playWithVideoButton;
    /// Marks today's button; `PreviousSprite` keeps that button's own sprite to give it back.
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> PreviousSprite;
    std::string fourLetterWordFile = "fourletter";
    std::string fiveLetterWordFile = "five_letter_word";
    std::string sixLetterWordFile = "six_letter_word";
    std::string sevenLetterWordFile = "seven_letter_word";
    /// The year that is built.
    int currentYear = 2024;
    /// The loaded daily words, in file order; a dropped line is an empty entry.
    std::vector<std::string> words;
    /// The word of the last valid pick; empty until one.
    std::string pickedWord;
    /// Today's button, when the built year contains today.
    Ref<Button> CurrentDateButton;
    /// True from 2 seconds after today's button was marked: from then on a pick restores its sprite.
    bool restoresTodaysSprite = false;
    /// The length of the loaded words, 4..7; handed to the daily board with the pick.
    int lengthOfLetters = 5;

    /// Loads daily word list `fileName` into `words` (file order, each line that is not a word of the file's length
    /// left empty in its place, with a warning), logging a missing resource or a count other than 365.
    void LoadWords(const std::string& fileName);
    /// Rebuilds all twelve months of `year`: titles, placeholders before each 1st, one button per date (later
    /// dates greyed and not interactable), today's button enlarged and marked. Writes every date's "_played" key.
    void GenerateFullYearCalendar(int year);
    /// Picks the date with zero-based running index `dayOfYear` of the built year: its word becomes
    /// `pickedWord`, its button shows the pick mark (the only one shown) and the play button starts it.
    /// A day beyond the end of `words` (31 December of a leap year, a short list), or whose line was dropped, takes
    /// the middle word. An index outside the built year, or a pick with no words loaded, is only logged.
    void OnDateButtonClick(int dayOfYear);
    /// Picks today's day of the year (in whatever year was built).
    void SetCurrentDateWord();
    /// Marks today's button with `selectedSprite`; 2 seconds of game time later ChangeBool runs.
    void ChangeToggleSelectedSprite();
    void ArmTodaysSpriteRestore();
    /// Gives today's button its own sprite back.
    void ChangeToPreviousSprite();
    /// Removes every child of `datesParent`; they read as gone at once and are released at the end of the frame.
    void ClearDates(GameObject* datesParent);
    /// ClearDates on every month container.
    void ClearCalendar();
    /// A length button: loads the `length`-letter list (4..7), stores it as "Glimra", shows that length's progress
    /// and picks today again.
    void ChangeLength(int length);
    /// Colours every date up to today by its stored progress at `lengthOfLetters`.
    void ShowProgress();
    /// The progress date button `index` of the built year shows (Unplayed before ShowProgress, or out of range).
    ProgressStatus ShownProgress(int index) const;
    /// Today's number in the ink that reads on what today's button shows: light on its accent fill.
    void ShadeTodaysNumber();

    const char* TypeName() const override { return "CalendarGenerator"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    /// The play button's action for running index `dayOfYear` of the built year.
    void StartPickedDate(int dayOfYear);
    /// The word of running index `dayOfYear` (>= 0): its line of `words`, or the middle one when the index runs
    /// past the list's end or its line was dropped (WordOfDay); null when no words are loaded.
    const std::string* WordFor(int dayOfYear) const;
    /// The word length of daily list `fileName`; the current length for a file that is none of the four.
    size_t LengthOfFile(const std::string& fileName) const;
    /// Shows the pick mark on the date button of running index `dayOfYear` and hides the one shown before.
    void MarkPick(int dayOfYear);

    int builtYear_ = 2024;
    /// The built date buttons by running index (empty where a copy failed).
    std::vector<Ref<Button>> dateButtons_;
    std::vector<ProgressStatus> shownProgress_;  // by date button, as ShowProgress last coloured it
    /// The pick mark shown now; empty before the first pick and once its button is gone.
    Ref<GameObject> shownMark_;
};

}  // namespace glimra
