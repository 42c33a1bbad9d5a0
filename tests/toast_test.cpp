#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/tween.h"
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
        EXPECT_TRUE(ToastManager::Instance);
        return *ToastManager::Instance.get();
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
    ToastManager* first = ToastManager::Instance.get();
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
    EXPECT_EQ(ToastManager::Instance.get(), first);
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
        if (c.defaultTime > 0) toast().SetDefaultDisplayTime(c.defaultTime);
        toast().ShowToast("Saved", ToastManager::MessageType::Simple, c.displayTime);
        ExpectToastHolds(e, toast(), c.expectedHold);
        toast().SetDefaultDisplayTime(2);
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

TEST_F(ToastTest, ASecondToastOneSecondLaterSharesThePanelWithTheFirst) {
    toast().ShowToast("Not enough coins", ToastManager::MessageType::Warning, 0);
    e.RunFrames(Frames(1));
    ASSERT_EQ(position(), Vec2(0, 0));

    toast().ShowToast("Ad not ready", ToastManager::MessageType::Error, 0);
    EXPECT_EQ(toast().textMessage->text, "Ad not ready");
    EXPECT_EQ(toast().textMessage->color, kRed);
    EXPECT_EQ(position(), Vec2(0, -960)) << "moved back to the start at once";
    EXPECT_EQ(e.tweens().ActiveCount(), 2) << "the first toast's timeline goes on";

    // The second slides in while the first holds.
    e.RunFrames(Frames(0.5) + 1);
    EXPECT_EQ(position(), Vec2(0, 0));
    EXPECT_EQ(alpha(), 1.0f);

    // The first timeline's slide-out and fade end at 3 s and take the panel with them.
    e.RunFrames(Frames(1.5) + 1);
    EXPECT_EQ(position(), Vec2(0, -960));
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(e.tweens().ActiveCount(), 1) << "the second toast's timeline runs to 4 s";
    EXPECT_EQ(toast().textMessage->text, "Ad not ready");
    EXPECT_EQ(toast().textMessage->color, kRed);

    e.RunFrames(Frames(1));
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
    EXPECT_EQ(position(), Vec2(0, -960));
    EXPECT_EQ(alpha(), 0.0f);
}
