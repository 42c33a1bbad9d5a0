/*
 * Checks the animated backgrounds: a gradient that pulses between colour pairs, one that moves in
 * waves, and a glow that circles. Tests build objects under the engine's scene root, set them up,
 * call Awaken and then run frames of 1/60 s, reading the results from component fields and
 * material properties. Some tests pin down timing, order and freezing; others check that colours
 * are rewritten at about the pace the 8-bit output can show, while staying within one level of the
 * exact values. The fixture's Top and Bottom read the image that MakePulse made last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/aura_animator.h"
#include "effects/backgrounds.h"
#include "effects/bg_gradient_animator.h"
#include "effects/bg_gradient_pulse.h"
#include "effects/level_step.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/shading.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

using GradientSet = BGGradientPulse::GradientSet;

const GradientSet kDefaultPair0{Color::Hex(0x4FACFE), Color::Hex(0x00F2FE)};
const GradientSet kDefaultPair1{Color::Hex(0xA18CD1), Color::Hex(0xFBC2EB)};

const GradientSet kA{Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
// Half-transparent at the top, so blending to and from this pair covers alpha as well.
const GradientSet kB{Color(0, 1, 0, 0.5f), Color(1, 1, 0, 1)};
const GradientSet kC{Color(0.2f, 0.4f, 0.6f, 1), Color(0, 0, 0, 1)};

void ExpectColorNear(Color actual, Color expected) {
    // The tolerance absorbs float rounding only; one 8-bit level is about 0.0039, hundreds of
    // times larger.
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

class EffectsTest : public ::testing::Test {
protected:
    // A full-screen background image with a gradient pulse on it.
    BGGradientPulse* MakePulse(std::vector<GradientSet> gradients, float speed = 0.5f) {
        GameObject* obj = e.sceneRoot()->CreateChild("Background");
        obj->transform()->Stretch();
        image = obj->AddComponent<Image>();
        image->color = Color(0.3f, 0.3f, 0.3f, 1);  // the pulse paints it white
        auto* pulse = obj->AddComponent<BGGradientPulse>();
        pulse->gradients = std::move(gradients);
        pulse->transitionSpeed = speed;
        e.Awaken(obj);
        return pulse;
    }
    // Both need an earlier MakePulse call, since image is null until then, and they read whatever
    // material the image holds at the moment.
    Color Top() { return image->material->GetColor("_GradientTop"); }
    Color Bottom() { return image->material->GetColor("_GradientBottom"); }
    void ExpectShows(const GradientSet& pair) {
        ExpectColorNear(Top(), pair.topColor);
        ExpectColorNear(Bottom(), pair.bottomColor);
    }

    Engine e;
    Image* image = nullptr;
};

}  // namespace

TEST_F(EffectsTest, GradientPulseWithFewerThanTwoPairsCyclesTheDefaultPairs) {
    struct Case {
        const char* name;
        std::vector<GradientSet> gradients;
    };
    const Case cases[] = {{"no pair", {}}, {"one pair", {kC}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BGGradientPulse* pulse = MakePulse(c.gradients);
        e.RunFrames(1);
        // A single pair is not kept and topped up: kC is gone and both defaults take its place.
        ASSERT_EQ(pulse->gradients.size(), 2u);
        ExpectColorNear(pulse->gradients[0].topColor, kDefaultPair0.topColor);
        ExpectColorNear(pulse->gradients[0].bottomColor, kDefaultPair0.bottomColor);
        ExpectColorNear(pulse->gradients[1].topColor, kDefaultPair1.topColor);
        ExpectColorNear(pulse->gradients[1].bottomColor, kDefaultPair1.bottomColor);

        // Its own gradient material, white and untextured, on a white image.
        ASSERT_TRUE(pulse->mat);
        EXPECT_EQ(pulse->mat->shader, "UI/Default");
        EXPECT_EQ(image->material, pulse->mat);
        EXPECT_EQ(pulse->mat->GetColor("_Color"), Color::White());
        ASSERT_TRUE(pulse->mat->textures.count("_MainTex"));
        EXPECT_EQ(pulse->mat->textures.at("_MainTex"), "");
        EXPECT_EQ(image->color, Color::White());

        // Pair 0 to pair 1 in 2 s, then back to pair 0 in 2 s (to within a frame: the steps are summed in floats).
        e.RunFrames(118);
        EXPECT_EQ(pulse->currentIndex, 0);
        e.RunFrames(3);
        EXPECT_EQ(pulse->currentIndex, 1);
        EXPECT_EQ(pulse->nextIndex, 0);
        // Frame 239 of 240, one short of the way back; the 4 frames after it end at 243, past the
        // end even if both transitions ran a frame late.
        e.RunFrames(117);
        EXPECT_EQ(pulse->currentIndex, 1);
        e.RunFrames(4);
        EXPECT_EQ(pulse->currentIndex, 0);
        EXPECT_EQ(pulse->nextIndex, 1);
        Destroy(image->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(EffectsTest, GradientPulseCyclesThreePairsInOrderOnePairPerTransition) {
    // 15 transitions a second: four frames of 1/60 s each.
    BGGradientPulse* pulse = MakePulse({kA, kB, kC}, 15);
    struct Step {
        int from, to;
    };
    const Step cycle[] = {{0, 1}, {1, 2}, {2, 0}, {0, 1}};
    const GradientSet pairs[] = {kA, kB, kC};
    for (const Step& s : cycle) {
        SCOPED_TRACE(testing::Message() << s.from << " to " << s.to);
        ASSERT_EQ(pulse->currentIndex, s.from);
        ASSERT_EQ(pulse->nextIndex, s.to);
        // Two frames of 0.25 each bring t to a half. A swing of 255 levels 15 times a second is
        // 3825 levels a second, for which LevelStepSeconds gives 1/1024 s, shorter than a frame,
        // so the colour can be compared with the exact blend.
        e.RunFrames(2);
        ExpectColorNear(Top(), Lerp(pairs[s.from].topColor, pairs[s.to].topColor, pulse->t));
        EXPECT_NEAR(pulse->t, 0.5f, 1e-5f);
        e.RunFrames(2);
        // The frame that completes a transition shows its target in full.
        ExpectShows(pairs[s.to]);
        // By now t and the indices already belong to the next transition, while the colours are
        // still the end of this one.
        EXPECT_EQ(pulse->t, 0.0f);
    }
}

TEST_F(EffectsTest, GradientPulseFinishesATransitionInOneLongFrameAndDropsTheOvershoot) {
    BGGradientPulse* pulse = MakePulse({kA, kB}, 4);
    e.Frame(0.3f);  // 1.2 transitions' worth
    ExpectShows(kB);
    EXPECT_EQ(pulse->t, 0.0f);
    EXPECT_EQ(pulse->currentIndex, 1);
    EXPECT_EQ(pulse->nextIndex, 0);

    e.Frame(kFixedFrame);
    // One frame gives 4/60, about 0.067; had the overshoot been carried over, t would be about
    // 0.267.
    EXPECT_FLOAT_EQ(pulse->t, kFixedFrame * 4) << "the next transition starts from 0, not from 0.2";
    ExpectColorNear(Top(), Lerp(kB.topColor, kA.topColor, kFixedFrame * 4));
}

TEST_F(EffectsTest, GradientPulseColoursTheImageItIsGiven) {
    GameObject* target = e.sceneRoot()->CreateChild("Backdrop");
    auto* targetImage = target->AddComponent<Image>();
    GameObject* holder = e.sceneRoot()->CreateChild("Holder");
    auto* ownImage = holder->AddComponent<Image>();
    auto* pulse = holder->AddComponent<BGGradientPulse>();
    // An image set here takes precedence over the one on the pulse's own object, which must be
    // left without a material.
    pulse->backgroundImage = targetImage;
    e.Awaken(target);
    e.Awaken(holder);
    e.RunFrames(1);
    EXPECT_EQ(targetImage->material, pulse->mat);
    EXPECT_FALSE(ownImage->material);

    // Another material given to the image later takes the gradient too.
    auto replaced = FindShaderMaterial("UI/Default");
    targetImage->material = replaced;
    e.RunFrames(1);
    ASSERT_TRUE(replaced->HasProperty("_GradientTop"));
    EXPECT_EQ(replaced->GetColor("_Color"), Color::White());
}

TEST_F(EffectsTest, EveryBackgroundFreezesWhileTimeScaleIsZero) {
    BGGradientPulse* pulse = MakePulse({kA, kB});

    GameObject* animated = e.sceneRoot()->CreateChild("Animated");
    auto* animatedImage = animated->AddComponent<Image>();
    animatedImage->material = FindShaderMaterial("UI/AnimatedGradient");
    auto* animator = animated->AddComponent<BGGradientAnimator>();

    GameObject* auraObj = e.sceneRoot()->CreateChild("Aura");
    auto* auraImage = auraObj->AddComponent<Image>();
    auraImage->material = FindShaderMaterial("UI/Aura");
    auto* aura = auraObj->AddComponent<AuraAnimator>();
    aura->auraMat = auraImage->material;
    e.Awaken(animated);
    e.Awaken(auraObj);

    e.RunFrames(30);
    e.time().timeScale = 0;
    e.RunFrames(1);  // the frame in which the scale took effect
    // Taken after the frame above, and compared exactly below: a frozen background must not move
    // by even a rounding error.
    const Color top = Top();
    const float t = pulse->t;
    const float customTime = animator->mat->GetFloat("_CustomTime");
    const Vec3 auraPos = aura->auraMat->GetVector("_AuraPos");
    EXPECT_GT(customTime, 0);

    e.RunFrames(120);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(pulse->t, t);
    EXPECT_EQ(animator->mat->GetFloat("_CustomTime"), customTime);
    EXPECT_EQ(aura->auraMat->GetVector("_AuraPos"), auraPos);

    e.time().timeScale = 1;
    e.RunFrames(1);
    EXPECT_GT(pulse->t, t);
    EXPECT_GT(animator->mat->GetFloat("_CustomTime"), customTime);
    EXPECT_NE(aura->auraMat->GetVector("_AuraPos"), auraPos);
}

TEST_F(EffectsTest, GradientAnimatorDrivesACopyWithGameTime) {
    // One material is handed to both images, so a write to it would show on the second, which has
    // no animator.
    auto shared = FindShaderMaterial("UI/AnimatedGradient");
    std::vector<Image*> images;
    for (const char* name : {"Menu", "Other"}) {
        GameObject* obj = e.sceneRoot()->CreateChild(name);
        images.push_back(obj->AddComponent<Image>());
        images.back()->material = shared;
    }
    auto* animator = images[0]->gameObject()->AddComponent<BGGradientAnimator>();
    e.Awaken(images[0]->gameObject());
    e.Awaken(images[1]->gameObject());
    e.RunFrames(45);
    ASSERT_TRUE(animator->mat);
    EXPECT_NE(animator->mat, shared);
    EXPECT_EQ(images[0]->material, animator->mat);
    EXPECT_EQ(animator->mat->shader, "UI/AnimatedGradient");
    EXPECT_FLOAT_EQ(animator->mat->GetFloat("_CustomTime"), static_cast<float>(e.time().time));
    EXPECT_FALSE(shared->HasProperty("_CustomTime")) << "the shared material is left alone";
    EXPECT_EQ(images[1]->material, shared);
}

TEST(AuraAnimator, StartsAboveTheMiddleAndCirclesWithinItsRadius) {
    struct Case {
        float radius;
        float moveSpeed;
    };
    const Case cases[] = {{0.2f, 0.2f}, {0.3f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", speed " << c.moveSpeed);
        Engine e;
        e.time().timeScale = 0;  // game time stays at 0 for the first frame
        GameObject* obj = e.sceneRoot()->CreateChild("Aura");
        auto* aura = obj->AddComponent<AuraAnimator>();
        aura->auraMat = FindShaderMaterial("UI/Aura");
        aura->radius = c.radius;
        aura->moveSpeed = c.moveSpeed;
        e.Awaken(obj);
        e.RunFrames(1);
        ASSERT_EQ(e.time().time, 0.0);
        const Vec3 start = aura->auraMat->GetVector("_AuraPos");
        EXPECT_FLOAT_EQ(start.x, 0.5f);
        // At time 0 the sideways offset is nothing and the upward one is the full radius, so y is
        // 0.7 for the first case and 0.8 for the second.
        EXPECT_FLOAT_EQ(start.y, 0.5f + c.radius);
        EXPECT_EQ(start.z, 0.0f);

        // Over a long while the centre reaches both sides and the bottom, never past its radius.
        e.time().timeScale = 1;
        // Positions run from 0 to 1, so these starting values give way to the first real samples.
        // The top is not tracked, because the start position has already reached it.
        float minX = 1, maxX = 0, minY = 1;
        // One full turn at 0.7 of the speed, the slowest pace allowed for here, plus a second to
        // spare: 2692 + 60 = 2752 frames at speed 0.2, and 359 + 60 = 419 at speed 1.5.
        const int frames = static_cast<int>(60 * 2 * 3.14159f / (c.moveSpeed * 0.7f)) + 60;
        for (int i = 0; i < frames; ++i) {
            e.RunFrames(1);
            const Vec3 p = aura->auraMat->GetVector("_AuraPos");
            // Each axis is held to the radius by itself, so the path has to stay in a square
            // around the middle, not strictly in a circle.
            ASSERT_LE(std::fabs(p.x - 0.5f), c.radius + 1e-5f);
            ASSERT_LE(std::fabs(p.y - 0.5f), c.radius + 1e-5f);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
        }
        EXPECT_NEAR(minX, 0.5f - c.radius, 1e-3f);
        EXPECT_NEAR(maxX, 0.5f + c.radius, 1e-3f);
        EXPECT_NEAR(minY, 0.5f - c.radius, 1e-3f);
    }
}

TEST_F(EffectsTest, ReadyMadeBackgroundsLieBehindTheScreenAndTakeNoTaps) {
    GameObject* root = e.sceneRoot();
    root->CreateChild("Title");  // built before the backgrounds, still drawn on top of them

    GameObject* pulse = AddPulseBackground(root);
    GameObject* aura = AddAuraBackground(root);
    // New layers go in below what is already there: the pulse starts at 0, then the gradient and
    // the glow push it up to 2 and Title to 3.
    EXPECT_EQ(aura->GetSiblingIndex(), 0);
    EXPECT_EQ(root->Find("Aura")->GetSiblingIndex(), 1);
    EXPECT_EQ(pulse->GetSiblingIndex(), 2);
    EXPECT_EQ(root->children().back()->name, "Title");
    // AddAuraBackground builds two layers and returns only the gradient; the glow has to be looked
    // up by name.
    for (GameObject* layer : {pulse, aura, root->Find("Aura")}) {
        SCOPED_TRACE(layer->name);
        EXPECT_EQ(layer->transform()->anchorMin, Vec2(0, 0));
        EXPECT_EQ(layer->transform()->anchorMax, Vec2(1, 1));
        ASSERT_NE(layer->GetComponent<Image>(), nullptr);
        EXPECT_FALSE(layer->GetComponent<Image>()->raycastTarget);
    }
    e.Awaken(root);
    e.RunFrames(2);

    EXPECT_EQ(pulse->GetComponent<Image>()->material->shader, "UI/Default");
    EXPECT_EQ(aura->GetComponent<Image>()->material->shader, "UI/AnimatedGradient");
    EXPECT_GT(aura->GetComponent<Image>()->material->GetFloat("_CustomTime"), 0);
    Image* glow = root->Find("Aura")->GetComponent<Image>();
    EXPECT_EQ(glow->material->shader, "UI/Aura");
    EXPECT_TRUE(glow->material->HasProperty("_AuraPos"));
    EXPECT_LT(glow->color.a, 1) << "the glow lets the background show through";
}

TEST_F(EffectsTest, CalmBackgroundIsLightAndSlowerThanTheDefault) {
    GameObject* bg = AddCalmBackground(e.sceneRoot());
    e.Awaken(bg);
    e.RunFrames(1);
    auto* pulse = bg->GetComponent<BGGradientPulse>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_LT(pulse->transitionSpeed, 0.5f);
    ASSERT_EQ(pulse->gradients.size(), 2u);
    for (const GradientSet& pair : pulse->gradients) {
        for (Color c : {pair.topColor, pair.bottomColor}) {
            // The darkest channel decides, so each one has to lie above level 204 of 255.
            EXPECT_GT(std::min({c.r, c.g, c.b}), 0.8f) << "light enough for dark ink";
        }
    }
}

// ---- stepping at the pace of the 8-bit output ----

namespace {

// The casts come before the subtraction, so the difference can go below zero whatever type Level
// returns.
int LevelDiff(float a, float b) { return std::abs(int(shading::Level(a)) - int(shading::Level(b))); }

int MaxLevelDiff(Color a, Color b) {
    return std::max({LevelDiff(a.r, b.r), LevelDiff(a.g, b.g), LevelDiff(a.b, b.b), LevelDiff(a.a, b.a)});
}

}  // namespace

TEST(LevelStep, IsTheLongestPowerOfTwoFractionOfASecondWithinOneLevel) {
    struct Case {
        double levelsPerSecond;
        double step;
    };
    // At 11.6 levels a second, 1/8 s would move 1.45 levels, so the step halves to 1/16 s and
    // 0.725 levels; 64 fits 1/64 s exactly, while 67 just misses it. Slow changes stop at 1 s and
    // fast ones at 1/1024 s.
    const Case cases[] = {{0, 1},           {0.5, 1},       {1, 1},          {1.5, 0.5},
                          {11.6, 1.0 / 16}, {64, 1.0 / 64}, {67, 1.0 / 128}, {1e9, 1.0 / 1024}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelStepSeconds(c.levelsPerSecond), c.step) << c.levelsPerSecond << " levels a second";
        // At the shortest step the limit no longer holds: a billion levels a second still move
        // nearly a million levels in 1/1024 s.
        if (c.levelsPerSecond > 0 && c.step > 1.0 / 1024) {
            EXPECT_LE(c.step * c.levelsPerSecond, 1.0);
        }
    }
}

TEST(LevelStep, IsDueOncePerStepAndWheneverTheStepChanges) {
    LevelStepper s;
    EXPECT_TRUE(s.Due(0.30, 0.25)) << "the first call";
    EXPECT_FALSE(s.Due(0.40, 0.25));
    EXPECT_FALSE(s.Due(0.49, 0.25));
    // Steps sit on a fixed grid, not a set time after the last write: 0.30 to 0.49 lie in step 1
    // of 0.25 s, and 0.50 opens step 2, only 0.20 s after the first call.
    EXPECT_TRUE(s.Due(0.50, 0.25)) << "a new step";
    EXPECT_FALSE(s.Due(0.74, 0.25));
    EXPECT_TRUE(s.Due(0.74, 0.125)) << "a finer step";
    EXPECT_FALSE(s.Due(0.74, 0.125));
    s.Reset();
    EXPECT_TRUE(s.Due(0.74, 0.125)) << "after a reset";
}

TEST_F(EffectsTest, GradientPulseStepsStayWithinALevelOfThePerFrameColours) {
    // The boards' calm background: a few levels over 8 s per transition.
    const GradientSet a{Color::Hex(0xF3F5FB), Color::Hex(0xD9E1F0)}, b{Color::Hex(0xEEF2FB), Color::Hex(0xD2DCF0)};
    BGGradientPulse* pulse = MakePulse({a, b}, 1.0f / 8);
    int writes = 0;
    Color lastTop{-1, -1, -1, -1};
    for (int frame = 0; frame < 16 * 60; ++frame) {
        e.RunFrames(1);
        // The indices and t move on even while the painted colours are held, so they give the
        // exact colours to compare with.
        const GradientSet& from = pulse->gradients[pulse->currentIndex];
        const GradientSet& to = pulse->gradients[pulse->nextIndex];
        // The colours of this frame by the formula (t is 0 again on the frame after a transition ends).
        const float u = std::clamp(pulse->t, 0.0f, 1.0f);
        ASSERT_LE(MaxLevelDiff(Top(), Lerp(from.topColor, to.topColor, u)), 1) << "frame " << frame;
        ASSERT_LE(MaxLevelDiff(Bottom(), Lerp(from.bottomColor, to.bottomColor, u)), 1) << "frame " << frame;
        if (!(Top() == lastTop)) ++writes;
        lastTop = Top();
    }
    // Seven levels at most per transition: about one write a second, not sixty.
    EXPECT_GE(writes, 8);
    EXPECT_LE(writes, 2 * 16 + 4);
}

TEST_F(EffectsTest, GradientAnimatorStepsStayWithinALevelOfTheWaves) {
    // The menu's and the splash's colours.
    const Color top = Color::Hex(0xF3F5FB), bottom = Color::Hex(0xD6DEF5);
    GameObject* obj = e.sceneRoot()->CreateChild("Animated");
    auto* image = obj->AddComponent<Image>();
    image->material = FindShaderMaterial("UI/AnimatedGradient");
    // Set before Awaken, because the animator works on a copy of this material; once that is made,
    // changes to the original no longer reach it.
    image->material->SetColor("_GradientTop", top);
    image->material->SetColor("_GradientBottom", bottom);
    auto* animator = obj->AddComponent<BGGradientAnimator>();
    e.Awaken(obj);
    int writes = 0;
    float last = -1;
    const int frames = 10 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        e.RunFrames(1);
        const float shown = animator->mat->GetFloat("_CustomTime");
        const float now = static_cast<float>(e.time().time);
        for (int i = 0; i <= 100; ++i) {
            const float h = i / 100.0f;
            // The first colour uses the time last written, the second the clock now; both go
            // through the same wave formula, so only the age of the time can separate them.
            const Color held = Lerp(bottom, top, shading::WavesMix(h, shown));
            const Color exact = Lerp(bottom, top, shading::WavesMix(h, now));
            ASSERT_LE(MaxLevelDiff(held, exact), 1) << "frame " << frame << ", height " << h;
        }
        if (shown != last) ++writes;
        last = shown;
    }
    // 29 levels apart, at most 11.6 levels a second: a write every 1/16 s.
    EXPECT_LE(writes, 10 * 16 + 1);
    EXPECT_GE(writes, 10 * 16 - 1);
}

TEST_F(EffectsTest, AuraStepsStayWithinALevelOfTheGlowOverItsBackdrop) {
    GameObject* bg = AddAuraBackground(e.sceneRoot());
    Image* backdrop = bg->GetComponent<Image>();
    backdrop->material->SetColor("_GradientTop", Color::Hex(0xF3F5FB));
    backdrop->material->SetColor("_GradientBottom", Color::Hex(0xD6DEF5));
    GameObject* auraObj = e.sceneRoot()->Find("Aura");
    e.Awaken(e.sceneRoot());
    e.RunFrames(1);
    auto* aura = auraObj->GetComponent<AuraAnimator>();
    const Image* glow = auraObj->GetComponent<Image>();
    const Vec2 size = auraObj->transform()->Size();
    ASSERT_GT(size.x, 0);
    const float r = shading::AuraRadius(size);
    // White over the backdrop's darkest colour: the most a pixel can move per unit of the glow's strength.
    const float contrast = 1 - 0xD6 / 255.0f;
    int writes = 0;
    Vec3 last{-1, -1, -1};
    const int frames = 40 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        e.RunFrames(1);
        const Vec3 shown = aura->auraMat->GetVector("_AuraPos");
        const Vec2 exact = aura->PositionAt(e.time().time);
        for (int iy = 0; iy <= 24; ++iy) {
            for (int ix = 0; ix <= 12; ++ix) {
                const Vec2 p{size.x * ix / 12, size.y * iy / 24};
                auto strength = [&](Vec2 c) {
                    // Positions are fractions of the size, so they are scaled to its units first;
                    // dx and dy are then in radii, and AuraFalloff takes the squared distance.
                    const float dx = (p.x - c.x * size.x) / r, dy = (p.y - c.y * size.y) / r;
                    return glow->color.a * shading::AuraFalloff(dx * dx + dy * dy);
                };
                const float moved = std::fabs(strength({shown.x, shown.y}) - strength(exact)) * contrast * 255;
                // Taken before rounding to whole levels, so the limit is strictly below 1, not at
                // most 1 as in the tests above.
                ASSERT_LT(moved, 1.0f) << "frame " << frame << " at " << p.x << ", " << p.y;
            }
        }
        if (!(shown == last)) ++writes;
        last = shown;
    }
    // A few levels a second over this light backdrop: four writes a second, not sixty.
    EXPECT_LE(writes, 40 * 4 + 1);
    EXPECT_GE(writes, 40 * 4 - 1);
}

TEST_F(EffectsTest, ACalmScreenIsANewPictureOnlyWhenAColourLevelChanges) {
    GameObject* bg = AddCalmBackground(e.sceneRoot());
    GameObject* title = e.sceneRoot()->CreateChild("Title");
    title->AddComponent<Text>()->text = "March";
    e.Awaken(bg);
    e.RunFrames(1);
    DrawList list = BuildDrawList(e);
    uint64_t last = list.hash;
    int pictures = 0;
    for (int frame = 0; frame < 16 * 60; ++frame) {
        e.RunFrames(1);
        // Refills the same list; only its hash is compared, since equal hashes stand for the same
        // picture.
        BuildDrawList(e, list);
        if (list.hash != last) ++pictures;
        last = list.hash;
    }
    // Two transitions of 8 s, each a handful of levels: a new picture about once a second.
    EXPECT_GE(pictures, 8);
    EXPECT_LE(pictures, 2 * 16 + 4);
}

namespace {

// With motion reduced every moving background holds what it shows; turned back on, they move again.
TEST_F(EffectsTest, EveryBackgroundHoldsStillWithMotionReduced) {
    BGGradientPulse* pulse = MakePulse({kA, kB});
    GameObject* animated = e.sceneRoot()->CreateChild("Animated");
    auto* animatedImage = animated->AddComponent<Image>();
    animatedImage->material = FindShaderMaterial("UI/AnimatedGradient");
    auto* animator = animated->AddComponent<BGGradientAnimator>();
    GameObject* auraObj = e.sceneRoot()->CreateChild("Aura");
    auto* auraImage = auraObj->AddComponent<Image>();
    auraImage->material = FindShaderMaterial("UI/Aura");
    auto* aura = auraObj->AddComponent<AuraAnimator>();
    aura->auraMat = auraImage->material;
    e.Awaken(animated);
    e.Awaken(auraObj);

    e.prefs().SetInt("SettingReduceMotion", 1);  // from the first frame on
    // Time keeps running at full scale here, unlike in the freeze test, so only the pref can hold
    // the backgrounds.
    e.RunFrames(2);
    const Color top = Top();
    const float t = pulse->t;
    const float customTime = animator->mat->GetFloat("_CustomTime");
    const Vec3 auraPos = aura->auraMat->GetVector("_AuraPos");
    e.RunFrames(240);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(pulse->t, t);
    EXPECT_EQ(animator->mat->GetFloat("_CustomTime"), customTime);
    EXPECT_EQ(aura->auraMat->GetVector("_AuraPos"), auraPos);

    e.prefs().SetInt("SettingReduceMotion", 0);
    // The changed pref is picked up without waking the objects again. Half a second at 0.5
    // transitions a second adds 0.25 to t, so it cannot wrap to 0 before the comparison.
    e.RunFrames(30);
    EXPECT_GT(pulse->t, t);
    EXPECT_NE(Top(), top);
    EXPECT_GT(animator->mat->GetFloat("_CustomTime"), customTime);
    EXPECT_NE(aura->auraMat->GetVector("_AuraPos"), auraPos);
}

}  // namespace
