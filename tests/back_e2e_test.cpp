// End to end: the real program, played with the back key alone from the menu into a daily board and out again.
// Back opens and closes the exit panel (with its medium-rectangle ad when ads fill), leaves the board for the
// calendar with the guess kept, and the calendar for the menu.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

class BackProgram : public ProgramTest, public testing::WithParamInterface<bool> {
protected:
    // True when the object of that name is active, and so is every object above it.
    static bool Shown(const json& dump, const std::string& name) {
        for (const json& root : dump["objects"])
            if (Shown(root, name, true)) return true;
        return false;
    }
    static bool Shown(const json& node, const std::string& name, bool above) {
        const bool here = above && node.value("active", false);
        if (node.value("name", "") == name) return here;
        for (const json& child : node["children"])
            if (Shown(child, name, here)) return true;
        return false;
    }
};

TEST_P(BackProgram, GoesBackOneStepAPress) {
    const bool adsFill = GetParam();
    const std::vector<std::string> steps = {
        "wait 5",  // the splash hands over to the menu
        "key back", "frames 2", "dump " + Path("exit.json"), "key back", "frames 2", "dump " + Path("menu.json"),
        // 14 March 2025 is cell 19 of its month.
        "click dailyWord", "frames 2", "click Day_19", "click playButton", "frames 3", "type aback", "key return",
        "wait 2.5", "key back", "frames 3", "dump " + Path("calendar.json"), "key escape", "frames 3",
        "dump " + Path("menu_again.json"), "quit"};
    std::vector<std::string> flags = {"--today", "2025-03-14"};
    if (adsFill) flags.insert(flags.end(), {"--ads", "always-fill", "--consent", "not-applies"});
    const Outcome o = RunScript(Lines(steps), flags);
    ASSERT_EQ(o.status, 0) << o.err;

    const json exit = ReadJson(Path("exit.json"));
    EXPECT_EQ(exit["scene"], "MainMenu");
    EXPECT_TRUE(Shown(exit, "ExitPanel"));
    EXPECT_FALSE(Shown(exit, "Canvas"));
    EXPECT_EQ(Shown(exit, "AdMRec"), adsFill) << "the exit panel's ad comes with it";

    const json menu = ReadJson(Path("menu.json"));
    EXPECT_FALSE(Shown(menu, "ExitPanel"));
    EXPECT_TRUE(Shown(menu, "Canvas"));
    EXPECT_FALSE(Shown(menu, "AdMRec"));

    const json calendar = ReadJson(Path("calendar.json"));
    EXPECT_EQ(calendar["scene"], "Calendar");
    const std::string attempt = calendar["prefs"].value("daily_20250314_5", "");
    for (char c : std::string("aback")) EXPECT_NE(attempt.find(c), std::string::npos) << attempt;
    EXPECT_EQ(calendar["prefs"].value("progress_20250314_5", 0), 1) << "a day begun and left reads as unfinished";

    EXPECT_EQ(ReadJson(Path("menu_again.json"))["scene"], "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Back, BackProgram, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "AdsFill" : "NoAds"; });

}  // namespace
