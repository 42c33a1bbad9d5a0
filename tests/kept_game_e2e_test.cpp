// End to end: a letter paid for and the word in play survive a restart of the real program, on the daily board and
// on the endless and level boards.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

class KeptGameProgram : public ProgramTest {
protected:
    struct Board {
        std::string word, letters, looks;  // of the first row; looks: C correct, O occupied, . anything else
    };
    // The board of a dump: its word and its first row.
    static Board BoardOf(const json& dump, const std::string& boardClass, const std::string& firstRow) {
        Board out;
        const json* board = FindNode(dump["objects"][0], "Board");
        if (board) out.word = (*board)["components"][boardClass].value("word", "");
        const json* row = FindNode(dump["objects"][0], firstRow);
        if (!row) return out;
        for (const auto& tile : (*row)["children"]) {
            const json& t = tile["components"]["Tile"];
            const std::string letter = t.value("letter", "");
            out.letters += letter.empty() ? "." : letter;
            const std::string s = t.value("state", "");
            out.looks += s == "correctState" ? 'C' : s == "occupiedState" ? 'O' : '.';
        }
        return out;
    }
};

struct RestartCase {
    const char* name;
    std::vector<std::string> flags;  // how the board opens
    const char* boardClass;
    const char* firstRow;
    const char* startUp;  // the wait before the board takes input
    bool coinsFirst;      // the board grants no coins of its own: a first run elsewhere does
};

class KeptGameRestart : public KeptGameProgram, public testing::WithParamInterface<RestartCase> {};

TEST_P(KeptGameRestart, ARevealedLetterAndTheWordComeBackAfterARestart) {
    const RestartCase& c = GetParam();
    std::vector<std::string> first = c.flags, second = c.flags;
    first.insert(first.end(), {"--seed", "7"});
    // Another seed would draw another word: only a kept one is played again.
    second.insert(second.end(), {"--seed", "8"});
    if (c.coinsFirst) {
        const Outcome granted = RunScript(Lines({"wait 1", "quit"}), {"--scene", "Endless"});
        ASSERT_EQ(granted.status, 0) << granted.err;
    }
    Outcome o =
        RunScript(Lines({c.startUp, "click showLetter", "wait 0.5", "dump " + Path("before.json"), "quit"}), first);
    ASSERT_EQ(o.status, 0) << o.err;
    o = RunScript(Lines({c.startUp, "dump " + Path("after.json"), "quit"}), second);
    ASSERT_EQ(o.status, 0) << o.err;

    const Board before = BoardOf(ReadJson(Path("before.json")), c.boardClass, c.firstRow);
    const Board after = BoardOf(ReadJson(Path("after.json")), c.boardClass, c.firstRow);
    ASSERT_EQ(before.word.size(), 5u);
    ASSERT_EQ(before.looks.find('C'), before.looks.rfind('C')) << "one letter revealed: " << before.looks;
    ASSERT_NE(before.looks.find('C'), std::string::npos) << before.looks;
    EXPECT_EQ(after.word, before.word);
    EXPECT_EQ(after.letters, before.letters);
    EXPECT_EQ(after.looks, before.looks);
}

INSTANTIATE_TEST_SUITE_P(
    KeptGameProgram, KeptGameRestart,
    testing::Values(RestartCase{"Daily",
                                {"--scene", "DailyGame", "--word", "crane", "--length", "5", "--today", "2025-03-14"},
                                "Board",
                                "Row_0",
                                "wait 0.3",
                                false},
                    RestartCase{"Endless", {"--scene", "Endless"}, "Boardsecond", "Row", "wait 1", false},
                    RestartCase{"Levels", {"--scene", "Levels"}, "BoardThird", "Row_0", "wait 0.3", true}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
