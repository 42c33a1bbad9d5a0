// End to end: the real program's reveal booster on the daily board, paid with the first-launch coins, its letter
// locked in place while the player types around it, and the toast once the coins run short.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

class BoosterProgram : public ProgramTest {
protected:
    Outcome Play(const std::vector<std::string>& steps) {
        return RunScript(Lines(steps),
                         {"--scene", "DailyGame", "--word", "crane", "--length", "5", "--today", "2025-03-14"});
    }
    struct Shown {
        std::string letters, looks;  // looks: C correct, O occupied, . anything else
    };
    static Shown RowOf(const json& dump, int row) {
        Shown out;
        const json* r = FindNode(dump["objects"][0], "Row_" + std::to_string(row));
        if (!r) return out;
        for (const auto& tile : (*r)["children"]) {
            const json& t = tile["components"]["Tile"];
            const std::string letter = t.value("letter", "");
            out.letters += letter.empty() ? "." : letter;
            const std::string s = t.value("state", "");
            out.looks += s == "correctState" ? 'C' : s == "occupiedState" ? 'O' : '.';
        }
        return out;
    }
};

TEST_F(BoosterProgram, ARevealIsLockedWhileTypingAndASecondOneWithoutCoinsIsTold) {
    const Outcome o = Play({"type slate", "key return", "wait 1.5", "click showLetter", "wait 0.5", "type bric",
                            "key backspace", "wait 0.3", "dump " + Path("typed.json"), "click showLetter", "wait 0.3",
                            "dump " + Path("told.json"), "quit"});
    ASSERT_EQ(o.status, 0) << o.err;

    const json typed = ReadJson(Path("typed.json"));
    ASSERT_FALSE(typed.is_discarded());
    const Shown row = RowOf(typed, 1);
    ASSERT_EQ(row.looks.size(), 5u);
    const size_t p = row.looks.find('C');
    ASSERT_NE(p, std::string::npos) << row.letters << " " << row.looks;
    EXPECT_EQ(row.looks.find('C', p + 1), std::string::npos) << "one revealed letter";
    EXPECT_EQ(row.letters[p], std::string("crane")[p]) << "in its own place";
    // The typed letters fill the other places in order, and the erase took the last typed one.
    std::string others;
    for (size_t i = 0; i < 5; ++i)
        if (i != p) others += row.letters[i];
    EXPECT_EQ(others, "bri.");
    EXPECT_EQ(typed["prefs"]["TotalCoins"], 30) << "100 at first launch, 70 for the reveal";

    const json told = ReadJson(Path("told.json"));
    ASSERT_FALSE(told.is_discarded());
    EXPECT_EQ(told["prefs"]["TotalCoins"], 30) << "30 coins do not pay for a second reveal";
    EXPECT_EQ(RowOf(told, 1).letters, row.letters) << "and nothing more is revealed";
    const json* message = FindNode(told["objects"][1], "textMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ((*message)["components"]["Text"]["text"], "Not enough coins");
    const json* toast = FindNode(told["objects"][1], "messageRect");
    ASSERT_NE(toast, nullptr);
    EXPECT_GT((*toast)["components"]["CanvasGroup"]["alpha"].get<double>(), 0.5) << "the toast is showing";
}

}  // namespace
