/*
 * Turns a year and month into 42 drawn cells, with each day's colour and mark read from the
 * preference store for the current word length. Every drawing goes through UpdateCalendar, which
 * builds the cells the first time and later only redraws them, then greys the days after today,
 * marks the selected cell and calls the listeners. The selection is a cell index, not a date, so
 * callers that change the month work out the index before drawing. Clicks skip the redraw: they
 * move the marker between cells and notify the same listeners.
 */
#include "calendar/calendar.h"

#include <cassert>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "core/record.h"
#include "core/scene_kit.h"
#include "platform/prefs.h"

namespace glimra {

namespace {

constexpr Paint kLabelInk = Role::DayInk;
constexpr Paint kFutureInk = Role::DayFutureInk;

// Colours compare equal when they are this close, summed over the squares of the four channel differences.
bool SameColor(Color a, Color b) {
    // The limit amounts to a distance of about 0.00001, so a single 8-bit step in one channel
    // (1/255, squared about 0.000015) already counts as a different colour.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

void Show(const Ref<Image>& image, bool shown) {
    if (Image* i = image.get()) i->gameObject()->SetActive(shown);
}

bool IsShown(const Ref<Image>& image) {
    const Image* i = image.get();
    return i && i->gameObject()->activeSelf();
}

}  // namespace

// The game's own tones of green, amber and red, light enough for the black day numbers.
bool Calendar::ProgressColor(ProgressStatus status, Color* out) {
    Paint paint = Color::White();
    // The white start value never reaches the caller: it is either overwritten by the palette
    // paint or dropped here with `out` untouched.
    if (!ProgressPaint(status, &paint)) return false;
    *out = paint.Get();
    return true;
}

bool Calendar::ProgressPaint(ProgressStatus status, Paint* out) {
    // There is no default case, so a value outside the four falls through to the false below. Such
    // values can arrive because GetProgress casts the stored integer without checking it.
    switch (status) {
        case ProgressStatus::Unplayed:
            *out = Role::DayUnplayed;
            return true;
        case ProgressStatus::Unfinished:
            *out = kit::kDayStarted;
            return true;
        case ProgressStatus::Failed:
            *out = kit::kDayMissed;
            return true;
        case ProgressStatus::Completed:
            *out = kit::kDaySolved;
            return true;
    }
    return false;
}

const char* Calendar::ProgressMark(ProgressStatus status) { return DayStateMark(status); }

// ---- Day ----

Calendar::Day::Day(int dayOfMonth_, Color dayColor_, GameObject* obj_, DayState daysState, ProgressStatus progress)
    : dayOfMonth(dayOfMonth_), progressValue(progress), obj(obj_), dayState(daysState) {
    (void)dayColor_;  // the cell's colour always comes from its progress
    assert(obj_ && "a calendar cell needs its object");
    // Child order is a contract with the scene: child 0 becomes the background and child 1 the
    // marker, and both are indexed without a further check.
    assert(obj_->children().size() >= 2 && "a calendar cell needs a background and a marker child");
    button = obj_->GetComponent<Button>();
    bg = obj_->children()[0]->GetComponent<Image>();
    selected = obj_->children()[1]->GetComponent<Image>();
    textNo = obj_->GetComponentInChildren<Text>(true);
    // The mark is optional; without a "Mark" child the reference stays empty and drawing skips it.
    if (GameObject* m = obj_->Child("Mark")) mark = m->GetComponent<Text>();
    UpdateDay(dayOfMonth, false);
    // This full drawing must come last, because it rewrites the number that the call above set and
    // adds the paints, visibility and mark.
    UpdateDay(dayState, dayOfMonth, progress);
}

void Calendar::Day::UpdateDay(DayState state, int newDayOfMonth, ProgressStatus progressStatus) {
    dayOfMonth = newDayOfMonth;
    Paint c = Color::White();
    // Marker and background get the same paint, so the colour stays right whichever of the two is
    // visible. An unknown progress value leaves both as they were.
    if (ProgressPaint(progressStatus, &c)) {
        if (Image* i = selected.get()) SetPaint(i, c);
        if (Image* i = bg.get()) SetPaint(i, c);
    }
    const bool interactable = state == DayState::SELECTED || state == DayState::CAN_BE_SELECTED;
    // At most one of the two images is visible: the marker for the selected day, the background
    // for other days of the month, neither for a hidden cell.
    Show(selected, state == DayState::SELECTED);
    Show(bg, state == DayState::CAN_BE_SELECTED || state == DayState::FUTURE_DAY);
    if (Button* b = button.get()) b->interactable = interactable;
    if (Text* t = textNo.get()) {
        // The empty text is also how DayName recognises a cell that shows no day.
        t->text = state == DayState::HIDE ? std::string() : std::to_string(dayOfMonth + 1);
        SetPaint(t, state == DayState::FUTURE_DAY ? kFutureInk : kLabelInk);
    }
    if (Text* m = mark.get()) {
        // A value outside the four keeps the mark it had, as it keeps its colour.
        Color known;
        if (state == DayState::HIDE)
            m->text.clear();
        else if (ProgressColor(progressStatus, &known))
            m->text = ProgressMark(progressStatus);
    }
}

// Redraws from the stored fields, so `progressValue` must be up to date before this is called.
void Calendar::Day::UpdateDay(DayState state) { UpdateDay(state, dayOfMonth, progressValue); }

void Calendar::Day::UpdateDay(int newDayOfMonth, bool showDimmed) {
    dayOfMonth = newDayOfMonth;
    Text* t = textNo.get();
    if (!t) return;
    const bool lit = SameColor(dayColor, Color(1, 1, 1, 1)) || SameColor(dayColor, Color(0, 1, 0, 1));
    t->text = lit ? std::to_string(dayOfMonth + 1) : std::string();
    if (showDimmed) t->text = std::to_string(dayOfMonth + 1);
}

// ---- Calendar ----

Calendar::Calendar() : shownMonth(engine().dates().Now()) {}

void Calendar::Start() { UpdateDateMonthYear(); }

void Calendar::UpdateDateMonthYear() {
    const Date today = engine().dates().Today();
    // The index is set before drawing because UpdateCalendar selects whatever index it finds. In a
    // month that starts on a Wednesday (3), the 14th is cell 3 + 14 - 1 = 16.
    selectedIndex = GetMonthStartDay(today.year, today.month) + today.day - 1;
    UpdateCalendar(today.year, today.month);
}

void Calendar::UpdateCalendarByCurrentOpenMonthYear() { UpdateCalendar(shownMonth.date.year, shownMonth.date.month); }

void Calendar::UpdateCalendar(int year, int month) {
    const Date first{year, month, 1};
    shownMonth = DateTime{first, 0, 0, 0};
    if (Text* title = MonthAndYear.get())
        title->text = engine().dates().Format(first, "MMMM") + " " + std::to_string(year);

    const int startDay = GetMonthStartDay(year, month);
    const int total = GetTotalNumberOfDays(year, month);
    // With a start day of 3 and 30 days, cells 3 to 32 belong to the month and the rest are
    // hidden.
    auto inMonth = [&](int i) { return i >= startDay && i - startDay < total; };

    // Cells are built once and then reused, so their click listeners are attached only here.
    if (days.empty()) {
        assert(static_cast<int>(weeks.size()) >= kWeekCount && "the calendar needs six week rows");
        days.reserve(kCellCount);
        for (int r = 0; r < kWeekCount; ++r) {
            GameObject* week = weeks[r].get();
            assert(week && week->children().size() >= 7 && "a week row needs seven cells");
            for (int c = 0; c < 7; ++c) {
                const int i = 7 * r + c;
                GameObject* cell = week->children()[c].get();
                if (inMonth(i))
                    days.emplace_back(i - startDay, Color::Clear(), cell, DayState::CAN_BE_SELECTED,
                                      GetProgress(i - startDay + 1, month, year));
                else
                    days.emplace_back(i - startDay, Color::Clear(), cell, DayState::HIDE, ProgressStatus::Unplayed);
                if (Button* b = days.back().button.get()) {
                    b->onClick.RemoveAllListeners();
                    // The listener captures the cell index rather than a date, so it stays right
                    // when another month is drawn into the same cells. The reference is checked at
                    // click time in case the calendar is gone.
                    b->onClick.AddListener([self = Ref<Calendar>(this), i] {
                        if (Calendar* cal = self.get()) cal->OnSelectedChange(i);
                    });
                }
            }
        }
        // The first drawing sets the selection itself, replacing any index set earlier.
        selectedIndex = startDay + engine().dates().Today().day - 1;
    } else {
        for (int i = 0; i < kCellCount; ++i) {
            Day& d = days[i];
            if (inMonth(i)) {
                // GetProgress counts days from 1 while the cell counts from 0. The result is
                // stored because the one-argument UpdateDay calls further down draw from it.
                d.progressValue = GetProgress(i - startDay + 1, month, year);
                d.UpdateDay(DayState::CAN_BE_SELECTED, i - startDay, d.progressValue);
            } else {
                d.UpdateDay(DayState::HIDE, i - startDay, ProgressStatus::Unplayed);
            }
        }
    }

    // Days after today cannot be played yet; months after the current one are never shown by the screen.
    const Date today = engine().dates().Today();
    if (today.year == year && today.month == month) {
        // Cells count days from 0, so `h = today.day` is already tomorrow: on the 14th the loop
        // starts at the cell that shows 15.
        for (int h = today.day; startDay + h < kCellCount - 1; ++h)
            if (h < total) days[startDay + h].UpdateDay(DayState::FUTURE_DAY);
    }

    assert(selectedIndex >= 0 && selectedIndex < kCellCount);
    // Selecting comes after the other states, which would otherwise draw over the marker, and
    // before the listeners run, so they can read the new selection.
    days[selectedIndex].UpdateDay(DayState::SELECTED);
    RaiseValueChanged();
}

void Calendar::SwitchMonth(int direction) {
    // A direction of 0 moves forward too. After a drawing the date is the 1st, a day every month
    // has.
    shownMonth.date = AddMonths(shownMonth.date, direction < 0 ? -1 : 1);
    UpdateSelectedIndex();
    UpdateCalendar(shownMonth.date.year, shownMonth.date.month);
}

void Calendar::UpdateSelectedIndex() {
    const Date shown = shownMonth.date;
    const Date today = engine().dates().Today();
    const bool current = shown.year == today.year && shown.month == today.month;
    const int k = current ? today.day : GetTotalNumberOfDays(shown.year, shown.month);
    // The largest result is 36, for a 31-day month that starts on a Saturday (6 + 31 - 1), which
    // falls in the sixth row.
    selectedIndex = GetMonthStartDay(shown.year, shown.month) + k - 1;
}

void Calendar::UpdateSelectedIndex(int i) {
    assert(i >= 0 && i < kCellCount);
    selectedIndex = i;
}

int Calendar::GetCurrentSetDay() const {
    assert(selectedIndex >= 0 && selectedIndex < static_cast<int>(days.size()) && "the calendar has not drawn yet");
    return days[selectedIndex].dayOfMonth + 1;
}

ProgressStatus Calendar::GetProgressOfCurrentDate() const {
    return GetProgress(GetCurrentSetDay(), shownMonth.date.month, shownMonth.date.year);
}

ProgressStatus Calendar::GetProgress(int day, int month, int year) const {
    // The word length is part of the key, so each length has its own progress for the same date.
    const std::string key = GeneratePrefKey(Date{year, month, day}, "progress", numberOfLetters);
    return static_cast<ProgressStatus>(engine().prefs().GetInt(key, 0));
}

int Calendar::GetMonthStartDay(int year, int month) { return DayOfWeek(Date{year, month, 1}); }

int Calendar::GetTotalNumberOfDays(int year, int month) { return DaysInMonth(year, month); }

void Calendar::OnSelectedChange(int no) {
    assert(no >= 0 && no < static_cast<int>(days.size()));
    for (Day& d : days) {
        // The old selection is found by its visible marker, not by `selectedIndex`. Swapping its
        // two images is enough, since selected and selectable days are both clickable.
        if (IsShown(d.selected)) {
            Show(d.selected, false);
            Show(d.bg, true);
        }
    }
    days[no].UpdateDay(DayState::SELECTED);
    // The index is stored before the listeners run, so GetCurrentSetDay gives them the new day.
    // Clicking the day already selected notifies them as well.
    selectedIndex = no;
    RaiseValueChanged();
}

std::string SpokenDayName(const Date& date, ProgressStatus progress, bool open) {
    std::string name = std::to_string(date.day) + " " + engine().dates().Format(date, "MMMM");
    if (!open) {
        name += ", locked";
    } else {
        // The calendar's own words for the day's colour, as a sentence goes on: "not solved".
        std::string state = DayStateName(progress);
        if (state.empty()) state = "not played";
        // The cast to unsigned char matters: passing a negative char to std::tolower is undefined
        // behaviour.
        for (char& c : state) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        name += ", " + state;
    }
    if (date == engine().dates().Today()) name += ", today";
    return name;
}

std::string Calendar::DayName(int index) const {
    if (index < 0 || index >= static_cast<int>(days.size())) return "";
    const Day& d = days[index];
    const Text* number = d.textNo.get();
    if (!number || number->text.empty()) return "";
    const Button* b = d.button.get();
    // A day counts as open when its button can be pressed, which UpdateDay refuses for future
    // days, so those are spoken as locked.
    return SpokenDayName(Date{shownMonth.date.year, shownMonth.date.month, d.dayOfMonth + 1}, d.progressValue,
                         b && b->interactable);
}

void Calendar::RaiseValueChanged() {
    // A copy: a listener may add or remove listeners while it runs.
    const auto listeners = OnValueChanged;
    // Empty entries are skipped because calling an empty std::function throws.
    for (const auto& fn : listeners)
        if (fn) fn();
}

void Calendar::DumpFields(nlohmann::json& out) const {
    out["currDate"] = Format(shownMonth.date, "yyyy-MM-dd");
    out["seletedIndex"] = selectedIndex;
    out["numberOfLetters"] = numberOfLetters;
}

}  // namespace glimra
