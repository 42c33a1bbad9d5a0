// When the frame loop may rest: what the engine reports as the next change, and that resting as the loop does
// leaves nothing a player sees a frame late.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/aura_animator.h"
#include "effects/backgrounds.h"
#include "effects/bg_gradient_animator.h"
#include "effects/bg_gradient_pulse.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts what a case sets going from inside a behaviour (timers and routines belong to one).
class Starter : public Behaviour {
public:
    std::function<void(Starter*)> onStart;
    const char* TypeName() const override { return "Starter"; }

protected:
    void Start() override {
        if (onStart) onStart(this);
    }
};

Routine WaitThenFinish(double seconds, bool realtime, bool* done) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    *done = true;
}

// Types the last letter key pressed into its label, as a board's physical keys do.
class LastKey : public Behaviour {
public:
    Text* label = nullptr;
    const char* TypeName() const override { return "LastKey"; }

protected:
    void Update() override {
        for (char c = 'a'; c <= 'z'; ++c)
            if (engine().input().GetKeyDown(KeyForLetter(c))) label->text = std::string(1, c);
    }
};

bool ListShowsText(Engine& e, const std::string& text) {
    const DrawList list = BuildDrawList(e);
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Label && item.text == text) return true;
    return false;
}

// A scene with a label and a button under it, none of it moving.
struct StillScene {
    explicit StillScene(Engine& e) {
        GameObject* title = Placed(e.sceneRoot(), "Title", {0.5f, 0.8f}, {600, 120});
        label = AddText(title, "still", 60, Color::Black(), false);
        button = Placed(e.sceneRoot(), "Button", {0.5f, 0.4f}, {400, 160});
        AddImage(button, nullptr, Color::White(), true);
        button->AddComponent<Button>()->onClick.AddListener([this] { label->text = "tapped"; });
        e.Awaken(e.sceneRoot());
    }
    Text* label = nullptr;
    GameObject* button = nullptr;
};

TEST(FrameRest, AStillSceneHasNoChangeDueOnceSettled) {
    Engine e;
    StillScene scene(e);
    e.RunFrames(3);
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
    // Time passing by itself changes nothing.
    e.Frame(5.0f, 5.0f - static_cast<float>(kFrame));
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
}

// What each case sets going, and when it says the next change comes after the frame that followed the start.
struct DueCase {
    const char* what;
    std::function<void(Engine&, Starter*)> start;
    double expected;  // seconds after the end of that frame; kNever for none
};

TEST(FrameRest, EachKindOfPendingWorkMakesTheNextChangeDueWhenItComes) {
    bool done = false;
    const std::vector<DueCase> cases = {
        {"a timer in 2 s", [](Engine&, Starter* s) { s->Invoke("later", 2.0, [] {}); }, 2.0 - kFrame},
        {"a routine waiting 0.5 s of game time",
         [&done](Engine&, Starter* s) { s->StartCoroutine(WaitThenFinish(0.5, false, &done)); }, 0.5 - kFrame},
        {"a routine waiting 1.5 s of real time",
         [&done](Engine&, Starter* s) { s->StartCoroutine(WaitThenFinish(1.5, true, &done)); }, 1.5 - kFrame},
        {"a requested frame 0.75 s of game time ahead",
         [](Engine& e, Starter*) { e.RequestFrameAt(e.time().time + 0.75); }, 0.75 - kFrame},
        {"a requested frame 3 s of real time ahead",
         [](Engine& e, Starter*) { e.RequestFrameAtUnscaled(e.time().unscaledTime + 3); }, 3 - kFrame},
        {"a timer at half speed",
         [](Engine& e, Starter* s) {
             e.time().timeScale = 0.5f;
             s->Invoke("later", 1.0, [] {});
         },
         2.0 - kFrame},
        {"a timer while game time stands still",
         [](Engine& e, Starter* s) {
             e.time().timeScale = 0;
             s->Invoke("later", 1.0, [] {});
         },
         Engine::kNever},
        {"a tween of 1 s", [](Engine&, Starter* s) { ScaleTo(s->transform(), 2.0f, 1.0f); }, 0},
        {"a scene load held back",
         [](Engine& e, Starter*) {
             e.RegisterScene("Next", [](GameObject*) {});
             e.LoadSceneAsync("Next")->allowSceneActivation = false;
         },
         0},
        {"the pointer held",
         [](Engine& e, Starter*) {
             e.input().PointerDown({5, 5});
         },
         0},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        StillScene scene(e);
        e.RunFrames(3);
        ASSERT_EQ(e.SecondsToNextChange(), Engine::kNever);
        GameObject* obj = e.sceneRoot()->CreateChild("Starter");
        obj->AddComponent<Starter>()->onStart = [&](Starter* s) { c.start(e, s); };
        e.Awaken(obj);
        e.Frame();  // starts it: a changed tree, so the next frame follows at once
        EXPECT_EQ(e.SecondsToNextChange(), 0);
        e.Frame();
        if (c.expected == Engine::kNever)
            EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
        else
            EXPECT_NEAR(e.SecondsToNextChange(), c.expected, 1e-4);
    }
}

TEST(FrameRest, ATimerFiresOnTimeAfterALongRest) {
    Engine e;
    StillScene scene(e);
    int fired = 0;
    GameObject* obj = e.sceneRoot()->CreateChild("Starter");
    obj->AddComponent<Starter>()->onStart = [&](Starter* s) { s->Invoke("later", 3.0, [&] { ++fired; }); };
    e.Awaken(obj);
    e.RunFrames(2);
    const double rest = e.SecondsToNextChange();
    ASSERT_GT(rest, 2.9);
    // The loop rests that long and then runs one frame: the rest counts in full on game time, unlike a stall.
    e.Frame(static_cast<float>(rest + kFrame), static_cast<float>(rest));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(e.SecondsToNextChange(), 0);  // what the callback changed gets its frame
    e.Frame();
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
}

TEST(FrameRest, AFinishedTweenAndADoneTimerLeaveNothingDue) {
    Engine e;
    StillScene scene(e);
    ScaleTo(scene.button->transform(), 1.5f, 0.25f);
    GameObject* obj = e.sceneRoot()->CreateChild("Starter");
    obj->AddComponent<Starter>()->onStart = [](Starter* s) { s->Invoke("soon", 0.1, [] {}); };
    e.Awaken(obj);
    e.RunSeconds(0.2);
    EXPECT_EQ(e.SecondsToNextChange(), 0);  // the tween still runs
    e.RunSeconds(0.1);
    e.RunFrames(2);
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
}

// A tap and a key while the loop rests: the very next frame shows what they did.
TEST(FrameRest, InputDuringARestIsDrawnInTheNextFrame) {
    Engine e;
    StillScene scene(e);
    GameObject* keys = e.sceneRoot()->CreateChild("Keys");
    keys->AddComponent<LastKey>()->label = scene.label;
    e.Awaken(keys);
    e.RunFrames(3);
    ASSERT_EQ(e.SecondsToNextChange(), Engine::kNever);

    const Vec2 p = WorldCenter(scene.button);
    e.input().PointerDown(p);
    e.input().PointerUp(p);
    e.Frame(2.0f, 2.0f - static_cast<float>(kFrame));  // the tap woke the rest two seconds in
    EXPECT_TRUE(ListShowsText(e, "tapped"));
    EXPECT_EQ(e.SecondsToNextChange(), 0);
    e.Frame();
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);

    e.input().PressKey(KeyForLetter('q'));
    e.Frame(0.5f, 0.5f - static_cast<float>(kFrame));
    EXPECT_TRUE(ListShowsText(e, "q"));
}

// The moving backgrounds ask for the frames in which what they show changes: run every frame, the engine never
// says that nothing changes for longer than it takes the picture to change, and where the picture stands still for
// more than a frame it mostly says so, and the loop rests.
TEST(FrameRest, RestsBetweenBackgroundStepsNeverOutlastAPicture) {
    struct Background {
        const char* what;
        bool mostlyStill;  // its picture changes in fewer than half the frames
        std::function<void(Engine&)> build;
    };
    const std::vector<Background> backgrounds = {
        {"the calm background", true, [](Engine& e) { e.Awaken(AddCalmBackground(e.sceneRoot())); }},
        {"the pulse background", false, [](Engine& e) { e.Awaken(AddPulseBackground(e.sceneRoot())); }},
        {"the aura background", false, [](Engine& e) { e.Awaken(AddAuraBackground(e.sceneRoot())); }},
        {"slow waves", true,
         [](Engine& e) {
             GameObject* obj = e.sceneRoot()->CreateChild("Waves");
             obj->transform()->Stretch();
             auto material = FindShaderMaterial("UI/AnimatedGradient");
             material->SetColor("_GradientTop", Color(0.5f, 0.5f, 0.5f, 1));
             material->SetColor("_GradientBottom", Color(0.52f, 0.5f, 0.5f, 1));
             obj->AddComponent<Image>()->material = material;
             obj->AddComponent<BGGradientAnimator>();
             e.Awaken(obj);
         }},
    };
    constexpr int kFrames = 6 * 60;
    for (const Background& b : backgrounds) {
        SCOPED_TRACE(b.what);
        Engine e;
        b.build(e);
        std::vector<uint64_t> pictures;
        std::vector<double> rests;
        for (int i = 0; i < kFrames; ++i) {
            e.Frame();
            pictures.push_back(BuildDrawList(e).hash);
            rests.push_back(e.SecondsToNextChange());
        }
        int resting = 0, still = 0;
        for (int i = 0; i + 1 < kFrames; ++i) {
            if (pictures[static_cast<size_t>(i) + 1] == pictures[static_cast<size_t>(i)]) ++still;
            int next = i + 1;
            while (next < kFrames && pictures[static_cast<size_t>(next)] == pictures[static_cast<size_t>(i)]) ++next;
            if (next == kFrames) continue;
            // The frame that shows the change runs (next - i) frames later: the rest must end by its start.
            EXPECT_LE(rests[static_cast<size_t>(i)], (next - i) * kFrame + 1e-6)
                << "the rest after frame " << i << " outlasts the picture change at frame " << next;
            if (rests[static_cast<size_t>(i)] > kFrame) ++resting;
        }
        // Where the picture stands still, nearly every frame is followed by a rest.
        ASSERT_EQ(still > kFrames / 2, b.mostlyStill) << still << " frames kept the picture";
        if (b.mostlyStill) {
            EXPECT_GE(resting, still * 9 / 10);
        }
    }
}

TEST(FrameRest, WithMotionReducedEveryBackgroundIsStill) {
    Engine e;
    e.prefs().SetInt("SettingReduceMotion", 1);
    e.Awaken(AddCalmBackground(e.sceneRoot()));
    GameObject* animated = e.sceneRoot()->CreateChild("Animated");
    animated->AddComponent<Image>()->material = FindShaderMaterial("UI/AnimatedGradient");
    animated->AddComponent<BGGradientAnimator>();
    GameObject* aura = e.sceneRoot()->CreateChild("Aura");
    auto* image = aura->AddComponent<Image>();
    image->material = FindShaderMaterial("UI/Aura");
    aura->AddComponent<AuraAnimator>()->auraMat = image->material;
    e.Awaken(animated);
    e.Awaken(aura);
    e.RunFrames(4);
    EXPECT_EQ(e.SecondsToNextChange(), Engine::kNever);
    e.prefs().SetInt("SettingReduceMotion", 0);
    e.Frame();  // the store changed: a frame follows, and the backgrounds move again
    e.Frame();
    EXPECT_LT(e.SecondsToNextChange(), 1.0);
}

}  // namespace
