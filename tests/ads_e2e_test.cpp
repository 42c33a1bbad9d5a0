// End to end with every ad filled, as a player sees the game in a window: a win in each mode shows its panel
// beside the medium-rectangle ad, and the panel's button takes the player on, with no ad left behind and no ad
// clicked by accident.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

// Each run of this fixture goes through Play. A test first learns the answer, then plays one
// script from start to quit, and judges it afterwards by the JSON dumps the script wrote and by
// the attribution log.
class FilledAdsProgram : public ProgramTest {
protected:
    // The flags are taken by value because the ad flags are appended to the copy. With consent set
    // to not-applies no consent question stands in front of the menu, so the script's first click
    // reaches its button.
    Outcome Play(const std::vector<std::string>& steps, std::vector<std::string> flags) {
        flags.insert(flags.end(), {"--ads", "always-fill", "--consent", "not-applies"});
        return RunScript(Lines(steps), flags);
    }

    // True when an object of that name, in the scene or on the persistent root, is active.
    static bool Shown(const json& dump, const std::string& name) {
        // Each root is searched in turn. An inactive match does not end the search, so an active
        // object of the same name under a later root still counts.
        for (const json& root : dump["objects"])
            if (const json* node = FindNode(root, name); node && node->value("active", false)) return true;
        return false;
    }

    // The attribution reports of the run, one JSON object a line.
    std::vector<json> Reports() const {
        std::vector<json> reports;
        std::istringstream lines(ReadAll(dir_ / "data" / "attribution.jsonl"));
        // The parse runs with exceptions off: a line that is not JSON comes back as a discarded
        // value and does not throw here.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) reports.push_back(json::parse(line, nullptr, false));
        return reports;
    }
    // The unit part may stand anywhere in the ad unit id, and an empty one matches every id,
    // because finding an empty string gives position 0. That is how the tests count clicks on any
    // ad at all. The log is read afresh on each call.
    int CountReports(const std::string& report, const std::string& unitPart) const {
        int n = 0;
        for (const json& r : Reports())
            if (r.value("report", "") == report && r.value("adUnitId", "").find(unitPart) != std::string::npos) ++n;
        return n;
    }

    // The word a board of the scene plays, read from a first run that only opens it.
    std::string WordOf(const std::vector<std::string>& toScene, const std::vector<std::string>& flags,
                       const std::string& boardClass) {
        std::vector<std::string> steps = toScene;
        steps.insert(steps.end(), {"dump " + Path("start.json"), "quit"});
        // The flags have to be those of the test's own run that follows: the same seed deals the
        // same word, so the word read here is the answer there.
        const Outcome o = Play(steps, flags);
        EXPECT_EQ(o.status, 0) << o.err;
        const json start = ReadJson(Path("start.json"));
        const json* board = FindNode(start["objects"][0], "Board");
        // Without a board the result is empty, and the caller's check for five letters stops the
        // test before it types nothing.
        return board ? (*board)["components"][boardClass].value("word", "") : "";
    }

    // Closes the full-screen test ad once its countdown has run.
    static std::vector<std::string> CloseInterstitial() { return {"waitu 5.5", "click AdCloseButton", "waitu 1"}; }
};

// The two dumps stand on either side of the click on the panel's button: the first must show the
// medium rectangle with the panel, the second the calendar without it.
TEST_F(FilledAdsProgram, ADailyWinGoesBackToTheCalendarPastTheMediumRectangle) {
    // 14 March 2025 is cell 19 of its month; its five-letter word is line 73 of the list.
    const std::string word = [] {
        std::istringstream lines(ReadAll(fs::path(GLIMRA_SOURCE_DIR) / "resources/five_letter_word.txt"));
        std::string w;
        for (int i = 0; i < 73; ++i) std::getline(lines, w);
        return w;
    }();
    ASSERT_EQ(word.size(), 5u);
    std::vector<std::string> steps = {"wait 5",   "click dailyWord", "frames 2",   "click Day_19", "click playButton",
                                      "frames 3", "type " + word,    "key return", "wait 2.5"};
    // The full-screen ad has to be closed before the dump and the panel's click, or the first
    // would still show AdFullscreen and the second would meet the ad.
    for (const std::string& s : CloseInterstitial()) steps.push_back(s);
    steps.insert(steps.end(), {"dump " + Path("win.json"), "click glimraCanvas/completeImage/backtodateselection",
                               "frames 3", "dump " + Path("calendar.json"), "quit"});
    // The pinned day ties the script to its cell and its saved key: 1 March 2025 is a Saturday in
    // cell 6, so the 14th is thirteen cells on, 6 + 13 = 19, and its progress is saved under
    // 20250314.
    const Outcome o = Play(steps, {"--today", "2025-03-14"});
    ASSERT_EQ(o.status, 0) << o.err;

    const json win = ReadJson(Path("win.json"));
    EXPECT_EQ(win["scene"], "DailyGame");
    EXPECT_TRUE(Shown(win, "AdMRec")) << "the medium rectangle stays up with the win panel";
    EXPECT_FALSE(Shown(win, "AdFullscreen"));

    const json calendar = ReadJson(Path("calendar.json"));
    EXPECT_EQ(calendar["scene"], "Calendar");
    EXPECT_EQ(calendar["prefs"]["progress_20250314_5"], 3);
    // The search for bg starts at the day's own node, so the colour read below belongs to this day
    // and not to another cell.
    const json* bg = FindNode(*FindNode(calendar["objects"][0], "Day_19"), "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ((*bg)["components"]["Image"]["color"], "#5CB87AFF") << "the day shows solved";
    EXPECT_FALSE(Shown(calendar, "AdMRec")) << "no medium rectangle over the calendar";
    // At least one and not exactly one: the service reports each revenue event of a medium
    // rectangle twice.
    EXPECT_GE(CountReports("ad_impression", "MREC"), 1);
    EXPECT_EQ(CountReports("ad_click", ""), 0) << "no ad was clicked on the way";
}

TEST_F(FilledAdsProgram, AnEndlessWinTakesTheNextWordPastTheMediumRectangle) {
    // Both runs share these steps, so the board that gives the word away and the board that is
    // played are reached in the same way.
    const std::vector<std::string> toEndless = {"wait 5", "click endlessButton", "wait 0.5"};
    const std::string word = WordOf(toEndless, {"--seed", "7"}, "Boardsecond");
    ASSERT_EQ(word.size(), 5u);
    std::vector<std::string> steps = toEndless;
    steps.insert(steps.end(), {"type " + word, "key return", "wait 3.5"});
    for (const std::string& s : CloseInterstitial()) steps.push_back(s);
    steps.insert(steps.end(),
                 {"dump " + Path("win.json"), "click newWordButton", "wait 0.7", "dump " + Path("next.json"), "quit"});
    const Outcome o = Play(steps, {"--seed", "7"});
    ASSERT_EQ(o.status, 0) << o.err;

    const json win = ReadJson(Path("win.json"));
    EXPECT_TRUE(Shown(win, "AdMRec"));
    // A level that was not saved reads as 1 and fails against 2.
    EXPECT_EQ(win["prefs"].value("EndlessLevel", 1), 2) << "the win is a level up";
    const json next = ReadJson(Path("next.json"));
    EXPECT_EQ(next["prefs"]["EndlessLevel"], 2) << "the next word after a win is no second level up";
    EXPECT_FALSE(Shown(next, "AdMRec"));
    EXPECT_GE(CountReports("ad_impression", "MREC"), 1);
    EXPECT_EQ(CountReports("ad_click", ""), 0);
}

TEST_F(FilledAdsProgram, ALevelWinTakesTheNextLevelPastTheMediumRectangle) {
    const std::vector<std::string> toLevels = {"wait 5", "click StartWordRunMode", "wait 0.5"};
    const std::string word = WordOf(toLevels, {"--seed", "11"}, "BoardThird");
    ASSERT_EQ(word.size(), 5u);
    std::vector<std::string> steps = toLevels;
    // This script has no step that closes a full-screen ad, unlike the two tests above: the panel
    // is dumped after the wait and its button is clicked directly.
    steps.insert(steps.end(), {"type " + word, "key return", "wait 2.5", "dump " + Path("win.json"), "click NewGame",
                               "wait 0.7", "dump " + Path("next.json"), "quit"});
    const Outcome o = Play(steps, {"--seed", "11"});
    ASSERT_EQ(o.status, 0) << o.err;

    const json win = ReadJson(Path("win.json"));
    EXPECT_TRUE(Shown(win, "AdMRec"));
    EXPECT_EQ(win["prefs"]["LevelCurrent"], 2);
    const json next = ReadJson(Path("next.json"));
    EXPECT_EQ(next["scene"], "Levels");
    EXPECT_FALSE(Shown(next, "completeImage"));
    EXPECT_FALSE(Shown(next, "AdMRec")) << "the next level's board is not left under the ad";
    EXPECT_GE(CountReports("ad_impression", "MREC"), 1);
    EXPECT_EQ(CountReports("ad_click", ""), 0);
}

}  // namespace

namespace {

// The game as the players' web page runs it: the settings name no ad network. A run names the simulated one with
// --ads over that.
class NoAdNetworkProgram : public ProgramTest {
protected:
    // The base set-up comes first, and the settings are written before a test starts the program,
    // which reads them at its launch.
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(dir_ / "data");
        WriteAll(dir_ / "data" / "settings.json", R"({"adNetwork": "none"})");
    }

    static bool Shown(const json& dump, const std::string& name) {
        for (const json& root : dump["objects"])
            if (const json* node = FindNode(root, name); node && node->value("active", false)) return true;
        return false;
    }
    // Looks at presence only, whatever the active flag says. Paired with Shown it tells an object
    // that is there but switched off from one that is missing, which Shown alone would report as
    // the same false.
    static bool Exists(const json& dump, const std::string& name) {
        for (const json& root : dump["objects"])
            if (FindNode(root, name)) return true;
        return false;
    }

    // Six words of the daily list that are not `answer`.
    static std::vector<std::string> WrongWords(const std::string& answer) {
        std::istringstream lines(ReadAll(fs::path(GLIMRA_SOURCE_DIR) / "resources/five_letter_word.txt"));
        std::vector<std::string> words;
        // The count is tested before the next line is read, so reading stops at six words, one for
        // each guess of a lost game. Lines that are not five letters long are passed over.
        for (std::string w; words.size() < 6 && std::getline(lines, w);)
            if (w.size() == 5 && w != answer) words.push_back(w);
        return words;
    }
};

// Consent is set to apply, the case that would bring up the popup if there were a network to ask
// for.
TEST_F(NoAdNetworkProgram, TheMenuShowsNoAdAndOffersNoCoinVideo) {
    const Outcome o = RunScript(Lines({"wait 6", "dump " + Path("menu.json"), "quit"}), {"--consent", "applies"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json menu = ReadJson(Path("menu.json"));
    ASSERT_EQ(menu.value("scene", ""), "MainMenu");
    EXPECT_FALSE(Exists(menu, "AdNetwork")) << "no ad view of any kind";
    EXPECT_FALSE(Exists(menu, "GDPRCanvasSmart")) << "nothing to consent to";
    EXPECT_TRUE(Exists(menu, "CoinsRewardedVideo"));
    EXPECT_FALSE(Shown(menu, "CoinsRewardedVideo")) << "coins are not sold for a video";
}

TEST_F(NoAdNetworkProgram, TheAdsFlagPlaysTheSimulatedNetworkOverTheSettings) {
    const Outcome o = RunScript(Lines({"wait 6", "dump " + Path("menu.json"), "quit"}),
                                {"--ads", "always-fill", "--consent", "not-applies"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json menu = ReadJson(Path("menu.json"));
    EXPECT_TRUE(Shown(menu, "AdNetwork")) << "the simulated network's views";
    EXPECT_TRUE(Shown(menu, "CoinsRewardedVideo"));
}

TEST_F(NoAdNetworkProgram, ALostDayShowsItsCardAtOnceWithoutARevive) {
    std::vector<std::string> steps;
    // Each guess is typed, entered and given 1.5 s before the next one starts.
    for (const std::string& w : WrongWords("crane")) steps.insert(steps.end(), {"type " + w, "key return", "wait 1.5"});
    steps.insert(steps.end(), {"wait 1", "dump " + Path("lost.json"), "quit"});
    // The fixed answer is the same word that WrongWords left out, so none of the six guesses can
    // win by chance.
    const Outcome o = RunScript(Lines(steps), {"--scene", "DailyGame", "--word", "crane"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json lost = ReadJson(Path("lost.json"));
    EXPECT_TRUE(Shown(lost, "failImage")) << "the result card, with no interstitial before it";
    EXPECT_FALSE(Exists(lost, "AdFullscreen"));
    EXPECT_TRUE(Exists(lost, "OnReviveButtonPressed"));
    EXPECT_FALSE(Shown(lost, "OnReviveButtonPressed")) << "a revive is not sold for a video";
}

TEST_F(NoAdNetworkProgram, ALostDaysPracticeRetryStartsWithoutAVideo) {
    std::vector<std::string> steps;
    for (const std::string& w : WrongWords("crane")) steps.insert(steps.end(), {"type " + w, "key return", "wait 1.5"});
    steps.push_back("quit");
    // Both runs use the same flags. The pinned day matters most: the second run has to open the
    // very day the first one lost, from the progress it left in the data folder.
    const std::vector<std::string> flags = {"--scene", "DailyGame", "--word", "crane", "--today", "2025-03-14"};
    Outcome o = RunScript(Lines(steps), flags);
    ASSERT_EQ(o.status, 0) << o.err;
    // The lost day reopens as it ended; its retry asks for nothing.
    o = RunScript(Lines({"wait 2", "dump " + Path("reopened.json"), "click retryButton", "wait 1",
                         "dump " + Path("retry.json"), "quit"}),
                  flags);
    ASSERT_EQ(o.status, 0) << o.err;
    const json reopened = ReadJson(Path("reopened.json"));
    ASSERT_TRUE(Shown(reopened, "finishedDay"));
    ASSERT_TRUE(Shown(reopened, "retryButton"));
    // The node itself is needed here, not just a yes or no, so that VideoIcon is looked up inside
    // this button. The first root that has the button wins.
    const json* retry = nullptr;
    for (const json& root : reopened["objects"])
        if (!retry) retry = FindNode(root, "retryButton");
    ASSERT_NE(retry, nullptr);
    const json* icon = FindNode(*retry, "VideoIcon");
    ASSERT_NE(icon, nullptr);
    // A node without an active flag counts as active here, so a missing flag fails the check and
    // does not pass as hidden.
    EXPECT_FALSE(icon->value("active", true)) << "no video is shown on it";
    EXPECT_FALSE(Shown(reopened, "HandleBackspace")) << "the day shown as it ended takes no entry";
    EXPECT_FALSE(Shown(reopened, "submitButton"));
    const json after = ReadJson(Path("retry.json"));
    EXPECT_FALSE(Shown(after, "finishedDay")) << "the practice game has begun";
    EXPECT_TRUE(Shown(after, "HandleBackspace")) << "and takes entry again";
    EXPECT_TRUE(Shown(after, "submitButton"));
    EXPECT_FALSE(Exists(after, "AdFullscreen"));
}

}  // namespace
