// End to end: the program's flags, scripts, dumps and screenshots.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {
// The daily board on a known day: the scene every script here plays on.
const std::vector<std::string> kDaily = {"--scene",  "DailyGame", "--word",  "crane",
                                         "--length", "5",         "--today", "2025-03-14"};
}  // namespace

TEST_F(ProgramTest, ScriptTapsAKeyAndLeavesADumpAndAScreenshot) {
    const std::string script = Lines({"# one tap on the on-screen keyboard", "click Key_C", "wait 0.5",
                                      "screenshot " + Path("shot.png"), "dump " + Path("dump.json"), "quit"});
    const Outcome o = RunScript(script, kDaily);
    ASSERT_EQ(o.status, 0) << o.err;

    const json dump = ReadJson(Path("dump.json"));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "DailyGame");
    const json* tile = FindNode(*FindNode(dump["objects"][0], "Row_0"), "Tile_0");
    ASSERT_TRUE(tile);
    EXPECT_EQ((*tile)["components"]["Tile"]["letter"], "c");
    EXPECT_EQ((*tile)["components"]["Tile"]["state"], "occupiedState");
    // The pop has settled by now: the tile is back at rest.
    EXPECT_EQ((*tile)["scale"], json::array({1, 1, 1}));
    EXPECT_EQ(dump["prefs"]["FixedCoins"], 1);
    // Frame 1 opens the scene, frame 2 is its first; the tap takes a frame and the wait 30 more.
    EXPECT_EQ(dump["time"]["frameCount"], 2 + 1 + 30);

    const std::string png = ReadAll(Path("shot.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(fs::exists(Path("data/prefs.sqlite")));
    EXPECT_TRUE(fs::exists(Path("data/glimra.log")));
}

TEST_F(ProgramTest, CoinsSpentStaySpentAfterARestart) {
    // The first run grants 100 coins and spends 50 on a removal; the second finds 50, not a new grant.
    ASSERT_EQ(RunScript("click NotInword\nframes 1\n", kDaily).status, 0);  // headless: the script's end ends it
    const Outcome second = RunScript("dump " + Path("dump.json") + "\n", kDaily);
    ASSERT_EQ(second.status, 0) << second.err;
    const json dump = ReadJson(Path("dump.json"));
    EXPECT_EQ(dump["prefs"]["TotalCoins"], 50);
    EXPECT_TRUE(dump["prefs"].contains("daily_20250314_5")) << "the removed letters were saved";
}

TEST_F(ProgramTest, MalformedScriptStopsBeforeAnythingRuns) {
    const Outcome o = RunScript("dump " + Path("dump.json") + "\n\nwait soon\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("script:3:"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(Path("dump.json")));
    EXPECT_FALSE(fs::exists(Path("data")));
}

TEST_F(ProgramTest, FailingStepNamesItsLine) {
    const Outcome o = RunScript("click Key_C\nclick noSuchButton\ndump " + Path("dump.json") + "\n", kDaily);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("script:2: click: no object 'noSuchButton'"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(Path("dump.json")));
}

TEST_F(ProgramTest, ScriptStillRunningAfterTenMinutesStops) {
    // On the fixed step ten minutes are 36000 quick frames.
    const Outcome o = RunScript("frames 2\nwait 700\ndump " + Path("dump.json") + "\n");
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find("script:2: still running after 600 seconds"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(Path("dump.json")));
}

TEST_F(ProgramTest, BadFlagsExitWithOneLineError) {
    struct Case {
        std::vector<std::string> args;
        const char* part;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--today", "2025-02-30"}, "--today"},
        {{"--headless", "--today", "tomorrow"}, "'tomorrow'"},
        {{"--headless", "--seed", "many"}, "--seed"},
        {{"--headless", "--fixed-step", "--scene", "NoSuchScene"}, "NoSuchScene"},
        {{"--headless", "--script"}, "--script"},
        {{"--headless", "stray"}, "stray"},
        {{"--headless", "--length", "9"}, "--length"},
        {{"--headless", "--scene", "DailyGame", "--word", "crane", "--length", "3"}, "--length"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--data", Path("data")});
        SCOPED_TRACE(args.back());
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.part), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

// The daily board has four to seven tiles a row: a word of another length is refused like a --length outside them.
TEST_F(ProgramTest, ADailyWordOfFourToSevenLettersOnlyIsTaken) {
    struct Case {
        std::vector<std::string> flags;
        int status;
        int storedLength;  // "Glimra" after the run; 0 when refused
    };
    const Case cases[] = {
        {{"--word", "abcdefghijklmnopqrst"}, 1, 0},
        {{"--word", "abcdefghijklmnopqrst", "--length", "7"}, 1, 0},
        {{"--word", "cat"}, 1, 0},
        {{"--word", "abcdefgh", "--length", "5"}, 1, 0},
        {{"--word", "moon"}, 0, 4},
        {{"--word", "kitchen"}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[1]);
        fs::remove_all(Path("data"));
        fs::remove(Path("dump.json"));
        std::vector<std::string> args = {"--scene", "DailyGame", "--today", "2025-03-14"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Outcome o = RunScript("dump " + Path("dump.json") + "\nquit\n", args);
        EXPECT_EQ(o.status, c.status) << o.err;
        if (c.status != 0) {
            EXPECT_NE(o.err.find("--word expects 4 to 7 letters"), std::string::npos) << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
            EXPECT_FALSE(fs::exists(Path("data"))) << "refused before anything starts";
            EXPECT_FALSE(fs::exists(Path("dump.json")));
        } else {
            const json dump = ReadJson(Path("dump.json"));
            ASSERT_FALSE(dump.is_discarded());
            EXPECT_EQ(dump["prefs"]["Glimra"], c.storedLength);
        }
    }
}

TEST_F(ProgramTest, HelpListsTheFlags) {
    const Outcome o = Run({"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--data", "--headless", "--fixed-step", "--script", "--scene", "--today", "--seed"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(o.out.find("build/release/glimra"), std::string::npos) << "where the program is, after tools/play.sh";
}
