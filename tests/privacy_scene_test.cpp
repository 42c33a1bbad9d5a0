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

// Splits on any whitespace, line breaks included, so wrapped text and its source give equal lists
// as long as the wrapping only trades spaces for breaks. Empty or blank text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and only
// the scenes registered in SetUp.
class PrivacyPageTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(kPrivacySceneName, BuildPrivacyScene);
        for (const char* name : {kMainMenuSceneName, kCalendarSceneName})
            engine.RegisterScene(name, [name](GameObject* root) { root->CreateChild(std::string(name) + "Marker"); });
    }
    // An empty argument is the page opened by name alone; a PrivacyPageReturn says where Back
    // should lead.
    void Open(std::any argument = {}) {
        engine.LoadScene(kPrivacySceneName, std::move(argument));
        engine.RunFrames(2);
        // ASSERT_EQ needs a function returning void, so Open can't hand back a result.
        ASSERT_EQ(engine.activeScene(), kPrivacySceneName);
    }
    Engine engine;
};

TEST_F(PrivacyPageTest, EveryPartIsWrappedToItsLabelAndKeepsEveryWord) {
    Open();
    for (size_t i = 0; i < PrivacySections().size(); ++i) {
        const PrivacySection& section = PrivacySections()[i];
        SCOPED_TRACE(section.heading);
        // The section's index ties it to its labels: section 0 must own Heading_0 and Text_0. Both
        // pairs must deduce to the same type for the braced list to compile.
        for (const auto& [name, source] : {std::pair{"Heading_", section.heading}, std::pair{"Text_", section.text}}) {
            GameObject* o = engine.sceneRoot()->Find(name + std::to_string(i));
            ASSERT_NE(o, nullptr);
            const auto* label = o->GetComponent<Text>();
            ASSERT_NE(label, nullptr);
            const Vec2 size = o->transform()->sizeDelta;
            // Comparing word lists rather than strings ignores where the lines break, yet still
            // catches a word dropped, cut in two or out of order.
            EXPECT_EQ(Words(label->text), Words(source)) << "no word lost or split";
            std::istringstream lines(label->text);
            for (std::string line; std::getline(lines, line);) {
                if (Words(line).size() == 1) continue;  // a word wider than the line stands alone
                EXPECT_LE(TextWidth(line, label->fontSize, label->bold), size.x) << line;
            }
            // At font size 40, for example, three lines need a label at least 120 high.
            EXPECT_GE(size.y, label->fontSize * LineCount(label->text)) << "the label is as tall as its lines";
        }
    }
}

TEST_F(PrivacyPageTest, ItsTextStandsInsideTheScreenAtEveryHeightAndIsRead) {
    for (float height : {1920.0f, 2340.0f, 2520.0f}) {
        SCOPED_TRACE(height);
        // The height is set before the page is opened, so the page is built anew for each height.
        engine.SetCanvasHeight(height);
        Open();
        GameObject* card = engine.sceneRoot()->Find("Sections");
        ASSERT_NE(card, nullptr);
        // Corner 0 is used as the bottom left and corner 2 as the top right, with y growing
        // upwards.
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
                EXPECT_LE(TextWidth(line, t->fontSize, t->bold), t->gameObject()->transform()->sizeDelta.x) << line;
            // The first line takes one font size and each further one kLineHeight font sizes, so
            // three lines need fontSize * (1 + 2 * kLineHeight). Blank lines between paragraphs
            // count too.
            EXPECT_LE(t->fontSize * (1 + (count - 1) * kLineHeight), t->gameObject()->transform()->sizeDelta.y);
            const auto box = WorldCorners(t->gameObject());
            EXPECT_GE(box[0].y, corners[0].y) << "inside the card";
        }
        // A screen reader hears the page's way back and everything it says.
        const AccessibleScreen screen = DescribeScreen(engine);
        std::string said;
        bool back = false;
        for (const AccessibleElement& e : screen.elements) {
            // The space keeps the last word of one element from running into the first of the
            // next.
            said += e.name + " ";
            back = back || (e.role == AccessibleRole::Button && e.id.ends_with("/BackButton"));
        }
        EXPECT_TRUE(back);
        for (const PrivacySection& s : PrivacySections()) {
            // Each word is searched for in all the joined names, so the text may be spread over
            // several elements in any order.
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
        // Only a flag here: the callback itself is made in the loop, where the counter it captures
        // lives.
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
        // The pointer form of any_cast gives null for the empty argument, so cases opened by name
        // skip this. The argument is a copy because the table is const.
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
        // A count rather than a flag, so a callback that runs twice fails as well.
        EXPECT_EQ(ran, c.afterBack ? 1 : 0);
    }
}

// The consent popup's privacy link: the page replaces the screen, the popup waits hidden above every scene, and the
// page's Back brings the screen and the popup back, with the game still stopped and the question still open.
TEST_F(PrivacyPageTest, TheConsentPopupsLinkOpensThePageAndComesBackToThePopup) {
    engine.SetAdSdk(std::make_unique<AdSdkFake>());
    // The engine owns the fake; this borrowed pointer lets the test play the SDK's part.
    auto* sdk = static_cast<AdSdkFake*>(engine.adSdk());
    RegisterAdTemplates(engine);
    GameObject* obj = engine.persistentRoot()->CreateChild("AdsManager");
    auto* ads = obj->AddComponent<AdsManager>();
    engine.Awaken(obj);
    engine.LoadScene(kCalendarSceneName);
    engine.RunFrames(2);
    sdk->FinishInitialisation(ConsentDialogState::Applies, "DE");
    engine.RunFrames(1);
    // The popup is found under the scene's root here but under the persistent root after the tap:
    // it has to change roots to survive the scene being replaced.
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
    // Time scale is still 0 here, so the back key has to work while the game is stopped.
    engine.Frame();
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene(), kCalendarSceneName);
    // This is the pointer taken before Back, so the same popup object must be shown again, not a
    // new one.
    ASSERT_TRUE(popup->activeSelf()) << "the question is asked again";
    EXPECT_TRUE(ads->isAskingConsent);
    EXPECT_EQ(engine.time().timeScale, 0);
    GameObject* agree = popup->Find("agreeTermsPanel/AgreeToTermsPressed");
    ASSERT_TRUE(testing_support::Reachable(engine, agree));
    testing_support::Tap(engine, agree);
    engine.RunFrames(2);
    // Only the answer removes the popup and sets time running again; the trip to the privacy page
    // did neither.
    EXPECT_EQ(engine.persistentRoot()->Find("GDPRCanvasSmart"), nullptr);
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_FALSE(ads->isAskingConsent);
}

}  // namespace
