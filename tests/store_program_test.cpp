// End to end: what the real program does with its data folder when the folder is not its alone or not writable.
#include <unistd.h>

#include "platform/folder_lock.h"
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

// The daily board on a known day.
const std::vector<std::string> kDaily = {"--scene",  "DailyGame", "--word",  "crane",
                                         "--length", "5",         "--today", "2025-03-14"};

// The text of the toast panel in a dump.
std::string ToastText(const json& dump) {
    for (const auto& root : dump["objects"])
        if (const json* label = FindNode(root, "textMessage")) return (*label)["components"]["Text"]["text"];
    return "";
}

}  // namespace

TEST_F(ProgramTest, ReadOnlyDataFolderShowsTheStoredGameAndSavesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions (the store's tests simulate it)";
    // The first run grants 100 coins and spends 50 on a removal.
    ASSERT_EQ(RunScript("click NotInword\nframes 1\n", kDaily).status, 0);
    fs::permissions(Path("data"), fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome readOnly =
        RunScript(Lines({"frames 5", "dump " + Path("dump.json"), "click NotInword", "frames 1"}), kDaily);
    fs::permissions(Path("data"), fs::perms::owner_all);
    ASSERT_EQ(readOnly.status, 0) << readOnly.err;
    const json dump = ReadJson(Path("dump.json"));
    EXPECT_EQ(dump["prefs"]["TotalCoins"], 50) << "the player's coins, not a first-run grant";
    EXPECT_EQ(ToastText(dump), "Progress can't be saved: the data folder is read-only");
    EXPECT_NE(readOnly.err.find("cannot be written"), std::string::npos) << readOnly.err;
    EXPECT_NE(readOnly.err.find("unsaved changes"), std::string::npos) << "the second removal was not saved";

    const Outcome after = RunScript("dump " + Path("dump.json") + "\n", kDaily);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(ReadJson(Path("dump.json"))["prefs"]["TotalCoins"], 50);
}

TEST_F(ProgramTest, SecondGlimraOnTheSameDataFolderStopsBeforeTouchingIt) {
    fs::create_directories(Path("data"));
    {
        // The test holds the folder as a running game would.
        const glimra::FolderLock running = glimra::FolderLock::Take(Path("data"));
        ASSERT_EQ(running.result(), glimra::FolderLock::Result::Held) << running.error();
        const Outcome o = RunScript("dump " + Path("dump.json") + "\n", kDaily);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "glimra: another Glimra is running with the data folder " + Path("data") + "\n");
        EXPECT_TRUE(fs::is_empty(Path("data"))) << "no store, no log, nothing";
        EXPECT_FALSE(fs::exists(Path("dump.json")));
    }
    // Once the first game is gone the folder is free.
    const Outcome o = RunScript("dump " + Path("dump.json") + "\n", kDaily);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(Path("data/prefs.sqlite")));
}
