// The splash: a fixed-pace count on game time over the menu's background load, and the way back to a scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/player_settings.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/widgets.h"
#include "shell/main_menu.h"
#include "shell/menu_scene.h"
#include "shell/splash_builder.h"
#include "shell/splash_scene.h"

using namespace glimra;

namespace {

// One sample of the splash, taken after a frame; the tests read the whole sequence afterwards.
struct Shown {
    double gameTime;  // since the splash started
    std::string text;
    float fill;
};

class SplashTest : public ::testing::Test {
protected:
    Engine engine;
    double startTime = 0;

    void SetUp() override {
        engine.RegisterScene("Splash", BuildSplashScene);
        engine.RegisterScene("MainMenu", BuildMainMenuScene);
    }

    // Opens the splash and runs the frame of its start-up; the game time of that frame is the start.
    void OpenSplash() {
        engine.LoadScene("Splash");
        // The first frame swaps the scene in and the second runs the splash's Start, so the clock
        // is read at the moment the count begins.
        engine.RunFrames(2);
        startTime = engine.time().time;
    }

    // What the splash shows after each frame, until the menu has replaced it (at most `maxFrames`).
    std::vector<Shown> RunToMenu(int maxFrames = 1200) {
        std::vector<Shown> shown;
        Ref<Text> text = engine.sceneRoot()->Find("percentageText")->GetComponent<Text>();
        Ref<Image> bar = engine.sceneRoot()->Find("loadingFillImage")->GetComponent<Image>();
        shown.push_back({0, text->text, bar->fillAmount});
        for (int i = 0; i < maxFrames && engine.activeScene() == "Splash"; ++i) {
            EXPECT_EQ(engine.sceneRoot()->GetComponentInChildren<MainMenu>(true), nullptr)
                << "no menu wakes before the splash is done";
            EXPECT_FALSE(engine.prefs().HasKey("FixedCoins")) << "the menu's start-up has not run";
            engine.Frame();
            if (text) shown.push_back({engine.time().time - startTime, text->text, bar->fillAmount});
        }
        return shown;
    }
};

}  // namespace

TEST_F(SplashTest, CountsZeroToEightyNineThenShowsAFullBarAndOpensTheMenu) {
    OpenSplash();
    const std::vector<Shown> shown = RunToMenu();
    ASSERT_EQ(engine.activeScene(), "MainMenu");
    const double menuTime = engine.time().time - startTime;

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().text, "0%") << "the first frame";
    EXPECT_EQ(shown.front().fill, 0.0f);
    EXPECT_EQ(shown.back().text, "100%") << "the last frame of the splash";
    EXPECT_EQ(shown.back().fill, 1.0f);

    // Every figure once, in order, with its bar; nothing between 89 and 100.
    std::vector<std::string> figures;
    for (const Shown& s : shown) {
        if (figures.empty() || figures.back() != s.text) figures.push_back(s.text);
        const int percent = std::stoi(s.text);
        EXPECT_FLOAT_EQ(s.fill, percent / 100.0f) << s.text;
    }
    std::vector<std::string> expected;
    for (int p = 0; p <= 89; ++p) expected.push_back(std::to_string(p) + "%");
    expected.push_back("100%");
    EXPECT_EQ(figures, expected);

    // Steps of 0.05 s of game time: at least 89 of them before the full bar, and the menu no earlier.
    for (const Shown& s : shown) {
        if (s.text == "100%") {
            EXPECT_GE(s.gameTime, 4.45 - 1e-9);
            break;
        }
    }
    EXPECT_GE(menuTime, 4.45);
    EXPECT_LT(menuTime, 4.45 + 0.5) << "and not much later either";
    engine.Frame();
    ASSERT_NE(engine.sceneRoot()->GetComponentInChildren<MainMenu>(), nullptr);
    EXPECT_EQ(engine.prefs().GetInt("TotalCoins"), 100) << "the menu starts once it is shown";
}

TEST_F(SplashTest, TheCountStandsStillWhileGameTimeIsStopped) {
    OpenSplash();
    engine.RunFrames(30);
    Text* text = engine.sceneRoot()->Find("percentageText")->GetComponent<Text>();
    const std::string before = text->text;
    // Makes sure that the count is under way, or standing still later would prove nothing.
    ASSERT_NE(before, "0%");

    engine.time().timeScale = 0;
    // Ten seconds is more than twice the whole count, so a splash that ran on real time would have
    // reached the menu by now.
    engine.RunSeconds(10);
    EXPECT_EQ(text->text, before);
    EXPECT_EQ(engine.activeScene(), "Splash");

    engine.time().timeScale = 1;
    RunToMenu();
    EXPECT_EQ(engine.activeScene(), "MainMenu");
    EXPECT_GE(engine.time().time - startTime, 4.45);
}

TEST_F(SplashTest, AsksForTheBannerAtStart) {
    // Placed under the persistent root so that loading the splash does not remove it, and woken
    // first because the splash asks for the banner as it starts.
    GameObject* obj = engine.persistentRoot()->CreateChild("AdsManager");
    auto* ads = obj->AddComponent<AdsManager>();
    engine.Awaken(obj);
    OpenSplash();
    EXPECT_TRUE(ads->isBannerShowing);
}

TEST_F(SplashTest, WithoutLabelOrBarTheCountAndTheLoadGoOn) {
    engine.RegisterScene("BareSplash",
                         [](GameObject* root) { root->CreateChild("Splash")->AddComponent<SplashScene>(); });
    engine.LoadScene("BareSplash");
    engine.RunFrames(2);
    startTime = engine.time().time;
    for (int i = 0; i < 600 && engine.activeScene() == "BareSplash"; ++i) engine.Frame();
    EXPECT_EQ(engine.activeScene(), "MainMenu");
    EXPECT_GE(engine.time().time - startTime, 4.45);
}

TEST_F(SplashTest, TheCountTakesFourPointFourFiveSecondsAtAnyRefreshRate) {
    // Steps counted on the game clock, not waits of whole frames: 63 Hz used to stretch it to 5.7 s.
    for (const int hz : {30, 50, 60, 63, 75, 120, 144}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        const float frame = 1.0f / static_cast<float>(hz);
        engine.LoadScene("Splash");
        engine.RunFrames(1);  // the swap
        engine.Frame(frame);  // the splash's first frame: Start
        const double start = engine.time().time;
        // Looked up again in each round, since every load builds a new splash with a new label.
        Ref<Text> text = engine.sceneRoot()->Find("percentageText")->GetComponent<Text>();
        ASSERT_EQ(text->text, "0%");
        std::vector<std::string> figures{text->text};
        // Minus one means not seen yet. If the full bar never shows, the value stays negative and
        // fails the lower limit below.
        double full = -1, menu = -1;
        for (int i = 0; i < 10 * hz && menu < 0; ++i) {
            engine.Frame(frame);
            // Checked before the label is read, because the label no longer exists once the menu
            // has taken over.
            if (engine.activeScene() != "Splash") {
                menu = engine.time().time - start;
                break;
            }
            if (figures.back() != text->text) figures.push_back(text->text);
            if (text->text == "100%" && full < 0) full = engine.time().time - start;
        }
        std::vector<std::string> expected;
        for (int p = 0; p <= 89; ++p) expected.push_back(std::to_string(p) + "%");
        expected.push_back("100%");
        EXPECT_EQ(figures, expected) << "every figure once, in order";
        EXPECT_GE(full, 4.45 - 1e-6);
        // At 30 Hz, 4.45 s is 133.5 frames, so the full bar comes on frame 134, at about 4.467 s,
        // inside the one-frame allowance.
        EXPECT_LT(full, 4.45 + frame + 1e-6) << "the full bar within a frame of 4.45 s";
        EXPECT_NEAR(menu, full + frame, 1e-6) << "and the menu one frame later";
        engine.Frame(frame);
    }
}

namespace {

// A tap ends the wait: the menu replaces the splash as soon as it has loaded, with the bar full first. A tap on
// the first frame waits for the load; a later one ends the splash at once.
TEST_F(SplashTest, ATapEndsTheWaitOnceTheMenuHasLoaded) {
    for (double tapAfter : {0.0, 0.5}) {
        SCOPED_TRACE(tapAfter);
        OpenSplash();
        engine.RunSeconds(tapAfter);
        ASSERT_EQ(engine.activeScene(), "Splash") << "no tap, no menu yet";
        Ref<Text> text = engine.sceneRoot()->Find("percentageText")->GetComponent<Text>();
        Ref<Image> bar = engine.sceneRoot()->Find("loadingFillImage")->GetComponent<Image>();
        const Vec2 middle{540, 960};
        engine.input().PointerDown(middle);
        engine.input().PointerUp(middle);
        std::string lastText;
        float lastFill = 0;
        for (int i = 0; i < 60 && engine.activeScene() == "Splash"; ++i) {
            engine.Frame();
            if (text) {
                lastText = text->text;
                lastFill = bar->fillAmount;
            }
        }
        EXPECT_EQ(engine.activeScene(), "MainMenu");
        EXPECT_LT(engine.time().time - startTime, 1.5) << "long before the count's 4.45 s";
        EXPECT_EQ(lastText, "100%");
        EXPECT_EQ(lastFill, 1);
    }
}

// A tap on what covers the splash (the consent popup, whose buttons are the player's answer) is not a tap on the
// splash: it stays, and with it what covers it.
TEST_F(SplashTest, ATapOnACoverDoesNotEndTheWait) {
    OpenSplash();
    engine.RunSeconds(0.5);
    GameObject* cover = engine.sceneRoot()->CreateChild("Cover");
    cover->transform()->Stretch();
    BlockBack(cover);
    engine.Awaken(cover);
    const Vec2 middle{540, 960};
    for (int i = 0; i < 3; ++i) {
        engine.input().PointerDown(middle);
        engine.input().PointerUp(middle);
        engine.RunFrames(20);
    }
    EXPECT_EQ(engine.activeScene(), "Splash");
    EXPECT_NE(engine.sceneRoot()->Find("Cover"), nullptr);
}

// Without a tap the splash keeps its pace: still up a second in.
TEST_F(SplashTest, WithoutATapTheSplashKeepsItsPace) {
    OpenSplash();
    engine.RunSeconds(1);
    EXPECT_EQ(engine.activeScene(), "Splash");
}

TEST_F(SplashTest, WithMotionReducedItShowsQuartersAndTheLoopRestsBetweenThem) {
    WriteSwitch(engine.prefs(), kReduceMotionSettingKey, true);
    OpenSplash();
    Ref<Text> text = engine.sceneRoot()->Find("percentageText")->GetComponent<Text>();
    Ref<Image> bar = engine.sceneRoot()->Find("loadingFillImage")->GetComponent<Image>();
    std::vector<std::string> figures{text->text};
    int framesBuilt = 0;
    double full = -1;
    // The loop as the program runs it: a frame when something is due, and a rest up to it otherwise.
    for (int i = 0; i < 600 && engine.activeScene() == "Splash"; ++i) {
        const double rest = engine.SecondsToNextChange();
        ASSERT_LE(rest, 1.25) << "the next quarter is always due within a quarter of the count";
        if (rest > 0) {
            engine.Frame(static_cast<float>(rest + 1.0 / 60), static_cast<float>(rest));
        } else {
            engine.Frame();
        }
        ++framesBuilt;
        if (!text) break;
        EXPECT_FLOAT_EQ(bar->fillAmount, std::stoi(text->text) / 100.0f) << text->text;
        if (figures.back() != text->text) figures.push_back(text->text);
        if (text->text == "100%" && full < 0) full = engine.time().time - startTime;
    }
    ASSERT_EQ(engine.activeScene(), "MainMenu");
    EXPECT_EQ(figures, (std::vector<std::string>{"0%", "25%", "50%", "75%", "100%"}));
    EXPECT_GE(full, 4.45 - 1e-6) << "the count takes as long as with motion";
    EXPECT_LT(full, 4.45 + 0.1);
    EXPECT_LT(framesBuilt, 30) << "a handful of frames, not one every 1/60 s";
}

}  // namespace
