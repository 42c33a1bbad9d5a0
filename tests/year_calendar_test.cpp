// The year calendar: the built year, today's button, picks, the length buttons, the hand-off to the daily board,
// the date button's key and the date log lines. Played on the game's own "YearCalendar" scene.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_dates.h"
#include "calendar/calendar_generator.h"
#include "calendar/calendar_screen.h"
#include "calendar/date_button_setup.h"
#include "calendar/year_calendar_scene.h"
#include "core/accessible_screen.h"
#include "core/button_manager.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/snap_scrolling.h"
#include "key_contrast.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

// A word for every index, so a pick shows which line it took: w, the index's digits as the letters a to j,
// then x up to the length (index 64 at five letters is wgexx).
std::string WordOf(int index, int length) {
    // Three-digit indexes still fit the shortest list: 364 at four letters is wdge, with no room
    // left for an x. A fourth digit would be cut off by the resize and two lines could then share
    // a word.
    std::string w = "w";
    for (char digit : std::to_string(index)) w += static_cast<char>('a' + (digit - '0'));
    w.resize(length, 'x');
    return w;
}

// One word a line, with Unix and Windows line ends in turn.
void WriteList(const std::filesystem::path& dir, const std::string& name, int count, int length) {
    // Binary mode keeps the line ends as written; text mode on Windows would turn each \n into
    // \r\n and spoil the mix.
    std::ofstream out(dir / (name + ".txt"), std::ios::binary);
    for (int i = 0; i < count; ++i) out << WordOf(i, length) << (i % 2 ? "\r\n" : "\n");
}

// The fixture writes its own word lists, then Open plays the real scene over them. Tests reach the
// screen through the generator and read results from the prefs, the log capture and the recorded
// picks. gtest makes a new fixture for each test, so the engine and the recorded picks start fresh
// each time.
class YearCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's lists. The
        // folder is emptied first because tests in one process share it and some of them delete a
        // list.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("year_calendar_words_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WriteList(dir_, "five_letter_word", 365, 5);
        WriteList(dir_, "fourletter", 365, 4);
        WriteList(dir_, "six_letter_word", 365, 6);
        WriteList(dir_, "seven_letter_word", 300, 7);  // one list short of a year
        engine.SetResources(MakeFileResources(dir_.string()));
        // As the program wires it: the daily scene, opened with the pick.
        SetDailyGameOpener([this](const DailyPick& pick) {
            // The pick is recorded before the scene is asked for, so tests can read it straight
            // after Play. The active scene itself is checked only after one more frame.
            opened.push_back(pick);
            engine.LoadScene("DailyGame", pick);
        });
    }

    // Opens the scene with today fixed; `builtYear` overrides the scene's own year (the current one) before
    // the calendar's first frame builds it.
    void Open(Date today, int builtYear = 0) {
        // Today has to be set before the scene is loaded, since the generator takes its starting
        // year from it.
        engine.dates().SetToday(today);
        // The two other scenes get empty builders: loading them changes the active scene's name,
        // which is what the tests check, without running any of their content.
        engine.RegisterScene(kYearCalendarSceneName, BuildYearCalendarScene);
        engine.RegisterScene("DailyGame", [](GameObject*) {});
        engine.RegisterScene("Calendar", [](GameObject*) {});
        engine.LoadScene(kYearCalendarSceneName);
        engine.Frame();  // swaps the scene in and wakes it
        generator = engine.sceneRoot()->GetComponentInChildren<CalendarGenerator>(true);
        // The ASSERT macros return from the enclosing function without a value, so Open has to be
        // void, and a failure here ends Open itself rather than the calling test.
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->currentYear, today.year) << "the game's scene builds the current year";
        // This has to sit between the two frames. Before the first there is no generator to
        // change, and after the second the year is already built. Zero leaves the scene's own year
        // alone.
        if (builtYear) generator->currentYear = builtYear;
        engine.Frame();  // Start: words, the year, today's pick
    }

    GameObject* Month(int m) const { return generator->monthParents[m].get(); }
    // The live date buttons of month m (0-based), the 1st first.
    std::vector<Button*> Buttons(int m) const {
        std::vector<Button*> out;
        // A rebuilt month keeps its old children in the list until the end of the frame, so dead
        // ones are skipped. Placeholders drop out because they carry no Button, which makes
        // position 0 the 1st of the month.
        for (auto& child : Month(m)->children())
            if (child->IsAlive())
                if (auto* b = child->GetComponent<Button>()) out.push_back(b);
        return out;
    }
    // Month and day both count from 1 here, while Month and Buttons count months from 0. A day the
    // month lacks makes at() throw, which gtest reports as a failure instead of reading past the
    // end.
    Button* DateButton(int month, int day) const { return Buttons(month - 1).at(day - 1); }
    Image* ImageOf(Button* b) const { return b->gameObject()->GetComponent<Image>(); }
    bool Logged(LogLevel level, const std::string& line) { return engine.logCapture()->Has(level, line); }
    // The dates of the built year whose pick mark (the date button's "selected" child) is shown.
    std::vector<std::string> Marked() const {
        std::vector<std::string> out;
        int unmarkable = 0;
        for (int m = 0; m < 12; ++m) {
            const std::vector<Button*> buttons = Buttons(m);
            for (size_t d = 0; d < buttons.size(); ++d) {
                // A date without the child is only counted here and reported once after the loops,
                // so a missing mark cannot pass for an unmarked date and does not flood the output
                // with up to 366 failures.
                GameObject* mark = buttons[d]->gameObject()->Child("selected");
                if (!mark) ++unmarkable;
                if (mark && mark->activeInHierarchy())
                    out.push_back(Format(Date{generator->currentYear, m + 1, static_cast<int>(d) + 1}, "yyyy-MM-dd"));
            }
        }
        EXPECT_EQ(unmarkable, 0) << "every date button carries its pick mark";
        return out;
    }
    void Click(Button* b) {
        // The click is raised on the event directly and not through the pointer, so this check is
        // what makes a test fail when it tries to pick a greyed date.
        ASSERT_TRUE(b->IsInteractable());
        b->onClick.Invoke();
    }

    // The word of the last pick the year calendar opened the daily game with; empty before one.
    std::string OpenedWord() const { return opened.empty() ? "" : opened.back().word; }

    Engine engine;
    std::filesystem::path dir_;
    // Owned by the scene and set by Open. It is null until the first Open, which the played-key
    // test uses to tell whether it must open the scene or only rebuild the year.
    CalendarGenerator* generator = nullptr;
    std::vector<DailyPick> opened;  // every pick handed to the daily-game opener, in order
};

TEST_F(YearCalendarTest, BuildingAYearWritesOnePlayedKeyPerDate) {
    struct Case {
        int year;
        int keys;
        const char* present;
        const char* absent;
    };
    // The leap year is built by opening the scene and the common year by rebuilding on that same
    // scene, so both ways into the generator are covered. The absent keys are dates that would
    // appear if February ran one day too long.
    for (Case c : {Case{2024, 366, "2024-02-29_played", "2024-02-30_played"},
                   Case{2023, 365, "2023-12-31_played", "2023-02-29_played"}}) {
        SCOPED_TRACE(c.year);
        // Emptied before each build, so the count belongs to one year only; otherwise the 366 keys
        // of 2024 would still be there when 2023 is counted.
        for (auto& [key, value] : engine.prefs().All()) engine.prefs().DeleteKey(key);
        if (!generator)
            Open(Date{2025, 6, 1}, c.year);
        else
            generator->GenerateFullYearCalendar(c.year);
        int played = 0;
        for (auto& [key, value] : engine.prefs().All()) {
            // Only keys with this ending are counted, so other prefs cannot upset the total.
            if (key.ends_with("_played")) {
                ++played;
                EXPECT_EQ(std::get<int32_t>(value), 0) << key;
            }
        }
        EXPECT_EQ(played, c.keys);
        EXPECT_TRUE(engine.prefs().HasKey(c.present));
        EXPECT_FALSE(engine.prefs().HasKey(c.absent));
        // After the rebuild the new buttons stand behind any old ones not yet released, so the
        // last entry is the newest 31 December. Its key carrying the case's year shows that.
        const std::vector<DateButtonSetup*> december =
            generator->monthParents[11]->GetComponentsInChildren<DateButtonSetup>();
        ASSERT_FALSE(december.empty());
        EXPECT_EQ(december.back()->dateKey, std::to_string(c.year) + "-12-31_played") << "written last";
    }
}

TEST_F(YearCalendarTest, MonthsGetTheirTitleAndOnePlaceholderPerWeekdayBeforeTheFirst) {
    Open(Date{2025, 6, 1}, 2024);
    // Freshly built, before the month's layout gives the placeholders the size of a cell.
    generator->GenerateFullYearCalendar(2024);
    // 2024: June starts on a Saturday, September on a Sunday, January on a Monday, February on a Thursday.
    struct Case {
        int month;
        int slots;
        int days;
        const char* title;
    };
    // Weeks start on Sunday, so the number of placeholders is the weekday counted from Sunday as
    // 0: Saturday gives 6, Thursday 4, and a month starting on Sunday none.
    for (Case c : {Case{6, 6, 30, "June 2024"}, Case{9, 0, 30, "September 2024"}, Case{1, 1, 31, "January 2024"},
                   Case{2, 4, 29, "February 2024"}}) {
        SCOPED_TRACE(c.title);
        GameObject* month = Month(c.month - 1);
        EXPECT_EQ(month->GetComponent<Text>()->text, c.title);
        int slots = 0, buttons = 0;
        for (auto& child : month->children()) {
            // Open built this year once already and the rebuild came in the same frame, so the
            // first build's children are still listed but dead. Counting them would double both
            // totals.
            if (!child->IsAlive()) continue;
            if (child->name == "EmptySlot") {
                EXPECT_EQ(buttons, 0) << "placeholders come before the 1st";
                EXPECT_EQ(child->transform()->sizeDelta, (Vec2{100, 100}));
                ++slots;
            } else {
                ASSERT_NE(child->GetComponent<Button>(), nullptr);
                // The counter goes up after this check, so the first button must read 1, the
                // second 2 and so on, which also proves their order.
                EXPECT_EQ(child->GetComponentInChildren<Text>(true)->text, std::to_string(buttons + 1));
                ++buttons;
            }
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(buttons, c.days);
    }
}

TEST_F(YearCalendarTest, AnEarlierYearHasEveryDateOpenAndNothingHighlighted) {
    // Today lies in 2026 and the built year is 2024. The pick at opening counts in today's own
    // year: 5 March 2026 is day 31 + 28 + 5 = 64, so index 63, although the same date in the leap
    // year 2024 has index 64.
    Open(Date{2026, 3, 5}, 2024);
    int count = 0;
    for (int m = 0; m < 12; ++m) {
        for (Button* b : Buttons(m)) {
            ++count;
            EXPECT_TRUE(b->interactable);
            EXPECT_EQ(b->transform()->localScale, Vec3(1));
            EXPECT_NE(ImageOf(b)->sprite, generator->selectedSprite);
            EXPECT_EQ(ImageOf(b)->color, Color::White());
        }
    }
    EXPECT_EQ(count, 366);
    // With today outside the built year no button stands for it, so the reference stays empty and
    // neither of the two highlight lines below may be logged.
    EXPECT_FALSE(generator->CurrentDateButton);
    EXPECT_FALSE(engine.logCapture()->HasContaining(LogLevel::Info, "Today's Button: "));
    EXPECT_FALSE(Logged(LogLevel::Error, "Changing Sprite"));
    // Today's pick still runs, with today's day of the year in the built list.
    EXPECT_EQ(generator->pickedWord, WordOf(63, 5));
}

TEST_F(YearCalendarTest, TheCurrentYearGreysLaterDatesAndMarksToday) {
    // No built year is given, so the scene builds 2024 itself. 5 March is day 31 + 29 + 5 = 65 of
    // that leap year, hence index 64 in the word check at the end.
    Open(Date{2024, 3, 5});
    for (int m = 0; m < 12; ++m) {
        const std::vector<Button*> buttons = Buttons(m);
        for (size_t d = 0; d < buttons.size(); ++d) {
            const Date date{2024, m + 1, static_cast<int>(d) + 1};
            // Strictly later: today itself stays open and white.
            const bool later = date > Date{2024, 3, 5};
            EXPECT_EQ(buttons[d]->interactable, !later) << date.month << "/" << date.day;
            EXPECT_EQ(ImageOf(buttons[d])->color, later ? Color(0.9f, 0.9f, 0.9f, 0.5f) : Color::White());
        }
    }
    Button* today = DateButton(3, 5);
    EXPECT_EQ(generator->CurrentDateButton.get(), today);
    EXPECT_EQ(today->transform()->localScale, Vec3(1.1f));
    EXPECT_EQ(ImageOf(today)->sprite, generator->selectedSprite);
    // The generator keeps the plain sprite so that today can go back to it; yesterday's button,
    // which was never highlighted, shows what that sprite has to be.
    EXPECT_EQ(generator->PreviousSprite, ImageOf(DateButton(3, 4))->sprite);
    EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Info, "Today's Button: DateButton | Position: ("));
    EXPECT_TRUE(Logged(LogLevel::Error, "Changing Sprite"));
    EXPECT_TRUE(Logged(LogLevel::Error, "03/05/2024 00:00:00 Checking Today"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Loaded five_letter_word with 365 words."));
    EXPECT_TRUE(Logged(LogLevel::Info, "Selected Word: " + WordOf(64, 5)));
}

// Today's number reads on today's accent fill, and on the plain button again once the fill is given back.
TEST_F(YearCalendarTest, TodaysNumberReadsOnWhatItsButtonShows) {
    Open(Date{2024, 3, 5});
    Button* today = DateButton(3, 5);
    // Label colour and fill are read afresh on each call, so the same lambda measures today before
    // and after its sprite changes.
    auto numberOn = [&](Button* b) {
        const Text* number = b->gameObject()->Child("Label")->GetComponent<Text>();
        return testing_support::Contrast(number->color, testing_support::FillOf(b));
    };
    // Fatal on purpose: if today did not wear the highlight, the first measurement would be taken
    // on the plain button and prove nothing about the accent fill.
    ASSERT_EQ(ImageOf(today)->sprite, generator->selectedSprite);
    EXPECT_GE(numberOn(today), 4.5f) << "on the accent fill";
    generator->ChangeToPreviousSprite();
    EXPECT_GE(numberOn(today), 4.5f) << "on the plain button";
    EXPECT_GE(numberOn(DateButton(3, 4)), 4.5f) << "another day";
}

// Each date shows its progress at the chosen length as the month calendar shows it: the same colour and mark.
TEST_F(YearCalendarTest, DatesShowTheirProgressInTheMonthCalendarsColoursAndMarks) {
    struct Case {
        Date date;
        ProgressStatus progress;
    };
    const Case cases[] = {{{2025, 3, 10}, ProgressStatus::Completed},
                          {{2025, 3, 11}, ProgressStatus::Failed},
                          {{2025, 3, 12}, ProgressStatus::Unfinished},
                          {{2025, 3, 13}, ProgressStatus::Unplayed}};
    // Stored before Open because the dates take their colours and marks from the prefs when the
    // year is built.
    for (const Case& c : cases)
        engine.prefs().SetInt(GeneratePrefKey(c.date, "progress", 5), static_cast<int>(c.progress));
    // 10 March is solved at five letters and failed at six, so a display that ignored the length
    // would show the wrong one. 20 March is stored as solved but lies after today, the 14th, and
    // has to stay bare.
    engine.prefs().SetInt(GeneratePrefKey({2025, 3, 10}, "progress", 6), static_cast<int>(ProgressStatus::Failed));
    engine.prefs().SetInt(GeneratePrefKey({2025, 3, 20}, "progress", 5), static_cast<int>(ProgressStatus::Completed));
    Open(Date{2025, 3, 14});
    // Both lambdas look the child up again on each call, so they stay right after the length
    // change further down.
    const auto state = [&](Date d) { return DateButton(d.month, d.day)->gameObject()->Child("DayState"); };
    const auto mark = [&](Date d) {
        return DateButton(d.month, d.day)->gameObject()->Child("Mark")->GetComponent<Text>()->text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format(c.date, "yyyy-MM-dd"));
        ASSERT_NE(state(c.date), nullptr);
        EXPECT_EQ(mark(c.date), Calendar::ProgressMark(c.progress));
        const bool played = c.progress != ProgressStatus::Unplayed;
        EXPECT_EQ(state(c.date)->activeSelf(), played);
        // An unplayed date keeps its DayState hidden, so there is no colour to compare.
        if (!played) continue;
        Color expected;
        ASSERT_TRUE(Calendar::ProgressColor(c.progress, &expected));
        EXPECT_EQ(state(c.date)->GetComponent<Image>()->color, expected);
    }
    EXPECT_FALSE(state({2025, 3, 20})->activeSelf()) << "a later date shows no progress";
    EXPECT_EQ(mark({2025, 3, 20}), "");

    // Another length shows its own progress.
    generator->ChangeLength(6);
    // At six letters only 10 March has stored progress. The 11th, failed at five letters, has to
    // fall back to hidden and unmarked, which shows that the old length's state is cleared and not
    // just painted over.
    EXPECT_TRUE(state({2025, 3, 10})->activeSelf());
    EXPECT_EQ(mark({2025, 3, 10}), "\u2717");
    Color failed;
    ASSERT_TRUE(Calendar::ProgressColor(ProgressStatus::Failed, &failed));
    EXPECT_EQ(state({2025, 3, 10})->GetComponent<Image>()->color, failed);
    EXPECT_FALSE(state({2025, 3, 11})->activeSelf());
    EXPECT_EQ(mark({2025, 3, 11}), "");
}

// The year shows the month calendar's key to its colours and marks, between the lengths and the months, and a
// screen reader hears it.
TEST_F(YearCalendarTest, TheLegendNamesTheColoursAndMarksOfTheDays) {
    Open(Date{2025, 3, 14});
    engine.Frame();
    GameObject* legend = engine.sceneRoot()->Find("Legend");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->activeInHierarchy());
    struct Entry {
        const char* name;
        ProgressStatus progress;
        const char* words;
    };
    // One description of the whole screen is taken up front and searched for each of the three
    // entries.
    const AccessibleScreen described = DescribeScreen(engine);
    for (const Entry& e : {Entry{"Completed", ProgressStatus::Completed, "Solved"},
                           Entry{"Unfinished", ProgressStatus::Unfinished, "Started"},
                           Entry{"Failed", ProgressStatus::Failed, "Not solved"}}) {
        SCOPED_TRACE(e.name);
        GameObject* dot = legend->Find(std::string(e.name) + "/Dot");
        GameObject* meaning = legend->Find(std::string(e.name) + "/Meaning");
        // Both finds are checked before use, since the lines below go straight through the
        // pointers.
        ASSERT_TRUE(dot && meaning);
        Color expected;
        ASSERT_TRUE(Calendar::ProgressColor(e.progress, &expected));
        EXPECT_EQ(dot->GetComponent<Image>()->color, expected) << "the colour its days wear";
        EXPECT_EQ(dot->Child("Mark")->GetComponent<Text>()->text, Calendar::ProgressMark(e.progress));
        EXPECT_EQ(meaning->GetComponent<Text>()->text, e.words);
        EXPECT_TRUE(std::any_of(described.elements.begin(), described.elements.end(), [&](const AccessibleElement& a) {
            return a.role == AccessibleRole::Text && a.name == e.words;
        })) << "heard";
    }
    // Under the lengths and over the months, clear of both.
    const auto top = [](const GameObject* o) { return WorldCorners(o)[2].y; };
    const auto bottom = [](const GameObject* o) { return WorldCorners(o)[0].y; };
    GameObject* lengths = engine.sceneRoot()->Find("LengthButtons");
    GameObject* months = engine.sceneRoot()->Find("allMonthsParent");
    ASSERT_TRUE(lengths && months);
    // World y grows upwards, so lying under the length buttons means the legend's top is at or
    // below their bottom edge. Touching edges are allowed.
    EXPECT_LE(top(legend), bottom(lengths));
    EXPECT_GE(bottom(legend), top(months));
}

TEST_F(YearCalendarTest, TodaysSpriteComesBackOnlyWithAPickTwoSecondsAfterTheBuild) {
    Open(Date{2024, 3, 5});
    Image* today = ImageOf(DateButton(3, 5));
    // The clock runs from the build: this pick comes at 1.9 seconds, just too early, and the next
    // 0.2 seconds carry it past the two-second mark. The timer then only sets the flag, and the
    // sprite changes with the following pick.
    engine.RunSeconds(1.9);
    Click(DateButton(1, 10));
    EXPECT_EQ(today->sprite, generator->selectedSprite);
    EXPECT_FALSE(generator->restoresTodaysSprite);
    engine.RunSeconds(0.2);
    EXPECT_TRUE(generator->restoresTodaysSprite);
    EXPECT_EQ(today->sprite, generator->selectedSprite) << "the timer alone changes nothing on screen";
    Click(DateButton(2, 1));
    EXPECT_EQ(today->sprite, generator->PreviousSprite);
    EXPECT_NE(today->sprite, generator->selectedSprite);
    EXPECT_TRUE(Logged(LogLevel::Error, "Converting Sprite to normal"));
    EXPECT_EQ(today->transform()->localScale, Vec3(1.1f)) << "the larger scale stays";
}

TEST_F(YearCalendarTest, APickTakesItsRunningIndexAndAnIndexOutsideTheYearIsOnlyLogged) {
    Open(Date{2025, 1, 20}, 2024);
    // Indexes count from 0 within the built leap year: 1 March is 31 + 29 = 60 and 30 December is
    // 364, the last line of the list. 31 December is 365, one past the end, so it takes 365 / 2 =
    // 182. Today lies in 2025, which leaves every date of 2024 open.
    struct Case {
        int month, day;
        int index;
    };
    // 31 December of the leap year runs past the 365 words: it takes the middle word, as on the daily screen.
    for (Case c : {Case{1, 1, 0}, Case{3, 1, 60}, Case{12, 30, 364}, Case{12, 31, 182}}) {
        SCOPED_TRACE(c.index);
        Click(DateButton(c.month, c.day));
        EXPECT_EQ(generator->pickedWord, WordOf(c.index, 5));
        EXPECT_TRUE(Logged(LogLevel::Info, "Selected Word: " + WordOf(c.index, 5)));
    }
    EXPECT_FALSE(engine.logCapture()->HasContaining(LogLevel::Error, "Invalid day of year index"));
    // Taken before the invalid calls, so the comparison shows that a rejected index neither adds
    // nor removes a listener on Play.
    const size_t listeners = generator->playButton->onClick.ListenerCount();
    // The two nearest values outside the year: indexes 0 to 365 are valid in a leap year. Both
    // calls go to the generator directly, because no button carries such an index.
    for (int index : {-1, 366}) {
        SCOPED_TRACE(index);
        generator->OnDateButtonClick(index);
        EXPECT_TRUE(Logged(LogLevel::Error, "Invalid day of year index: " + std::to_string(index)));
        EXPECT_EQ(generator->pickedWord, WordOf(182, 5)) << "nothing else changes";
        EXPECT_EQ(generator->playButton->onClick.ListenerCount(), listeners);
        // The ring stays on the last valid pick, the final row of the loop above.
        EXPECT_EQ(Marked(), std::vector<std::string>{"2024-12-31"});
    }
}

// Every edge of the year, in common and leap years (centuries included), starts the daily board with that date:
// the word of its running index, or the middle word of the list where the index runs past the list's end.
TEST_F(YearCalendarTest, EveryDateEdgeOfEveryYearCanBePlayed) {
    struct Case {
        int year, month, day;
        int letters;  // the length button pressed first; the seven-letter list holds only 300 words
        int word;     // the line of the list played
        int yearDay;  // stored as "ActiveYearDay"
    };
    // The stored day is the index plus one, even when the word comes from the middle. At seven
    // letters 27 October 2023 has index 299, the last of 300 words, while the 28th has index 300
    // and takes 300 / 2 = 150, yet stores day 301. 2100 is not a leap year and 2000 is, so 1 March
    // 2100 has index 59.
    const Case cases[] = {
        {2023, 1, 1, 5, 0, 1},       {2023, 1, 31, 5, 30, 31},    {2023, 2, 1, 5, 31, 32},
        {2023, 2, 28, 5, 58, 59},    {2023, 3, 1, 5, 59, 60},     {2023, 12, 30, 5, 363, 364},
        {2023, 12, 31, 5, 364, 365}, {2024, 1, 1, 5, 0, 1},       {2024, 1, 31, 5, 30, 31},
        {2024, 2, 1, 5, 31, 32},     {2024, 2, 28, 5, 58, 59},    {2024, 2, 29, 5, 59, 60},
        {2024, 3, 1, 5, 60, 61},     {2024, 12, 30, 5, 364, 365}, {2024, 12, 31, 5, 182, 366},
        {2100, 2, 28, 5, 58, 59},    {2100, 3, 1, 5, 59, 60},     {2100, 12, 31, 5, 364, 365},
        {2000, 2, 29, 6, 59, 60},    {2000, 12, 31, 6, 182, 366}, {2023, 10, 27, 7, 299, 300},
        {2023, 10, 28, 7, 150, 301}, {2024, 12, 31, 7, 150, 366}, {2024, 12, 31, 4, 182, 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}-{:02}-{:02}, {} letters", c.year, c.month, c.day, c.letters));
        // The log and the recorded picks gather over the whole test, so both are emptied to let
        // each case be judged by its own lines and its single pick.
        engine.logCapture()->lines.clear();
        opened.clear();
        // Today is set to January of the following year, so every date of the tested year is past
        // and can be clicked. The scene is opened anew for each case because the one before ended
        // on the daily board.
        Open(Date{c.year + 1, 1, 10}, c.year);
        const Ref<Button> lengths[] = {generator->fourLetterWordButton, generator->fiveLetterWordButton,
                                       generator->sixLetterWordButton, generator->sevenLetterWordButton};
        // The array runs from four to seven letters, so seven letters is entry 3. The length has
        // to be pressed before the date, since a length button picks today again and would replace
        // the date.
        Click(lengths[c.letters - 4].get());
        Click(DateButton(c.month, c.day));
        EXPECT_EQ(Marked(), std::vector<std::string>{Format(Date{c.year, c.month, c.day}, "yyyy-MM-dd")});
        Click(generator->playButton.get());
        const std::string word = WordOf(c.word, c.letters);
        EXPECT_EQ(generator->pickedWord, word);
        EXPECT_EQ(OpenedWord(), word);
        EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), c.yearDay);
        EXPECT_EQ(engine.prefs().GetInt(kWordLengthKey), c.letters);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].date, (Date{c.year, c.month, c.day}));
        EXPECT_EQ(opened[0].length, c.letters);
        EXPECT_FALSE(engine.logCapture()->HasContaining(LogLevel::Error, "Invalid day of year index"));
        engine.Frame();
        EXPECT_EQ(engine.activeScene(), "DailyGame");
    }
}

// Opened on 31 December of a leap year, the screen's own pick of today plays at once.
TEST_F(YearCalendarTest, TheLastDayOfALeapYearPlaysStraightFromOpening) {
    Open(Date{2024, 12, 31});
    EXPECT_EQ(Marked(), std::vector<std::string>{"2024-12-31"});
    Click(generator->playButton.get());
    EXPECT_EQ(OpenedWord(), WordOf(182, 5));
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 366);
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyGame");
    EXPECT_FALSE(engine.logCapture()->HasContaining(LogLevel::Error, "Invalid day of year index"));
}

// The picked date wears the same accent ring as the month calendar's selected day, on exactly one date at a time;
// a length button picks today again and the ring follows.
TEST_F(YearCalendarTest, ThePickedDateIsMarkedAndALengthButtonMarksTodayAgain) {
    Open(Date{2024, 3, 5});
    EXPECT_EQ(Marked(), std::vector<std::string>{"2024-03-05"}) << "today is picked at opening";
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* marked;
    };
    // The steps run in order on one scene, each starting from the state the last one left. That is
    // why the length buttons follow picks of other dates: the ring has to move back to today, not
    // merely stay there.
    const Step steps[] = {
        {"10 January", [&] { Click(DateButton(1, 10)); }, "2024-01-10"},
        {"1 February", [&] { Click(DateButton(2, 1)); }, "2024-02-01"},
        {"six letters", [&] { Click(generator->sixLetterWordButton.get()); }, "2024-03-05"},
        {"29 February, after today's sprite came back",
         [&] {
             // Long enough to pass the two seconds after the build, so the next pick also gives
             // today its plain sprite back. The ring must not depend on that sprite.
             engine.RunSeconds(2.5);
             Click(DateButton(2, 29));
         },
         "2024-02-29"},
        {"today", [&] { Click(DateButton(3, 5)); }, "2024-03-05"},
        {"1 March", [&] { Click(DateButton(3, 1)); }, "2024-03-01"},
        {"four letters", [&] { Click(generator->fourLetterWordButton.get()); }, "2024-03-05"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Marked(), std::vector<std::string>{s.marked});
    }
    // The ring shows the date Play starts.
    Click(DateButton(1, 10));
    Click(generator->playButton.get());
    // Exactly one pick is opened although many dates were chosen before; if each choice left its
    // own listener on Play, one press would open several.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].date, (Date{2024, 1, 10}));
}

// On the scene itself: a drag across the dates pages the year without picking one, the paging buttons go on from
// the month left in view, and no drag brings a month after the current one into view.
TEST_F(YearCalendarTest, DraggingTheMonthsPagesOnFromTheMonthInViewWithoutPicking) {
    Open(Date{2024, 6, 15});
    auto* pager = engine.sceneRoot()->GetComponentInChildren<SnapScrolling>(true);
    ASSERT_NE(pager, nullptr);
    Scrollbar* bar = pager->scrollbar->GetComponent<Scrollbar>();
    // The height of the middle of the months, so the drag starts on the dates themselves, where a
    // press could be mistaken for a pick.
    const float y = WorldCenter(generator->allMonthsParent.get()).y;
    const std::string todaysWord = generator->pickedWord;
    // The furthest scroll position seen at any move of a drag. It catches a later month that
    // slides into view for a moment and snaps back before the drag ends.
    float highest = 0;
    auto drag = [&](float fromX, float toX) {
        engine.input().PointerDown({fromX, y});
        engine.Frame();
        const float step = toX > fromX ? 40 : -40;
        // Moves 40 units a frame in either direction. The last move may stop short of the target,
        // 980 on the way from 100 to 1000, and the release below covers the rest.
        for (float x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
            engine.input().PointerMove({x, y});
            engine.Frame();
            highest = std::max(highest, bar->value);
        }
        engine.input().PointerUp({toX, y});
        engine.Frame();
        // Gives the pager time to settle on a month before its index is read.
        engine.RunFrames(200);
    };
    // Goes through the pointer at the button's place on screen, unlike Click, so it also shows
    // that the button can be reached where it is drawn.
    auto tap = [&](const Ref<Button>& button) {
        const Vec2 p = WorldCenter(button->gameObject());
        engine.input().PointerDown(p);
        engine.input().PointerUp(p);
        engine.Frame();
    };

    // Dragging to the right goes back in the year, from June at index 5 to May at index 4.
    drag(100, 1000);
    EXPECT_EQ(pager->currentMonthIndex, 4) << "May in view";
    EXPECT_EQ(generator->pickedWord, todaysWord) << "a drag picks no date";
    EXPECT_EQ(Marked(), std::vector<std::string>{"2024-06-15"});
    EXPECT_TRUE(pager->nextButton->IsInteractable());
    tap(pager->previousButton);
    EXPECT_EQ(pager->currentMonthIndex, 3);
    tap(pager->nextButton);
    tap(pager->nextButton);
    EXPECT_EQ(pager->currentMonthIndex, 5);
    EXPECT_FALSE(pager->nextButton->IsInteractable());

    // Steps back to May first, so the drags to the left have one month to move into before they
    // meet the limit.
    tap(pager->previousButton);
    highest = 0;
    drag(1000, 100);
    drag(1000, 100);
    // Twelve months spread over a bar from 0 to 1 put month index i at i / 11, so June is 5 / 11.
    // The small margin absorbs float rounding.
    EXPECT_LE(highest, 5 / 11.0f + 1e-6f) << "never past June";
    EXPECT_EQ(pager->currentMonthIndex, 5);
    EXPECT_FALSE(pager->nextButton->IsInteractable());
    tap(DateButton(6, 1));
    EXPECT_EQ(Marked(), std::vector<std::string>{"2024-06-01"}) << "the month in view takes picks";
}

TEST_F(YearCalendarTest, PlayStartsThePickedDateOnTheDailyBoard) {
    Open(Date{2023, 6, 10});
    auto* markers = engine.sceneRoot()->GetComponentInChildren<ButtonManager>(true);
    ASSERT_NE(markers, nullptr);
    EXPECT_FALSE(engine.prefs().HasKey(kWordLengthKey)) << "opening stores no length";
    Click(generator->sixLetterWordButton.get());
    EXPECT_EQ(engine.prefs().GetInt(kWordLengthKey), 6);
    EXPECT_TRUE(Logged(LogLevel::Info, "Loaded six_letter_word with 365 words."));
    // The markers follow the order of the lengths from four up, so entry 2 is six letters and
    // entry 1 is five.
    EXPECT_TRUE(markers->specificButtonsSprite[2]->activeSelf());
    EXPECT_FALSE(markers->specificButtonsSprite[1]->activeSelf());
    // 10 June 2023 is day 151 + 10 = 161, so index 160. The pick of 5 March further down is day 31
    // + 28 + 5 = 64, stored as 64 and read from line index 63.
    EXPECT_EQ(generator->pickedWord, WordOf(160, 6)) << "the length button picks today again";

    Click(DateButton(3, 5));
    EXPECT_FALSE(engine.prefs().HasKey(kActiveYearDayKey)) << "only play stores the day";
    Click(generator->playButton.get());
    EXPECT_EQ(engine.prefs().GetInt(kWordLengthKey), 6);
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 64);
    EXPECT_EQ(generator->pickedWord, WordOf(63, 6));
    EXPECT_EQ(OpenedWord(), WordOf(63, 6));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].date, (Date{2023, 3, 5}));
    EXPECT_EQ(opened[0].length, 6);
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyGame");
}

TEST_F(YearCalendarTest, LengthButtonsLogWhatTheirListHolds) {
    Open(Date{2024, 3, 5});
    // Deleted after opening, and the press still reports it missing: a list is read when its
    // length is chosen, not when the screen opens.
    std::filesystem::remove(dir_ / "fourletter.txt");
    struct Case {
        // A pointer to the member, so the table can name a button by its field and the loop
        // resolves it on the current generator.
        Ref<Button> CalendarGenerator::*button;
        const char* line;
        LogLevel level;
        size_t words;
    };
    for (Case c : {Case{&CalendarGenerator::fourLetterWordButton, "File fourletter not found in Resources folder.",
                        LogLevel::Error, 0},
                   Case{&CalendarGenerator::sevenLetterWordButton,
                        "The word file seven_letter_word does not contain exactly 365 words.", LogLevel::Error, 300},
                   Case{&CalendarGenerator::fiveLetterWordButton, "Loaded five_letter_word with 365 words.",
                        LogLevel::Info, 365}}) {
        SCOPED_TRACE(c.line);
        engine.logCapture()->lines.clear();
        Click((generator->*c.button).get());
        EXPECT_TRUE(Logged(c.level, c.line));
        // A missing file leaves the list empty and drops the words loaded before, while a list
        // that is too short is reported but kept with the 300 words it has.
        EXPECT_EQ(generator->words.size(), c.words);
        if (c.words) {
            // The expected word is made as long as the one read, so a line end left on it would
            // sit where WordOf puts an x and the comparison would fail.
            EXPECT_EQ(generator->words.front(), WordOf(0, static_cast<int>(generator->words.front().size())))
                << "line 1 is the first word, its line end cut off";
        }
    }
    // The log was last cleared before the five-letter press, so this line comes from that press
    // picking today again, at index 64.
    EXPECT_TRUE(Logged(LogLevel::Info, "Selected Word: " + WordOf(64, 5)));
}

// A length whose list did not load leaves no word to play: Play starts nothing rather than a board with another
// length's word.
TEST_F(YearCalendarTest, PlayAfterALengthWithoutItsListStartsNothing) {
    Open(Date{2024, 3, 5});
    std::filesystem::remove(dir_ / "fourletter.txt");
    Click(generator->fourLetterWordButton.get());
    // With no words there is no middle one to fall back on, so even today's ordinary index 64 is
    // rejected.
    EXPECT_TRUE(Logged(LogLevel::Error, "Invalid day of year index: 64"));
    Click(generator->playButton.get());
    EXPECT_TRUE(Logged(LogLevel::Error, "No 4-letter daily words to play on 2024-03-05: the word list did not load."));
    EXPECT_FALSE(engine.prefs().HasKey(kActiveYearDayKey));
    EXPECT_TRUE(opened.empty());
    engine.Frame();
    // Checked after a frame, because a scene change asked for by Play would only show then.
    EXPECT_EQ(engine.activeScene(), kYearCalendarSceneName);
}

TEST_F(YearCalendarTest, RebuildingClearsTheMonthsAtTheEndOfTheFrame) {
    Open(Date{2024, 3, 5});
    Button* oldButton = DateButton(6, 1);
    Ref<Button> old(oldButton);
    generator->GenerateFullYearCalendar(2025);
    EXPECT_FALSE(old) << "gone at once for every reference";
    // June 2024 starts on a Saturday, so 6 placeholders and 30 buttons of the old build are still
    // listed next to the new month's 30.
    EXPECT_GT(Month(5)->children().size(), 30u) << "released only at the end of the frame";
    engine.Frame();
    EXPECT_EQ(Month(5)->children().size(), 30u);  // June 2025 starts on a Sunday
    EXPECT_EQ(Month(5)->GetComponent<Text>()->text, "June 2025");
    // The built year is now 2025 while today is still in 2024, so the rebuild has to drop the
    // reference to today's old button.
    EXPECT_FALSE(generator->CurrentDateButton);
    generator->ClearCalendar();
    engine.Frame();
    for (int m = 0; m < 12; ++m) {
        EXPECT_TRUE(Month(m)->children().empty());
        EXPECT_NE(Month(m)->GetComponent<Text>(), nullptr) << "the title is on the container and stays";
    }
}

TEST(DateButtonSetup, KeyHasTheYearAndTwoDigitMonthAndDay) {
    Engine engine;
    GameObject* obj = engine.sceneRoot()->CreateChild("DateButton");
    auto* setup = obj->AddComponent<DateButtonSetup>();
    struct Case {
        int year, month, day;
        const char* key;
    };
    // The month is passed counting from 0 and the day from 1, so month 2 with day 5 is 5 March.
    // Month and day are padded to two digits; the year is not, as 987 shows.
    for (Case c : {Case{2024, 2, 5, "2024-03-05_played"}, Case{2024, 11, 31, "2024-12-31_played"},
                   Case{987, 0, 1, "987-01-01_played"}}) {
        // A value already stored has to be overwritten with 0. Reading back with -1 as the default
        // tells a stored 0 from a key that is missing.
        engine.prefs().SetInt(c.key, 7);
        setup->WritePlayedKey(c.year, c.month, c.day);
        EXPECT_EQ(setup->dateKey, c.key);
        EXPECT_EQ(engine.prefs().GetInt(c.key, -1), 0);
    }
}

TEST(CalendarDates, LogsTheCurrentDateInSixLinesInOrder) {
    Engine engine;
    engine.dates().SetToday(Date{2024, 3, 5});
    engine.dates().SetLanguage("de");  // the lines stay English
    GameObject* obj = engine.sceneRoot()->CreateChild("Dates");
    obj->AddComponent<CalendarDates>();
    // The object is added by hand and not by a scene, so it has to be woken before the frame in
    // which it logs.
    engine.Awaken(obj);
    engine.Frame();
    const auto& lines = engine.logCapture()->lines;
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) EXPECT_EQ(line.level, LogLevel::Info);
    // Only the date is fixed by SetToday, so the time of day is checked by its place and length
    // and not by value.
    EXPECT_TRUE(lines[0].text.starts_with("Current Date and Time: 03/05/2024 ")) << lines[0].text;
    EXPECT_EQ(lines[1].text, "Formatted Date: 2024-03-05");
    EXPECT_TRUE(lines[2].text.starts_with("Formatted Time: ")) << lines[2].text;
    EXPECT_EQ(lines[2].text.size(), std::string("Formatted Time: HH:mm:ss").size());
    // The first line ends in the eight characters of the time, and "Formatted Time: " is 16
    // characters long. Equal rests mean both lines came from one reading of the clock, not two
    // that might straddle a second.
    EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - 8), lines[2].text.substr(16)) << "one moment";
    EXPECT_EQ(lines[3].text, "Formatted Day: Tuesday");
    EXPECT_EQ(lines[4].text, "Formatted Month: March");
    EXPECT_EQ(lines[5].text, "Formatted Year: 2024");
}

}  // namespace
