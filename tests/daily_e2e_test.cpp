// End to end: the real program plays daily challenges by script, opened with the daily flags.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

// Drives the built program by script and judges each run by its exit status, its error text and
// the JSON dump it writes. Play pins the word, length and date, so the board's keys end in
// 20250314_5 and guesses score the same on any day. Runs within one test share their stored data,
// which is how the restart test sees the first run's guesses. RowOf turns a dumped row into two
// strings that can be compared at once.
class DailyProgram : public ProgramTest {
protected:
    Outcome Play(const std::vector<std::string>& steps) {
        return RunScript(Lines(steps),
                         {"--scene", "DailyGame", "--word", "crane", "--length", "5", "--today", "2025-03-14"});
    }
    // The letters and looks of one row of a dump: "slate" and "IICIC".
    static std::pair<std::string, std::string> RowOf(const json& dump, int row) {
        const json* r = FindNode(dump["objects"][0], "Row_" + std::to_string(row));
        std::string letters, looks;
        // A missing row gives two empty strings, so a comparison fails with a message instead of
        // reading through null.
        if (!r) return {};
        for (const auto& tile : (*r)["children"]) {
            const json& t = tile["components"]["Tile"];
            letters += t.value("letter", "");
            const std::string s = t.value("state", "");
            looks += s == "correctState" ? 'C' : s == "wrongSpotState" ? 'W' : s == "incorrectState" ? 'I' : '.';
        }
        return {letters, looks};
    }
};

TEST_F(DailyProgram, PlaysADailyToAWin) {
    // Each submit is followed by a wait because the reveal runs over time; the last, longer one
    // also lets the win panel open before the dump.
    const Outcome o =
        Play({"type slate", "key return", "wait 1.2",
              // the on-screen keys too, tapped like a player
              "click Key_C", "click Key_R", "click Key_A", "click Key_N", "click Key_E", "click submitButton",
              "wait 2.5", "dump " + Path("win.json"), "screenshot " + Path("win.png"), "quit"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json dump = ReadJson(Path("win.json"));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "DailyGame");
    EXPECT_EQ(RowOf(dump, 0), std::make_pair(std::string("slate"), std::string("IICIC")));
    EXPECT_EQ(RowOf(dump, 1), std::make_pair(std::string("crane"), std::string("CCCCC")));
    const json* board = FindNode(dump["objects"][0], "Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ((*board)["components"]["Board"]["enabled"], false);
    const json* panel = FindNode(dump["objects"][0], "completeImage");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    const json& prefs = dump["prefs"];
    // 3 marks a won day, 1 one still unfinished.
    EXPECT_EQ(prefs["progress_20250314_5"], 3);
    EXPECT_EQ(prefs["TotalCoins"], 150) << "100 at first launch, 50 for the win";
    EXPECT_FALSE(prefs.contains("daily_20250314_5"));
    // A PNG file starts with one non-text byte, then these three letters.
    EXPECT_EQ(ReadAll(Path("win.png")).substr(1, 3), "PNG");
}

TEST_F(DailyProgram, TwoGuessesSurviveAQuitAndARestart) {
    Outcome o = Play({"type abbey", "key return", "wait 1.2", "type slate", "key return", "wait 1.2", "quit"});
    ASSERT_EQ(o.status, 0) << o.err;
    // This run types nothing, so the rows it dumps can only come from the stored attempt.
    o = Play({"dump " + Path("again.json"), "quit"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json dump = ReadJson(Path("again.json"));
    EXPECT_EQ(RowOf(dump, 0), std::make_pair(std::string("abbey"), std::string("WIIWI")));
    EXPECT_EQ(RowOf(dump, 1), std::make_pair(std::string("slate"), std::string("IICIC")));
    EXPECT_EQ(RowOf(dump, 2).first, "");
    const json* board = FindNode(dump["objects"][0], "Board");
    EXPECT_EQ((*board)["components"]["Board"]["rowIndex"], 2);
    EXPECT_EQ(dump["prefs"]["progress_20250314_5"], 1);
}

TEST_F(DailyProgram, ABadWordFlagIsOneLineOfError) {
    // Called without Play, whose own flags would supply a valid word.
    const Outcome o = Run({"--headless", "--data", Path("data"), "--scene", "DailyGame", "--word", "Cr4ne"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("--word"), std::string::npos) << o.err;
}

}  // namespace
