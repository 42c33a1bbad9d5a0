// End to end: runs the real program headless on the deterministic clock and reads what it leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Outcome {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out, err;
};

// A scratch folder of one test with a data folder and a home for the child's XDG data.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(testing::TempDir()) / (std::string("program_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "xdg");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the program with `args` and waits for it to end.
    Outcome Run(const std::vector<std::string>& args) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "XDG_DATA_HOME=", 14) == 0 ||
                std::strncmp(*e, "SDL_FRAMEBUFFER_ACCELERATION=", 29) == 0)
                continue;
            env.emplace_back(*e);
        }
        env.push_back("XDG_DATA_HOME=" + Path("xdg"));
        env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        std::vector<std::string> argv = {GLIMRA_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (auto& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);

        const std::string outPath = Path("stdout.txt"), errPath = Path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome o;
        const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argp[0] << ": " << std::strerror(rc);
            return o;
        }
        int wstatus = 0;
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
        o.out = ReadAll(outPath);
        o.err = ReadAll(errPath);
        return o;
    }

    // Runs the program headless on the fixed step with `script` and the test's data folder.
    Outcome RunScript(const std::string& script, std::vector<std::string> extra = {}) {
        WriteAll(dir_ / "s.txt", script);
        std::vector<std::string> args = {"--headless", "--fixed-step", "--data",
                                         Path("data"), "--script",     Path("s.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }

    fs::path dir_;
};

const json* FindNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    for (const auto& ch : node["children"])
        if (const json* f = FindNode(ch, name)) return f;
    return nullptr;
}

// The lines of a script, each ended by a newline.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

json ReadJson(const std::string& path) { return json::parse(ReadAll(path), nullptr, false); }

std::string CounterText(const json& dump) {
    const json* counter = FindNode(dump["objects"][0], "Counter");
    return counter ? (*counter)["components"]["Text"].value("text", "") : "";
}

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

}  // namespace
