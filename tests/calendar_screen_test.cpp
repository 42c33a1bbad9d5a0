// The daily-challenge screen on its real scene: the opening length and list, the length buttons, the month
// navigation, which start button a day takes, the word and keys a start hands to the daily board, and a length
// whose list is missing.
#include "calendar/calendar_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ad_sdk_fake.h"
#include "ads/ads_manager.h"
#include "calendar/calendar.h"
#include "calendar/calendar_scene.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "shell/main_menu.h"

using namespace glimra;

namespace {

// Each test sets up prefs or lists, calls Open, then drives the screen with Tap, Pick or direct
// calls. It reads the result from the widgets, the prefs, the log, the active scene, and the two
// records of picks. `screen` and `calendar` point into the loaded scene, so they have to be
// fetched again after another load of the calendar scene.
class CalendarScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(kCalendarSceneName, BuildCalendarScene);
        engine.RegisterScene("DailyGame", [this](GameObject*) {
            // The pointer form of any_cast gives null for an argument of another type, so a load
            // of this scene without a DailyPick adds nothing to `built`.
            if (const auto* pick = std::any_cast<DailyPick>(&engine.sceneArgument())) built.push_back(*pick);
        });
        // As the program wires it: the daily scene, opened with the pick.
        SetDailyGameOpener([this](const DailyPick& pick) {
            // The pick is recorded at the call, while the scene swap waits for a frame. After a
            // direct start `opened` is filled at once, and `built` and the active scene follow
            // only after engine.Frame().
            opened.push_back(pick);
            engine.LoadScene("DailyGame", pick);
        });
        engine.RegisterScene("MainMenu", [](GameObject*) {});
    }

    // Opens the screen with `today` as the device's date and runs its first frame.
    void Open(Date today) {
        // The date has to be set before the frames run, because the first drawing selects today
        // and decides which days and months can be reached.
        engine.dates().SetToday(today);
        engine.LoadScene(kCalendarSceneName);
        engine.Frame();  // swaps in and wakes
        engine.Frame();  // Start: the list loads and the month draws
        // Looked up on each call, since some tests call Open in a loop and every load builds a new
        // screen.
        screen = engine.sceneRoot()->GetComponentInChildren<CalendarScreen>();
        ASSERT_NE(screen, nullptr);
        calendar = screen->calendar.get();
        ASSERT_NE(calendar, nullptr);
    }

    // Selects `day` of the shown month by clicking its cell.
    void Pick(int day) {
        const Date shown = calendar->shownMonth.date;
        // The cell is the month's first cell plus the day less one. March 2025 begins on a
        // Saturday, cell 6, so day 13 is cell 6 + 13 - 1 = 18.
        Button* b = calendar->days[Calendar::GetMonthStartDay(shown.year, shown.month) + day - 1].button.get();
        // Invoke runs the click handlers directly, without the input routing that Tap uses, so
        // this check keeps a test from picking a day that a player could not. When it fails,
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(b->interactable) << "day " << day << " cannot be picked";
        b->onClick.Invoke();
    }

    // Asks for the state in the hierarchy, so a button under a hidden parent counts as not shown.
    bool Shown(const Ref<Button>& b) const { return b->gameObject()->activeInHierarchy(); }
    // `name` must belong to an object of the current scene, because the result of Find is used
    // directly.
    bool Shown(const char* name) { return engine.sceneRoot()->Find(name)->activeInHierarchy(); }

    void SetProgress(Date date, int length, ProgressStatus status) {
        // Progress is kept per date and per word length: 10 March 2025 at six letters goes under
        // "progress_20250310_6". A value written after a drawing shows only once the month is
        // drawn again.
        engine.prefs().SetInt(GeneratePrefKey(date, "progress", length), static_cast<int>(status));
    }

    // Plays a tap on the middle of `obj`, routed like a player's.
    void Tap(const GameObject* obj) {
        const Vec2 p = WorldCenter(obj);
        // Press and release are both queued before the one frame that handles them. That same
        // frame also carries out a scene swap the tap asks for, so no further Frame is needed
        // after a Tap, but `screen` may then belong to a scene that is gone.
        engine.input().PointerDown(p);
        engine.input().PointerUp(p);
        engine.Frame();
    }

    int LogCount(LogLevel level, const std::string& text) {
        int n = 0;
        // The whole text must match, not a part of it; each matching line adds 1 through the bool.
        // Tests use the count to tell one load from two, which Has cannot do.
        for (const auto& line : engine.logCapture()->lines) n += line.level == level && line.text == text;
        return n;
    }

    // The word of the last pick the screen opened the daily game with; empty before one.
    std::string OpenedWord() const { return opened.empty() ? "" : opened.back().word; }

    // googletest builds a new fixture for every TEST_F, so each test has its own engine. Cases
    // looped inside one test share it, with the prefs and records left by the cases before.
    Engine engine;
    CalendarScreen* screen = nullptr;
    Calendar* calendar = nullptr;
    std::vector<DailyPick> opened;  // every pick handed to the daily-game opener, in order
    std::vector<DailyPick> built;   // every pick the daily scene was built with, in order
};

TEST_F(CalendarScreenTest, OpensAtFiveLettersOnTodayWithOnlyEarlierMonthsReachable) {
    Open(Date{2025, 3, 14});
    EXPECT_EQ(screen->lengthOfLetters, 5);
    EXPECT_EQ(calendar->numberOfLetters, 5);
    // `words` has one entry per day of a common year, so day n of the year finds its word at index
    // n - 1.
    EXPECT_EQ(screen->words.size(), 365u);
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Info, "Loaded five_letter_word with 365 words."));
    EXPECT_EQ(calendar->shownMonth.date, (Date{2025, 3, 1}));
    EXPECT_EQ(calendar->GetCurrentSetDay(), 14);
    EXPECT_EQ(calendar->MonthAndYear->text, "March 2025");
    // The index counts the months that can be reached, from 0 for the oldest, March 2024 here, to
    // 12 for the current one. The two arrows are disabled at these two ends.
    EXPECT_EQ(screen->currentIndex, 12);
    EXPECT_FALSE(screen->nextMonth->interactable);
    EXPECT_TRUE(screen->prevMonth->interactable);
    EXPECT_TRUE(Shown(screen->playButton));
    // Today starts without a video; the video button is for earlier days.
    EXPECT_FALSE(Shown(screen->playWithVideo));
    EXPECT_FALSE(Shown("noWordsMessage"));
    // The chosen length is the marked one.
    EXPECT_EQ(screen->fiveLetters->gameObject()->GetComponent<Image>()->color, screen->chosenLengthColor);
    EXPECT_EQ(screen->sixLetters->gameObject()->GetComponent<Image>()->color, screen->lengthColor);
}

// An arrow that cannot be pressed looks so: it is dimmed, and a tap on it does nothing.
TEST_F(CalendarScreenTest, AnArrowThatCannotBePressedIsDimmed) {
    Open(Date{2025, 3, 14});
    const auto alpha = [](const Ref<Button>& b) { return EffectiveGroupAlpha(b->gameObject()); };
    EXPECT_FALSE(screen->nextMonth->IsInteractable());
    // The bound of 0.5 leaves the exact dimming open to the design, while an arrow that can be
    // pressed must be at full alpha.
    EXPECT_LT(alpha(screen->nextMonth), 0.5f) << "the current month's next arrow";
    EXPECT_FLOAT_EQ(alpha(screen->prevMonth), 1.0f);
    // Goes through the input rather than ChangeMonth, since it is the button that has to refuse
    // the press.
    Tap(screen->nextMonth->gameObject());
    EXPECT_EQ(calendar->shownMonth.date, (Date{2025, 3, 1}));
    Tap(screen->prevMonth->gameObject());
    EXPECT_FLOAT_EQ(alpha(screen->nextMonth), 1.0f) << "a month back it can be pressed";
    EXPECT_TRUE(screen->nextMonth->IsInteractable());
    // The tap above already moved the index from 12 to 11, so eleven more steps reach 0, the
    // oldest month.
    for (int i = 0; i < 11; ++i) screen->ChangeMonth(-1);
    EXPECT_LT(alpha(screen->prevMonth), 0.5f) << "the oldest month's previous arrow";
    screen->ChangeMonth(1);
    EXPECT_FLOAT_EQ(alpha(screen->prevMonth), 1.0f);
}

TEST_F(CalendarScreenTest, OpensAtTheStoredLength) {
    // Stored before Open, because the screen takes its opening length from this key and loads that
    // list in its first frames.
    engine.prefs().SetInt(kWordLengthKey, 7);
    Open(Date{2025, 3, 14});
    EXPECT_EQ(screen->lengthOfLetters, 7);
    EXPECT_EQ(calendar->numberOfLetters, 7);
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Info, "Loaded seven_letter_word with 365 words."));
    EXPECT_EQ(screen->sevenLetters->gameObject()->GetComponent<Image>()->color, screen->chosenLengthColor);
    EXPECT_EQ(screen->fiveLetters->gameObject()->GetComponent<Image>()->color, screen->lengthColor);
}

TEST_F(CalendarScreenTest, GoingBackTwelveMonthsReachesTheOldestAndDisablesPrevious) {
    Open(Date{2025, 3, 14});
    for (int i = 0; i < 12; ++i) {
        // Checked before every tap, so the arrow must stay usable through all twelve steps and go
        // out only after the last, when the index falls from 12 to 0.
        ASSERT_TRUE(screen->prevMonth->IsInteractable()) << "step " << i;
        Tap(screen->prevMonth->gameObject());
    }
    EXPECT_EQ(calendar->shownMonth.date, (Date{2024, 3, 1}));
    // A past month opens on its last day, so March 2024 selects the 31st although today is the
    // 14th.
    EXPECT_EQ(calendar->GetCurrentSetDay(), 31);
    EXPECT_EQ(screen->currentIndex, 0);
    EXPECT_FALSE(screen->prevMonth->interactable);
    EXPECT_TRUE(screen->nextMonth->interactable);
    Tap(screen->prevMonth->gameObject());  // a disabled arrow does nothing
    EXPECT_EQ(calendar->shownMonth.date, (Date{2024, 3, 1}));

    Tap(screen->nextMonth->gameObject());
    EXPECT_EQ(calendar->shownMonth.date, (Date{2024, 4, 1}));
    EXPECT_TRUE(screen->prevMonth->interactable);
    EXPECT_TRUE(screen->nextMonth->interactable);
    // April 2024 is index 1, and eleven steps forward give 12, the current month, where the
    // selection returns to today instead of the last day.
    for (int i = 0; i < 11; ++i) screen->ChangeMonth(1);
    EXPECT_EQ(calendar->shownMonth.date, (Date{2025, 3, 1}));
    EXPECT_EQ(calendar->GetCurrentSetDay(), 14);
    EXPECT_FALSE(screen->nextMonth->interactable);
}

TEST_F(CalendarScreenTest, LengthButtonsRedrawTheMonthAndLoadOnlyANewLength) {
    // Stored for six letters only, so the 10th reads as Completed after the switch of length and
    // not before it.
    SetProgress(Date{2025, 3, 10}, 6, ProgressStatus::Completed);
    Open(Date{2025, 3, 14});
    int changes = 0;
    // Added after Open, so the first drawing is not counted.
    calendar->OnValueChanged.push_back([&] { ++changes; });
    Pick(10);
    // Pick raises a change of its own; the count starts over so that the numbers below belong to
    // the length buttons alone.
    changes = 0;

    Tap(screen->fiveLetters->gameObject());
    // The one line comes from Open. A second load of the same list would write it again and make
    // the count 2.
    EXPECT_EQ(LogCount(LogLevel::Info, "Loaded five_letter_word with 365 words."), 1) << "same length: no reload";
    EXPECT_EQ(changes, 1) << "but the month is redrawn";

    Tap(screen->sixLetters->gameObject());
    EXPECT_EQ(screen->lengthOfLetters, 6);
    EXPECT_EQ(calendar->numberOfLetters, 6);
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Info, "Loaded six_letter_word with 365 words."));
    EXPECT_EQ(screen->words.front().size(), 6u);
    EXPECT_EQ(calendar->GetCurrentSetDay(), 10) << "the selected day stays";
    // The selected day is unchanged, but its progress is now read with the six-letter key.
    EXPECT_EQ(calendar->GetProgressOfCurrentDate(), ProgressStatus::Completed);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(screen->sixLetters->gameObject()->GetComponent<Image>()->color, screen->chosenLengthColor);
    EXPECT_EQ(screen->fiveLetters->gameObject()->GetComponent<Image>()->color, screen->lengthColor);
    EXPECT_FALSE(engine.prefs().HasKey(kWordLengthKey)) << "nothing is stored before a start";
}

// The video button is shown for an earlier day that is Unplayed or Unfinished. Today at any
// progress, and an earlier day that is Failed or Completed, take the plain play button. In each of
// the eight cases exactly one of the two is shown.
TEST_F(CalendarScreenTest, SelectedDayShowsTheStartButtonItsProgressAndDateTake) {
    struct Case {
        ProgressStatus progress;
        bool today;
        bool video;
    };
    const Case cases[] = {
        {ProgressStatus::Unplayed, true, false},   {ProgressStatus::Unplayed, false, true},
        {ProgressStatus::Unfinished, true, false}, {ProgressStatus::Unfinished, false, true},
        {ProgressStatus::Failed, true, false},     {ProgressStatus::Failed, false, false},
        {ProgressStatus::Completed, true, false},  {ProgressStatus::Completed, false, false},
    };
    const Date today{2025, 3, 14};
    const Date yesterday{2025, 3, 13};
    for (const Case& c : cases) {
        // The prefs outlive a case, so both days are cleared first; otherwise the value from the
        // case before would still stand on one of them. All of it is written before Open, whose
        // drawing reads it.
        SetProgress(today, 5, ProgressStatus::Unplayed);
        SetProgress(yesterday, 5, ProgressStatus::Unplayed);
        SetProgress(c.today ? today : yesterday, 5, c.progress);
        Open(today);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.progress)) + (c.today ? " today" : " yesterday"));
        Pick(c.today ? 14 : 13);
        EXPECT_EQ(Shown(screen->playWithVideo), c.video);
        EXPECT_EQ(Shown(screen->playButton), !c.video);
    }
}

// The days used, 27 and 28 February, have higher day numbers than today's 14. A comparison by day
// of the month alone would take them for later days, so the test holds the screen to comparing
// whole dates.
TEST_F(CalendarScreenTest, ADayOfAPastMonthIsEarlierThanToday) {
    SetProgress(Date{2025, 2, 28}, 5, ProgressStatus::Completed);
    Open(Date{2025, 3, 14});
    screen->ChangeMonth(-1);
    // Stepping back selects 28 February, which is Completed and so shows the play button; the 27th
    // is unplayed and asks for the video.
    ASSERT_EQ(calendar->GetCurrentSetDay(), 28);
    EXPECT_TRUE(Shown(screen->playButton));
    Pick(27);
    EXPECT_TRUE(Shown(screen->playWithVideo));
    EXPECT_FALSE(Shown(screen->playButton));
}

TEST_F(CalendarScreenTest, PlayTakesTheWordOfTheDayOfTheYear) {
    struct Case {
        Date day;
        int index;
    };
    // The index is the day of the year less one: 5 March 2025 is 31 + 28 + 5 = 64, so entry 63.
    // Day 366 would need entry 365 of a list that ends at 364, and 365 / 2 = 182 is taken instead.
    const Case cases[] = {
        {{2025, 1, 1}, 0},     {{2025, 3, 5}, 63},
        {{2025, 12, 31}, 364}, {{2024, 3, 1}, 60},  // a leap year's 1 March is day 61
        {{2024, 12, 31}, 182},                      // day 366 is past the list: the middle word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format(c.day, "yyyy-MM-dd"));
        Open(c.day);
        // Called directly and without a frame, so the calendar scene is still loaded and
        // `screen->words` can be compared on the next line.
        screen->PlayButton();
        EXPECT_EQ(OpenedWord(), screen->words[c.index]);
        // The pref holds the day of the year counted from 1, not the list index counted from 0.
        EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), DayOfYear(c.day));
        engine.Frame();
        EXPECT_EQ(engine.activeScene(), "DailyGame");
    }
}

TEST_F(CalendarScreenTest, PlayOnFifthOfMarchWithSixLettersHandsOffDayAndLength) {
    Open(Date{2025, 3, 14});
    screen->ChangeLength(6);
    Pick(5);
    screen->PlayButton();
    // The word length is stored by the start; ChangeLength alone leaves the key unset.
    EXPECT_EQ(engine.prefs().GetInt(kWordLengthKey), 6);
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 64);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().date, (Date{2025, 3, 5}));
    EXPECT_EQ(opened.back().length, 6);
    EXPECT_EQ(OpenedWord(), screen->words[63]);
    EXPECT_EQ(OpenedWord().size(), 6u);
    EXPECT_EQ((std::vector<int>{screen->day, screen->month, screen->year}), (std::vector<int>{5, 3, 2025}));
}

TEST_F(CalendarScreenTest, PlayButtonOpensTheDailyGameWithItsPickWithoutAnOpener) {
    // Removes the opener that SetUp registered. The screen then loads the daily scene itself with
    // the pick as scene argument, which shows up in `built` and not in `opened`.
    SetDailyGameOpener({});
    Open(Date{2025, 3, 14});
    // Copied before the tap, because the frame inside Tap swaps the scene and the screen goes with
    // its list.
    const std::string word = screen->words[DayOfYear(Date{2025, 3, 14}) - 1];
    Tap(screen->playButton->gameObject());  // the scene swaps at the end of this frame
    EXPECT_EQ(engine.activeScene(), "DailyGame");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(built.size(), 1u) << "the screen's own daily scene, built with the pick";
    EXPECT_EQ(built[0].date, (Date{2025, 3, 14}));
    EXPECT_EQ(built[0].length, 5);
    EXPECT_EQ(built[0].word, word);
}

TEST_F(CalendarScreenTest, PlayOpensTheDailyGameThroughTheRegisteredOpener) {
    // The opener, not the screen, names the scene the pick goes to.
    engine.RegisterScene("DailyThroughTheOpener", [](GameObject*) {});
    SetDailyGameOpener([this](const DailyPick& pick) {
        opened.push_back(pick);
        // Loaded without an argument and under another name, so an empty `built` at the end shows
        // that the screen did not also load "DailyGame" by itself.
        engine.LoadScene("DailyThroughTheOpener");
    });
    Open(Date{2025, 3, 14});
    screen->PlayButton();
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyThroughTheOpener");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].date, (Date{2025, 3, 14}));
    EXPECT_TRUE(built.empty());
}

TEST_F(CalendarScreenTest, BackButtonOpensTheMenu) {
    Open(Date{2025, 3, 14});
    Tap(engine.sceneRoot()->Find("BackToMenu"));
    EXPECT_EQ(engine.activeScene(), "MainMenu");
}

TEST_F(CalendarScreenTest, VideoStartsTheDayOnlyOnceTheRewardIsEarned) {
    auto owned = std::make_unique<AdSdkFake>();
    // The plain pointer is taken before ownership moves to the engine, so the test can still steer
    // the fake and count its calls.
    AdSdkFake* sdk = owned.get();
    engine.SetAdSdk(std::move(owned));
    // Placed under the persistent root, so the manager outlives the change from one scene to the
    // next.
    GameObject* adsObj = engine.persistentRoot()->CreateChild("AdsManager");
    auto* ads = adsObj->AddComponent<AdsManager>();
    engine.Awaken(adsObj);
    Open(Date{2025, 3, 14});
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    Pick(13);
    ASSERT_TRUE(Shown(screen->playWithVideo));

    screen->PlayWithRewardedVideo();  // no ad ready: nothing starts
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), kCalendarSceneName);
    // A start writes this key, so its absence shows that no day was begun.
    EXPECT_FALSE(engine.prefs().HasKey(kActiveYearDayKey));

    const std::string unit = ads->rewardedAdUnitId;
    sdk->SetReady(AdFormat::Rewarded, unit, true);
    Tap(screen->playWithVideo->gameObject());
    EXPECT_EQ(sdk->Count("ShowAd(Rewarded, " + unit + ")"), 1);
    EXPECT_FALSE(engine.prefs().HasKey(kActiveYearDayKey)) << "nothing before the reward";
    sdk->GrantReward(unit);
    // 13 March is day 31 + 28 + 13 = 72. The key is written as the reward arrives, while the scene
    // change still needs the frame below.
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 72);
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyGame");
}

// With no ad network a past day asks for no video: its play button starts it at once, and no video is asked for.
TEST_F(CalendarScreenTest, WithoutAnAdNetworkAPastDayPlaysAtOnce) {
    auto owned = std::make_unique<AdSdkFake>();
    AdSdkFake* sdk = owned.get();
    engine.SetAdSdk(std::move(owned));
    GameObject* adsObj = engine.persistentRoot()->CreateChild("AdsManager");
    // Set before Awaken, so the manager wakes without a network. This differs from having no
    // manager at all: the tests that add none still see the video button on an unplayed past day.
    adsObj->AddComponent<AdsManager>()->withNetwork = false;
    engine.Awaken(adsObj);
    Open(Date{2025, 3, 14});
    Pick(13);
    EXPECT_FALSE(Shown(screen->playWithVideo));
    ASSERT_TRUE(Shown(screen->playButton));
    Tap(screen->playButton->gameObject());
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 72);
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyGame");
    EXPECT_EQ(sdk->Count("ShowAd(Rewarded, " + engine.Service<AdsManager>()->rewardedAdUnitId + ")"), 0);
    // A screen that still asks for the video gets the day at once.
    engine.LoadScene(kCalendarSceneName);
    // The same two frames as in Open: one swaps the scene in, the next loads the list and draws
    // the month.
    engine.RunFrames(2);
    screen = engine.sceneRoot()->GetComponentInChildren<CalendarScreen>();
    ASSERT_NE(screen, nullptr);
    calendar = screen->calendar.get();
    Pick(12);
    // Called directly because the button for it is hidden here. With no network the call starts
    // the day at once, and 12 March is stored as day 31 + 28 + 12 = 71.
    screen->PlayWithRewardedVideo();
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), "DailyGame");
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 71);
}

// Replaces the engine's resources with an empty folder of the test's own, so a list exists only if
// the test writes it. WriteList has to come before the Open or ChangeLength that loads that list.
class CalendarScreenListTest : public CalendarScreenTest {
protected:
    void SetUp() override {
        CalendarScreenTest::SetUp();
        // The folder carries the name of the running test, so the tests of this fixture do not
        // read each other's lists. It is emptied first in case an earlier run ended before
        // TearDown.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("glimra_calendar_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.SetResources(MakeFileResources(dir.string()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void WriteList(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given; text mode on Windows would turn each \n into \r\n
        // and spoil the cases about line ends.
        std::ofstream(dir / (name + ".txt"), std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(CalendarScreenListTest, MissingListHidesBothStartButtonsAndStartsNothing) {
    WriteList("six_letter_word", "planet\r\nbridge\n");
    Open(Date{2025, 3, 14});
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Error, "File five_letter_word not found in Resources folder."));
    EXPECT_TRUE(screen->words.empty());
    EXPECT_FALSE(Shown(screen->playButton));
    EXPECT_FALSE(Shown(screen->playWithVideo));
    EXPECT_TRUE(Shown("noWordsMessage"));
    EXPECT_EQ(calendar->GetCurrentSetDay(), 14) << "the calendar still works";
    // An unplayed past day would show the video button if there were words, so this covers the
    // second button as well as today's.
    Pick(13);
    EXPECT_FALSE(Shown(screen->playButton));
    EXPECT_FALSE(Shown(screen->playWithVideo));

    // Both buttons are hidden, so the direct call checks that the start itself refuses when the
    // list is empty, and that it does so before writing any key.
    screen->PlayButton();
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), kCalendarSceneName);
    EXPECT_FALSE(engine.prefs().HasKey(kWordLengthKey));
    EXPECT_FALSE(engine.prefs().HasKey(kActiveYearDayKey));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Error, "5-letter"));

    // A length whose list is there brings the start button back.
    screen->ChangeLength(6);
    EXPECT_FALSE(Shown("noWordsMessage"));
    // The 13th is still selected and unplayed at six letters, so it is the video button that
    // returns. Two words are enough, as a short list still counts as a list.
    EXPECT_TRUE(Shown(screen->playWithVideo));
}

TEST_F(CalendarScreenListTest, ShortListIsReportedAndPlayedFromTheMiddle) {
    // The three words end in \r\n, a lone \r and a lone \n. Each counts as one line end, so the
    // list has three entries with no empty one between them.
    WriteList("five_letter_word", "crane\r\nslate\rbrick\n");
    Open(Date{2025, 1, 3});
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Error,
                                         "The word file five_letter_word does not contain exactly 365 words."));
    EXPECT_EQ(screen->words, (std::vector<std::string>{"crane", "slate", "brick"}));
    Pick(2);
    // The 2nd is a past day, but PlayButton called directly asks for no video. No frame runs
    // between the starts in this test, so the same screen serves them all.
    screen->PlayButton();
    EXPECT_EQ(OpenedWord(), "slate");
    Pick(3);
    screen->PlayButton();
    EXPECT_EQ(OpenedWord(), "brick");
    // 3 January is the last day the list holds; later days would take entry 3 / 2 = 1.
    screen->ChangeMonth(-1);
    // The step back selected 31 December. Its index 365 lies beyond the three entries, so the
    // middle one, 3 / 2 = 1, is played, while the pref still gets the true day, 366.
    screen->PlayButton();  // 31 December 2024, day 366
    EXPECT_EQ(OpenedWord(), "slate");
    EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), 366);
}

TEST_F(CalendarScreenListTest, ADroppedLineKeepsEveryOtherDayOnItsOwnWord) {
    // Line 2 is not five letters a to z; line 4 is the middle of the seven.
    WriteList("five_letter_word", "crane\ncr\xC3\xA2ne\nslate\nbrick\nLemon\nmelon\nstone\n");
    Open(Date{2025, 1, 7});
    EXPECT_TRUE(engine.logCapture()->Has(
        LogLevel::Warning,
        "Word list five_letter_word, line 2: dropped, byte 0xC3 at column 3 is not a lower-case letter a to z"));
    EXPECT_TRUE(engine.logCapture()->Has(LogLevel::Warning,
                                         "Word list five_letter_word, line 5 (\"Lemon\"): dropped, "
                                         "'L' at column 1 is not a lower-case letter a to z"));
    // If dropped lines were removed, the entries after them would move up and day 3 would get
    // "brick" instead of "slate".
    EXPECT_EQ(screen->words.size(), 7u) << "a dropped line keeps its place";
    struct Case {
        int day;
        const char* word;
    };
    // Days 2 and 5 fall on dropped lines and take the middle word. Day 4 has "brick" as its own,
    // and the other days keep the word of their line.
    for (const Case c : {Case{1, "crane"}, Case{2, "brick"}, Case{3, "slate"}, Case{4, "brick"}, Case{5, "brick"},
                         Case{6, "melon"}, Case{7, "stone"}}) {
        SCOPED_TRACE(c.day);
        Pick(c.day);
        screen->PlayButton();
        EXPECT_EQ(OpenedWord(), c.word);
        EXPECT_EQ(engine.prefs().GetInt(kActiveYearDayKey), c.day);
    }
}

TEST_F(CalendarScreenListTest, AListWithoutASingleWordIsLikeAMissingOne) {
    // The length is given because the text holds a zero byte, at which a plain literal would end;
    // 10 reaches through \xFF and leaves out the last \n. The literal is split after \x7F because
    // the E that follows would be read as another hex digit.
    WriteList("five_letter_word", std::string("\x7F"
                                              "ELF\x01\x02\r\r\x00\xFF\n",
                                              10));
    Open(Date{2025, 3, 14});
    EXPECT_FALSE(Shown(screen->playButton));
    EXPECT_FALSE(Shown(screen->playWithVideo));
    EXPECT_TRUE(Shown("noWordsMessage"));
    // No line gives a word, so the start must refuse just as it does for a list that is not there,
    // even though the file itself was found.
    screen->PlayButton();
    engine.Frame();
    EXPECT_EQ(engine.activeScene(), kCalendarSceneName);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
