// End to end: what the real program does with its data folder when the folder is not its alone or not writable.
#include <sqlite3.h>
#include <unistd.h>

#include <functional>

#include "platform/folder_lock.h"
#include "program_fixture.h"
#include "unprivileged.h"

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

// How much the toast panel shows in a dump: 0 when it is hidden.
double ToastAlpha(const json& dump) {
    for (const auto& root : dump["objects"])
        if (const json* panel = FindNode(root, "messageRect")) return (*panel)["components"]["CanvasGroup"]["alpha"];
    return -1;
}

// The text of the balance label ("UserMoney") in the tree under `node`; "" when none.
std::string CoinLabel(const json& node) {
    if (node.is_object() && node.value("name", "") == "UserMoney" && node.contains("components") &&
        node["components"].contains("Text"))
        return node["components"]["Text"].value("text", "");
    const json* children = node.is_array() ? &node : node.contains("children") ? &node["children"] : nullptr;
    if (node.is_object() && node.contains("objects")) children = &node["objects"];
    if (children)
        for (const auto& child : *children)
            if (std::string text = CoinLabel(child); !text.empty()) return text;
    return "";
}

// A store file as some build or some damage may leave it: each row is (key, type column, value as an SQL literal).
struct RawRow {
    const char* key;
    int type;
    std::string value;
};
void WriteRawStore(const std::string& path, const std::vector<RawRow>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "PRAGMA user_version = 1; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID;";
    for (const RawRow& row : rows)
        sql += "INSERT INTO prefs VALUES('" + std::string(row.key) + "', " + std::to_string(row.type) + ", " +
               row.value + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// Whatever the file holds, the player sees and spends a balance of 0 to 999,999,999, and a win never lowers it.
TEST_F(ProgramTest, StoredCoinsOutsideTheirRangeAreShownAndPaidWithinIt) {
    struct Case {
        const char* stored;
        const char* shown;
        int afterWin;  // the daily win pays 50
    };
    const Case cases[] = {
        {"-1", "0", 50},
        {"-2147483648", "0", 50},
        {"2147483647", "999999999", 999'999'999},
        {"999999990", "999999990", 999'999'999},
        {"1000", "1000", 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::remove_all(Path("data"));
        fs::create_directories(Path("data"));
        WriteRawStore(Path("data/prefs.sqlite"), {{"FixedCoins", 0, "1"}, {"TotalCoins", 0, c.stored}});
        const Outcome o = RunScript(Lines({"frames 5", "dump " + Path("before.json"), "type crane", "key return",
                                           "wait 6", "dump " + Path("after.json")}),
                                    kDaily);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(CoinLabel(ReadJson(Path("before.json"))), c.shown);
        const json after = ReadJson(Path("after.json"));
        EXPECT_EQ(after["prefs"]["TotalCoins"], c.afterWin);
        EXPECT_EQ(CoinLabel(after), std::to_string(c.afterWin));
    }
}

// The first-run grant is for a first run: a marker the file mangled never sets a player's balance back to 100.
TEST_F(ProgramTest, AMangledFirstRunMarkerNeverGrantsAgainOverABalance) {
    const RawRow markers[] = {
        {"FixedCoins", 0, "'1'"},  {"FixedCoins", 0, "1.5"},           {"FixedCoins", 0, "x'01'"},
        {"FixedCoins", 0, "NULL"}, {"FixedCoins", 0, "1099511627776"}, {"FixedCoins", 2, "'1'"},
    };
    const std::vector<std::string> scenes[] = {kDaily, {"--scene", "MainMenu"}};
    for (const RawRow& marker : markers) {
        for (const auto& scene : scenes) {
            SCOPED_TRACE(marker.value + " " + scene[1]);
            fs::remove_all(Path("data"));
            fs::create_directories(Path("data"));
            WriteRawStore(Path("data/prefs.sqlite"), {marker, {"TotalCoins", 0, "200"}});
            const Outcome o = RunScript(Lines({"frames 5", "dump " + Path("dump.json")}), scene);
            ASSERT_EQ(o.status, 0) << o.err;
            const json dump = ReadJson(Path("dump.json"));
            EXPECT_EQ(dump["prefs"]["TotalCoins"], 200);
            EXPECT_EQ(dump["prefs"]["FixedCoins"], 1) << "marked as decided";
        }
    }
}

// A store the game cannot read is kept aside and a new game starts; the player hears it once, with the name the
// old file is kept as. A zero-byte file is a store not yet written: nothing to tell.
TEST_F(ProgramTest, AnUnreadableStoreIsKeptAsideAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool told;
    };
    const Case cases[] = {
        {"RandomBytes",
         [](const std::string& path) {
             std::string bytes;
             for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) & 0xff);
             WriteAll(path, bytes);
         },
         true},
        {"Truncated",
         [](const std::string& path) {
             WriteRawStore(path, {{"TotalCoins", 0, "250"}});
             fs::resize_file(path, 1000);
         },
         true},
        {"ForeignTable",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
             sqlite3_exec(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('one')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         true},
        {"ZeroBytes", [](const std::string& path) { WriteAll(path, ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("data"));
        fs::create_directories(Path("data"));
        c.make(Path("data/prefs.sqlite"));
        const Outcome o = RunScript(
            Lines({"frames 5", "dump " + Path("dump.json"), "frames 600", "dump " + Path("later.json"), "quit"}),
            kDaily);
        ASSERT_EQ(o.status, 0) << o.err;
        std::string kept;
        for (const auto& entry : fs::directory_iterator(Path("data")))
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-") &&
                !entry.path().filename().string().ends_with("-wal"))
                kept = entry.path().filename().string();
        const json dump = ReadJson(Path("dump.json"));
        EXPECT_EQ(dump["prefs"]["TotalCoins"], 100) << "a new game";
        if (c.told) {
            ASSERT_FALSE(kept.empty()) << "the old file is kept";
            EXPECT_EQ(ToastText(dump), "Your saved progress could not be read: the old file is kept as " + kept +
                                           ", and a new game has started");
        } else {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(ToastText(dump), "");
        }
        EXPECT_EQ(ToastAlpha(dump) > 0, c.told);
        // Once: it went, and is not said again while the new game is saved.
        EXPECT_EQ(ToastAlpha(ReadJson(Path("later.json"))), 0.0);
    }
}

TEST_F(ProgramTest, ReadOnlyDataFolderShowsTheStoredGameAndSavesNothing) {
    if (testing_support::RanUnprivileged()) return;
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
