#include "platform/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/widgets.h"

namespace glimra {
namespace {

// Frame times arrive as floats and add up in doubles, so n frames of 1/60 s can fall a hair short of a duration
// written as n/60; a tween this close to its end counts as there, and a step this close to its start begins.
constexpr double kSnap = 1e-5;
// More time than any tween lasts: advancing by it runs a tween to its end.
constexpr double kForever = 1e18;

double NonNegative(float seconds) { return seconds > 0 ? seconds : 0.0; }

}  // namespace

// ---- the tween itself ----

struct TweenCore {
    virtual ~TweenCore() = default;

    // Set-up.
    Ease ease = Ease::Default;
    bool unscaled = true;
    bool autoKill = true;
    double delay = 0;
    double duration = 0;
    std::function<void()> onComplete;
    Ref<Object> target;
    bool hasTarget = false;
    bool reportLostTarget = false;  // safe mode off
    bool inSequence = false;        // a sequence runs this one and owns it

    // State.
    double delayRun = 0;
    double elapsed = 0;
    bool started = false;
    bool complete = false;
    bool dead = false;
    bool advancing = false;

    double FullDuration() const { return delay + duration; }
    bool TargetGone() const { return hasTarget && !target; }
    bool Untouched() const { return !started && delayRun == 0; }

    // Runs `dt` seconds of this tween's time and returns the part it did not use.
    double Advance(double dt) {
        if (dead || complete) return dt;
        advancing = true;
        double left = Run(dt);
        advancing = false;
        return left;
    }

    void Kill(bool jumpToEnd) {
        if (dead) return;
        // A tween asked to complete from inside its own advance (a sequence's callback) just ends: running it
        // again from there would replay steps it is in the middle of.
        if (jumpToEnd && !complete && !advancing) Advance(kForever);
        Die();
    }

    // Ends this tween, and for a sequence everything it holds. Flags only: what it owns goes in Release.
    virtual void Die() { dead = true; }
    // Drops the callbacks and steps of a tween the runner discards, which breaks the cycles a callback makes
    // when it holds the handle of its own tween.
    virtual void Release() { onComplete = nullptr; }
    virtual int KillMatching(const Object* of, bool jumpToEnd) {
        if (dead || !hasTarget || target.get() != of) return 0;
        Kill(jumpToEnd);
        return 1;
    }
    virtual bool IsSequence() const { return false; }

    static Tween Wrap(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
    static TweenSequence WrapSequence(std::shared_ptr<TweenCore> core) { return TweenSequence(std::move(core)); }
    static TweenRunner& Runner() { return engine().tweens(); }
    // Hands a new tween to the runner; it first advances in the runner's next Advance.
    static void Launch(const std::shared_ptr<TweenCore>& core) {
        TweenRunner& runner = Runner();
        core->reportLostTarget = !runner.settings_.safeMode;
        runner.started_.push_back(core);
    }

protected:
    // Reads the start values once the delay is over.
    virtual void Begin() {}
    // Writes the values `at` seconds in (0 <= at < duration).
    virtual void Render(double at) = 0;
    // Writes the end values exactly.
    virtual void Finish() = 0;

private:
    double Run(double dt) {
        if (delayRun < delay) {
            double take = std::min(dt, delay - delayRun);
            delayRun += take;
            dt -= take;
            if (delayRun < delay - kSnap) return 0;
            delayRun = delay;
        }
        if (TargetGone()) {
            EndQuietly();
            return dt;
        }
        if (!started) {
            started = true;
            Begin();
        }
        double room = duration - elapsed;
        if (dt < room - kSnap) {
            elapsed += dt;
            Render(elapsed);
            return 0;
        }
        elapsed = duration;
        Finish();
        if (dead) return 0;  // a sequence's callback ended it on the way
        complete = true;
        if (onComplete && !TargetGone()) {
            // Taken out first: it runs once, and may set a new callback or drop the last handle.
            auto fn = std::move(onComplete);
            onComplete = nullptr;
            fn();
        }
        return std::max(0.0, dt - room);
    }

    void EndQuietly() {
        Die();
        // An error line is at or above every log level, so the level setting never hides it.
        if (reportLostTarget)
            engine().log().Error("A tween's target was destroyed while the tween ran; the tween ended");
    }
};

namespace {

// A To-tween of one value: from its start value (read at start, or given) to `to`.
template <class V>
struct ValueTweener final : TweenCore {
    std::function<V()> get;
    std::function<void(V)> set;
    V from{};
    V to{};
    bool fromGiven = false;

    void Begin() override {
        if (!fromGiven) from = get();
    }
    void Render(double at) override { set(Lerp(from, to, ApplyEase(ease, static_cast<float>(at / duration)))); }
    void Finish() override { set(to); }
};

// Swings one of a transform's vectors (`swung`) about the value it had when the tween began, `vibrato` times over
// the tween, and leaves it at that value when done.
struct SwingTweener : TweenCore {
    RectTransform* transform = nullptr;
    Vec3 RectTransform::*swung = nullptr;
    Vec3 rest;
    int vibrato = 1;

    void Begin() override { rest = transform->*swung; }
    void Finish() override { transform->*swung = rest; }
    void SwingTo(Vec3 offset) { transform->*swung = rest + offset; }
};

struct PunchTweener final : SwingTweener {
    Vec3 punch;
    float elasticity = 1;

    void Render(double at) override {
        float p = static_cast<float>(at / duration);
        float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(vibrato) * p);
        if (wave < 0) wave *= elasticity;
        SwingTo(punch * ((1 - p) * wave));
    }
};

struct ShakeTweener final : SwingTweener {
    Vec3 strength;
    float randomness = 90;
    bool fadeOut = true;
    // The swings' turning points, offsets from rest: the first and the last are rest itself.
    std::vector<Vec3> points;

    void Begin() override {
        SwingTweener::Begin();
        Random& random = engine().random();
        points.assign(static_cast<size_t>(vibrato) + 2, Vec3{});
        auto swing = [&](float axisStrength, float reach) {
            // Axes that do not shake draw nothing, so adding one to a shake leaves the others' draws as they were.
            if (axisStrength == 0) return 0.0f;
            float turn = random.Range(-randomness, randomness) * std::numbers::pi_v<float> / 180;
            return axisStrength * reach * std::cos(turn);
        };
        for (int i = 1; i <= vibrato; ++i) {
            float side = (i % 2 == 1) ? 1.0f : -1.0f;
            float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(vibrato) : 1.0f;
            float reach = side * fade;
            points[static_cast<size_t>(i)] = {swing(strength.x, reach), swing(strength.y, reach),
                                              swing(strength.z, reach)};
        }
    }
    void Render(double at) override {
        double span = at / duration * static_cast<double>(vibrato + 1);
        auto i = std::min(static_cast<size_t>(span), points.size() - 2);
        float f = static_cast<float>(span - static_cast<double>(i));
        SwingTo(Lerp(points[i], points[i + 1], f));
    }
};

struct SequenceCore final : TweenCore {
    struct Step {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback:
        std::function<void()> call;
        double given = 0;  // seconds handed to `tween` so far
        bool done = false;
    };
    std::vector<Step> steps;
    double lastStepAt = 0;

    bool IsSequence() const override { return true; }

    void Begin() override {
        // Inserts may sit before appended steps; in time order the steps run in the order time meets them.
        std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    }
    void Render(double at) override { Play(at); }
    void Finish() override {
        Play(duration);
        // Whatever rounding kept from finishing on the way is finished now, so the sequence never ends early.
        for (Step& s : steps) {
            if (dead) return;
            if (s.done) continue;
            s.done = true;
            if (s.call)
                s.call();
            else
                s.tween->Advance(kForever);
        }
    }

    // Brings every step up to `upTo` seconds on the timeline, earliest first.
    void Play(double upTo) {
        for (Step& s : steps) {
            if (s.at > upTo + kSnap) break;
            if (s.done) continue;
            if (s.call) {
                s.done = true;
                s.call();
            } else {
                double give = std::max(0.0, upTo - s.at - s.given);
                s.given += give;
                s.tween->Advance(give);
                s.done = s.tween->complete || s.tween->dead;
            }
            if (dead) return;  // a callback ended the sequence
        }
    }

    void Die() override {
        dead = true;
        for (Step& s : steps)
            if (s.tween) s.tween->Die();
    }
    void Release() override {
        onComplete = nullptr;
        for (Step& s : steps)
            if (s.tween) s.tween->Release();
        steps.clear();
    }
    int KillMatching(const Object* of, bool jumpToEnd) override {
        if (dead) return 0;
        if (hasTarget && target.get() == of) {
            Kill(jumpToEnd);
            return 1;
        }
        int n = 0;
        for (size_t i = 0; i < steps.size(); ++i)
            if (auto t = steps[i].tween) n += t->KillMatching(of, jumpToEnd);
        return n;
    }
};

void SetTargetOf(TweenCore& core, Object* target) {
    core.target = Ref<Object>(target);
    core.hasTarget = target != nullptr;
}

// A tweener of kind T on `target` (nullptr: none) that runs for `duration` seconds; not started yet.
template <class T>
std::shared_ptr<T> NewTweener(Object* target, float duration) {
    auto core = std::make_shared<T>();
    SetTargetOf(*core, target);
    core->duration = NonNegative(duration);
    return core;
}

// A swing of `target`'s vector `swung` with at least one swing.
template <class T>
std::shared_ptr<T> NewSwing(RectTransform* target, Vec3 RectTransform::*swung, float duration, int vibrato) {
    auto core = NewTweener<T>(target, duration);
    core->transform = target;
    core->swung = swung;
    core->vibrato = std::max(1, vibrato);
    return core;
}

// Starts `core` and hands it out as a Tween.
Tween Started(std::shared_ptr<TweenCore> core) {
    TweenCore::Launch(core);
    return TweenCore::Wrap(std::move(core));
}

template <class V>
Tween MakeValueTween(Object* target, float duration, std::function<V()> get, std::function<void(V)> set, V to) {
    auto core = NewTweener<ValueTweener<V>>(target, duration);
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Started(std::move(core));
}

}  // namespace

// ---- the handle ----

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        assert(!core_->IsSequence() && "a sequence runs linearly; ease its steps");
        core_->ease = ease;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        assert(!core_->inSequence && "set a tween's delay before a sequence takes it");
        if (core_->Untouched()) core_->delay = NonNegative(seconds);
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_ && !core_->dead) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (core_) SetTargetOf(*core_, target);
    return *this;
}
void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}
bool Tween::IsActive() const { return core_ && !core_->dead; }
bool Tween::IsPlaying() const { return IsActive() && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->duration) : 0.0f; }

// ---- sequences ----

TweenSequence Sequence() {
    auto core = std::make_shared<SequenceCore>();
    TweenCore::Launch(core);
    return TweenCore::WrapSequence(std::move(core));
}

TweenSequence& TweenSequence::Place(double atSeconds, const Tween& tween, bool newStep) {
    auto* seq = static_cast<SequenceCore*>(core_.get());
    TweenCore* child = tween.core_.get();
    if (!seq || !child) return *this;
    assert(seq->Untouched() && !seq->inSequence && "a sequence's steps go in before it starts or joins another");
    assert(child != seq && !child->inSequence && child->Untouched() && "a step must be a fresh tween");
    if (!seq->Untouched() || seq->inSequence || child == seq || child->inSequence || !child->Untouched()) return *this;
    child->inSequence = true;
    seq->steps.push_back({atSeconds, tween.core_, nullptr});
    seq->duration = std::max(seq->duration, atSeconds + child->FullDuration());
    if (newStep) seq->lastStepAt = atSeconds;
    return *this;
}

TweenSequence& TweenSequence::Append(const Tween& tween) { return core_ ? Place(core_->duration, tween, true) : *this; }
TweenSequence& TweenSequence::Join(const Tween& tween) {
    return core_ ? Place(static_cast<SequenceCore*>(core_.get())->lastStepAt, tween, false) : *this;
}
TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& tween) {
    return Place(NonNegative(atSeconds), tween, false);
}
TweenSequence& TweenSequence::AppendInterval(float seconds) {
    auto* seq = static_cast<SequenceCore*>(core_.get());
    if (!seq) return *this;
    assert(seq->Untouched() && "a sequence's steps go in before it starts");
    seq->lastStepAt = seq->duration;
    seq->duration += NonNegative(seconds);
    return *this;
}
TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    auto* seq = static_cast<SequenceCore*>(core_.get());
    if (!seq) return *this;
    seq->lastStepAt = seq->duration;
    return InsertCallback(static_cast<float>(seq->duration), std::move(fn));
}
TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto* seq = static_cast<SequenceCore*>(core_.get());
    if (!seq || !fn) return *this;
    assert(seq->Untouched() && "a sequence's steps go in before it starts");
    if (!seq->Untouched()) return *this;
    double at = NonNegative(atSeconds);
    // AppendCallback passes the end as a float; keep the double end so the callback does not sit past it.
    if (std::abs(at - seq->duration) < kSnap) at = std::min(at, seq->duration);
    seq->steps.push_back({at, nullptr, std::move(fn)});
    seq->duration = std::max(seq->duration, at);
    return *this;
}

TweenSequence& TweenSequence::SetUpdate(bool unscaled) {
    Tween::SetUpdate(unscaled);
    return *this;
}
TweenSequence& TweenSequence::SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
}
TweenSequence& TweenSequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}
TweenSequence& TweenSequence::OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
}
TweenSequence& TweenSequence::SetTarget(Object* target) {
    Tween::SetTarget(target);
    return *this;
}

// ---- tweeners ----

Tween ScaleTo(RectTransform* target, Vec3 to, float duration) {
    if (!target) return {};
    return MakeValueTween<Vec3>(
        target, duration, [target] { return target->localScale; }, [target](Vec3 v) { target->localScale = v; }, to);
}
Tween ScaleTo(RectTransform* target, float to, float duration) { return ScaleTo(target, Vec3(to), duration); }

Tween AnchorPosTo(RectTransform* target, Vec2 to, float duration) {
    if (!target) return {};
    return MakeValueTween<Vec2>(
        target, duration, [target] { return target->anchoredPosition; },
        [target](Vec2 v) { target->anchoredPosition = v; }, to);
}

Tween ColorTo(Graphic* target, Color to, float duration) {
    if (!target) return {};
    return MakeValueTween<Color>(
        target, duration, [target] { return target->color; }, [target](Color c) { target->color = c; }, to);
}

Tween FadeTo(Graphic* target, float alpha, float duration) {
    if (!target) return {};
    return MakeValueTween<float>(
        target, duration, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, alpha);
}

Tween FadeTo(CanvasGroup* target, float alpha, float duration) {
    if (!target) return {};
    return MakeValueTween<float>(
        target, duration, [target] { return target->alpha; }, [target](float a) { target->alpha = a; }, alpha);
}

Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    assert(getter && setter);
    return MakeValueTween<float>(nullptr, duration, std::move(getter), std::move(setter), to);
}

Tween FloatTo(float from, float to, float duration, std::function<void(float)> setter) {
    assert(setter);
    auto core = NewTweener<ValueTweener<float>>(nullptr, duration);
    core->set = std::move(setter);
    core->from = from;
    core->fromGiven = true;
    core->to = to;
    return Started(std::move(core));
}

Tween PunchScale(RectTransform* target, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (!target) return {};
    auto core = NewSwing<PunchTweener>(target, &RectTransform::localScale, duration, vibrato);
    core->punch = punch;
    core->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return Started(std::move(core));
}

Tween ShakeRotation(RectTransform* target, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!target) return {};
    auto core = NewSwing<ShakeTweener>(target, &RectTransform::localEulerAngles, duration, vibrato);
    core->strength = strength;
    core->randomness = std::clamp(randomness, 0.0f, 180.0f);
    core->fadeOut = fadeOut;
    return Started(std::move(core));
}

int KillTweensOf(const Object* target, bool complete) { return engine().tweens().KillTweensOf(target, complete); }

// ---- the runner ----

TweenRunner::TweenRunner() = default;

TweenRunner::~TweenRunner() {
    // Handles may outlive the runner: they read inactive from now on.
    for (auto* list : {&running_, &started_})
        for (auto& core : *list)
            if (!core->inSequence) {
                core->Die();
                core->Release();
            }
}

void TweenRunner::Init(const TweenSettings& settings) {
    settings_ = settings;
    if (settings_.recycleTweens && settings_.logLevel <= LogLevel::Warning)
        engine().log().Warning("Tween recycling is not supported; tweens are never pooled");
    settings_.recycleTweens = false;
}

void TweenRunner::Advance(float dt, float unscaledDt) {
    assert(!advancing_ && "the tween runner advances once per frame, not from inside a tween");
    double gameDt = NonNegative(dt);
    double realDt = NonNegative(unscaledDt);
    for (auto& core : started_) running_.push_back(std::move(core));
    started_.clear();

    // Tweens made from here on (in callbacks) wait in `started_` for the next Advance, so `running_` holds
    // still under this loop.
    advancing_ = true;
    for (const auto& core : running_) {
        if (core->dead || core->inSequence || core->complete) continue;
        core->Advance(core->unscaled ? realDt : gameDt);
        if (core->complete && core->autoKill) core->Die();
    }
    advancing_ = false;
    Sweep();
}

void TweenRunner::Sweep() {
    auto gone = [](const std::shared_ptr<TweenCore>& core) {
        if (core->inSequence) return true;  // its sequence runs it now
        if (!core->dead) return false;
        core->Release();
        return true;
    };
    for (auto* list : {&running_, &started_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
}

bool TweenRunner::Busy() const {
    for (auto* list : {&running_, &started_})
        for (const auto& core : *list)
            if (!core->dead && !core->inSequence && !core->complete) return true;
    return false;
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // By index and through a copy: completing a tween runs callbacks, which may start new tweens.
    for (auto* list : {&running_, &started_})
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<TweenCore> core = (*list)[i];
            if (!core->inSequence) n += core->KillMatching(target, complete);
        }
    return n;
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    for (auto* list : {&running_, &started_})
        for (const auto& core : *list)
            if (!core->dead && !core->inSequence) ++n;
    return n;
}

}  // namespace glimra
