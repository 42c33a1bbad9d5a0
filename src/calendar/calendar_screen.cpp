/*
 * Runs the daily-challenge screen between the length buttons, the month calendar and the start
 * buttons. Start hooks up the buttons and the calendar's change callback, then loads the stored
 * length's words and has the calendar draw itself. Length and month changes go to the calendar,
 * whose callback picks which start button shows; both start routes end in PlayButton, which turns
 * the selected date into a word and a DailyPick. The word list, the chosen length and the
 * calendar's own copy of that length have to change together.
 */
#include "calendar/calendar_screen.h"

#include <fmt/format.h>

#include <cassert>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "ads/ads.h"
#include "calendar/start_day.h"
#include "core/daily_keys.h"
#include "core/scene_names.h"
#include "core/word_lists.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace glimra {

namespace {

void SetShown(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->gameObject()->SetActive(shown);
}

// The listener holds a Ref and looks the screen up at each click, so a click that outlives the
// screen does nothing. A missing button is skipped.
template <class Fn>
void OnClick(const Ref<Button>& button, CalendarScreen* screen, Fn fn) {
    if (Button* b = button.get()) {
        b->onClick.AddListener([self = Ref<CalendarScreen>(screen), fn] {
            if (CalendarScreen* s = self.get()) fn(*s);
        });
    }
}

}  // namespace

void CalendarScreen::Start() {
    OnClick(nextMonth, this, [](CalendarScreen& s) { s.ChangeMonth(1); });
    OnClick(prevMonth, this, [](CalendarScreen& s) { s.ChangeMonth(-1); });
    OnClick(fourLetters, this, [](CalendarScreen& s) { s.ChangeLength(4); });
    OnClick(fiveLetters, this, [](CalendarScreen& s) { s.ChangeLength(5); });
    OnClick(sixLetters, this, [](CalendarScreen& s) { s.ChangeLength(6); });
    OnClick(sevenLetters, this, [](CalendarScreen& s) { s.ChangeLength(7); });
    Calendar* cal = calendar.get();
    assert(cal && "the daily-challenge screen needs its calendar");
    // Registered before the calendar is first updated below, so a change it reports then already
    // reaches UpdateStartButtons, which reads `words`; the list is therefore loaded before that
    // update too.
    cal->OnValueChanged.push_back([self = Ref<CalendarScreen>(this)] {
        if (CalendarScreen* s = self.get()) s->UpdateStartButtons();
    });

    lengthOfLetters = engine().prefs().GetInt(kWordLengthKey, 5);
    // A stored length outside 4..7 has no file: `words` is left as it was and no length button is
    // marked as chosen.
    if (const std::string* file = WordFileOf(lengthOfLetters)) LoadWords(*file);
    MarkChosenLength();

    cal->numberOfLetters = lengthOfLetters;
    cal->UpdateDateMonthYear();

    currentIndex = monthsBack;
    CheckForNavButtons();
}

const std::string* CalendarScreen::WordFileOf(int length) const {
    switch (length) {
        case 4:
            return &fourLetterWordFile;
        case 5:
            return &fiveLetterWordFile;
        case 6:
            return &sixLetterWordFile;
        case 7:
            return &sevenLetterWordFile;
        default:
            return nullptr;
    }
}

// The length comes from the file name because ChangeLength loads the new list while
// `lengthOfLetters` still holds the old length.
size_t CalendarScreen::LengthOfFile(const std::string& fileName) const {
    for (int n = 4; n <= 7; ++n)
        if (*WordFileOf(n) == fileName) return static_cast<size_t>(n);
    return static_cast<size_t>(lengthOfLetters);
}

void CalendarScreen::LoadWords(const std::string& fileName) { words = LoadDayList(fileName, LengthOfFile(fileName)); }

// `currentIndex` is not clamped here; the range 0..`monthsBack` is kept by CheckForNavButtons
// disabling the arrow at either end.
void CalendarScreen::ChangeMonth(int direction) {
    currentIndex += direction;
    if (Calendar* cal = calendar.get()) cal->SwitchMonth(direction);
    CheckForNavButtons();
}

void CalendarScreen::CheckForNavButtons() {
    bool previous = true, next = true;
    // With `monthsBack` 12 the screen opens at 12 with next off; one step back gives 11 with both
    // on, and at 0 previous goes off.
    if (currentIndex >= monthsBack)
        next = false;
    else if (currentIndex <= 0)
        previous = false;
    // A disabled arrow is dimmed too, so it does not look like one that can be pressed.
    for (auto [ref, on] : {std::pair{&prevMonth, previous}, std::pair{&nextMonth, next}}) {
        Button* b = ref->get();
        if (!b) continue;
        b->interactable = on;
        if (auto* group = b->gameObject()->GetComponent<CanvasGroup>()) group->alpha = on ? 1.0f : disabledArrowAlpha;
    }
}

void CalendarScreen::UpdateDate() {
    const Calendar* cal = calendar.get();
    assert(cal);
    day = cal->GetCurrentSetDay();
    month = cal->shownMonth.date.month;
    year = cal->shownMonth.date.year;
}

int CalendarScreen::GetDayOfTheYear(const DateTime& dateTime) { return DayOfYear(dateTime.date); }

void CalendarScreen::ChangeLength(int n) {
    assert(n >= 4 && n <= 7);
    // Pressing the current length again skips the reload but still repaints the buttons and
    // redraws the month.
    if (lengthOfLetters != n) {
        if (const std::string* file = WordFileOf(n)) LoadWords(*file);
    }
    lengthOfLetters = n;
    MarkChosenLength();
    if (Calendar* cal = calendar.get()) {
        // The calendar needs the new length before it redraws, since it shows the progress of that
        // length.
        cal->numberOfLetters = n;
        cal->UpdateCalendarByCurrentOpenMonthYear();
    }
}

void CalendarScreen::UpdateStartButtons() {
    // Without words there is no challenge to start, whatever the day's progress.
    if (CountWords(words) == 0) {
        SetShown(playButton, false);
        SetShown(playWithVideo, false);
        if (GameObject* m = noWordsMessage.get()) m->SetActive(true);
        return;
    }
    if (GameObject* m = noWordsMessage.get()) m->SetActive(false);
    const Calendar* cal = calendar.get();
    if (!cal) return;
    const ProgressStatus p = cal->GetProgressOfCurrentDate();
    const Date shown = cal->shownMonth.date;
    const Date selectedDate{shown.year, shown.month, cal->GetCurrentSetDay()};
    // Strictly before today, so today's challenge starts without a video. When videos are offered,
    // an unfinished yesterday shows the video button, while a failed or completed one shows the
    // plain play button.
    const bool past = selectedDate < engine().dates().Today();
    // A finished day opens as it ended, free; a lost one asks for its video only when the player retries it.
    const bool video =
        ads::OffersVideos() && past && (p == ProgressStatus::Unplayed || p == ProgressStatus::Unfinished);
    SetShown(playWithVideo, video);
    SetShown(playButton, !video);
}

void CalendarScreen::PlayButton() {
    // Has to come first: the date below is built from the fields it copies out of the calendar.
    UpdateDate();
    const DateTime date{Date{year, month, day}, 0, 0, 0};
    // Counted from 1, so 1 February gives 32.
    const int d = GetDayOfTheYear(date);
    // Beyond the list's end (day 366 of a leap year, a short list) or on a dropped line: the middle word.
    const std::string* word = WordOfDay(words, d);
    if (!word) {
        engine().log().Error(fmt::format("No {}-letter daily words to play on {}: the word list did not load.",
                                         lengthOfLetters, Format(date.date, "yyyy-MM-dd")));
        return;
    }
    startedWord = *word;
    StartDailyPick(DailyPick{date.date, lengthOfLetters, *word});
}

void CalendarScreen::PlayWithRewardedVideo() {
    if (!ads::Available()) {
        engine().log().Warning("no ad service: the rewarded video to start this day cannot be shown");
        return;
    }
    // The reward may come after this scene has gone; then there is nothing left to start.
    ads::ShowRewardedAd([self = Ref<CalendarScreen>(this)] {
        // PlayButton reads the calendar again at this point, so the day started is the one
        // selected when the reward arrives.
        if (CalendarScreen* s = self.get()) s->PlayButton();
    });
}

void CalendarScreen::BackToMenu() { engine().LoadScene(kMainMenuSceneName); }

void CalendarScreen::MarkChosenLength() {
    const Ref<Button>* buttons[] = {&fourLetters, &fiveLetters, &sixLetters, &sevenLetters};
    for (int i = 0; i < 4; ++i) {
        Button* b = buttons[i]->get();
        if (!b) continue;
        const bool chosen = lengthOfLetters == 4 + i;
        if (auto* image = b->gameObject()->GetComponent<Image>())
            SetPaint(image, chosen ? chosenLengthColor : lengthColor);
        // Repaints every text under the button, so a caption on a child object changes along with
        // the background.
        for (Text* t : b->gameObject()->GetComponentsInChildren<Text>())
            SetPaint(t, chosen ? chosenLengthTextColor : lengthTextColor);
    }
}

void CalendarScreen::DumpFields(nlohmann::json& out) const {
    out["lengthOfLetters"] = lengthOfLetters;
    out["currentIndex"] = currentIndex;
    // Counts list entries, including the empty ones left by dropped lines.
    out["words"] = words.size();
    out["selectedWordForDate"] = startedWord;
}

}  // namespace glimra
