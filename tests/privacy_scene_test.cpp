// The privacy page: its text wrapped to fit, readable by a screen reader, and its Back (button or key) to where it
// was opened from; the consent popup's privacy link opens it and comes back.
#include "shell/privacy_scene.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ad_sdk_fake.h"
#include "ads/ads_manager.h"
#include "ads/consent_popup.h"
#include "core/accessible_screen.h"
#include "core/privacy_page.h"
#include "core/record.h"
#include "core/scene_names.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;

namespace {

size_t Characters(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TEST(PrivacyText, WrapsAtSpacesWithinTheWidthAndLosesNothing) {
    struct Case {
        const char* name;
        std::string text;
        size_t width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"short enough for one line", "all here", 20, {"all here"}},
        {"breaks before the word that would overflow", "one two three four", 9, {"one two", "three", "four"}},
        {"a line exactly as wide", "abcd efgh", 9, {"abcd efgh"}},
        {"a word wider than the line stands alone", "a verylongword b", 5, {"a", "verylongword", "b"}},
        {"line breaks are kept", "first line\nsecond", 40, {"first line", "second"}},
        {"a character of several bytes counts once",
         "\u00e9\u00e9\u00e9 \u00e9\u00e9",
         6,
         {"\u00e9\u00e9\u00e9 \u00e9\u00e9"}},
        {"runs of spaces do not make empty words", "a  b", 3, {"a b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapText(c.text, c.width), c.lines);
    }
}

TEST(PrivacyText, EveryPartFitsItsLinesAndKeepsEveryWord) {
    for (const PrivacySection& s : PrivacySections()) {
        SCOPED_TRACE(s.heading);
        for (size_t width : {20u, 40u, 52u}) {
            const auto lines = WrapText(s.text, width);
            std::string joined;
            for (const std::string& line : lines) {
                const bool oneLongWord = Words(line).size() == 1;
                EXPECT_TRUE(Characters(line) <= width || oneLongWord) << line;
                joined += line + " ";
            }
            EXPECT_EQ(Words(joined), Words(s.text));
        }
    }
}

class PrivacyPageTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(kPrivacySceneName, BuildPrivacyScene);
        for (const char* name : {kMainMenuSceneName, kCalendarSceneName})
            engine.RegisterScene(name, [name](GameObject* root) { root->CreateChild(std::string(name) + "Marker"); });
    }
    void Open(std::any argument = {}) {
        engine.LoadScene(kPrivacySceneName, std::move(argument));
        engine.RunFrames(2);
        ASSERT_EQ(engine.activeScene(), kPrivacySceneName);
    }
    Engine engine;
};

TEST_F(PrivacyPageTest, ItsTextStandsInsideTheScreenAtEveryHeightAndIsRead) {
    for (float height : {1920.0f, 2340.0f, 2520.0f}) {
        SCOPED_TRACE(height);
        engine.SetCanvasHeight(height);
        Open();
        GameObject* card = engine.sceneRoot()->Find("Sections");
        ASSERT_NE(card, nullptr);
        const auto corners = WorldCorners(card);
        EXPECT_GE(corners[0].y, 0) << "the card ends above the bottom edge";
        EXPECT_LE(corners[2].y, height);
        EXPECT_GE(corners[0].x, 0);
        EXPECT_LE(corners[2].x, 1080);
        // Each label holds its lines, each line within the label's width at the label's size.
        for (Text* t : card->GetComponentsInChildren<Text>()) {
            SCOPED_TRACE(t->gameObject()->name);
            std::istringstream lines(t->text);
            int count = 0;
            for (std::string line; std::getline(lines, line); ++count)
                EXPECT_LE(Characters(line) * t->fontSize * 0.5f, t->gameObject()->transform()->sizeDelta.x) << line;
            EXPECT_LE(count * t->fontSize * 1.2f, t->gameObject()->transform()->sizeDelta.y);
            const auto box = WorldCorners(t->gameObject());
            EXPECT_GE(box[0].y, corners[0].y) << "inside the card";
        }
        // A screen reader hears the page's way back and everything it says.
        const AccessibleScreen screen = DescribeScreen(engine);
        std::string said;
        bool back = false;
        for (const AccessibleElement& e : screen.elements) {
            said += e.name + " ";
            back = back || (e.role == AccessibleRole::Button && e.id.ends_with("/BackButton"));
        }
        EXPECT_TRUE(back);
        for (const PrivacySection& s : PrivacySections()) {
            for (const std::string& w : Words(s.heading)) EXPECT_NE(said.find(w), std::string::npos) << w;
            for (const std::string& w : Words(s.text)) EXPECT_NE(said.find(w), std::string::npos) << w;
        }
    }
}

TEST_F(PrivacyPageTest, BackReturnsToWhereItWasOpenedFrom) {
    struct Case {
        const char* name;
        std::any argument;
        bool byKey;
        const char* expected;
        bool afterBack;
    };
    const Case cases[] = {
        {"opened by name: the menu, by the button", {}, false, "MainMenuMarker", false},
        {"opened by name: the menu, by the back key", {}, true, "MainMenuMarker", false},
        {"from a screen, with what runs after", PrivacyPageReturn{SceneReturn{kCalendarSceneName, {}}, nullptr}, true,
         "CalendarMarker", true},
        {"from a scene that does not exist: the menu", PrivacyPageReturn{SceneReturn{"NoSuchScene", {}}, nullptr},
         false, "MainMenuMarker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        std::any argument = c.argument;
        if (auto* from = std::any_cast<PrivacyPageReturn>(&argument); from && c.afterBack)
            from->afterBack = [&ran] { ++ran; };
        Open(argument);
        if (c.byKey) {
            engine.input().PressKey(Key::Back);
            engine.Frame();
        } else {
            GameObject* back = engine.sceneRoot()->Find("BackButton");
            ASSERT_TRUE(testing_support::Reachable(engine, back));
            testing_support::Tap(engine, back);
        }
        engine.RunFrames(2);
        EXPECT_NE(engine.sceneRoot()->Find(c.expected), nullptr) << engine.activeScene();
        EXPECT_EQ(ran, c.afterBack ? 1 : 0);
    }
}

// The consent popup's privacy link: the page replaces the screen, the popup waits hidden above every scene, and the
// page's Back brings the screen and the popup back, with the game still stopped and the question still open.
TEST_F(PrivacyPageTest, TheConsentPopupsLinkOpensThePageAndComesBackToThePopup) {
    engine.SetAdSdk(std::make_unique<AdSdkFake>());
    auto* sdk = static_cast<AdSdkFake*>(engine.adSdk());
    RegisterAdTemplates(engine);
    GameObject* obj = engine.persistentRoot()->CreateChild("AdsManager");
    auto* ads = obj->AddComponent<AdsManager>();
    engine.Awaken(obj);
    engine.LoadScene(kCalendarSceneName);
    engine.RunFrames(2);
    sdk->FinishInitialisation(ConsentDialogState::Applies, "DE");
    engine.RunFrames(1);
    GameObject* link = engine.sceneRoot()->Find("GDPRCanvasSmart/agreeTermsPanel/OpenPrivacyLink");
    ASSERT_TRUE(testing_support::Reachable(engine, link));
    testing_support::Tap(engine, link);
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene(), kPrivacySceneName);
    GameObject* popup = engine.persistentRoot()->Find("GDPRCanvasSmart");
    ASSERT_NE(popup, nullptr) << "the popup outlives the screen it was shown over";
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(static_cast<FakeApplication&>(engine.app()).openedUrls.empty()) << "no browser page";
    EXPECT_EQ(engine.time().timeScale, 0);

    engine.input().PressKey(Key::Back);
    engine.Frame();
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene(), kCalendarSceneName);
    ASSERT_TRUE(popup->activeSelf()) << "the question is asked again";
    EXPECT_TRUE(ads->isAskingConsent);
    EXPECT_EQ(engine.time().timeScale, 0);
    GameObject* agree = popup->Find("agreeTermsPanel/AgreeToTermsPressed");
    ASSERT_TRUE(testing_support::Reachable(engine, agree));
    testing_support::Tap(engine, agree);
    engine.RunFrames(2);
    EXPECT_EQ(engine.persistentRoot()->Find("GDPRCanvasSmart"), nullptr);
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_FALSE(ads->isAskingConsent);
}

}  // namespace
