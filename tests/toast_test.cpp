#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/space.h"
#include "platform/tween.h"
#include "platform/widgets.h"
#include "shell/services_builder.h"
#include "shell/toast_manager.h"

using namespace glimra;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Frames of 1/60 s that cover `seconds`, rounded to the nearest frame.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override { CreateToastAndSoundServices(e); }
    ToastManager& toast() {
        EXPECT_TRUE(ToastService());
        return *ToastService();
    }
    float alpha() { return toast().canvasGroup->alpha; }
    Vec2 position() { return toast().messageRect->anchoredPosition; }
    void SetScreenHeight(int pixels) { dynamic_cast<FakeApplication&>(e.app()).screenHeight = pixels; }

    Engine e;
};

// Checks that a toast just shown holds for `hold` seconds and is gone one second later.
void ExpectToastHolds(Engine& e, ToastManager& toast, float hold) {
    const float hiddenY = ToastManager::HiddenY();
    e.RunFrames(Frames(hold + 0.5) - 1);
    EXPECT_EQ(toast.messageRect->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(toast.canvasGroup->alpha, 1.0f);
    e.RunFrames(3);
    EXPECT_LT(toast.messageRect->anchoredPosition.y, 0) << "the slide out has begun";
    EXPECT_GT(toast.canvasGroup->alpha, 0);
    EXPECT_LT(toast.canvasGroup->alpha, 1);
    e.RunFrames(Frames(0.5));
    EXPECT_EQ(toast.messageRect->anchoredPosition, Vec2(0, hiddenY));
    EXPECT_EQ(toast.canvasGroup->alpha, 0.0f);
    EXPECT_EQ(e.tweens().ActiveCount(), 0) << "the toast's timeline has ended";
}

}  // namespace

TEST_F(ToastTest, StartsHiddenAndStaysTheOnlyInstanceAcrossScenes) {
    ToastManager* first = ToastService();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(first->defaultDisplayTime, 2.0f);

    // A scene that brings its own toast panel: the copy removes itself, the first one stays.
    Ref<GameObject> copy;
    e.RegisterScene("WithToast", [&copy](GameObject* root) {
        GameObject* panel = root->CreateChild("messageRect");
        panel->AddComponent<ToastManager>();
        copy = panel;
    });
    e.LoadScene("WithToast");
    e.RunFrames(2);
    EXPECT_EQ(ToastService(), first);
    EXPECT_FALSE(copy) << "the second toast panel is destroyed";
    EXPECT_EQ(e.activeScene(), "WithToast");
}

TEST_F(ToastTest, DisplayTimeNotAboveZeroMeansTheDefault) {
    struct Case {
        float displayTime;
        float defaultTime;  // 0: left at 2
        float expectedHold;
    };
    const Case cases[] = {
        {0, 0, 2}, {-1, 0, 2}, {std::numeric_limits<float>::quiet_NaN(), 0, 2}, {3, 0, 3}, {0.5f, 0, 0.5f}, {0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "displayTime " << c.displayTime << ", default " << c.defaultTime);
        if (c.defaultTime > 0) toast().defaultDisplayTime = c.defaultTime;
        toast().ShowToast("Saved", ToastManager::MessageType::Simple, c.displayTime);
        ExpectToastHolds(e, toast(), c.expectedHold);
        toast().defaultDisplayTime = 2;
    }
}

TEST_F(ToastTest, TextColourFollowsTheKindAndAnUnknownKindKeepsThePreviousColour) {
    struct Case {
        int kind;
        Color expected;
    };
    // Each row runs after the one above, so an unknown kind shows the colour left by the row before it.
    const Case cases[] = {
        {7, kGreen},  // the label's initial colour
        {static_cast<int>(ToastManager::MessageType::Warning), kYellow},
        {-1, kYellow},
        {static_cast<int>(ToastManager::MessageType::Error), kRed},
        {3, kRed},
        {static_cast<int>(ToastManager::MessageType::Simple), kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string text = "Toast " + std::to_string(c.kind);
        toast().ShowToast(text, static_cast<ToastManager::MessageType>(c.kind), 1);
        EXPECT_EQ(toast().textMessage->text, text);
        EXPECT_EQ(toast().textMessage->color, c.expected);
        e.RunFrames(Frames(2) + 2);
    }
}

TEST_F(ToastTest, StartsAndEndsHalfTheScreenHeightBelowItsPlace) {
    struct Case {
        int screenHeight;
        float hiddenY;
    };
    const Case cases[] = {{1920, -960}, {1081, -540}, {2400, -1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        SetScreenHeight(c.screenHeight);
        EXPECT_EQ(ToastManager::HiddenY(), c.hiddenY);
        toast().ShowToast("Coins added", ToastManager::MessageType::Simple, 0);
        EXPECT_EQ(position(), Vec2(0, c.hiddenY)) << "placed at the start at once";
        EXPECT_EQ(alpha(), 0.0f);
        e.RunFrames(1);
        EXPECT_GT(position().y, c.hiddenY);
        EXPECT_LT(position().y, 0);
        EXPECT_GT(alpha(), 0);
        e.RunFrames(Frames(0.5));
        EXPECT_EQ(position(), Vec2(0, 0));
        EXPECT_EQ(alpha(), 1.0f);
        e.RunFrames(Frames(2.5) + 2);
        EXPECT_EQ(position(), Vec2(0, c.hiddenY));
        EXPECT_EQ(alpha(), 0.0f);
    }
}

TEST_F(ToastTest, ASecondToastEndsTheFirstAndStaysItsFullTime) {
    toast().ShowToast("Not enough coins", ToastManager::MessageType::Warning, 0);
    e.RunFrames(Frames(1));
    ASSERT_EQ(position(), Vec2(0, 0));

    toast().ShowToast("Ad not ready", ToastManager::MessageType::Error, 0);
    EXPECT_EQ(toast().textMessage->text, "Ad not ready");
    EXPECT_EQ(toast().textMessage->color, kRed);
    EXPECT_EQ(position(), Vec2(0, -960)) << "moved back to the start at once";
    EXPECT_EQ(e.tweens().ActiveCount(), 1) << "the first toast's timeline has ended";

    // Past the point where the first toast would have slid out (3 s after it began), the second still holds.
    e.RunFrames(Frames(0.5) + 1);
    EXPECT_EQ(position(), Vec2(0, 0));
    EXPECT_EQ(alpha(), 1.0f);
    e.RunFrames(Frames(2) - 2);
    EXPECT_EQ(position(), Vec2(0, 0)) << "held for its own two seconds";
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(toast().textMessage->text, "Ad not ready");

    // Then it slides out, and is gone 3 s after its call.
    e.RunFrames(3);
    EXPECT_LT(position().y, 0);
    e.RunFrames(Frames(0.5));
    EXPECT_EQ(position(), Vec2(0, -960));
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

TEST_F(ToastTest, AToastShownWhileOneSlidesInOrOutStaysItsFullTime) {
    // The first toast is sliding in, holding, or sliding out when the second comes.
    for (double after : {0.2, 1.5, 2.7}) {
        SCOPED_TRACE(after);
        toast().ShowToast("First", ToastManager::MessageType::Simple, 0);
        e.RunFrames(Frames(after));
        toast().ShowToast("Second", ToastManager::MessageType::Simple, 0);
        ExpectToastHolds(e, toast(), 2);
    }
}

// ---- where a toast rests ----

namespace {

// The toast card at its usual place: 960 x 150, centred a fifth of the way up the 1080 x 1920 canvas.
constexpr Rect kUsualCard{60, 309, 960, 150};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// An object whose rect has its lower-left corner at (r.x, r.y) of its parent, r.w x r.h large.
GameObject* AddBox(GameObject* parent, const std::string& name, const Rect& r) {
    GameObject* o = parent->CreateChild(name);
    o->transform()->Place({0, 0}, {r.w, r.h}, {r.x, r.y});
    o->AddComponent<Image>();
    return o;
}
Button* AddControl(GameObject* parent, const std::string& name, const Rect& r) {
    return AddBox(parent, name, r)->AddComponent<Button>();
}

// Three rows of ten keys along the bottom, the way the boards lay out their keyboard.
void AddKeyboard(GameObject* root) {
    for (int row = 0; row < 3; ++row)
        for (int key = 0; key < 10; ++key)
            AddControl(root, "Key_" + std::to_string(row) + "_" + std::to_string(key),
                       {12.0f + 106 * key, 60.0f + 175 * row, 96, 150});
}

class ToastPlacement : public ToastTest {
protected:
    // Opens a scene built by `build` and shows a toast on it; returns once the toast has slid in.
    void ShowOn(std::function<void(GameObject*)> build) {
        e.RegisterScene("Screen", [build = std::move(build)](GameObject* root) { build(root); });
        e.LoadScene("Screen");
        e.RunFrames(2);
        toast().ShowToast("Hello", ToastManager::MessageType::Simple, 0);
        e.RunFrames(Frames(0.5) + 1);
    }
    GameObject* panel() { return toast().messageRect->gameObject(); }
    // The card where it is now, on the canvas.
    Rect Card() {
        const auto corners = WorldCorners(panel());
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    // Every control of the screen that the card covers now, by the card's own account of the controls.
    int CoveredControls() {
        int covered = 0;
        for (const Rect& c : ToastManager::ControlRects(panel())) covered += Overlap(Card(), c) ? 1 : 0;
        return covered;
    }
};

}  // namespace

TEST(ToastClearShift, FindsTheNearestClearHeightOnTheCanvas) {
    const Rect canvas{0, 0, 1080, 1920};
    struct Case {
        const char* what;
        std::vector<Rect> controls;
        float shift;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"a control beside the card, past the gap", {{1040, 300, 40, 200}}, 0},
        {"a control above, farther than the gap", {{60, 472, 100, 100}}, 0},
        {"a control just inside the gap above", {{60, 470, 100, 100}}, -1},
        {"a small control high in the card: down is nearer", {{100, 400, 100, 40}}, -71},
        {"a small control low in the card: up is nearer", {{100, 320, 100, 20}}, 43},
        {"the same distance either way: up", {{100, 309, 100, 150}}, 162},
        {"no room below the keyboard: above it", {{0, 60, 1080, 500}}, 263},
        {"two bands: between them where it fits", {{0, 200, 1080, 300}, {0, 700, 1080, 300}}, 203},
        {"a gap too narrow is passed over", {{0, 0, 1080, 500}, {0, 660, 1080, 300}}, 663},
        {"room down to the canvas's bottom edge, less the gap", {{0, 174, 1080, 1746}}, -297},
        {"no room at the top edge either", {{0, 0, 1080, 1780}}, 0},
        {"no clear height anywhere", {{0, 0, 1080, 1920}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float shift = ToastManager::ClearShift(kUsualCard, c.controls, canvas, 12);
        EXPECT_FLOAT_EQ(shift, c.shift);
    }
}

TEST_F(ToastPlacement, WithNothingInTheWayTheToastRestsAtItsUsualPlace) {
    ShowOn([](GameObject* root) {
        AddControl(root, "TopBarButton", {40, 1776, 250, 88});
        AddBox(root, "Grid", {90, 300, 900, 1200});  // a picture, not a control
        GameObject* hidden = root->CreateChild("ClosedPanel");
        AddControl(hidden, "Close", kUsualCard);
        hidden->SetActive(false);
        AddControl(root, "Disabled", kUsualCard)->interactable = false;
        AddControl(root, "Off", kUsualCard)->SetEnabled(false);
        // A dimmed board: its group takes no presses while a panel is open.
        GameObject* dimmed = AddBox(root, "Dimmed", {0, 0, 1080, 1920});
        dimmed->AddComponent<CanvasGroup>()->interactable = false;
        AddControl(dimmed, "Key", kUsualCard);
        // A scrolled list whose buttons lie outside its mask.
        GameObject* list = AddBox(root, "List", {0, 1200, 1080, 400});
        list->AddComponent<RectMask>();
        AddControl(list, "OutOfView", {0, -900, 1080, 200});
    });
    EXPECT_EQ(position(), Vec2(0, 0));
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(ToastPlacement, TheToastRestsClearOfTheControlsUnderItsUsualPlace) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> build;
        float restY;
    };
    const Case cases[] = {
        {"the on-screen keyboard", AddKeyboard, 263},
        {"one small button",
         [](GameObject* root) {
             AddControl(root, "Small", {100, 350, 100, 70});
         },
         -121},
        {"an open panel's buttons over its dimmed board",
         [](GameObject* root) {
             GameObject* board = AddBox(root, "Board", {0, 0, 1080, 1920});
             board->AddComponent<CanvasGroup>()->interactable = false;
             AddControl(board, "Key", {0, 100, 1080, 200});
             GameObject* card = AddBox(root, "Card", {80, 380, 920, 980});
             AddControl(card, "Revive", {260, 20, 400, 120});
         },
         -71},
        {"a button in view inside a mask",
         [](GameObject* root) {
             // Only its part inside the mask counts: 420..500 of 300..500.
             GameObject* list = AddBox(root, "List", {0, 420, 1080, 400});
             list->AddComponent<RectMask>();
             AddControl(list, "HalfInView", {0, -120, 1080, 200});
         },
         -51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowOn(c.build);
        EXPECT_EQ(position(), Vec2(0, c.restY));
        EXPECT_EQ(alpha(), 1.0f);
        EXPECT_EQ(CoveredControls(), 0);
        e.RunFrames(Frames(2) - 2);
        EXPECT_EQ(position(), Vec2(0, c.restY)) << "it holds there";
        e.RunFrames(Frames(0.5) + 2);
        EXPECT_EQ(position(), Vec2(0, -960)) << "and slides out below the screen as ever";
    }
}

TEST_F(ToastPlacement, APanelOpenedUnderAHoldingToastPushesItAside) {
    Ref<GameObject> panel;
    ShowOn([&panel](GameObject* root) {
        GameObject* card = AddBox(root, "hintPanel", {80, 200, 920, 600});
        AddControl(card, "Hidehint", {260, 150, 400, 120});
        card->SetActive(false);
        panel = card;
    });
    ASSERT_EQ(position(), Vec2(0, 0));
    e.RunFrames(Frames(0.5));
    panel->SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(CoveredControls(), 0);
    EXPECT_EQ(position(), Vec2(0, 350 - 12 - 459)) << "just below the panel's button";
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(ToastPlacement, TheToastKeepsClearOfTheBannerAndTheMediumRectangle) {
    SimAdOptions options;
    options.fill = SimAdFill::AlwaysFill;
    options.loadSeconds = 0.1;
    e.SetAdSdk(MakeSimAdNetwork(e, options));
    AdSdk& ads = *e.adSdk();
    ads.CreateAdView(AdFormat::Banner, "banner", AdViewPosition::BottomCenter, {});
    ads.CreateAdView(AdFormat::MRec, "mrec", AdViewPosition::Centered, {});
    e.RunSeconds(1);

    // One band of controls over the usual place: below it is nearest, then above it.
    const auto band = [](GameObject* root) { AddControl(root, "Band", {0, 250, 1080, 270}); };
    struct Case {
        bool banner, mrec;
        float restY;
    };
    const Case cases[] = {
        {false, false, -221},
        {true, false, 223},  // the banner (160 high) leaves no room below the band
        {true, true, 1038},  // the medium rectangle (750 high, centred) none above it either
        {false, true, -221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner << ", mrec " << c.mrec);
        if (c.banner)
            ads.ShowAdView(AdFormat::Banner, "banner", {});
        else
            ads.HideAdView(AdFormat::Banner, "banner");
        if (c.mrec)
            ads.ShowAdView(AdFormat::MRec, "mrec", {});
        else
            ads.HideAdView(AdFormat::MRec, "mrec");
        e.RunSeconds(0.5);
        ASSERT_EQ(e.persistentRoot()->Find("AdBanner")->activeSelf(), c.banner);
        ShowOn(band);
        EXPECT_EQ(position(), Vec2(0, c.restY));
        EXPECT_EQ(CoveredControls(), 0);
        e.RunFrames(Frames(2.5) + 2);
    }
}
