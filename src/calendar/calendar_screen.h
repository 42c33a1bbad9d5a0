#pragma once
// The daily-challenge screen: the player picks a word length (4 to 7) and a day of the month calendar, then
// starts that day's challenge. Every day of the year has its own word per length: line k of the length's
// 365-word list is the word of day k of the year. The choice opens the daily game as a DailyPick, and its length and
// day are stored under the "Glimra" and "ActiveYearDay" keys. Earlier days not yet won, and failed days, start
// through a rewarded video.

#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "core/look.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class CalendarScreen : public Behaviour {
public:
    /// The month calendar of the screen.
    Ref<Calendar> calendar;
    /// Months moved back, counted down from `monthsBack` (the current month) to 0 (the oldest reachable).
    int currentIndex = 0;
    /// The length buttons, 4 to 7 letters.
    Ref<Button> fourLetters, fiveLetters, sixLetters, sevenLetters;
    /// How many months before the current one the player may open.
    int monthsBack = 12;
    /// The selected date's parts, filled by UpdateDate.
    int day = 0, month = 0, year = 0;
    Ref<Button> nextMonth, prevMonth;
    /// The alpha of an arrow's canvas group (when it has one) while the arrow cannot be pressed.
    float disabledArrowAlpha = 0.35f;
    /// The daily words of the current length, in file order; a dropped line is an empty entry.
    std::vector<std::string> words;
    /// The current word length.
    int lengthOfLetters = 0;
    std::string fourLetterWordFile = "fourletter";
    std::string fiveLetterWordFile = "five_letter_word";
    std::string sixLetterWordFile = "six_letter_word";
    std::string sevenLetterWordFile = "seven_letter_word";
    /// The word of the challenge this screen last started, lower-case letters; empty until one starts.
    std::string startedWord;
    /// The two start buttons; at most one shows.
    Ref<Button> playButton, playWithVideo;

    /// Shown instead of both start buttons while the current length's list has no words.
    Ref<GameObject> noWordsMessage;
    /// Looks of the length buttons: the chosen one and the others (button image, caption).
    Paint chosenLengthColor = Color::Black();
    Paint chosenLengthTextColor = Color::White();
    Paint lengthColor = Color::White();
    Paint lengthTextColor = Color::Black();

    /// Replaces `words` with the lines of text resource `fileName`, each line that is not a word of the file's
    /// length left empty in its place (with a warning); logs what it found.
    void LoadWords(const std::string& fileName);
    /// Moves the calendar `direction` months (-1 back, 1 forward) and updates the navigation buttons.
    void ChangeMonth(int direction);
    /// Previous is interactable unless at the oldest month, next unless at the current one.
    void CheckForNavButtons();
    /// Copies the calendar's selected date into `day`, `month` and `year`.
    void UpdateDate();
    /// 1-based day of the year: 1 January is 1, 31 December 365 or 366.
    static int GetDayOfTheYear(const DateTime& dateTime);
    /// Word length `n` (4..7): loads its list when it is not the current one and redraws the month in its
    /// progress; stores nothing.
    void ChangeLength(int n);
    /// Shows the start button the selected day takes, or neither (and `noWordsMessage`) without words.
    void UpdateStartButtons();
    /// Starts the selected day's challenge: stores its length and day of the year and opens the daily game with
    /// its date, length and word. Without words it logs an error and starts nothing.
    void PlayButton();
    /// Starts the selected day's challenge once a rewarded video was watched to the end.
    void PlayWithRewardedVideo();
    /// Back to the main menu (at the end of this frame).
    void BackToMenu();

    const char* TypeName() const override { return "CalendarScreen"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    const std::string* WordFileOf(int length) const;
    /// The word length of daily list `fileName`; the current length for a file that is none of the four.
    size_t LengthOfFile(const std::string& fileName) const;
    void MarkChosenLength();
};

}  // namespace glimra
