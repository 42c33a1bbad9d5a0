// End to end: the consent question at first launch is a choice. Declining plays the game with ads that are not
// personalised, and the answer holds on the next launch; where no ad network runs there is no question and no
// switch for it.
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;

namespace {

// Each test scripts a whole run of the program, has it dump its objects and prefs as JSON at
// chosen moments, and checks those dumps after the run has ended. The lookups go through every
// root of a dump and give a null node for a name that is not there, so a test can assert absence
// as well as presence.
class ConsentProgram : public ProgramTest {
protected:
    static const json* Find(const json& dump, const std::string& name) {
        for (const json& root : dump["objects"])
            if (const json* node = FindNode(root, name)) return node;
        return nullptr;
    }
    // False both for an object that is missing and for one that is inactive. Only the object's own
    // flag is read, so an active child of an inactive parent still counts as shown.
    static bool Shown(const json& dump, const std::string& name) {
        const json* node = Find(dump, name);
        return node && node->value("active", false);
    }
    static std::string TextOf(const json* node) {
        // A missing node and a node without a Text component both give "(none)", so a comparison
        // fails with readable text instead of a null dereference.
        return node ? node->value("/components/Text/text"_json_pointer, std::string("(none)")) : "(none)";
    }
};

// Two runs with the same flags share one data folder: the second finds the answer that the first
// one stored.
TEST_F(ConsentProgram, DecliningPlaysWithAdsThatAreNotPersonalisedAndIsNotAskedAgain) {
    const std::vector<std::string> flags = {"--ads", "always-fill", "--consent", "applies"};
    Outcome o =
        RunScript(Lines({"waitu 1", "click DontAgreeToTermsPressed", "frames 2", "dump " + Path("declined.json"),
                         "click PlayWithoutPersonalisedAdsPressed", "wait 6", "dump " + Path("menu.json"), "quit"}),
                  flags);
    ASSERT_EQ(o.status, 0) << o.err;
    const json declined = ReadJson(Path("declined.json"));
    ASSERT_TRUE(Shown(declined, "dontAgreeAndroid"));
    EXPECT_TRUE(Shown(declined, "PlayWithoutPersonalisedAdsPressed")) << "a way to play on without agreeing";

    const json menu = ReadJson(Path("menu.json"));
    EXPECT_EQ(menu.value("scene", ""), "MainMenu") << "the game went on";
    EXPECT_EQ(Find(menu, "GDPRCanvasSmart"), nullptr);
    // The default of -1 keeps an absent pref from passing as an answer. Declining stores 2,
    // agreeing stores 1.
    EXPECT_EQ(menu["prefs"].value("gdpr_accepted", -1), 2) << "the choice is stored";
    const json* banner = Find(menu, "AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->value("active", false)) << "ads show all the same";
    EXPECT_EQ(TextOf(FindNode(*banner, "AdKind")), "Non-personalised");

    // The first dump is taken after the same "waitu 1" that was enough for the first run to click
    // on the question, so its absence here means it was not asked rather than not up yet.
    o = RunScript(Lines({"waitu 1", "dump " + Path("again.json"), "wait 6", "click SettingsButton", "frames 2",
                         "dump " + Path("settings.json"), "quit"}),
                  flags);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Find(ReadJson(Path("again.json")), "GDPRCanvasSmart"), nullptr) << "an answered question is not asked";
    const json settings = ReadJson(Path("settings.json"));
    // This has to be an ASSERT: the next check dereferences the row that Find returns.
    ASSERT_TRUE(Shown(settings, "gdpr_acceptedRow")) << "the choice can be changed in the settings";
    EXPECT_EQ(TextOf(FindNode(*Find(settings, "gdpr_acceptedRow"), "State")), "Off");
}

TEST_F(ConsentProgram, ThePrivacyLinkOpensTheGamesOwnPageAndBackReturnsToTheQuestion) {
    const Outcome o = RunScript(Lines({"waitu 1", "click OpenPrivacyLink", "frames 3", "dump " + Path("page.json"),
                                       "key back", "frames 3", "dump " + Path("back.json"), "click AgreeToTermsPressed",
                                       "wait 6", "dump " + Path("menu.json"), "quit"}),
                                {"--ads", "always-fill", "--consent", "applies"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json page = ReadJson(Path("page.json"));
    EXPECT_EQ(page.value("scene", ""), "Privacy");
    EXPECT_TRUE(Shown(page, "BackButton"));
    // Shown and not a null check, because the question may stay in the dump as an inactive object
    // while the page is open.
    EXPECT_FALSE(Shown(page, "GDPRCanvasSmart")) << "the page is not hidden under the question";
    const json back = ReadJson(Path("back.json"));
    EXPECT_EQ(back.value("scene", ""), "Splash");
    EXPECT_TRUE(Shown(back, "GDPRCanvasSmart")) << "the question is asked again";
    const json menu = ReadJson(Path("menu.json"));
    EXPECT_EQ(menu.value("scene", ""), "MainMenu");
    EXPECT_EQ(menu["prefs"].value("gdpr_accepted", -1), 1);
}

// The flags still say that consent applies, so the missing question and switch can only come from
// the network setting, which must be written before the program starts.
TEST_F(ConsentProgram, WithoutAnAdNetworkThereIsNoQuestionAndNoSwitch) {
    fs::create_directories(dir_ / "data");
    WriteAll(dir_ / "data" / "settings.json", R"({"adNetwork": "none"})");
    const Outcome o =
        RunScript(Lines({"wait 6", "click SettingsButton", "frames 2", "dump " + Path("settings.json"), "quit"}),
                  {"--consent", "applies"});
    ASSERT_EQ(o.status, 0) << o.err;
    const json settings = ReadJson(Path("settings.json"));
    // With the panel known to be open, the missing row below is a real absence and not a screen
    // that never appeared.
    ASSERT_TRUE(Shown(settings, "SettingsPanel"));
    EXPECT_EQ(Find(settings, "GDPRCanvasSmart"), nullptr);
    EXPECT_EQ(Find(settings, "gdpr_acceptedRow"), nullptr);
}

}  // namespace
