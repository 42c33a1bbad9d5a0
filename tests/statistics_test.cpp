// The record on the screens: the statistics screen, the Share buttons of the daily scene, the menu's streak and
// the calendar's marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_scene.h"
#include "calendar/calendar_screen.h"
#include "core/accessible_screen.h"
#include "core/daily_keys.h"
#include "core/meanings.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "key_contrast.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "shell/main_menu.h"
#include "shell/menu_scene.h"
#include "stats/statistics_scene.h"
#include "stats/statistics_screen.h"
#include "tap_support.h"

using namespace glimra;
using glimra::testing_support::Contrast;

namespace {

// Stores finished games in the preferences of a test engine, builds the game's scenes on it, and
// checks the labels, bar sizes, colours and buttons that result. Today is pinned to 14 March 2025,
// so a streak depends only on the days a test stores. A test writes its games first and then loads
// the scene, runs a few frames and finds objects by name. Objects belong to the loaded scene, so
// boards and labels are looked up again after a scene change. Taps go through the real buttons,
// and the share notices and the fake clipboard record what those buttons did.
constexpr Date kToday{2025, 3, 14};

// Scores each row against the word, so the stored rows carry the same marks a played game would.
// Nothing checks that the last row is the word, which is what lets a lost game be built here too
// and have its flag turned afterwards.
GameResult Won(std::vector<std::string> rows, std::string word, Date played) {
    GameResult r;
    r.word = word;
    for (const auto& row : rows) r.rows.push_back(ScoreRow(row, word));
    r.won = true;
    r.played = played;
    return r;
}

// Goes through Won so that both kinds of game are scored alike, then clears the flag. The word
// given is the one the player missed, not one of the rows.
GameResult Lost(std::vector<std::string> rows, std::string word, Date played) {
    GameResult r = Won(std::move(rows), std::move(word), played);
    r.won = false;
    return r;
}

// Six rows lost and the word found in the seventh after the revive.
GameResult RevivedWin(Date played) {
    // Seven rows are one more than the six numbered bars of the distribution, so this win has no
    // numbered bar to fall into. The flag is set by hand, since the row count alone does not set
    // it.
    GameResult r = Won({"slate", "slate", "slate", "slate", "slate", "slate", "crane"}, "crane", played);
    r.revived = true;
    return r;
}

// GoogleTest builds a new fixture for each test, so the engine, its preferences and its registered
// scenes start afresh and no stored game reaches the next test.
class RecordScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a scene is loaded, because the streak and the daily scene are worked out
        // relative to today.
        engine.dates().SetToday(kToday);
        engine.RegisterScene(kStatisticsSceneName, BuildStatisticsScene);
        // Empty scenes are enough as places for the Back button to land. Tests that look at the
        // menu itself register its real builder.
        for (const char* name : {"MainMenu", "Levels"}) engine.RegisterScene(name, [](GameObject*) {});
        onShareNotice = [this](const std::string& text) { notices.push_back(text); };
    }
    // The hook holds a pointer to this fixture, so it must be cleared before the fixture is
    // destroyed; a later notice would otherwise write into a vector that is gone.
    void TearDown() override { onShareNotice = nullptr; }

    // A finished game stored as the board stores it: its result and its progress.
    void Store(Date day, int length, const GameResult& r) {
        // A failed ASSERT in a helper leaves only the helper. The test is marked failed but goes
        // on, and in that case the progress below is not written.
        ASSERT_TRUE(StoreResult(engine.prefs(), day, length, r, nullptr));
        engine.prefs().SetInt(GeneratePrefKey(day, "progress", length),
                              static_cast<int>(r.won ? ProgressStatus::Completed : ProgressStatus::Failed));
    }
    // The argument is what the scene is opened with, such as a DailyPick for the daily scene; left
    // out, the scene must find its own day. The frames run before the check so that the load has
    // taken effect by then.
    void Load(const char* scene, std::any argument = {}) {
        engine.LoadScene(scene, std::move(argument));
        engine.RunFrames(3);
        ASSERT_EQ(engine.activeScene(), scene);
    }
    // The pointer is good only until the next scene load, and is null when the name is not found.
    GameObject* Obj(std::string_view name) { return engine.sceneRoot()->Find(name); }
    std::string TextOf(std::string_view name) {
        GameObject* o = Obj(name);
        if (!o) return "(missing " + std::string(name) + ")";
        const Text* t = o->GetComponentInChildren<Text>(true);
        return t ? t->text : "(no label)";
    }
    // The cast is to a reference, so it throws std::bad_cast if the engine runs on some other
    // application.
    FakeApplication& App() { return dynamic_cast<FakeApplication&>(engine.app()); }

    Engine engine;
    std::vector<std::string> notices;
};

// Over all lengths there are 4 games and 3 wins, so 75 percent, and the wins of the 12th, 13th and
// 14th follow the loss of the 11th for a streak of 3. At five letters the 13th has no game, which
// splits the two wins into streaks of 1. At four letters yesterday's win still counts as a current
// streak of 1.
TEST_F(RecordScreens, StatisticsShowTheStoredGamesForTheChosenLength) {
    GameResult lost = Won({"planet", "planet", "planet", "planet", "planet", "planet"}, "bridge", {2025, 3, 11});
    lost.won = false;
    Store({2025, 3, 11}, 6, lost);
    Store({2025, 3, 12}, 5, Won({"slate", "brick", "crane"}, "crane", {2025, 3, 12}));
    Store({2025, 3, 13}, 4, Won({"moon", "bird"}, "bird", {2025, 3, 13}));
    Store({2025, 3, 14}, 5, Won({"slate", "crane"}, "crane", {2025, 3, 14}));
    engine.prefs().SetInt("EndlessLevel", 4);
    // One endless win in 3 rows gives "1 word found, 3.0 rows a word". No such count is made for
    // the levels, so their line must say that no words were found although level 7 is reached.
    CountModeWin(engine.prefs(), kEndlessWordsKey, kEndlessRowsKey, 3);
    engine.prefs().SetInt("LevelCurrent", 7);

    // "Levels" was never loaded here. Back can reach it only through the name handed over in this
    // call.
    OpenStatistics("Levels");
    engine.RunFrames(3);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    struct Shown {
        const char* button;
        int length;
        const char* played;
        const char* winPercent;
        const char* current;
        const char* best;
        // Zero means that no bar is the longest, as at six letters, where the only game was lost;
        // the rows start at 1, so it matches none.
        int longest;  // the distribution's longest bar (1-based rows)
    };
    for (const Shown& s :
         {Shown{"AllLengths", kAllLengths, "4", "75", "3", "3", 2}, Shown{"Length_5", 5, "2", "100", "1", "1", 2},
          Shown{"Length_6", 6, "1", "0", "0", "0", 0}, Shown{"Length_4", 4, "1", "100", "1", "1", 2}}) {
        SCOPED_TRACE(s.button);
        testing_support::Tap(engine, Obj(s.button));
        auto* screen = engine.sceneRoot()->GetComponentInChildren<StatisticsScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->length(), s.length);
        EXPECT_EQ(TextOf("Played"), s.played);
        EXPECT_EQ(TextOf("WinPercent"), s.winPercent);
        EXPECT_EQ(TextOf("CurrentStreak"), s.current);
        EXPECT_EQ(TextOf("BestStreak"), s.best);
        for (int i = 1; i <= kDailyRows; ++i) {
            // Bar names count from 1 and the distribution from 0, so Distribution_2 shows
            // distribution[1].
            const GameObject* bar = Obj("Distribution_" + std::to_string(i));
            ASSERT_NE(bar, nullptr);
            const float width = bar->transform()->sizeDelta.x;
            // Bars between the two extremes are left unchecked. Over all lengths two wins took 2
            // rows and one took 3, so bar 2 has the full width, bars 1, 4, 5 and 6 the shortest,
            // and bar 3 lies somewhere between.
            if (i == s.longest) {
                EXPECT_FLOAT_EQ(width, screen->longestBar);
            } else if (screen->shown().distribution[i - 1] == 0) {
                EXPECT_FLOAT_EQ(width, screen->shortestBar);
            }
        }
        // The latest game of the length shown (the 14th's in two rows, at four letters the 13th's, also in two) is
        // highlighted; the six-letter one was lost.
        const Color latest = Obj("Distribution_2")->GetComponent<Image>()->color;
        // Comparing two booleans checks both directions: the bar must be highlighted at the other
        // lengths and must not be at six letters.
        EXPECT_EQ(latest == screen->latestBarColor, s.length != 6);
    }
    EXPECT_EQ(TextOf("EndlessWords"), "Level 4 \u00B7 1 word found, 3.0 rows a word");
    EXPECT_EQ(TextOf("LevelReached"), "Level 7 \u00B7 No words found yet");

    testing_support::Tap(engine, Obj("BackButton"));
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene(), "Levels") << "back to where it came from";
}

TEST_F(RecordScreens, WinsAfterAReviveHaveABarOfTheirOwn) {
    Store({2025, 3, 12}, 5, Won({"slate", "crane"}, "crane", {2025, 3, 12}));
    Store({2025, 3, 13}, 5, Won({"slate", "crane"}, "crane", {2025, 3, 13}));
    Store(kToday, 5, RevivedWin(kToday));
    OpenStatistics(kMainMenuSceneName);
    engine.RunFrames(3);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    auto* screen = engine.sceneRoot()->GetComponentInChildren<StatisticsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf("Played"), "3");
    EXPECT_EQ(TextOf("WinPercent"), "100");
    EXPECT_EQ(TextOf("CurrentStreak"), "3") << "a win after a revive keeps the streak";
    EXPECT_EQ(TextOf("Row_Revived"), "Revived");
    EXPECT_EQ(TextOf("Distribution_Revived"), "1");
    EXPECT_EQ(TextOf("Distribution_2"), "2");
    // The seven-row win must not spill into a numbered bar, not even the last one.
    for (int i : {1, 3, 4, 5, 6}) EXPECT_EQ(TextOf("Distribution_" + std::to_string(i)), "0") << i;
    EXPECT_EQ(Obj("Distribution_Revived")->GetComponent<Image>()->color, screen->latestBarColor.Get())
        << "the latest game's bar";
    // Bar 2 holds the most wins but keeps the plain colour, because the highlight follows the
    // latest game and not the height.
    EXPECT_EQ(Obj("Distribution_2")->GetComponent<Image>()->color, screen->barColor.Get());
    EXPECT_FLOAT_EQ(Obj("Distribution_2")->transform()->sizeDelta.x, screen->longestBar);
    EXPECT_LT(Obj("Distribution_Revived")->transform()->sizeDelta.x, screen->longestBar);
}

// A day not yet played leaves yesterday's streak of 1 standing, while a loss today brings it to 0.
// The best streak keeps the 1.
TEST_F(RecordScreens, TodaysLossEndsTheStreakOnTheMenuAndTheStatistics) {
    engine.RegisterScene(kMainMenuSceneName, BuildMainMenuScene);
    Store({2025, 3, 13}, 5, Won({"crane"}, "crane", {2025, 3, 13}));
    Load(kMainMenuSceneName);
    EXPECT_EQ(TextOf("MenuStreak"), "Streak: 1 day");
    Store(kToday, 5, Lost({"slate", "slate", "slate", "slate", "slate", "slate"}, "crane", kToday));
    // Loaded again so that the label is built from the record with today's loss in it.
    Load(kMainMenuSceneName);
    EXPECT_EQ(TextOf("MenuStreak"), "Streak: 0 days");
    OpenStatistics(kMainMenuSceneName);
    engine.RunFrames(3);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    EXPECT_EQ(TextOf("CurrentStreak"), "0");
    EXPECT_EQ(TextOf("BestStreak"), "1");
}

// A finished day reopened says how its first game ended, and offers a retry only while the player does not know the
// word: not once it was shown, nor once a retry found it (the word it found is shown).
TEST_F(RecordScreens, AReopenedDaySaysHowItsFirstGameEnded) {
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
    engine.RegisterScene("Calendar", [](GameObject*) {});
    const Date day{2025, 3, 10};
    GameResult lost = Lost({"slate", "slate", "slate", "slate", "slate", "slate"}, "crane", day);
    // Both variants are copies of the plain loss with one flag changed, so a difference on screen
    // comes from that flag alone.
    GameResult retried = lost;
    retried.solvedOnRetry = true;
    GameResult seen = lost;
    seen.wordShown = true;
    struct Case {
        const char* what;
        GameResult result;
        const char* status;
        bool retry;
        const char* word;
    };
    for (const Case& c : {Case{"revived win", RevivedWin(day), "Solved after a revive", false, "CRANE"},
                          Case{"lost", lost, "Not solved", true, ""},
                          Case{"solved on a retry", retried, "Solved on a retry", false, "CRANE"},
                          Case{"lost, word shown", seen, "Not solved", false, "CRANE"}}) {
        SCOPED_TRACE(c.what);
        // The cases share one day and length, so the result of the case before is removed first.
        // The progress needs no such step, as Store overwrites it.
        engine.prefs().DeleteKey(ResultKey(day, 5));
        Store(day, 5, c.result);
        Load(kDailyGameSceneName, DailyPick{day, 5, "crane"});
        const WordBoard* board = engine.sceneRoot()->GetComponentInChildren<WordBoard>(true);
        ASSERT_TRUE(board->ModeAs<DailyMode>()->showingFinishedDay());
        EXPECT_EQ(TextOf("finishedStatus"), c.status);
        EXPECT_EQ(Obj("retryButton")->activeInHierarchy(), c.retry);
        // Made a std::string so that the contents are compared; two character pointers would
        // compare by address.
        EXPECT_EQ(Obj("finishedWord")->activeInHierarchy(), std::string(c.word) != "");
        if (*c.word) {
            EXPECT_EQ(TextOf("finishedWord"), c.word);
        }
    }
}

TEST_F(RecordScreens, ShowingTheWordTakesTheRetryAway) {
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
    engine.RegisterScene("Calendar", [](GameObject*) {});
    const Date day{2025, 3, 10};
    Store(day, 5, Lost({"slate", "slate", "slate", "slate", "slate", "slate"}, "crane", day));
    Load(kDailyGameSceneName, DailyPick{day, 5, "crane"});
    ASSERT_TRUE(Obj("retryButton")->activeInHierarchy());
    testing_support::Tap(engine, Obj("showWordButton"));
    EXPECT_EQ(TextOf("finishedWord"), "CRANE");
    EXPECT_FALSE(Obj("showWordButton")->activeInHierarchy());
    EXPECT_FALSE(Obj("retryButton")->activeInHierarchy()) << "no retry once the word is known";
    EXPECT_EQ(TextOf("finishedStatus"), "Not solved");
    // The second visit has only the preferences to go by, so this shows that the choice to see the
    // word was stored and not just kept by the first board.
    Load(kDailyGameSceneName, DailyPick{day, 5, "crane"});
    EXPECT_FALSE(Obj("retryButton")->activeInHierarchy()) << "nor on the next visit";
    EXPECT_EQ(TextOf("finishedWord"), "CRANE");
}

TEST_F(RecordScreens, TheDailyScenesShareButtonsCopyTheDaysResult) {
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
    engine.RegisterScene("Calendar", [](GameObject*) {});
    engine.prefs().SetInt(kWordLengthKey, 5);
    engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(kToday));
    Load(kDailyGameSceneName, DailyPick{kToday, 5, "crane"});
    // Inside the fixture the plain name means the member, so the free function needs its
    // namespace. The test relies on it returning this same engine.
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_NE(board, nullptr);
    // The wait after each Enter gives the board time to deal with a row before the next is typed,
    // and the one after the loop lets the win panel come up.
    for (const char* guess : {"slate", "crane"}) {
        for (const char* c = guess; *c; ++c) board->HandleLetterInput(*c);
        board->HandleEnter();
        engine.RunSeconds(1.5);
    }
    engine.RunSeconds(1.5);
    ASSERT_TRUE(board->parts().winPanel->activeSelf());
    ASSERT_TRUE(board->ModeAs<DailyMode>()->dayResult().has_value());
    // The expected text comes from the same function the game uses, so comparing it proves only
    // that the button copied this day's result. The search for "2/6" ties it to the two guesses
    // typed above.
    const std::string expected = DailyShareText(*board->ModeAs<DailyMode>()->dayResult(), kToday, 5);
    EXPECT_NE(expected.find("2/6"), std::string::npos);
    const std::optional<WordMeaning> meaning = FindMeaning("crane");
    ASSERT_TRUE(meaning.has_value()) << "the shipped meanings know the word";
    GameObject* meaningLabel = Obj("completeImage")->Find("WordMeaning");
    ASSERT_TRUE(meaningLabel->activeSelf()) << "the win card says what the word means";
    EXPECT_EQ(meaningLabel->GetComponent<Text>()->text, MeaningLine(*meaning));

    // The win card and the strip over the grid both have a ShareButton, so the search starts from
    // the parent that is meant.
    testing_support::Tap(engine, Obj("completeImage")->Find("ShareButton"));
    ASSERT_EQ(App().clipboard.size(), 1u);
    EXPECT_EQ(App().clipboard.back(), expected);
    EXPECT_EQ(notices, std::vector<std::string>{"Copied"});

    // The day reopened shares the same text, from its strip over the grid.
    Load(kDailyGameSceneName);
    // The earlier board went with its scene, so the pointer is fetched anew. This load was given
    // no pick, yet it must come back to the finished day.
    board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_TRUE(board->ModeAs<DailyMode>()->showingFinishedDay());
    EXPECT_EQ(TextOf("finishedStatus"), "Solved in 2");
    EXPECT_EQ(TextOf("finishedWord"), "CRANE");
    EXPECT_FALSE(Obj("showWordButton")->activeInHierarchy());
    EXPECT_FALSE(Obj("retryButton")->activeInHierarchy());
    for (const char* hidden : {"showLetter", "NotInword", "showinstruction", "showhint", "submitButton"})
        EXPECT_FALSE(Obj(hidden)->activeInHierarchy()) << hidden;
    GameObject* share = Obj("finishedDay")->Find("ShareButton");
    ASSERT_TRUE(testing_support::Reachable(engine, share));
    testing_support::Tap(engine, share);
    // Both buttons copy the same text, so the last entry alone would match even if the second tap
    // did nothing. The count shows that it copied.
    ASSERT_EQ(App().clipboard.size(), 2u);
    EXPECT_EQ(App().clipboard.back(), expected);

    testing_support::Tap(engine, Obj("finishedDay")->Find("StatisticsButton"));
    engine.RunFrames(2);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    // Reopening the day and sharing it twice must not count it as another game.
    EXPECT_EQ(TextOf("Played"), "1");
    testing_support::Tap(engine, Obj("BackButton"));
    engine.RunFrames(3);
    EXPECT_EQ(engine.activeScene(), kDailyGameSceneName) << "back to the day it came from";
}

TEST_F(RecordScreens, TheMenuShowsTheCurrentStreak) {
    engine.RegisterScene(kMainMenuSceneName, BuildMainMenuScene);
    struct Case {
        const char* what;
        std::vector<Date> won;
        const char* shown;
    };
    // The wins add up from case to case, as nothing is cleared between them. The third case stores
    // only the 12th and the 14th, and the 13th left by the second makes it three days.
    for (const Case& c : {Case{"none", {}, "Streak: 0 days"}, Case{"yesterday only", {{2025, 3, 13}}, "Streak: 1 day"},
                          Case{"three days to today", {{2025, 3, 12}, {2025, 3, 14}}, "Streak: 3 days"}}) {
        SCOPED_TRACE(c.what);
        for (const Date& d : c.won) Store(d, 6, Won({"bridge"}, "bridge", d));
        Load(kMainMenuSceneName);
        EXPECT_EQ(TextOf("MenuStreak"), c.shown);
    }
    testing_support::Tap(engine, Obj("StatisticsButton"));
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene(), kStatisticsSceneName);
    EXPECT_EQ(Obj("StatisticsScreen")->GetComponent<StatisticsScreen>()->returnTo.scene, kMainMenuSceneName);
}

TEST_F(RecordScreens, BackFromTheStatisticsReopensTheDayTheyWereOpenedFrom) {
    // A past day, reopened won: its strip's Stats button, then Back, must bring the same day again, not today.
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
    const Date pastDay{2025, 3, 2};
    Store(pastDay, 6, Won({"bridge"}, "bridge", pastDay));
    Load(kDailyGameSceneName, DailyPick{pastDay, 6, "bridge"});
    testing_support::Tap(engine, Obj("finishedDay")->Find("StatisticsButton"));
    engine.RunFrames(2);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    testing_support::Tap(engine, Obj("BackButton"));
    engine.RunFrames(3);
    ASSERT_EQ(engine.activeScene(), kDailyGameSceneName);
    const WordBoard* board = engine.sceneRoot()->GetComponentInChildren<WordBoard>(true);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->ModeAs<DailyMode>()->showingFinishedDay()) << "the won past day, as it ended";
    // Today has no stored game here, so a return to today would fail the check above as well; the
    // word confirms which day was reopened.
    EXPECT_EQ(board->View().word, "bridge");
    EXPECT_EQ(TextOf("finishedWord"), "BRIDGE");
}

TEST_F(RecordScreens, CalendarDaysCarryAMarkThatReadsOnTheirColour) {
    engine.RegisterScene(kCalendarSceneName, BuildCalendarScene);
    struct Case {
        int day;
        ProgressStatus progress;
        const char* mark;
    };
    const Case cases[] = {{10, ProgressStatus::Completed, "\u2713"},
                          {11, ProgressStatus::Failed, "\u2717"},
                          {12, ProgressStatus::Unfinished, "\u2022"},
                          {13, ProgressStatus::Unplayed, ""}};
    // Only the progress is written, with no results, so the marks and colours have to come from
    // the progress alone.
    for (const Case& c : cases)
        engine.prefs().SetInt(GeneratePrefKey({2025, 3, c.day}, "progress", 5), static_cast<int>(c.progress));
    Load(kCalendarSceneName);
    std::vector<Color> fills;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // March 2025 begins on a Saturday, the seventh cell.
        GameObject* cell = Obj("Day_" + std::to_string(6 + c.day - 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Child("Mark")->GetComponent<Text>()->text, c.mark);
        const Image* bg = cell->Child("bg")->GetComponent<Image>();
        Color fill = bg->color;
        // A sprite's own colour is multiplied by the image's tint, channel by channel, to get the
        // fill the text stands on. Without a sprite the tint is the fill.
        if (bg->sprite)
            fill = {fill.r * bg->sprite->color.r, fill.g * bg->sprite->color.g, fill.b * bg->sprite->color.b};
        const Text* number = cell->Child("Label")->GetComponent<Text>();
        EXPECT_GE(Contrast(number->color, fill), 4.5f) << "the day number reads on its colour";
        EXPECT_GE(Contrast(cell->Child("Mark")->GetComponent<Text>()->color, fill), 3.0f) << "and so does its mark";
        // Each fill is compared with those of the cases before it, so the four cases cover all six
        // pairs.
        for (const Color& other : fills) EXPECT_FALSE(other == fill) << "each progress has its own colour";
        fills.push_back(fill);
    }
    EXPECT_EQ(Obj("Legend")->Find("Completed/Dot/Mark")->GetComponent<Text>()->text, "\u2713");
    EXPECT_EQ(Obj("Legend")->Find("Failed/Dot/Mark")->GetComponent<Text>()->text, "\u2717");
    // A screen reader hears how each day stands.
    const AccessibleScreen described = DescribeScreen(engine);
    for (const char* name : {"10 March, solved", "11 March, not solved", "12 March, started", "13 March, not played"}) {
        SCOPED_TRACE(name);
        // The role must match as well as the name, so a plain label with the same words would not
        // pass for the day's button.
        EXPECT_TRUE(std::any_of(described.elements.begin(), described.elements.end(), [&](const AccessibleElement& e) {
            return e.role == AccessibleRole::Button && e.name == name;
        }));
    }
    struct Meaning {
        const char* entry;
        const char* words;
    };
    for (const Meaning& m :
         {Meaning{"Completed", "Solved"}, Meaning{"Unfinished", "Started"}, Meaning{"Failed", "Not solved"}})
        EXPECT_EQ(Obj("Legend")->Find(std::string(m.entry) + "/Meaning")->GetComponent<Text>()->text, m.words);
}

}  // namespace
