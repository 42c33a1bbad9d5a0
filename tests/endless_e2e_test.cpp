// End to end: the real program opens the endless scene, a script plays its word to a win and takes the next word.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

class EndlessProgram : public ProgramTest {
protected:
    // The same seed draws the same hidden word in every run.
    Outcome Play(const std::vector<std::string>& steps) {
        return RunScript(Lines(steps), {"--scene", "Endless", "--seed", "7"});
    }
    static const json* BoardOf(const json& dump) {
        const json* board = FindNode(dump["objects"][0], "Board");
        return board ? &(*board)["components"]["Boardsecond"] : nullptr;
    }
};

TEST_F(EndlessProgram, PlaysAWordToAWinAndTakesTheNextWord) {
    Outcome o = Play({"wait 0.5", "dump " + Path("start.json"), "quit"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json start = ReadJson(Path("start.json"));
    ASSERT_FALSE(start.is_discarded());
    const json* board = BoardOf(start);
    ASSERT_NE(board, nullptr);
    const std::string word = board->value("word", "");
    ASSERT_EQ(word.size(), 5u);
    EXPECT_EQ(board->value("rows", 0), 1);
    EXPECT_EQ(start["prefs"]["EndlessLevel"], 1);

    // The word typed on the physical keys, then the next word from the win panel.
    o = Play({"wait 0.5", "type " + word, "key return", "wait 3.5", "dump " + Path("win.json"), "click newWordButton",
              "wait 0.7", "dump " + Path("next.json"), "quit"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json win = ReadJson(Path("win.json"));
    EXPECT_EQ((*FindNode(win["objects"][0], "completeImage"))["active"], true);
    EXPECT_EQ(win["prefs"]["TotalCoins"], 150) << "100 at first launch, 50 for the win";
    EXPECT_EQ(BoardOf(win)->value("enabled", true), false);

    const json next = ReadJson(Path("next.json"));
    EXPECT_EQ(next["prefs"]["EndlessLevel"], 2);
    board = BoardOf(next);
    EXPECT_EQ(board->value("rows", 0), 1);
    EXPECT_EQ(board->value("enabled", false), true);
    EXPECT_EQ((*FindNode(next["objects"][0], "levelNo"))["components"]["Text"].value("text", ""), "2");
    EXPECT_EQ((*FindNode(next["objects"][0], "completeImage"))["active"], false);
}

TEST_F(EndlessProgram, FromTheMenuAWinAndTheNextWordRaiseTheLevel) {
    // From launch: the splash, the menu's endless button, then the word of this seed.
    const std::vector<std::string> toEndless = {"wait 5", "click endlessButton", "wait 0.5"};
    std::vector<std::string> steps = toEndless;
    steps.insert(steps.end(), {"dump " + Path("start.json"), "quit"});
    Outcome o = RunScript(Lines(steps), {"--seed", "7"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json start = ReadJson(Path("start.json"));
    EXPECT_EQ(start["scene"], "Endless");
    const std::string word = BoardOf(start)->value("word", "");
    ASSERT_EQ(word.size(), 5u);
    steps = toEndless;
    steps.insert(steps.end(), {"type " + word, "key return", "wait 3.5", "click newWordButton", "wait 0.7",
                               "dump " + Path("next.json"), "quit"});
    o = RunScript(Lines(steps), {"--seed", "7"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadJson(Path("next.json"))["prefs"]["EndlessLevel"], 2);
}

}  // namespace
