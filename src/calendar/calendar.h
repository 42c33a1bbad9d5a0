#pragma once
// The month calendar of the daily-challenge screen: one month as 42 day cells (six weeks, Sunday first), each
// day coloured by the progress of its challenge for the current word length, the days after today greyed out,
// exactly one day selected. It only reads the stored progress; it never writes the store.

#include <functional>
#include <string>
#include <vector>

#include "core/daily_keys.h"
#include "core/look.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

/// What a screen reader says of a calendar's day: its date, then its progress ("solved", "not solved", "started",
/// "not played"), or "locked" for a day not open yet, and "today" ("14 March, solved, today", "20 March, locked").
std::string SpokenDayName(const Date& date, ProgressStatus progress, bool open);

class Calendar : public Behaviour {
public:
    /// The look of one cell.
    enum class DayState { SELECTED = 0, CAN_BE_SELECTED = 1, FUTURE_DAY = 2, HIDE = 3 };

    /// One cell of the grid and the day it shows.
    class Day {
    public:
        /// Takes the cell's parts from `obj` (button on it, background child 0, marker child 1, first text label)
        /// and draws it in `daysState` with `progress`. `dayColor` is not kept.
        Day(int dayOfMonth, Color dayColor, GameObject* obj, DayState daysState, ProgressStatus progress);

        /// Shows `dayOfMonth` (0-based day of the month) coloured by `progressStatus` in `dayState`'s look; the
        /// stored progress stays as it was.
        void UpdateDay(DayState dayState, int dayOfMonth, ProgressStatus progressStatus);
        /// Shows the stored day and progress in `dayState`'s look.
        void UpdateDay(DayState dayState);
        /// Sets the day and writes its number only when `dayColor` is white or pure green, or `showDimmed`.
        void UpdateDay(int newDayOfMonth, bool showDimmed);

        /// 0-based day of the month; negative before the 1st, at or past the month's length after its end.
        int dayOfMonth = 0;
        /// The progress last looked up for this cell.
        ProgressStatus progressValue = ProgressStatus::Unplayed;
        /// Never assigned: transparent black.
        Color dayColor = Color::Clear();
        Ref<GameObject> obj;
        /// The state given at construction.
        DayState dayState = DayState::HIDE;
        Ref<Button> button;
        /// The selection marker (child 1 of the cell) and the cell background (child 0).
        Ref<Image> selected;
        Ref<Image> bg;
        /// The day number.
        Ref<Text> textNo;
        /// The mark of the day's progress (a tick, a cross or a dot), so it reads without its colour: the label of
        /// the cell's child named "Mark", when it has one.
        Ref<Text> mark;
    };

    /// The colour of a day cell with `status`; false (and `out` untouched) for a value outside the four.
    static bool ProgressColor(ProgressStatus status, Color* out);
    /// The same as a paint of the palette, so that a change of look re-colours it.
    static bool ProgressPaint(ProgressStatus status, Paint* out);
    /// The mark of a day cell with `status` (DayStateMark): a tick when solved, a cross when not solved, a dot when
    /// started, nothing when unplayed (UTF-8).
    static const char* ProgressMark(ProgressStatus status);

    /// Raised after every drawing and every selection.
    std::vector<std::function<void()>> OnValueChanged;
    /// The 42 cells, row-major, seven a week; empty until the first drawing.
    std::vector<Day> days;
    /// The six week rows; cell c of row r is child c of `weeks[r]`.
    std::vector<Ref<GameObject>> weeks;
    /// The title: full month name and year.
    Ref<Text> MonthAndYear;
    /// The shown month: the local now at creation, the 1st at midnight after every drawing.
    DateTime shownMonth;
    /// Cell index 0..41 of the selected day.
    int selectedIndex = 0;
    /// Colours chosen with the screen; the cells are coloured by the fixed progress colours instead.
    Color unplayed = Color::White();
    Color played = Color::White();
    Color failed = Color::White();
    Color completed = Color::White();
    /// Word length 4..7 whose progress the cells show.
    int numberOfLetters = 5;

    Calendar();

    /// Selects today and draws the current month.
    void UpdateDateMonthYear();
    /// Redraws the shown month, keeping the selection.
    void UpdateCalendarByCurrentOpenMonthYear();
    /// Draws `month` (1..12) of `year` with the progress of `numberOfLetters`, then raises OnValueChanged.
    void UpdateCalendar(int year, int month);
    /// Moves one month back when `direction` < 0, else one forward; selects today or the month's last day.
    void SwitchMonth(int direction);
    /// Selects today when the shown month is the current one, else the shown month's last day; draws nothing.
    void UpdateSelectedIndex();
    /// Selects cell `i` (0..41); draws nothing.
    void UpdateSelectedIndex(int i);
    /// The selected day of the shown month, 1-based.
    int GetCurrentSetDay() const;
    /// The progress of the selected date for `numberOfLetters`.
    ProgressStatus GetProgressOfCurrentDate() const;
    /// The stored progress of that date for `numberOfLetters` (a raw stored value, Unplayed when absent).
    ProgressStatus GetProgress(int day, int month, int year) const;
    /// Weekday of the month's 1st, Sunday = 0.
    static int GetMonthStartDay(int year, int month);
    /// Days of that month, 28..31.
    static int GetTotalNumberOfDays(int year, int month);
    /// The click on cell `no` (0..41): selects it and raises OnValueChanged.
    void OnSelectedChange(int no);
    /// What a screen reader says of cell `index`, as the cell shows it: its date, then its progress, or "locked"
    /// for a day not open yet, and "today" ("14 March, solved, today", "20 March, locked"); empty for a cell that
    /// shows no day.
    std::string DayName(int index) const;

    static constexpr int kCellCount = 42;
    static constexpr int kWeekCount = 6;

    const char* TypeName() const override { return "Calendar"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void RaiseValueChanged();
};

}  // namespace glimra
