// End to end: the real program wins a day, opens the statistics from the win card, comes back to the day reopened
// as it ended and shares it; once with the ads the simulated network fills, once with none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

using namespace program_support;

namespace {

// One way to run the scenario; the name becomes the last part of the test's name.
struct RecordRun {
    const char* name;
    bool adsFilled;
};

// Joins the program fixture with a parameter, so both runs share the scenario but start from a
// data folder of their own.
class RecordProgram : public ProgramTest, public testing::WithParamInterface<RecordRun> {
protected:
    // The text of the label on the first object of that name.
    static std::string TextOf(const json& dump, const std::string& name) {
        // The object's own Text wins over that of its direct children; deeper labels are not
        // searched. If neither has one, the search goes on with the next root, and the fallback
        // text names the object so that a failed comparison shows what was missing.
        for (const json& root : dump["objects"])
            if (const json* node = FindNode(root, name)) {
                // The key is tested first because indexing a const json object with a missing key
                // is undefined.
                if (node->contains("components") && (*node)["components"].contains("Text"))
                    return (*node)["components"]["Text"].value("text", "");
                for (const json& ch : (*node)["children"])
                    if (ch["components"].contains("Text")) return ch["components"]["Text"].value("text", "");
            }
        return "(no " + name + ")";
    }
    // Searches the whole subtree for an exact match. Only the matching node's own active flag is
    // read, and a node without the flag counts as inactive.
    static bool AnyLabelReads(const json& node, const std::string& text) {
        if (node.contains("components") && node["components"].contains("Text") &&
            node["components"]["Text"].value("text", "") == text && node.value("active", false))
            return true;
        for (const json& ch : node["children"])
            if (AnyLabelReads(ch, text)) return true;
        return false;
    }
};

TEST_P(RecordProgram, AWonDayShowsInTheStatisticsReopensAsItEndedAndShares) {
    std::vector<std::string> steps = {"wait 1",     "type slate", "key return", "wait 2",
                                      "type crane", "key return", "wait 3"};
    // These steps belong to the filled run alone: a click on an object that is not there ends the
    // script with status 2, so the other run must not try to close an ad.
    if (GetParam().adsFilled) steps.insert(steps.end(), {"waitu 5.5", "click AdCloseButton", "waitu 1"});
    // Each dump keeps one stage of the same run in its own file, so the stages can be compared
    // after the program has ended.
    steps.insert(steps.end(),
                 {"dump " + Path("win.json"), "click glimraCanvas/completeImage/StatisticsButton", "wait 1",
                  "dump " + Path("stats.json"), "click BackButton", "wait 1", "dump " + Path("reopened.json"),
                  "click glimraCanvas/Bluring/finishedDay/finishedButtons/ShareButton", "frames 30",
                  "dump " + Path("shared.json"), "quit"});
    std::vector<std::string> flags = {"--scene", "DailyGame", "--word",     "crane",     "--length",
                                      "5",       "--today",   "2025-03-14", "--consent", "not-applies"};
    if (GetParam().adsFilled) flags.insert(flags.end(), {"--ads", "always-fill"});
    const Outcome o = RunScript(Lines(steps), flags);
    ASSERT_EQ(o.status, 0) << o.err;

    // The stored result is itself JSON text inside a string preference, so it has to be parsed a
    // second time.
    const json win = ReadJson(Path("win.json"));
    EXPECT_EQ(win["prefs"]["progress_20250314_5"], 3);
    ASSERT_TRUE(win["prefs"].contains("result_20250314_5"));
    const json result = json::parse(win["prefs"]["result_20250314_5"].get<std::string>());
    EXPECT_EQ(result["rows"], json::array({"slate", "crane"}));
    EXPECT_EQ(result["won"], true);
    EXPECT_FALSE(win["prefs"].contains("daily_20250314_5"));

    // The data folder began empty, so this win is the whole history: one game, 100 percent, and
    // one entry in the bar for two rows, slate and crane.
    const json stats = ReadJson(Path("stats.json"));
    EXPECT_EQ(stats["scene"], "Statistics");
    EXPECT_EQ(TextOf(stats, "Played"), "1");
    EXPECT_EQ(TextOf(stats, "WinPercent"), "100");
    EXPECT_EQ(TextOf(stats, "CurrentStreak"), "1");
    EXPECT_EQ(TextOf(stats, "BestStreak"), "1");
    EXPECT_EQ(TextOf(stats, "Distribution_2"), "1");

    const json reopened = ReadJson(Path("reopened.json"));
    EXPECT_EQ(reopened["scene"], "DailyGame");
    EXPECT_EQ(TextOf(reopened, "finishedStatus"), "Solved in 2");
    EXPECT_EQ(TextOf(reopened, "finishedWord"), "CRANE");
    // Compared with the win's dump instead of a fixed sum, so the check does not depend on what a
    // win pays.
    EXPECT_EQ(reopened["prefs"]["TotalCoins"], win["prefs"]["TotalCoins"]) << "the reopened day pays nothing";
    EXPECT_EQ(reopened["prefs"]["progress_20250314_5"], 3);

    const json shared = ReadJson(Path("shared.json"));
    bool toast = false;
    for (const json& root : shared["objects"]) toast = toast || AnyLabelReads(root, "Copied");
    EXPECT_TRUE(toast) << "a toast says the text was copied";
    const std::string log = ReadAll(dir_ / "data" / "glimra.log");
    EXPECT_NE(log.find("bytes to the clipboard"), std::string::npos) << "the desktop clipboard took the text";
}

// The name function gives test names ending in AdsFilled and NoAds instead of an index.
INSTANTIATE_TEST_SUITE_P(Record, RecordProgram,
                         testing::Values(RecordRun{"AdsFilled", true}, RecordRun{"NoAds", false}),
                         [](const testing::TestParamInfo<RecordRun>& info) { return std::string(info.param.name); });

}  // namespace
