// The month calendar: which cells a month uses, the looks of today, earlier and later days, moving between
// months, the selection and the progress colours of each word length.
#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/daily_keys.h"
#include "core/scene_kit.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
// The day colours: the game's green, amber and red.
const Color kOrange = ColorOf(Role::DayStarted, Look{});
const Color kRed = ColorOf(Role::DayMissed, Look{});
const Color kGreen = ColorOf(Role::DaySolved, Look{});
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A bare calendar: six week rows of seven cells, each with a button, a background, a marker and a label.
void BuildBareCalendar(GameObject* root) {
    auto* calendar = root->CreateChild("calender")->AddComponent<Calendar>();
    calendar->MonthAndYear = root->CreateChild("MonthAndYear")->AddComponent<Text>();
    for (int r = 0; r < 6; ++r) {
        GameObject* week = calendar->gameObject()->CreateChild("Week_" + std::to_string(r));
        for (int c = 0; c < 7; ++c) {
            GameObject* cell = week->CreateChild("Day_" + std::to_string(7 * r + c));
            cell->CreateChild("bg")->AddComponent<Image>();
            cell->CreateChild("selected")->AddComponent<Image>();
            cell->CreateChild("Label")->AddComponent<Text>();
            cell->AddComponent<Button>();
        }
        calendar->weeks.emplace_back(week);
    }
}

class CalendarTest : public ::testing::Test {
protected:
    // Opens the calendar with `today` as the device's date; its first frame draws the current month.
    void Open(Date today) {
        engine.dates().SetToday(today);
        engine.RegisterScene("Bare", BuildBareCalendar);
        engine.LoadScene("Bare");
        engine.Frame();  // swaps in and wakes
        engine.Frame();  // Start: the first drawing
        calendar = engine.sceneRoot()->GetComponentInChildren<Calendar>();
        ASSERT_NE(calendar, nullptr);
        ASSERT_EQ(calendar->days.size(), 42u);
        calendar->OnValueChanged.push_back([this] { ++changes; });
    }

    void SetProgress(Date date, int length, ProgressStatus status) {
        engine.prefs().SetInt(GeneratePrefKey(date, "progress", length), static_cast<int>(status));
    }

    const Calendar::Day& Cell(int i) const { return calendar->days[i]; }
    static bool MarkerShown(const Calendar::Day& d) { return d.selected->gameObject()->activeSelf(); }
    static bool BgShown(const Calendar::Day& d) { return d.bg->gameObject()->activeSelf(); }
    static bool Clickable(const Calendar::Day& d) { return d.button->interactable; }
    static const std::string& Number(const Calendar::Day& d) { return d.textNo->text; }
    // The cells whose marker shows.
    std::vector<int> SelectedCells() const {
        std::vector<int> out;
        for (int i = 0; i < 42; ++i) {
            if (MarkerShown(Cell(i))) out.push_back(i);
        }
        return out;
    }

    Engine engine;
    Calendar* calendar = nullptr;
    int changes = 0;
};

TEST_F(CalendarTest, MonthUsesTheCellsFromItsFirstWeekdayAndHidesTheRest) {
    struct Case {
        int year, month;
        int firstCell, lastCell;  // cells of the 1st and of the last day
    };
    const Case cases[] = {
        {2025, 3, 6, 36},  // 31 days, the 1st a Saturday: the sixth row is needed
        {2026, 2, 0, 27},  // 28 days, the 1st a Sunday: the last two rows stay empty
        {2024, 2, 4, 32},  // 29 days of a leap February, the 1st a Thursday
        {2025, 6, 0, 29},  // 30 days, the 1st a Sunday
    };
    Open(Date{2026, 6, 15});  // later than every case: no day of them is in the future
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        calendar->UpdateCalendar(c.year, c.month);
        EXPECT_EQ(Calendar::GetMonthStartDay(c.year, c.month), c.firstCell);
        EXPECT_EQ(Calendar::GetTotalNumberOfDays(c.year, c.month), c.lastCell - c.firstCell + 1);
        EXPECT_EQ(calendar->shownMonth, (DateTime{Date{c.year, c.month, 1}, 0, 0, 0}));
        for (int i = 0; i < 42; ++i) {
            const Calendar::Day& d = Cell(i);
            SCOPED_TRACE("cell " + std::to_string(i));
            EXPECT_EQ(d.dayOfMonth, i - c.firstCell);
            if (i < c.firstCell || i > c.lastCell) {
                EXPECT_EQ(Number(d), "");
                EXPECT_FALSE(BgShown(d));
                EXPECT_FALSE(MarkerShown(d));
                EXPECT_FALSE(Clickable(d));
            } else {
                EXPECT_EQ(Number(d), std::to_string(i - c.firstCell + 1));
                EXPECT_TRUE(Clickable(d));
                EXPECT_EQ(d.textNo->color, kBlack);
            }
        }
    }
}

TEST_F(CalendarTest, OpeningSelectsTodayAndGreysTheDaysAfterIt) {
    Open(Date{2025, 3, 14});
    EXPECT_EQ(calendar->MonthAndYear->text, "March 2025");
    EXPECT_EQ(calendar->selectedIndex, 6 + 13);
    EXPECT_EQ(calendar->GetCurrentSetDay(), 14);
    EXPECT_EQ(SelectedCells(), std::vector<int>{19});
    EXPECT_FALSE(BgShown(Cell(19)));
    EXPECT_TRUE(Clickable(Cell(19)));
    for (int day = 1; day <= 31; ++day) {
        const Calendar::Day& d = Cell(5 + day);
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(Number(d), std::to_string(day));
        if (day > 14) {
            EXPECT_FALSE(Clickable(d));
            EXPECT_TRUE(BgShown(d));
            EXPECT_EQ(d.textNo->color, kGrey);
        } else {
            EXPECT_TRUE(Clickable(d));
            EXPECT_EQ(d.textNo->color, kBlack);
        }
    }
}

TEST_F(CalendarTest, TodayOnTheLastDayLeavesNothingGrey) {
    Open(Date{2025, 3, 31});
    EXPECT_EQ(calendar->selectedIndex, 36);
    for (int day = 1; day <= 31; ++day) EXPECT_TRUE(Clickable(Cell(5 + day))) << "day " << day;
}

TEST_F(CalendarTest, SwitchingMonthsSelectsTheLastDayOfPastMonthsAndTodayInTheCurrentOne) {
    Open(Date{2025, 1, 14});
    struct Step {
        int direction;
        int year, month;
        int selectedDay;
        int selectedCell;
    };
    const Step steps[] = {
        {-1, 2024, 12, 31, 0 + 30},  // across the year: December 2024 starts on a Sunday
        {-1, 2024, 11, 30, 5 + 29},  // November 2024 starts on a Friday
        {1, 2024, 12, 31, 30},
        {0, 2025, 1, 14, 3 + 13},  // 0 moves forward too; January 2025 starts on a Wednesday
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("to " + std::to_string(s.year) + "-" + std::to_string(s.month));
        const int before = changes;
        calendar->SwitchMonth(s.direction);
        EXPECT_EQ(calendar->shownMonth.date, (Date{s.year, s.month, 1}));
        EXPECT_EQ(calendar->GetCurrentSetDay(), s.selectedDay);
        EXPECT_EQ(calendar->selectedIndex, s.selectedCell);
        EXPECT_EQ(SelectedCells(), std::vector<int>{s.selectedCell});
        EXPECT_EQ(changes, before + 1);
    }
    // Back in the current month the days after today are grey again.
    EXPECT_FALSE(Clickable(Cell(3 + 14)));
    EXPECT_TRUE(Clickable(Cell(3 + 13)));
}

TEST_F(CalendarTest, PastMonthHasNoGreyDays) {
    Open(Date{2025, 3, 14});
    calendar->SwitchMonth(-1);
    for (int day = 1; day <= 28; ++day) {
        EXPECT_TRUE(Clickable(Cell(5 + day))) << "day " << day;
        EXPECT_EQ(Cell(5 + day).textNo->color, kBlack) << "day " << day;
    }
}

TEST_F(CalendarTest, ClickingADayMovesTheSelectionAndRaisesTheChange) {
    Open(Date{2025, 3, 14});
    Cell(6 + 4).button->onClick.Invoke();  // 5 March
    EXPECT_EQ(calendar->selectedIndex, 10);
    EXPECT_EQ(calendar->GetCurrentSetDay(), 5);
    EXPECT_EQ(SelectedCells(), std::vector<int>{10});
    EXPECT_TRUE(BgShown(Cell(19)));  // today shows its background again
    EXPECT_FALSE(BgShown(Cell(10)));
    EXPECT_EQ(changes, 1);
    // A redraw of the same month keeps the pick.
    calendar->UpdateCalendarByCurrentOpenMonthYear();
    EXPECT_EQ(SelectedCells(), std::vector<int>{10});
    EXPECT_EQ(changes, 2);
}

TEST_F(CalendarTest, EachCellIsWiredToItsOwnIndex) {
    Open(Date{2025, 3, 31});
    for (int i = 6; i <= 36; ++i) {
        Cell(i).button->onClick.Invoke();
        ASSERT_EQ(calendar->selectedIndex, i);
        ASSERT_EQ(calendar->GetCurrentSetDay(), i - 5);
    }
}

TEST_F(CalendarTest, CellsShowTheProgressOfTheCurrentWordLength) {
    const Date today{2025, 3, 14};
    SetProgress(Date{2025, 3, 10}, 5, ProgressStatus::Completed);
    SetProgress(Date{2025, 3, 10}, 6, ProgressStatus::Failed);
    SetProgress(Date{2025, 3, 11}, 6, ProgressStatus::Unfinished);
    SetProgress(Date{2025, 3, 12}, 6, ProgressStatus::Completed);
    SetProgress(Date{2025, 3, 13}, 7, ProgressStatus::Failed);
    Open(today);
    struct Case {
        int length;
        Color day10, day11, day12, day13;
    };
    const Case cases[] = {
        {5, kGreen, kWhite, kWhite, kWhite},
        {6, kRed, kOrange, kGreen, kWhite},  // the five-letter win of the 10th does not count at six
        {7, kWhite, kWhite, kWhite, kRed},
        {4, kWhite, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        calendar->numberOfLetters = c.length;
        calendar->UpdateCalendarByCurrentOpenMonthYear();
        const Color expected[] = {c.day10, c.day11, c.day12, c.day13};
        for (int k = 0; k < 4; ++k) {
            const Calendar::Day& d = Cell(5 + 10 + k);
            EXPECT_EQ(d.bg->color, expected[k]) << "day " << 10 + k;
            EXPECT_EQ(d.selected->color, expected[k]) << "day " << 10 + k;
            EXPECT_EQ(static_cast<int>(d.progressValue), static_cast<int>(calendar->GetProgress(10 + k, 3, 2025)));
        }
    }
}

TEST_F(CalendarTest, SelectedDayMarkerTakesTheDaysProgressColour) {
    SetProgress(Date{2025, 3, 9}, 5, ProgressStatus::Failed);
    Open(Date{2025, 3, 14});
    Cell(5 + 9).button->onClick.Invoke();
    EXPECT_EQ(Cell(14).selected->color, kRed);
    EXPECT_EQ(calendar->GetProgressOfCurrentDate(), ProgressStatus::Failed);
    Cell(5 + 8).button->onClick.Invoke();
    EXPECT_EQ(Cell(13).selected->color, kWhite);
    EXPECT_EQ(calendar->GetProgressOfCurrentDate(), ProgressStatus::Unplayed);
}

TEST_F(CalendarTest, StoredValueOutsideTheFourLeavesTheColourAndStillAppliesTheLook) {
    SetProgress(Date{2025, 3, 8}, 5, ProgressStatus::Completed);
    Open(Date{2025, 3, 14});
    ASSERT_EQ(Cell(13).bg->color, kGreen);
    engine.prefs().SetInt(GeneratePrefKey(Date{2025, 3, 8}, "progress", 5), 9);
    calendar->UpdateCalendarByCurrentOpenMonthYear();
    EXPECT_EQ(static_cast<int>(Cell(13).progressValue), 9);
    EXPECT_EQ(Cell(13).bg->color, kGreen);
    EXPECT_TRUE(Clickable(Cell(13)));
    EXPECT_EQ(Number(Cell(13)), "8");
}

TEST_F(CalendarTest, ProgressKeyIsTheDailyBoardsKey) {
    Open(Date{2025, 3, 14});
    engine.prefs().SetInt("progress_20250314_5", 3);
    EXPECT_EQ(calendar->GetProgress(14, 3, 2025), ProgressStatus::Completed);
    EXPECT_EQ(calendar->GetProgress(14, 3, 2024), ProgressStatus::Unplayed);
    calendar->numberOfLetters = 6;
    EXPECT_EQ(calendar->GetProgress(14, 3, 2025), ProgressStatus::Unplayed);
}

TEST_F(CalendarTest, DayNumberWithoutALitColourShowsOnlyWhenDimmedIsAsked) {
    Open(Date{2025, 3, 14});
    Calendar::Day& d = calendar->days[20];
    d.UpdateDay(20, false);
    EXPECT_EQ(Number(d), "");  // the cell colour is never set, so it is not lit
    d.UpdateDay(20, true);
    EXPECT_EQ(Number(d), "21");
    d.dayColor = Color(0, 1, 0, 1);  // pure green, as white, lights the number
    d.UpdateDay(3, false);
    EXPECT_EQ(Number(d), "4");
    d.dayColor = Color(0, 0.999f, 0, 1);  // near is not equal
    d.UpdateDay(3, false);
    EXPECT_EQ(Number(d), "");
}

TEST_F(CalendarTest, DayTakesItsStateAndProgressButNotItsColour) {
    Open(Date{2025, 3, 14});
    GameObject* cell = calendar->days[10].obj.get();
    Calendar::Day d(4, kRed, cell, Calendar::DayState::FUTURE_DAY, ProgressStatus::Completed);
    EXPECT_EQ(d.dayColor, Color::Clear());
    EXPECT_EQ(d.dayState, Calendar::DayState::FUTURE_DAY);
    EXPECT_EQ(d.progressValue, ProgressStatus::Completed);
    EXPECT_EQ(d.bg->color, kGreen);
    EXPECT_EQ(Number(d), "5");
    EXPECT_EQ(d.textNo->color, kGrey);
    EXPECT_FALSE(Clickable(d));
    // The stored progress stays when a drawing passes another one.
    d.UpdateDay(Calendar::DayState::CAN_BE_SELECTED, 4, ProgressStatus::Failed);
    EXPECT_EQ(d.progressValue, ProgressStatus::Completed);
    EXPECT_EQ(d.bg->color, kRed);
    d.UpdateDay(Calendar::DayState::HIDE);
    EXPECT_EQ(Number(d), "");
    EXPECT_EQ(d.bg->color, kGreen);
    EXPECT_FALSE(BgShown(d));
    EXPECT_FALSE(MarkerShown(d));
}

}  // namespace
