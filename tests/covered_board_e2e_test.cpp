// End to end with the simulated network filling every ad: keys typed on the physical keyboard while something covers
// the daily board (a full-screen ad, the consent popup, a panel) never reach the board behind it, and reach it again
// once the cover has gone.
#include "program_fixture.h"

#include <algorithm>

using namespace program_support;
using nlohmann::json;

namespace {

// Six words of the daily list that are not the one played.
std::vector<std::string> WrongWords(const std::string& answer) {
    std::istringstream lines(ReadAll(fs::path(GLIMRA_SOURCE_DIR) / "resources/five_letter_word.txt"));
    std::vector<std::string> words;
    for (std::string w; words.size() < 6 && std::getline(lines, w);)
        if (w.size() == 5 && w != answer) words.push_back(w);
    return words;
}

std::vector<std::string> LoseTheDay() {
    std::vector<std::string> steps;
    for (const std::string& w : WrongWords("crane")) steps.insert(steps.end(), {"type " + w, "key return", "wait 1.5"});
    return steps;
}

// A run that leaves the board playable under a cover, and the steps that take the cover away. "{word}" in a step
// stands for the word the endless board plays, read from a first run.
struct CoverCase {
    const char* name;
    std::vector<std::string> flags;
    // A first run that prepares the data folder (nothing when empty).
    std::vector<std::string> before;
    std::vector<std::string> cover;
    const char* coverObject;  // an object that shows while the board is covered
    std::vector<std::string> uncover;
    const char* boardClass = "Board";  // the board component's dump name
    const char* scene = "DailyGame";
};

const std::vector<std::string> kDailyFlags = {"--scene", "DailyGame",  "--word", "crane",
                                              "--today", "2025-03-14", "--ads",  "always-fill"};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const CoverCase kCases[] = {
    {"RewardedVideoOfARevive",
     With(kDailyFlags, {"--consent", "not-applies"}),
     {},
     // The lost day's interstitial is closed, then the revive's video earns its reward while it still shows.
     With(LoseTheDay(), {"waitu 5.5", "click AdCloseButton", "waitu 1", "click OnReviveButtonPressed", "waitu 10.5"}),
     "AdFullscreen",
     {"click AdCloseButton", "waitu 1"}},
    {"RewardedVideoOfTryAgain",
     With(kDailyFlags, {"--consent", "not-applies"}),
     With(LoseTheDay(), {"quit"}),
     {"wait 4", "click retryButton", "waitu 10.5"},
     "AdFullscreen",
     {"click AdCloseButton", "waitu 1"}},
    {"RewardedVideoOfWatchToPlay",
     {"--today", "2025-03-14", "--ads", "always-fill", "--consent", "not-applies"},
     {},
     // 10 March 2025 is cell 15 of its month: a past day, played after a video.
     {"wait 5", "click dailyWord", "frames 2", "click Day_15", "click playWithVideo", "waitu 10.5", "frames 3"},
     "AdFullscreen",
     {"click AdCloseButton", "waitu 1"}},
    {"InterstitialOverTheNextEndlessWord",
     {"--seed", "7", "--ads", "always-fill", "--consent", "not-applies"},
     {},
     // The win card's interstitial comes half a second after the card: the next word is taken before it.
     {"wait 5", "click endlessButton", "wait 0.5", "type {word}", "key return", "wait 2.5", "click newWordButton",
      "wait 0.7"},
     "AdFullscreen",
     {"waitu 5.5", "click AdCloseButton", "waitu 1"},
     "Boardsecond",
     "Endless"},
    {"ConsentPopup",
     With(kDailyFlags, {"--consent", "applies"}),
     {},
     {"waitu 1"},
     "GDPRCanvasSmart",
     {"click AgreeToTermsPressed", "frames 2"}},
    {"SettingsPanel",
     With(kDailyFlags, {"--consent", "not-applies"}),
     {},
     {"click SettingsButton", "frames 2"},
     "SettingsPanel",
     {"click CloseSettings", "frames 2"}},
    {"HintPanel",
     With(kDailyFlags, {"--consent", "not-applies"}),
     {},
     {"click showhint", "wait 0.5"},
     "hintPanel",
     {"click Hidehint", "wait 0.5"}},
    {"InstructionsPanel",
     With(kDailyFlags, {"--consent", "not-applies"}),
     {},
     {"click showinstruction", "wait 0.5"},
     "instructionPanel",
     {"click hindinstruction", "wait 0.5"}},
};

class CoveredBoardProgram : public ProgramTest, public testing::WithParamInterface<CoverCase> {
protected:
    // True when an object whose name holds `part` is active, and so is everything above it.
    static bool Shown(const json& node, const std::string& part, bool above = true) {
        const bool here = above && node.value("active", false);
        if (here && node.value("name", "").find(part) != std::string::npos) return true;
        for (const json& child : node["children"])
            if (Shown(child, part, here)) return true;
        return false;
    }
    static bool ShownAnywhere(const json& dump, const std::string& part) {
        for (const json& root : dump["objects"])
            if (Shown(root, part)) return true;
        return false;
    }
    json BoardOf(const json& dump) const {
        const json* board = FindNode(dump["objects"][0], "Board");
        return board ? (*board)["components"][GetParam().boardClass] : json();
    }
    // The steps with "{word}" replaced by the word the endless board plays with these flags.
    std::vector<std::string> WithWord(std::vector<std::string> steps, const std::vector<std::string>& flags) {
        const auto at = std::find(steps.begin(), steps.end(), "type {word}");
        if (at == steps.end()) return steps;
        std::vector<std::string> opening(steps.begin(), at);
        opening.insert(opening.end(), {"dump " + Path("word.json"), "quit"});
        const Outcome o = RunScript(Lines(opening), flags);
        EXPECT_EQ(o.status, 0) << o.err;
        const std::string word = BoardOf(ReadJson(Path("word.json"))).value("word", "");
        EXPECT_EQ(word.size(), 5u);
        *at = "type " + word;
        fs::remove_all(dir_ / "data");  // the real run starts afresh
        return steps;
    }
};

TEST_P(CoveredBoardProgram, PhysicalKeysDoNotReachTheBoardBehindTheCover) {
    const CoverCase& c = GetParam();
    if (!c.before.empty()) {
        const Outcome o = RunScript(Lines(c.before), c.flags);
        ASSERT_EQ(o.status, 0) << o.err;
    }
    std::vector<std::string> steps = WithWord(c.cover, c.flags);
    steps.insert(steps.end(), {"dump " + Path("before.json"), "type slat", "key backspace", "type e", "key return",
                               "frames 2", "key backspace", "type c", "frames 2", "dump " + Path("covered.json")});
    steps.insert(steps.end(), c.uncover.begin(), c.uncover.end());
    steps.insert(steps.end(), {"type s", "frames 2", "dump " + Path("uncovered.json"), "quit"});
    const Outcome o = RunScript(Lines(steps), c.flags);
    ASSERT_EQ(o.status, 0) << o.err;

    const json before = ReadJson(Path("before.json"));
    const json covered = ReadJson(Path("covered.json"));
    const json uncovered = ReadJson(Path("uncovered.json"));
    ASSERT_EQ(covered.value("scene", ""), c.scene);
    ASSERT_TRUE(ShownAnywhere(covered, c.coverObject)) << "the cover is still up while the keys are typed";
    const json was = BoardOf(before), is = BoardOf(covered);
    ASSERT_TRUE(was.value("acceptsInput", false)) << "the board behind the cover would take letters";
    EXPECT_EQ(is.value("rowIndex", -1), was.value("rowIndex", -2)) << "no row was submitted under the cover";
    EXPECT_EQ(is.value("columnIndex", -1), was.value("columnIndex", -2)) << "no letter was typed under the cover";

    EXPECT_FALSE(ShownAnywhere(uncovered, c.coverObject));
    EXPECT_EQ(BoardOf(uncovered).value("columnIndex", -1), was.value("columnIndex", -2) + 1)
        << "once uncovered the board takes keys again";
}

INSTANTIATE_TEST_SUITE_P(Covers, CoveredBoardProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

}  // namespace
