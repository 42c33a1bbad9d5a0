/*
 * Checks the tween library from its ease curves up to sequences, kills, punches, shakes and lost
 * targets, through the handles its factory functions return. Timing is driven in two ways: whole
 * engine frames of 1/60 s, which also run behaviours and apply the time scale, or bare advances of
 * the tween runner by a chosen number of seconds. Tests that claim a value lands compare it
 * exactly, while values read on the way get a small tolerance for summed float steps. Many tests
 * rely on order: a handle is kept, time is advanced to just before or just past a boundary, and
 * only then is the state read.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

// The end-point test walks this list and nothing else, so an ease that is not entered here goes
// unchecked there.
constexpr Ease kAllEases[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic, Ease::InOutCubic, Ease::InBack,  Ease::OutBack,   Ease::InOutBack};

// Tolerance for times that add up frame by frame from float steps.
constexpr float kTimeTol = 1e-5f;

// GoogleTest builds a new fixture, and with it a new engine, for each test. A changed time scale,
// runner setting, random seed or captured log therefore cannot leak into the next test.
class TweenTest : public ::testing::Test {
protected:
    RectTransform* MakeTransform(const std::string& name) {
        GameObject* obj = e.sceneRoot()->CreateChild(name);
        e.Awaken(obj);
        return obj->transform();
    }
    template <class T>
    T* MakeWidget(const std::string& name) {
        // The widget is attached before the object is awakened, so Awaken finds it already in
        // place.
        GameObject* obj = e.sceneRoot()->CreateChild(name);
        T* w = obj->AddComponent<T>();
        e.Awaken(obj);
        return w;
    }
    // Pure tween timing, without the rest of the frame.
    void Step(float seconds) { e.tweens().Advance(seconds, seconds); }
    // Without a log capture the answer is false, the same as for a message that was never logged.
    bool Logged(LogLevel level, const std::string& part) {
        return e.logCapture() && e.logCapture()->HasContaining(level, part);
    }

    Engine e;
};

}  // namespace

// ---- eases ----

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
        // It is the progress that is clamped, not the result: the back eases leave 0..1 between
        // their ends, as the overshoot test below requires.
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    }
}

// Worked: OutQuad(0.25) = 1 - 0.75^2 = 0.4375, and InOutCubic(0.25) = 4 * 0.25^3 = 0.0625.
// InBack(0.5) = 0.25 * (1.35079 - 1.70158) = -0.0876975, and OutBack(0.5) is 1 minus that,
// 1.0876975.
TEST(Ease, CurvesHaveTheirTextbookValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Quadratic and cubic values by hand; back values from s = 1.70158: InBack(t) = t^2((s+1)t - s).
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InQuad, 0.1f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-6f);
    }
}

// An out curve is its in curve turned by half a circle: OutQuad(0.25) = 1 - InQuad(0.75) = 1 -
// 0.5625 = 0.4375. A symmetric curve is its own mirror image, which also forces it through 0.5 at
// half time.
TEST(Ease, OutCurvesMirrorTheirInCurvesAndInOutCurvesAreSymmetric) {
    const std::pair<Ease, Ease> mirrors[] = {
        {Ease::InQuad, Ease::OutQuad}, {Ease::InCubic, Ease::OutCubic}, {Ease::InBack, Ease::OutBack}};
    const Ease symmetric[] = {Ease::Linear, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack};
    // t gathers rounding error from repeated additions of 0.05, so the two sides are compared
    // within a tolerance.
    for (float t = 0.05f; t < 1; t += 0.05f) {
        for (auto [in, out] : mirrors) EXPECT_NEAR(ApplyEase(out, t), 1 - ApplyEase(in, 1 - t), 1e-5f) << t;
        for (Ease ease : symmetric) EXPECT_NEAR(ApplyEase(ease, t), 1 - ApplyEase(ease, 1 - t), 1e-5f) << t;
    }
}

TEST(Ease, BackEasesOvershootByAboutTenPercent) {
    float inLow = 1, outHigh = 0, inOutLow = 1, inOutHigh = 0;
    // InBack is lowest at t = 2s / (3(s + 1)), about 0.42 for s = 1.70158. The curve is flat
    // around that point, so samples 0.001 apart miss next to nothing of the extreme.
    for (int i = 0; i <= 1000; ++i) {
        float t = static_cast<float>(i) / 1000;
        inLow = std::min(inLow, ApplyEase(Ease::InBack, t));
        outHigh = std::max(outHigh, ApplyEase(Ease::OutBack, t));
        inOutLow = std::min(inOutLow, ApplyEase(Ease::InOutBack, t));
        inOutHigh = std::max(inOutHigh, ApplyEase(Ease::InOutBack, t));
    }
    EXPECT_NEAR(inLow, -0.1002f, 1e-3f);
    EXPECT_NEAR(outHigh, 1.1002f, 1e-3f);
    // Squeezing InBack into the first half at half height would dip only to about -0.05. The
    // in-out curve is expected to overshoot as far as the single ones, so it needs a stronger pull
    // of its own.
    EXPECT_NEAR(inOutLow, -0.1f, 2e-3f);
    EXPECT_NEAR(inOutHigh, 1.1f, 2e-3f);
}

TEST_F(TweenTest, TweensWithoutAnEaseUseTheDefaultQuadraticEaseOut) {
    EXPECT_EQ(Ease::Default, Ease::OutQuad);
    float value = -1;
    Tween t = FloatTo(0, 10, 0.5f, [&](float v) { value = v; });
    e.RunFrames(15);  // 0.25 s: half way
    // Half way in time, OutQuad gives 0.75 and so 7.5; a linear default would give 5.
    EXPECT_NEAR(value, 10 * 0.75f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.25f, kTimeTol);
}

// ---- timing on the frame clock ----

TEST_F(TweenTest, BackScaleHasItsEasedValueAtKnownFramesAndLandsExactly) {
    RectTransform* tile = MakeTransform("Message");
    // Starting from zero makes the scale simply the eased progress times 1.15, which the expected
    // value below relies on.
    tile->localScale = Vec3(0);
    Tween pop = ScaleTo(tile, 1.15f, 0.12f).SetEase(Ease::OutBack);

    e.RunFrames(6);  // 0.1 s
    // Progress is 0.1 / 0.12 = 0.833, where OutBack is about 1.035, so the scale is about 1.19:
    // already beyond its target of 1.15.
    float expected = ApplyEase(Ease::OutBack, 0.1f / 0.12f) * 1.15f;
    EXPECT_FLOAT_EQ(tile->localScale.x, expected);
    EXPECT_FLOAT_EQ(tile->localScale.y, expected);
    EXPECT_FLOAT_EQ(tile->localScale.z, expected);
    EXPECT_GT(expected, 1.15f) << "OutBack runs past its end before settling";
    EXPECT_TRUE(pop.IsPlaying());

    e.RunFrames(1);  // 0.1167 s: not there yet
    EXPECT_TRUE(pop.IsPlaying());
    EXPECT_NE(tile->localScale, Vec3(1.15f));

    // Eight frames overrun the 0.12 s by 0.013 s. The surplus must not carry the value on: it has
    // to be exactly the target.
    e.RunFrames(1);  // 0.1333 s
    EXPECT_EQ(tile->localScale, Vec3(1.15f));
    // The handle still reports completion after the runner has let the tween go, so IsComplete and
    // IsActive are separate questions.
    EXPECT_TRUE(pop.IsComplete());
    EXPECT_FALSE(pop.IsActive()) << "auto-kill discards it once finished";
}

TEST_F(TweenTest, TweensStartInTheNextAdvanceWithThatFramesWholeTime) {
    // A tween made in a behaviour's Update advances later in that same frame, by the whole frame.
    struct Starter : Behaviour {
        Tween made;
        float value = 0;
        void Update() override {
            // Without the IsActive check every Update would make another tween and overwrite the
            // handle to the one under test.
            if (!made.IsActive()) made = FloatTo(0, 1, 1, [this](float v) { value = v; }).SetEase(Ease::Linear);
        }
    };
    GameObject* obj = e.sceneRoot()->CreateChild("Starter");
    auto* starter = obj->AddComponent<Starter>();
    e.Awaken(obj);
    e.Frame();
    ASSERT_TRUE(starter->made.IsActive());
    // A full frame has elapsed after one Frame call, which holds only if the runner advances after
    // the behaviours' Update.
    EXPECT_NEAR(starter->made.Elapsed(), kFixedFrame, 1e-7f);
    // The tween is linear from 0 to 1 over one second, so its value equals its elapsed time.
    EXPECT_NEAR(starter->value, kFixedFrame, 1e-6f);

    // A tween made while the runner advances (a completion callback) waits for the next Advance.
    Tween second;
    // The first tween lasts exactly as long as the step below, so its completion callback makes
    // the second one in the middle of that Advance.
    FloatTo(0, 1, 0.05f, [](float) {}).OnComplete([&] { second = FloatTo(0, 1, 1, [](float) {}); });
    Step(0.05f);
    ASSERT_TRUE(second.IsActive());
    // The second tween gets no share of the step it was born in, not even a leftover.
    EXPECT_EQ(second.Elapsed(), 0.0f);
    Step(0.1f);
    EXPECT_NEAR(second.Elapsed(), 0.1f, kTimeTol);
}

TEST_F(TweenTest, GameTimeTweensStandStillWhileTimeScaleIsZeroUnscaledOnesRun) {
    struct Case {
        bool unscaled;
        bool movesWhilePaused;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.unscaled ? "unscaled" : "game time");
        // The pause is set again for each row, because the row before leaves the scale at 1.
        e.time().timeScale = 0;
        float value = 0;
        Tween t = FloatTo(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetUpdate(c.unscaled);
        // 12 frames are 0.2 s of real time, 0.4 of the way through a 0.5 s tween; on game time
        // they count as nothing.
        e.RunFrames(12);
        EXPECT_NEAR(t.Elapsed(), c.movesWhilePaused ? 0.2f : 0.0f, kTimeTol);
        EXPECT_NEAR(value, c.movesWhilePaused ? 0.4f : 0.0f, 1e-5f);

        e.time().timeScale = 1;
        // Six more frames add 0.1 s to both kinds: 0.2 + 0.1 = 0.3 unscaled, 0 + 0.1 = 0.1 on game
        // time.
        e.RunFrames(6);
        EXPECT_NEAR(t.Elapsed(), c.movesWhilePaused ? 0.3f : 0.1f, kTimeTol);
        // Both tweens still have time left here, and their setter writes to `value` by reference.
        // They must end before that variable goes out of scope with this pass of the loop.
        t.Kill();
    }
}

TEST_F(TweenTest, DelayRunsFirstAndTheStartValueIsReadWhenTheTweenStarts) {
    RectTransform* tile = MakeTransform("Tile");
    Tween grow = ScaleTo(tile, 2.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.05f);
    Step(0.04f);
    EXPECT_EQ(grow.Elapsed(), 0.0f);
    EXPECT_EQ(tile->localScale, Vec3(1)) << "nothing is written during the delay";
    // Waiting out the delay counts as playing, although no time has elapsed on the tween itself.
    EXPECT_TRUE(grow.IsPlaying());

    tile->localScale = Vec3(1.5f);  // someone else moves it before the tween starts
    Step(0.04f);                    // 0.01 s of delay left, then 0.03 s of tween
    EXPECT_NEAR(grow.Elapsed(), 0.03f, kTimeTol);
    // 0.03 of 0.1 s is 0.3 of the way from 1.5 to 2, so 1.65. A start value read when the tween
    // was made would give 1 + 0.3 = 1.3 instead.
    EXPECT_NEAR(tile->localScale.x, 1.5f + 0.5f * 0.3f, 1e-5f);
    Step(0.07f);
    EXPECT_EQ(tile->localScale, Vec3(2.0f));
    EXPECT_TRUE(grow.IsComplete());
}

// ---- sequences ----

TEST_F(TweenTest, SequenceStepBoundaryIsExactAndItEndsWithItsLastStep) {
    RectTransform* tile = MakeTransform("Tile");
    // The handles are kept after being appended, so that each step's own progress can be read
    // while the sequence drives it.
    Tween up = ScaleTo(tile, 1.2f, 0.12f).SetEase(Ease::OutBack);
    Tween down = ScaleTo(tile, 1.0f, 0.08f).SetEase(Ease::Linear);
    int done = 0;
    TweenSequence seq = Sequence().Append(up).Append(down).OnComplete([&] { ++done; });
    EXPECT_NEAR(seq.Duration(), 0.2f, 1e-6f);

    // The first step uses 0.12 s, and the 0.03 s left over must reach the second within the same
    // advance.
    Step(0.15f);  // one long step across the boundary
    EXPECT_TRUE(up.IsComplete());
    EXPECT_NEAR(down.Elapsed(), 0.03f, kTimeTol);
    // The second step starts from where the first one left the scale.
    EXPECT_NEAR(tile->localScale.x, 1.2f + (1.0f - 1.2f) * (0.03f / 0.08f), 1e-5f);

    // The total is now 0.1999 s, just short of the end. The next step brings it to 0.2 only up to
    // float rounding, and the sequence must still finish there.
    Step(0.0499f);
    EXPECT_FALSE(seq.IsComplete());
    Step(0.0001f);
    EXPECT_TRUE(down.IsComplete());
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(tile->localScale, Vec3(1.0f));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequenceStepsLineUpWithFrames) {
    RectTransform* tile = MakeTransform("Tile");
    Tween down = ScaleTo(tile, 1.0f, 0.08f);
    TweenSequence seq = Sequence().Append(ScaleTo(tile, 1.2f, 0.12f)).Append(down);
    e.RunFrames(9);  // 0.15 s
    EXPECT_NEAR(down.Elapsed(), 0.03f, kTimeTol);
    e.RunFrames(2);  // 0.1833 s
    EXPECT_TRUE(seq.IsPlaying());
    // Twelve float frames need not add up to exactly 0.2. A sum that falls a hair short must still
    // count as the end, or the sequence would finish one frame late.
    e.RunFrames(1);  // 0.2 s: both end in this frame
    EXPECT_TRUE(down.IsComplete());
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenTest, JoinRunsWithTheLastAppendedStepAndInsertAtItsOwnTime) {
    auto linear = [](float duration) { return FloatTo(0, 1, duration, [](float) {}).SetEase(Ease::Linear); };
    // Join refers to the last appended step, not the last added one: j starts with c at 0.2
    // although d is inserted between the two calls.
    Tween a = linear(0.1f), b = linear(0.2f), c = linear(0.1f), d = linear(0.1f), j = linear(0.05f);
    // a and b from 0; c after the longer b, at 0.2; d inserted at 0.05; j joins c.
    TweenSequence seq = Sequence().Append(a).Join(b).Append(c).Insert(0.05f, d).Join(j);
    // Only the step that ends last sets the length: c runs from 0.2 to 0.3, while d ends at 0.15
    // and j at 0.25.
    EXPECT_NEAR(seq.Duration(), 0.3f, 1e-6f);

    // d began at 0.05 and so is 0.01 s in; c and j wait for 0.2.
    Step(0.06f);
    EXPECT_NEAR(a.Elapsed(), 0.06f, kTimeTol);
    EXPECT_NEAR(b.Elapsed(), 0.06f, kTimeTol);
    EXPECT_NEAR(d.Elapsed(), 0.01f, kTimeTol);
    EXPECT_EQ(c.Elapsed(), 0.0f);
    EXPECT_EQ(j.Elapsed(), 0.0f);

    // j ends exactly here, at 0.2 + 0.05, while c is half way through its 0.1 s.
    Step(0.19f);  // 0.25 s
    EXPECT_TRUE(a.IsComplete());
    EXPECT_TRUE(d.IsComplete());
    EXPECT_TRUE(b.IsComplete());
    EXPECT_NEAR(c.Elapsed(), 0.05f, kTimeTol);
    EXPECT_TRUE(j.IsComplete());
    EXPECT_TRUE(seq.IsPlaying());
    Step(0.05f);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenTest, CallbacksAndIntervalsFireAtTheirTimesInOrder) {
    // A reveal: the first tile turns at once, tile i at i x 0.2 s, and the whole ends 0.2 s after the last.
    std::vector<std::pair<int, long>> fired;  // (what, frame)
    TweenSequence seq = Sequence();
    for (int i = 0; i < 5; ++i) {
        // i is captured by value, because the callback runs long after the loop variable is gone.
        seq.AppendCallback([&, i] { fired.push_back({i, e.time().frameCount}); });
        seq.AppendInterval(0.2f);
    }
    // Added last but due second, between tiles 0 and 1: callbacks fire by their time in the
    // sequence, not by the order of the calls.
    seq.InsertCallback(0.1f, [&] { fired.push_back({100, e.time().frameCount}); });
    int done = 0;
    seq.OnComplete([&] {
        fired.push_back({-1, e.time().frameCount});
        ++done;
    });
    // Five intervals of 0.2 s; the last one has no callback after it, and it is what keeps the
    // sequence open until 1.0.
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);

    e.RunFrames(70);
    // Frames count from 1, and a callback due at 0 fires in the first of them. After that a time t
    // falls in frame 60t: 0.1 s in frame 6, 0.2 s in frame 12.
    const std::vector<std::pair<int, long>> expected = {{0, 1}, {100, 6}, {1, 12}, {2, 24}, {3, 36}, {4, 48}, {-1, 60}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, NestedSequencesHandBackTheTimeTheyDoNotUse) {
    RectTransform* tiles[3] = {MakeTransform("T0"), MakeTransform("T1"), MakeTransform("T2")};
    // A row shake: one sequence per tile, all run together in a parent.
    int parentDone = 0;
    TweenSequence parent = Sequence().OnComplete([&] { ++parentDone; });
    // Nothing has been appended to the parent yet, so each Join places its shake at time 0 and the
    // three run side by side.
    for (RectTransform* t : tiles)
        parent.Join(Sequence()
                        .Append(ScaleTo(t, 0.8f, 0.06f).SetEase(Ease::Linear))
                        .Append(ScaleTo(t, 1.0f, 0.06f).SetEase(Ease::Linear)));
    Tween after = FloatTo(0, 1, 0.1f, [](float) {}).SetEase(Ease::Linear);
    parent.Append(after);
    // The step appended after the shakes starts when they end, at 0.12, and adds its own 0.1.
    EXPECT_NEAR(parent.Duration(), 0.22f, 1e-6f);

    Step(0.09f);
    // At 0.09 s the way back is 0.03 of 0.06 s done, so the scale is half way from 0.8 to 1.
    for (RectTransform* t : tiles) EXPECT_NEAR(t->localScale.x, 0.8f + 0.2f * 0.5f, 1e-5f);
    Step(0.08f);  // 0.17 s: the shakes end at 0.12 and hand 0.05 s on
    for (RectTransform* t : tiles) EXPECT_EQ(t->localScale, Vec3(1.0f));
    EXPECT_NEAR(after.Elapsed(), 0.05f, kTimeTol);
    Step(0.05f);
    EXPECT_TRUE(parent.IsComplete());
    EXPECT_EQ(parentDone, 1);
}

// ---- killing ----

TEST_F(TweenTest, KillTweensOfEndsOnlyThatTargetsTweens) {
    RectTransform* a = MakeTransform("A");
    RectTransform* b = MakeTransform("B");
    Tween ta = ScaleTo(a, 2.0f, 1);
    Tween tb = ScaleTo(b, 2.0f, 1);
    // A second tween on b, of another property, so that killing by target has two to find.
    Tween other = AnchorPosTo(b, {10, 0}, 1);
    e.RunFrames(3);
    // A plain kill leaves the value where it stood: no jump to the end and no return to the start.
    Vec3 frozen = a->localScale;
    EXPECT_EQ(KillTweensOf(a), 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
    e.RunFrames(3);
    EXPECT_EQ(a->localScale, frozen);
    // Both scales ran alike for the first three frames, so a larger value on b shows that it went
    // on alone.
    EXPECT_GT(b->localScale.x, frozen.x);

    EXPECT_EQ(e.tweens().KillTweensOf(b), 2);
    EXPECT_FALSE(other.IsActive());
    // Tweens that were already killed are not counted again.
    EXPECT_EQ(KillTweensOf(b), 0);
    EXPECT_EQ(KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, KillTweensOfReachesIntoSequencesWhichKeepTheirTimingAndCallbacks) {
    RectTransform* a = MakeTransform("A");
    RectTransform* b = MakeTransform("B");
    int done = 0;
    Tween bGrow = ScaleTo(b, 2.0f, 0.2f);
    TweenSequence seq = Sequence()
                            .Append(ScaleTo(a, 1.5f, 0.1f))
                            .Join(bGrow)
                            .Append(ScaleTo(a, 0.5f, 0.1f))  // a later step on the same target goes too
                            .OnComplete([&] { ++done; });
    e.RunFrames(3);
    Vec3 frozen = a->localScale;
    // The count takes in the step that is playing and the later one that has not begun.
    EXPECT_EQ(KillTweensOf(a), 2);
    EXPECT_TRUE(seq.IsPlaying());
    // 23 frames in all are 0.383 s, past the sequence's 0.2 s. Had the later step survived, a
    // would be at 0.5 by now.
    e.RunFrames(20);
    EXPECT_EQ(a->localScale, frozen);
    EXPECT_EQ(b->localScale, Vec3(2.0f));
    EXPECT_TRUE(bGrow.IsComplete());
    EXPECT_EQ(done, 1) << "the sequence still ends at its own time";
}

TEST_F(TweenTest, SequenceGivenATargetIsKilledWhole) {
    RectTransform* message = MakeTransform("Message");
    int done = 0, called = 0;
    TweenSequence seq = Sequence()
                            .Append(FloatTo(0, 1, 0.1f, [](float) {}))
                            .AppendCallback([&] { ++called; })
                            .SetTarget(message)
                            .OnComplete([&] { ++done; });
    e.RunFrames(2);
    // A sequence with a target of its own counts as one tween, whatever the number of its steps.
    EXPECT_EQ(KillTweensOf(message), 1);
    EXPECT_FALSE(seq.IsActive());
    // Long enough for the callback at 0.1 s and the completion to have fired, had anything of the
    // sequence survived.
    e.RunFrames(20);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, SequenceWhoseTargetGoesInItsLastCallbackDoesNotCallBack) {
    GameObject* panel = e.sceneRoot()->CreateChild("Panel");
    int done = 0;
    // The last callback and the completion are both due at 0.05 s. The target has to be looked at
    // again between the two, since the callback is what destroys it.
    Sequence().AppendInterval(0.05f).AppendCallback([&] { Destroy(panel); }).SetTarget(panel).OnComplete([&] {
        ++done;
    });
    e.RunFrames(10);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBackOnce) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain kill");
        RectTransform* tile = MakeTransform("Tile");
        int done = 0, midway = 0;
        Tween grow = ScaleTo(tile, 2.0f, 1).OnComplete([&] { ++done; });
        TweenSequence seq = Sequence()
                                .Append(FloatTo(0, 1, 0.5f, [](float) {}))
                                .AppendCallback([&] { ++midway; })
                                .AppendInterval(0.5f)
                                .OnComplete([&] { ++done; });
        // 0.05 s in, well before the callback at 0.5 s, so only a completing kill can bring
        // `midway` to 1.
        e.RunFrames(3);
        Vec3 before = tile->localScale;
        grow.Kill(complete);
        seq.Kill(complete);
        EXPECT_FALSE(grow.IsActive());
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(tile->localScale, complete ? Vec3(2.0f) : before);
        // The tween and the sequence share this counter, so a completing kill of both makes 2.
        EXPECT_EQ(done, complete ? 2 : 0);
        // Jumping to the end runs the callbacks that lie on the way, not just the final one.
        EXPECT_EQ(midway, complete ? 1 : 0);
        // One more second covers what was left of both, so anything still running would show up in
        // the counters.
        e.RunFrames(60);
        grow.Kill(true);  // killing again does nothing
        EXPECT_EQ(done, complete ? 2 : 0);
        EXPECT_EQ(midway, complete ? 1 : 0);
    }
}

// ---- punch and shake ----

TEST_F(TweenTest, PunchScaleSwingsAroundItsStartAndReturnsExactlyToIt) {
    struct Case {
        int vibrato;
        float elasticity;
        float duration;
    };
    const Case cases[] = {{10, 0.9f, 0.18f}, {8, 0.9f, 0.14f}, {3, 0.0f, 0.3f}, {1, 1.0f, 0.2f}};
    // The rest scale differs on every axis, so a tween that returned to a plain 1 or treated the
    // axes as one would be caught.
    const Vec3 rest(0.9f, 1.1f, 1.0f);
    const Vec3 punch(0.12f, 0.12f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        RectTransform* tile = MakeTransform("Tile");
        tile->localScale = rest;
        Tween punchTween = PunchScale(tile, punch, c.duration, c.vibrato, c.elasticity);
        float high = 0, low = 0;
        // The tween should need about 400 steps; the cap keeps one that never finishes from
        // hanging the test.
        for (int i = 0; i < 1000 && punchTween.IsPlaying(); ++i) {
            Step(c.duration / 400);
            float offset = tile->localScale.x - rest.x;
            high = std::max(high, offset);
            low = std::min(low, offset);
            // The swing never exceeds the punch itself, in either direction.
            EXPECT_LE(std::abs(offset), punch.x + 1e-6f);
            EXPECT_NEAR((tile->localScale.y - rest.y), offset, 1e-6f) << "both axes punch alike";
            EXPECT_EQ(tile->localScale.z, rest.z) << "no punch on z";
        }
        // Without this floor a punch that did nothing at all would pass the bounds above.
        EXPECT_GT(high, 0.5f * punch.x) << "it swings out along the punch";
        // With elasticity 0.9 the swing back must go below -0.2 * 0.9 * 0.12 = -0.0216.
        if (c.elasticity > 0)
            EXPECT_LT(low, -0.2f * c.elasticity * punch.x) << "and back past rest";
        else
            EXPECT_EQ(low, 0.0f) << "without elasticity it never goes back past rest";
        EXPECT_EQ(tile->localScale, rest);
        EXPECT_TRUE(punchTween.IsComplete());
    }
}

TEST_F(TweenTest, RotationShakeStaysInStrengthReturnsExactlyToRestAndRepeatsWithASeed) {
    RectTransform* message = MakeTransform("Message");
    // Reseeds the generator and resets the angle before each recording, so that two runs with one
    // seed start from the same state. The 0.22 s shake ends in the 14th frame, and the angle of
    // that frame is recorded too.
    auto record = [&](uint64_t seed) {
        e.random().Seed(seed);
        message->localEulerAngles = {0, 0, 5};
        Tween shake = ShakeRotation(message, 0.22f, {0, 0, 12}, 18, 90, true);
        std::vector<float> zs;
        while (shake.IsPlaying()) {
            e.Frame();
            zs.push_back(message->localEulerAngles.z);
            EXPECT_EQ(message->localEulerAngles.x, 0.0f);
            EXPECT_EQ(message->localEulerAngles.y, 0.0f);
            EXPECT_LE(std::abs(message->localEulerAngles.z - 5), 12.0f);
        }
        return zs;
    };
    std::vector<float> first = record(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), 5.0f) << "back exactly at rest";
    // A shake that never moved would satisfy every other check here.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](float z) { return std::abs(z - 5) > 0.5f; }));
    // The recordings are compared float for float, so the shake's randomness has to come from the
    // engine's generator that was seeded.
    EXPECT_EQ(record(7), first) << "the same seed shakes the same way";
}

TEST_F(TweenTest, RotationShakeTurningPointsAlternateAndFadeOut) {
    // Without randomness each swing reaches full strength on alternate sides, shrinking when it fades out.
    const int vibrato = 4;
    // Four swings and the return to rest share the time equally: 0.5 / (4 + 1) = 0.1 s each.
    const float duration = 0.5f;  // turning points every 0.1 s
    for (bool fadeOut : {false, true}) {
        SCOPED_TRACE(fadeOut ? "fading" : "steady");
        RectTransform* tile = MakeTransform("Tile");
        // The ease must not bend the shake's timing. InBack would turn progress 0.2 into about
        // -0.046, yet the first turning point is still expected at 0.1 s.
        ShakeRotation(tile, duration, {0, 0, 8}, vibrato, 0, fadeOut).SetEase(Ease::InBack);
        for (int i = 1; i <= vibrato; ++i) {
            Step(0.1f);
            float side = i % 2 == 1 ? 1.0f : -1.0f;
            // Fading, the four swings reach 8, -6, 4 and -2 degrees; steady, they stay at 8 and -8
            // by turns.
            float fade = fadeOut ? 1 - static_cast<float>(i - 1) / vibrato : 1.0f;
            EXPECT_NEAR(tile->localEulerAngles.z, 8 * side * fade, 1e-3f) << "swing " << i;
        }
        Step(0.1f);
        EXPECT_EQ(tile->localEulerAngles.z, 0.0f);
    }
}

// ---- completion, auto-kill, safety ----

TEST_F(TweenTest, CompletionCallbackFiresOnceWhetherOrNotTheTweenIsKept) {
    for (bool autoKill : {true, false}) {
        SCOPED_TRACE(autoKill ? "auto-kill" : "kept");
        int done = 0;
        Tween t = FloatTo(0, 1, 0.1f, [](float) {}).SetAutoKill(autoKill).OnComplete([&] { ++done; });
        e.RunFrames(30);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(t.IsActive(), !autoKill);
        // The kept tween has already called back, so a completing kill must not call a second
        // time.
        t.Kill(true);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, AutoKillOffKeepsAFinishedTweenInspectableUntilKilled) {
    RectTransform* message = MakeTransform("Message");
    TweenSequence kept = Sequence()
                             .Append(ScaleTo(message, 1.15f, 0.12f).SetEase(Ease::OutBack))
                             .Append(ScaleTo(message, 1.0f, 0.08f).SetEase(Ease::InBack))
                             .SetAutoKill(false);
    Tween dropped = ScaleTo(MakeTransform("Other"), 2.0f, 0.1f);
    // The sequence counts as one; its two steps are not counted beside it.
    EXPECT_EQ(e.tweens().ActiveCount(), 2);
    e.RunFrames(15);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    // Exactly equal although 15 frames ran 0.05 s past the end: the surplus is not added to the
    // elapsed time.
    EXPECT_EQ(kept.Elapsed(), kept.Duration());
    EXPECT_FALSE(dropped.IsActive());
    EXPECT_EQ(e.tweens().ActiveCount(), 1);
    EXPECT_FALSE(e.tweens().Busy()) << "a finished tween needs no redraws";

    kept.Kill();
    EXPECT_FALSE(kept.IsActive());
    // The handle goes inactive at once; the count is read after the runner has had another frame.
    e.Frame();
    EXPECT_EQ(e.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksHoldingTheirOwnTweenAreDroppedWithIt) {
    // A callback that keeps its own handle would keep the tween alive for ever unless the runner lets go of it.
    auto sentinel = std::make_shared<int>(0);
    Tween t = FloatTo(0, 1, 1, [](float) {});
    // This makes a cycle: the tween owns the callback, and the callback holds a handle to the
    // tween. The captured sentinel counts the callbacks that are still alive.
    t.OnComplete([t, sentinel] { (void)t; });
    TweenSequence seq = Sequence().Append(FloatTo(0, 1, 1, [](float) {}));
    seq.AppendCallback([seq, sentinel] { (void)seq; }).OnComplete([seq, sentinel] { (void)seq; });
    TweenSequence kept = Sequence().Append(FloatTo(0, 1, 0.05f, [](float) {})).SetAutoKill(false);
    kept.OnComplete([kept, sentinel] { (void)kept; });
    // The local pointer, one callback on t, two on seq and one on kept: 1 + 1 + 2 + 1 = 5.
    EXPECT_EQ(sentinel.use_count(), 5);
    Step(0.02f);
    t.Kill();
    seq.Kill();
    // Carries kept past its 0.05 s, and gives the runner an advance after the two kills.
    Step(0.1f);
    EXPECT_EQ(sentinel.use_count(), 1) << "the finished one gave up its callback by running it";
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, BusyWhileSomeTweenPlays) {
    EXPECT_FALSE(e.tweens().Busy());
    Tween t = FloatTo(0, 1, 0.05f, [](float) {}).SetDelay(0.05f);
    EXPECT_TRUE(e.tweens().Busy()) << "busy as soon as it is made";
    e.RunFrames(3);
    EXPECT_TRUE(e.tweens().Busy()) << "and through its delay";
    // Six frames cover the 0.05 s of delay and the 0.05 s of tween.
    e.RunFrames(3);
    EXPECT_FALSE(e.tweens().Busy());
}

TEST_F(TweenTest, TweenOnADestroyedTargetEndsQuietly) {
    GameObject* tileObj = e.sceneRoot()->CreateChild("Tile");
    auto* image = tileObj->AddComponent<Image>();
    e.Awaken(tileObj);
    int done = 0;
    Tween scale = ScaleTo(tileObj->transform(), 2.0f, 0.5f).OnComplete([&] { ++done; });
    // Auto-kill is off here to show that keeping a finished tween does not keep one whose target
    // is gone.
    Tween fade = FadeTo(image, 0, 0.5f).SetAutoKill(false).OnComplete([&] { ++done; });
    e.RunFrames(3);
    Destroy(tileObj);
    e.RunFrames(60);  // the object's memory is gone after the first of these frames
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Losing the target is not completion: the tween ends without reaching its end value and
    // without calling back.
    EXPECT_FALSE(fade.IsComplete());
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Logged(LogLevel::Error, "tween")) << "safe mode says nothing";
    scale.Kill(true);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, SequenceSkipsTheStepOfADestroyedTargetAndGoesOn) {
    GameObject* gone = e.sceneRoot()->CreateChild("Gone");
    RectTransform* stays = MakeTransform("Stays");
    int done = 0;
    TweenSequence seq =
        Sequence().Append(ScaleTo(gone->transform(), 2.0f, 0.1f)).Append(ScaleTo(stays, 2.0f, 0.1f)).OnComplete([&] {
            ++done;
        });
    // Two frames put the sequence inside its first step, so that step loses its target while
    // playing.
    e.RunFrames(2);
    Destroy(gone);
    e.RunFrames(12);
    EXPECT_EQ(stays->localScale, Vec3(2.0f));
    // Unlike a lone tween, whose callback is dropped with its target, the sequence still completes
    // when just one of its steps is lost.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, WithSafeModeOffALostTargetIsAnError) {
    e.tweens().Init({.recycleTweens = false, .safeMode = false, .logLevel = LogLevel::Error});
    GameObject* obj = e.sceneRoot()->CreateChild("Tile");
    Tween t = ScaleTo(obj->transform(), 2.0f, 0.5f);
    e.RunFrames(2);
    Destroy(obj);
    e.RunFrames(2);
    // The tween ends here as it does in safe mode; what the setting changes is that the loss is
    // reported.
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(Logged(LogLevel::Error, "target was destroyed"));
}

TEST_F(TweenTest, StartUpSettingsAreRecyclingOffSafeModeOnErrorsOnly) {
    const TweenSettings defaults;
    EXPECT_FALSE(defaults.recycleTweens);
    EXPECT_TRUE(defaults.safeMode);
    EXPECT_EQ(defaults.logLevel, LogLevel::Error);
    // The engine's own runner is checked as well as the struct, since it could have been
    // initialised with other values.
    EXPECT_TRUE(e.tweens().settings().safeMode);
    EXPECT_EQ(e.tweens().settings().logLevel, LogLevel::Error);

    // Asking for recycling is turned down; only a runner that logs warnings says so.
    struct Case {
        LogLevel level;
        bool warns;
    };
    for (Case c : {Case{LogLevel::Error, false}, Case{LogLevel::Warning, true}}) {
        // Cleared for each row, so that only the messages of the Init call below count.
        e.logCapture()->lines.clear();
        e.tweens().Init({.recycleTweens = true, .safeMode = true, .logLevel = c.level});
        EXPECT_FALSE(e.tweens().settings().recycleTweens);
        EXPECT_EQ(Logged(LogLevel::Warning, "recycling"), c.warns);
    }
}

TEST_F(TweenTest, EmptyHandlesAndNullTargetsAreHarmless) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(empty.Duration(), 0.0f);
    // Every setter has to return a usable handle even when there is no tween behind it, or the
    // chain would break half way.
    empty.SetEase(Ease::OutBack).SetDelay(1).SetUpdate(false).OnComplete([] {}).Kill(true);

    Tween none = ScaleTo(nullptr, 1.2f, 0.1f).SetEase(Ease::OutBack);
    EXPECT_FALSE(none.IsActive());
    // The cast picks the CanvasGroup overload; a bare nullptr would fit the image and label
    // versions just as well.
    EXPECT_FALSE(FadeTo(static_cast<CanvasGroup*>(nullptr), 0, 1).IsActive());
    TweenSequence seq = Sequence().Append(none).Append(FloatTo(0, 1, 0.1f, [](float) {}));
    EXPECT_NEAR(seq.Duration(), 0.1f, 1e-6f) << "an empty handle adds no step";
    // Only the sequence is counted: the null target made no tween, and the float tween belongs to
    // the sequence.
    EXPECT_EQ(e.tweens().ActiveCount(), 1);
}

// ---- what each tweener animates ----

TEST_F(TweenTest, EachTweenerMovesItsOwnPropertyAndLandsExactly) {
    auto* image = MakeWidget<Image>("Key");
    auto* label = MakeWidget<Text>("Letter");
    auto* group = MakeWidget<CanvasGroup>("Blur");
    RectTransform* row = MakeTransform("Row");
    float plain = 3;
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    label->color = Color(0, 0, 0, 1);
    row->anchoredPosition = {0, -100};

    struct Case {
        std::string name;
        // The tween is made when its row runs, not when the table is built, so it starts from what
        // the rows above left behind.
        std::function<Tween()> start;
        std::function<float()> read;  // the animated value, one channel
        float from, to;
    };
    // The order of the rows matters. The image's alpha starts at 0.5 because the colour row ended
    // there, and the label's at 1 because the row before turned it white.
    const Case cases[] = {
        {"image colour", [&] { return ColorTo(image, Color(1, 0.4f, 0.6f, 0.5f), 0.2f); },
         [&] { return image->color.r; }, 0.2f, 1},
        {"label colour", [&] { return ColorTo(label, Color::White(), 0.2f); }, [&] { return label->color.g; }, 0, 1},
        {"image alpha", [&] { return FadeTo(image, 0, 0.2f); }, [&] { return image->color.a; }, 0.5f, 0},
        {"label alpha", [&] { return FadeTo(label, 0.25f, 0.2f); }, [&] { return label->color.a; }, 1, 0.25f},
        {"group alpha", [&] { return FadeTo(group, 0.8f, 0.2f); }, [&] { return group->alpha; }, 1, 0.8f},
        {"anchored position",
         [&] {
             return MoveTo(row, {0, -210}, 0.2f);
         },
         [&] { return row->anchoredPosition.y; }, -100, -210},
        {"plain float", [&] { return FloatTo([&] { return plain; }, [&](float v) { plain = v; }, 9, 0.2f); },
         [&] { return plain; }, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween t = c.start().SetEase(Ease::Linear);
        // 0.1 of 0.2 s with a linear ease, so the midpoint of `from` and `to` is expected: -155
        // for the anchored position, 6 for the plain float.
        e.RunFrames(6);  // half way
        EXPECT_NEAR(c.read(), c.from + (c.to - c.from) * 0.5f, 1e-4f);
        e.RunFrames(6);
        EXPECT_EQ(c.read(), c.to);
        EXPECT_TRUE(t.IsComplete());
    }
    // Red comes from the colour row and alpha from the fade that followed it; green and blue were
    // the same at both ends.
    EXPECT_EQ(image->color, Color(1, 0.4f, 0.6f, 0)) << "a fade leaves the colour's other channels alone";
    EXPECT_EQ(row->anchoredPosition.x, 0.0f);
}
