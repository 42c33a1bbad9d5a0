// End to end from launch: the splash, the menu, the daily-challenge screen, a day played to a win, and the
// calendar showing that day won.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

// The run uses a fixed date, so each expected value follows from it: 14 March is day 31 + 28 + 14
// = 73 of 2025, hence both the line of the word list and ActiveYearDay. The cell number counts
// from zero in weeks that start on Sunday: the 1st is cell 6, so the 14th is 6 + 13 = 19.
TEST_F(ProgramTest, FromLaunchToAWonDayOnTheCalendar) {
    // 14 March 2025 is cell 19 of its month (the 1st is a Saturday); its six-letter word is line 73 of the list.
    const std::string word = [] {
        std::istringstream lines(ReadAll(fs::path(GLIMRA_SOURCE_DIR) / "resources/six_letter_word.txt"));
        std::string w;
        // Each read overwrites w, so the 73rd pass leaves the 73rd line.
        for (int i = 0; i < 73; ++i) std::getline(lines, w);
        return w;
    }();
    // getline cuts at the line feed only; a list with carriage returns would give seven characters
    // here and stop the test before a wrong word is typed.
    ASSERT_EQ(word.size(), 6u);
    // The first dump falls at 4.4 s, just inside the splash, and the second at 5.0 s, after it.
    // The short frame counts between clicks let the requested screen come up before the next
    // command names an object on it.
    const Outcome o = RunScript(Lines({"wait 4.4",
                                       "dump " + Path("splash.json"),
                                       "wait 0.6",
                                       "dump " + Path("menu.json"),
                                       "click dailyWord",
                                       "frames 2",
                                       "click sixLetters",
                                       "frames 2",
                                       "click Day_19",
                                       "click playButton",
                                       "frames 3",
                                       "type " + word,
                                       "key return",
                                       "wait 2.5",
                                       "click glimraCanvas/completeImage/backtodateselection",
                                       "frames 3",
                                       "click sixLetters",
                                       "frames 2",
                                       "dump " + Path("calendar.json"),
                                       "quit"}),
                                {"--today", "2025-03-14"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadJson(Path("splash.json"))["scene"], "Splash") << "the splash counts at least 4.45 s";
    EXPECT_EQ(ReadJson(Path("menu.json"))["scene"], "MainMenu");
    // Kept as a named value because cell and bg below point into it.
    const json calendar = ReadJson(Path("calendar.json"));
    EXPECT_EQ(calendar["scene"], "Calendar");
    EXPECT_EQ(calendar["prefs"]["progress_20250314_6"], 3);
    EXPECT_EQ(calendar["prefs"]["Glimra"], 6);
    EXPECT_EQ(calendar["prefs"]["ActiveYearDay"], 73);
    EXPECT_EQ(calendar["prefs"]["TotalCoins"], 150);
    const json* cell = FindNode(calendar["objects"][0], "Day_19");
    ASSERT_NE(cell, nullptr);
    const json* bg = FindNode(*cell, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ((*bg)["components"]["Image"]["color"], "#5CB87AFF") << "a won day is green";
}
