// End to end: the level mode from the menu, a word lost, revived through the rewarded test ad, then won.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

// The result points into the dump passed in, so it must not be used after that dump is gone. It is
// null when the scene has no Board node.
const json* LevelBoard(const json& dump) {
    const json* board = FindNode(dump["objects"][0], "Board");
    return board ? &(*board)["components"]["BoardThird"] : nullptr;
}

TEST_F(ProgramTest, LevelModeLostRevivedThroughTheRewardedAdAndWon) {
    // Both runs take the same flags. The fixed seed makes the second run draw the word that the
    // first one reported.
    const std::vector<std::string> flags = {"--seed", "11", "--ads", "always-fill"};
    const std::vector<std::string> toLevels = {"wait 5", "click StartWordRunMode", "wait 0.5"};
    // The first run only opens the level mode and dumps the board, to learn the hidden word; the
    // second plays with it.
    std::vector<std::string> steps = toLevels;
    steps.insert(steps.end(), {"dump " + Path("start.json"), "quit"});
    Outcome o = RunScript(Lines(steps), flags);
    ASSERT_EQ(o.status, 0) << o.err;
    const json start = ReadJson(Path("start.json"));
    ASSERT_EQ(start["scene"], "Levels");
    const std::string word = LevelBoard(start)->value("word", "");
    ASSERT_EQ(word.size(), 5u);

    steps = toLevels;
    for (const char* guess : {"about", "other", "which", "there", "their", "would"}) {
        if (guess == word) continue;  // six misses, whatever the word
        // The wait lets the row finish its reveal before the next guess is typed.
        steps.insert(steps.end(), {std::string("type ") + guess, "key return", "wait 1.3"});
    }
    steps.insert(steps.end(), {"wait 1", "dump " + Path("lost.json"), "click reviveButton", "waitu 11",
                               "click AdCloseButton", "frames 30", "dump " + Path("revived.json"), "type " + word,
                               "key return", "wait 1.5", "dump " + Path("won.json"), "quit"});
    o = RunScript(Lines(steps), flags);
    ASSERT_EQ(o.status, 0) << o.err;
    // The fallback is the opposite of the expected value, here and in the revived check, so a dump
    // without the field fails instead of passing by default.
    EXPECT_EQ(LevelBoard(ReadJson(Path("lost.json")))->value("enabled", true), false);
    const json revived = ReadJson(Path("revived.json"));
    EXPECT_EQ(LevelBoard(revived)->value("enabled", false), true) << "the reward revived the word";
    EXPECT_EQ(LevelBoard(revived)->value("word", ""), word);
    const json won = ReadJson(Path("won.json"));
    // The loss did not move the level; the win after the revive raises it once, from 1 to 2.
    EXPECT_EQ(won["prefs"]["LevelCurrent"], 2);
    EXPECT_EQ((*FindNode(won["objects"][0], "completeImage"))["active"], true);
}

}  // namespace
