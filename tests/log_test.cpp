/*
 * Exercises the logger from both ends: a capturing sink shows which message arrives at which
 * level, and a real sink from MakeConsoleFileSink writes into a temporary folder whose files are
 * then compared byte for byte. The file tests follow one path: make a folder, seed files if
 * needed, write through a Log in an inner scope, and read the files back after that scope has
 * destroyed the Log. They cover the size cap with its one older file, the shortening of home paths
 * to "~", and which levels reach stderr.
 */
#include "platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace glimra;

TEST(Log, LinesAreThePlainMessageAtTheirLevel) {
    auto sink = std::make_unique<CaptureSink>();
    // The raw pointer is taken before the move, since the Log owns the sink afterwards; it is good
    // only while `log` lives.
    CaptureSink* capture = sink.get();
    Log log(std::move(sink));
    log.Info("Board ready");
    log.Error("Tile missing required components on Tile_3");
    ASSERT_EQ(capture->lines.size(), 2u);
    EXPECT_TRUE(capture->Has(LogLevel::Info, "Board ready"));
    EXPECT_TRUE(capture->Has(LogLevel::Error, "Tile missing required components on Tile_3"));
    // The same text at another level must not match, which shows that Has compares the level as
    // well as the message.
    EXPECT_FALSE(capture->Has(LogLevel::Warning, "Board ready"));
    EXPECT_TRUE(capture->HasContaining(LogLevel::Error, "Tile_3"));
}

// ---- The log file ----

namespace {

// The log file's folder of one test, removed with it.
class LogFolder {
public:
    LogFolder() {
        // The test info exists only while a test is running, so a LogFolder has to be made inside
        // a test body.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("log_") + info->test_suite_name() + "_" + info->name();
        // Parameterised tests have '/' in their suite and test names, which would otherwise turn
        // one folder name into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        path_ = std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~LogFolder() {
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before tests compare
        // them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of the statement, so the text is on file
// before a Log opens it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// "line 01\n" to "line NN\n" for lines `first` to `last`: eight bytes each.
std::string NumberedLines(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) text += "line " + std::string(n < 10 ? "0" : "") + std::to_string(n) + "\n";
    return text;
}

// A cap of 100 bytes holds twelve of those lines; the thirteenth starts a new file.
constexpr size_t kCap = 100;

struct CapCase {
    const char* name;
    std::string before, olderBefore;  // glimra.log and glimra.log.1 found at start ("" for none)
    int lines;                        // written through the log
    std::string after, olderAfter;    // what the two files hold then ("" for none)
};

const CapCase kCapCases[] = {
    {"UnderTheCapLinesAreAppended", "old\n", "", 3, "old\n" + NumberedLines(1, 3), ""},
    {"AFileFilledToTheCapIsKept", "", "", 12, NumberedLines(1, 12), ""},
    {"PassingTheCapStartsANewFile", "", "", 13, NumberedLines(13, 13), NumberedLines(1, 12)},
    {"AFullFileAtStartIsSetAside", std::string(kCap, 'x'), "", 2, NumberedLines(1, 2), std::string(kCap, 'x')},
    {"OnlyOneOlderFileIsKept", "", "ancient\n", 30, NumberedLines(25, 30), NumberedLines(13, 24)},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }

class LogFileCap : public testing::TestWithParam<CapCase> {};

TEST_P(LogFileCap, FileStaysUnderItsCapWithOneOlderFileKept) {
    const CapCase& c = GetParam();
    LogFolder folder;
    const std::string path = folder.File("glimra.log");
    if (!c.before.empty()) WriteFile(path, c.before);
    if (!c.olderBefore.empty()) WriteFile(path + ".1", c.olderBefore);
    {
        LogFileOptions options;
        options.maxBytes = kCap;
        options.console = false;
        Log log(MakeConsoleFileSink(path, options));
        for (int n = 1; n <= c.lines; ++n) {
            const std::string line = NumberedLines(n, n);
            // The sink ends each line itself, so the newline is cut off here. Levels alternate to
            // show that both are kept in the file and count towards the cap alike.
            log.Write(n % 2 ? LogLevel::Info : LogLevel::Error, line.substr(0, line.size() - 1));
            EXPECT_LE(std::filesystem::file_size(path), kCap) << "after line " << n;
        }
    }
    EXPECT_EQ(ReadFile(path), c.after);
    // An empty `olderAfter` means that no second file may exist at all, not that it may be an
    // empty one.
    if (c.olderAfter.empty()) {
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"glimra.log"});
    } else {
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"glimra.log", "glimra.log.1"}));
        EXPECT_EQ(ReadFile(path + ".1"), c.olderAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LogFileCap, testing::ValuesIn(kCapCases),
                         [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

// The data folder sits in the player's home, whose name is the player's own: lines write it as "~".
TEST(LogFile, PathsUnderTheHomeFolderAreWrittenFromTilde) {
    struct Case {
        const char* home;
        const char* line;
        const char* written;
    };
    // The home is replaced only where it stands as whole path parts: "/home/adam" merely shares
    // its first letters and "home/ada" lacks the leading slash. A trailing slash on the home
    // changes nothing, and an empty home or "/" replaces nothing, though every absolute path
    // begins with "/".
    const Case cases[] = {
        {"/home/ada", "Preference store /home/ada/.local/share/glimra/prefs.sqlite is read-only",
         "Preference store ~/.local/share/glimra/prefs.sqlite is read-only"},
        {"/home/ada/", "moved /home/ada/x.sqlite to /home/ada/x.sqlite.1", "moved ~/x.sqlite to ~/x.sqlite.1"},
        {"/home/ada", "folder /home/ada", "folder ~"},
        {"/home/ada", "another home /home/adam/data and /tmp/data", "another home /home/adam/data and /tmp/data"},
        {"/home/ada", "relative home/ada/data", "relative home/ada/data"},
        {"", "no home /home/ada/data", "no home /home/ada/data"},
        {"/", "root /etc/glimra", "root /etc/glimra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogFolder folder;
        const std::string path = folder.File("glimra.log");
        {
            LogFileOptions options;
            options.console = false;
            options.home = c.home;
            Log log(MakeConsoleFileSink(path, options));
            log.Warning(c.line);
        }
        EXPECT_EQ(ReadFile(path), std::string(c.written) + "\n");
    }
}

// A player starting the game from a terminal sees only what went wrong there; the file keeps every line.
TEST(LogFile, ConsoleShowsWarningsAndErrorsUnlessVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        LogFolder folder;
        const std::string path = folder.File("glimra.log");
        // Only one stderr capture can be active at a time, so each pass must collect its own
        // before the next one starts.
        testing::internal::CaptureStderr();
        {
            LogFileOptions options;
            options.verboseConsole = verbose;
            Log log(MakeConsoleFileSink(path, options));
            log.Info("Board ready");
            log.Warning("word list short");
            log.Error("store refused a commit");
        }
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(console, std::string(verbose ? "Board ready\n" : "") + "word list short\nstore refused a commit\n");
        EXPECT_EQ(ReadFile(path), "Board ready\nword list short\nstore refused a commit\n");
    }
}

TEST(LogFile, TheProgramsCapIsUnderOneMegabyte) { EXPECT_LE(LogFileOptions{}.maxBytes, 1'000'000u); }

}  // namespace
