// End to end: the program's flags, scripts, dumps and screenshots, on the sample scene.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

TEST_F(ProgramTest, ScriptClicksTheSampleButtonAndLeavesADumpAndAScreenshot) {
    const std::string script = Lines({"# one click on the sample", "click sampleButton", "wait 0.5",
                                      "screenshot " + Path("shot.png"), "dump " + Path("dump.json"), "quit"});
    const Outcome o = RunScript(script);
    ASSERT_EQ(o.status, 0) << o.err;

    const json dump = ReadJson(Path("dump.json"));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "Sample");
    EXPECT_EQ(CounterText(dump), "Clicks: 1");
    EXPECT_EQ(dump["prefs"]["SampleClicks"], 1);
    // Frame 1 opens the scene, frame 2 is its first; the click takes a frame and the wait 30 more.
    EXPECT_EQ(dump["time"]["frameCount"], 2 + 1 + 30);
    // The pop has settled by now: the tiles are back at rest.
    const json* tile = FindNode(dump["objects"][0], "Tile1");
    ASSERT_TRUE(tile);
    EXPECT_EQ((*tile)["scale"], json::array({1, 1, 1}));

    const std::string png = ReadAll(Path("shot.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(fs::exists(Path("data/prefs.sqlite")));
    EXPECT_TRUE(fs::exists(Path("data/glimra.log")));
}

TEST_F(ProgramTest, StoredCountSurvivesARestart) {
    const std::string script = "click sampleButton\nframes 1\ndump " + Path("dump.json") + "\n";
    ASSERT_EQ(RunScript(script).status, 0);  // headless: the end of the script ends the program
    const Outcome second = RunScript(script);
    ASSERT_EQ(second.status, 0) << second.err;
    const json dump = ReadJson(Path("dump.json"));
    EXPECT_EQ(CounterText(dump), "Clicks: 2");
    EXPECT_EQ(dump["prefs"]["SampleClicks"], 2);
}

TEST_F(ProgramTest, MalformedScriptStopsBeforeAnythingRuns) {
    const Outcome o = RunScript("dump " + Path("dump.json") + "\n\nwait soon\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("script:3:"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(Path("dump.json")));
    EXPECT_FALSE(fs::exists(Path("data")));
}

TEST_F(ProgramTest, FailingStepNamesItsLine) {
    const Outcome o = RunScript("click sampleButton\nclick noSuchButton\ndump " + Path("dump.json") + "\n");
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

TEST_F(ProgramTest, HelpListsTheFlags) {
    const Outcome o = Run({"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--data", "--headless", "--fixed-step", "--script", "--scene", "--today", "--seed"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

