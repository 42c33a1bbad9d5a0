// End to end: the program's flags, scripts, dumps and screenshots.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {
// The daily board on a known day: the scene every script here plays on.
const std::vector<std::string> kDaily = {"--scene",  "DailyGame", "--word",  "crane",
                                         "--length", "5",         "--today", "2025-03-14"};
}  // namespace

// The program runs in a separate process, so everything checked here comes from its exit status
// and the files it leaves in the scratch folder.
TEST_F(ProgramTest, ScriptTapsAKeyAndLeavesADumpAndAScreenshot) {
    // The order of the steps matters: the wait of 0.5 seconds, 30 frames at 60 a second, lets the
    // tile's animation finish before the screenshot and the dump record the board.
    const std::string script = Lines({"# one tap on the on-screen keyboard", "click Key_C", "wait 0.5",
                                      "screenshot " + Path("shot.png"), "dump " + Path("dump.json"), "quit"});
    const Outcome o = RunScript(script, kDaily);
    ASSERT_EQ(o.status, 0) << o.err;

    // ReadJson parses without exceptions, so a missing or broken dump gives a discarded value.
    // That has to be ruled out before anything is indexed.
    const json dump = ReadJson(Path("dump.json"));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "DailyGame");
    // FindNode searches depth first by name, so finding Row_0 first confines the search for Tile_0
    // to the first row.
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
    // These are the eight signature bytes every PNG file starts with. ReadAll opens the file in
    // binary mode, so the line endings among them arrive unchanged.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Both files lie in the folder given with --data, which the program creates itself: SetUp
    // makes only the xdg folder.
    EXPECT_TRUE(fs::exists(Path("data/prefs.sqlite")));
    EXPECT_TRUE(fs::exists(Path("data/glimra.log")));
}

// Both runs share one data folder, since only SetUp and TearDown clear it. What the second run
// finds was therefore stored by the first.
TEST_F(ProgramTest, CoinsSpentStaySpentAfterARestart) {
    // The first run grants 100 coins and spends 50 on a removal; the second finds 50, not a new grant.
    ASSERT_EQ(RunScript("click NotInword\nframes 1\n", kDaily).status, 0);  // headless: the script's end ends it
    const Outcome second = RunScript("dump " + Path("dump.json") + "\n", kDaily);
    ASSERT_EQ(second.status, 0) << second.err;
    const json dump = ReadJson(Path("dump.json"));
    EXPECT_EQ(dump["prefs"]["TotalCoins"], 50);
    // The key is made of the board's day and its length: --today 2025-03-14 and --length 5 give
    // daily_20250314_5.
    EXPECT_TRUE(dump["prefs"].contains("daily_20250314_5")) << "the removed letters were saved";
}

TEST_F(ProgramTest, TheStartUpLogSaysTheSettingsWithTheSecretsHidden) {
    // The settings must be in place before the program starts, so here the test creates the data
    // folder instead of leaving that to the program.
    fs::create_directories(Path("data"));
    WriteAll(Path("data") + "/settings.json",
             R"({"adSdkKey": "k-97f1-unlogged", "privacyPolicyUrl": "https://example.invalid/privacy"})");
    const Outcome o = RunScript("frames 1\n");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string log = ReadAll(Path("data") + "/glimra.log");
    const size_t line = log.find("settings: ");
    ASSERT_NE(line, std::string::npos) << log;
    // Cuts out the settings line alone, from its label up to the newline, so that the next two
    // checks cannot be met by text elsewhere in the log.
    const std::string settings = log.substr(line, log.find('\n', line) - line);
    // A hidden setting is still listed by name, which shows that it was read; an ordinary one,
    // like the address below, appears with its value in quotes.
    EXPECT_NE(settings.find("adSdkKey=<hidden>"), std::string::npos) << settings;
    EXPECT_NE(settings.find(R"(privacyPolicyUrl="https://example.invalid/privacy")"), std::string::npos) << settings;
    // The raw value is searched for in the whole log and on stderr, so a leak from a line other
    // than the settings line fails too.
    for (const std::string& seen : {o.err, log})
        EXPECT_EQ(seen.find("k-97f1-unlogged"), std::string::npos) << "a secret never reaches the log";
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
        // Text that must appear in the error line: the flag at fault or the value given for it.
        const char* part;
    };
    // The cases cover an unknown flag, a date that is not in the calendar, a flag with its value
    // missing, a word without a flag, and lengths outside four to seven.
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
        // The data folder goes in front so that the case's own arguments stay last. At the end it
        // would supply "--script" with the value that case leaves out.
        args.insert(args.begin(), {"--data", Path("data")});
        SCOPED_TRACE(args.back());
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.part), std::string::npos) << o.err;
        // Exactly one newline means the error is a single line, with no usage text or log lines
        // around it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

// A value a flag cannot mean is refused before anything starts, not read as some other value.
TEST_F(ProgramTest, FlagValuesOutsideTheirMeaningAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* part;  // in the error line; nullptr: the run is accepted
    };
    // The seeds sit on both sides of the unsigned 64-bit limit: 18446744073709551615 is the
    // largest value and is accepted, one more is refused. "-1" must not wrap round to that
    // maximum, nor "12ab" be read as 12. Length 4 is a valid board size, but it contradicts the
    // five letters of "crane".
    const Case cases[] = {
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--scene", "DailyGame", "--word", "crane", "--length", "4"}, "--length"},
        {{"--today", ""}, "--today"},
        {{"--data", ""}, "--data"},
        {{"--seed", "18446744073709551615"}, nullptr},
        {{"--seed", "0"}, nullptr},
        {{"--scene", "DailyGame", "--word", "crane", "--length", "5"}, nullptr},
    };
    WriteAll(dir_ / "s.txt", "quit\n");
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        // Each case starts without a data folder and with an empty xdg folder, because the checks
        // below take anything found there as written by this run.
        fs::remove_all(Path("data"));
        fs::remove_all(Path("xdg"));
        fs::create_directories(Path("xdg"));
        std::vector<std::string> args = {"--headless", "--fixed-step", "--script", Path("s.txt")};
        // The case that tests an empty --data must be the only one to give that flag, so the usual
        // folder is left out for it.
        if (c.args[0] != "--data") args.insert(args.end(), {"--data", Path("data")});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = Run(args);
        if (!c.part) {
            EXPECT_EQ(o.status, 0) << o.err;
            continue;
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.part), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_FALSE(fs::exists(Path("data"))) << "refused before anything starts";
        // Run points XDG_DATA_HOME at this folder, so a program that took an empty --data as "not
        // given" would leave its files here.
        EXPECT_TRUE(fs::is_empty(Path("xdg"))) << "the player's own data folder is never used instead";
    }
}

// What the terminal shows of a flag's value is printable: an escape sequence in it cannot restyle the terminal.
TEST_F(ProgramTest, RefusedFlagValuesAreEchoedEscaped) {
    struct Case {
        std::vector<std::string> args;
        const char* shown;
    };
    // The input holds a real control byte, such as the single byte 0x1b. The expected text holds a
    // doubled backslash, so it is the four printable characters \x1b, with the rest of the value
    // unchanged.
    const Case cases[] = {
        {{"--scene", "DailyGame", "--word", "cr\x1b[2Jne"}, "cr\\x1b[2Jne"},
        {{"--today", "\x1b[31m2025-01-01"}, "\\x1b[31m2025-01-01"},
        {{"--seed", "\x1b[31m"}, "\\x1b[31m"},
        {{"--ads", "\x07off"}, "\\x07off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> args = {"--headless", "--data", Path("data")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.shown), std::string::npos) << o.err;
        for (const char ch : o.err) {
            // Plain char may be signed, which would make bytes from 0x80 up negative; the cast
            // lets the range check see them as 128 to 255.
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(ch == '\n' || (byte >= 0x20 && byte < 0x7f)) << "byte " << int(byte) << " in " << o.err;
        }
    }
}

// A player who starts the game from a terminal sees there only what went wrong, with the data folder's path under
// the home written from "~"; the log file keeps every line, and --verbose shows them all on the console too.
TEST_F(ProgramTest, ConsoleShowsWarningsAndErrorsOnlyUnlessVerbose) {
    // Makes the scratch folder the program's home, replacing the HOME of the test's environment,
    // so data/settings.json must be shown as ~/data/settings.json.
    extraEnv_ = {"HOME=" + dir_.string()};
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        fs::remove_all(Path("data"));
        fs::create_directories(Path("data"));
        // Broken settings give both runs a warning that names a path, yet the program carries on
        // and ends with status 0.
        WriteAll(Path("data/settings.json"), "{not json");
        const Outcome o = RunScript("frames 30\nquit\n",
                                    verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{});
        EXPECT_EQ(o.status, 0) << o.err;
        const std::string file = ReadAll(Path("data/glimra.log"));
        EXPECT_NE(file.find("MAX SDK Initialized\n"), std::string::npos) << file;
        // Compares whether the line was found with the flag itself, so one check demands it when
        // verbose and forbids it when quiet.
        EXPECT_EQ(o.err.find("MAX SDK Initialized") != std::string::npos, verbose) << o.err;
        for (const std::string& text : {o.err, file}) {
            EXPECT_NE(text.find("~/data/settings.json"), std::string::npos) << text;
            EXPECT_EQ(text.find(dir_.string()), std::string::npos) << text;
        }
    }
}

// The daily board has four to seven tiles a row: a word of another length is refused like a --length outside them.
TEST_F(ProgramTest, ADailyWordOfFourToSevenLettersOnlyIsTaken) {
    struct Case {
        std::vector<std::string> flags;
        int status;
        int storedLength;  // "Glimra" after the run; 0 when refused
    };
    // A valid --length does not rescue a word that is too long. Without --length the board takes
    // its size from the word: "moon" stores 4 and "kitchen" 7.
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
        // The dump lies outside the data folder, so it is removed separately; one left by an
        // earlier case would otherwise be taken for this run's.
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

// Uses Run directly, with no script or data folder. The help is expected on stdout, whereas the
// refusals above are read from stderr.
TEST_F(ProgramTest, HelpListsTheFlags) {
    const Outcome o = Run({"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--data", "--headless", "--fixed-step", "--script", "--scene", "--today", "--seed"})
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(o.out.find("build/release/glimra"), std::string::npos) << "where the program is, after tools/play.sh";
}
