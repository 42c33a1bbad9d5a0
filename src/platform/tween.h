#pragma once
// The tween runner: tweens of transforms, graphics, canvas groups and plain floats, and sequences of them.
//
// Playing. A tween plays from the moment it is made; it first advances in the runner's next Advance, which for
// a tween made in a behaviour's Update is later in the same frame, and that first Advance gives it the whole
// frame's time. A To-tween reads its start value when it starts (after its delay), not when it is made.
// Unless told otherwise a tween runs on unscaled time, uses Ease::Default and is discarded when it finishes.
//
// Sequences. A sequence is a list of steps on one timeline: Append starts a new step at the current end, Join
// adds to the step that was appended last, Insert places a tween at a time of its own. Each tween advances with
// the time it is given and hands back what it did not use, so a step boundary is exact and a sequence ends in
// the same Advance as its last step. A tween placed in a sequence is run by the sequence (its own update mode
// and auto-kill are not used) and lives as long as the sequence; set its ease, delay and duration before
// adding it.
//
// Targets. Each tween records the object it animates (a transform, a graphic, a canvas group, or whatever
// SetTarget names) and holds it through a Ref. A tween whose target is destroyed ends quietly: it writes nothing
// more and calls nothing. KillTweensOf(target) ends every tween of that target, the ones inside sequences too;
// a sequence that held such a tween keeps its timing, its other steps and its callbacks, so a callback waiting at
// its end still runs. To end a whole sequence by target, give the sequence that target with SetTarget. A tween
// asked for on a null target is not made: the handle comes back empty.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/log.h"
#include "platform/math.h"

namespace glimra {

class Object;
class RectTransform;
class Graphic;
class CanvasGroup;
class TweenSequence;
struct TweenCore;

/// A handle to a tween, cheap to copy; every copy names the same tween. An empty handle is valid: it reads as
/// inactive and its setters do nothing. Setters return the handle, so a tween is set up in one expression.
class Tween {
public:
    Tween() = default;

    /// Shapes the tween's progress (To-tweens only; punches and shakes keep their own envelope).
    Tween& SetEase(Ease ease);
    /// True: unscaled time (the default); false: game time, which stands still while timeScale is 0.
    Tween& SetUpdate(bool unscaled);
    /// True (the default): discarded once finished. False: a finished tween stays, complete, until killed.
    Tween& SetAutoKill(bool autoKill);
    /// Seconds to wait, on the tween's own clock, before it starts (0 or more); set it before the first Advance.
    Tween& SetDelay(float seconds);
    /// Called once when the tween finishes (or is killed with complete), never when its target is gone.
    Tween& OnComplete(std::function<void()> fn);
    /// Records `target` as the object this tween animates, so KillTweensOf(target) ends it and its
    /// destruction ends it quietly.
    Tween& SetTarget(Object* target);

    /// Ends the tween now. With `complete` it first jumps to its end (writing the end values and running the
    /// callbacks on the way, for a sequence every step it had left).
    void Kill(bool complete = false);

    /// True from creation until it is killed, discarded when finished, or its target is gone.
    bool IsActive() const;
    /// Active and not yet finished (waiting out a delay counts as playing).
    bool IsPlaying() const;
    /// True once it has run to its end (a finished tween with auto-kill off stays active and complete).
    bool IsComplete() const;
    /// Seconds of its own time run so far, delay excluded: 0..Duration().
    float Elapsed() const;
    /// Its length in seconds, delay excluded; for a sequence, the length of its whole timeline.
    float Duration() const;

    /// True when both handles name the same tween (or both are empty).
    bool operator==(const Tween& other) const { return core_ == other.core_; }

private:
    friend struct TweenCore;
    friend class TweenSequence;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenCore> core_;
};

/// A sequence under construction and while it plays. Add its steps before it starts (in the expression that
/// makes it); adding a tween that has started or that another sequence holds is a programming error.
class TweenSequence : public Tween {
public:
    /// Starts a new step with `tween`, at the end of everything placed so far.
    TweenSequence& Append(const Tween& tween);
    /// Runs `tween` alongside the step appended last (from its start); with no step yet, from time 0.
    TweenSequence& Join(const Tween& tween);
    /// Places `tween` at `atSeconds` on the timeline, independently of the steps.
    TweenSequence& Insert(float atSeconds, const Tween& tween);
    /// Starts a new step that only waits `seconds`.
    TweenSequence& AppendInterval(float seconds);
    /// Starts a new step that calls `fn` and takes no time.
    TweenSequence& AppendCallback(std::function<void()> fn);
    /// Calls `fn` when the timeline reaches `atSeconds`.
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);

    TweenSequence& SetUpdate(bool unscaled);
    TweenSequence& SetAutoKill(bool autoKill);
    TweenSequence& SetDelay(float seconds);
    TweenSequence& OnComplete(std::function<void()> fn);
    TweenSequence& SetTarget(Object* target);
    /// A sequence's steps keep their own eases; the sequence itself runs linearly.
    TweenSequence& SetEase(Ease) = delete;

private:
    friend struct TweenCore;
    explicit TweenSequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
    TweenSequence& Place(double atSeconds, const Tween& tween, bool newStep);
};

/// The runner's start-up settings. The defaults are the game's: recycling off, safe mode on, errors only.
struct TweenSettings {
    /// Tweens are never pooled, so a handle never comes to name a reused tween; the field records the choice
    /// and true is not supported.
    bool recycleTweens = false;
    /// On: a tween whose target is destroyed ends quietly. Off: it ends too, with an error line in the log.
    bool safeMode = true;
    /// The least severe line the runner writes to the engine log; Error writes errors only.
    LogLevel logLevel = LogLevel::Error;
};

/// The engine-wide tween runner, reached as `engine().tweens()`. It runs on the main thread only.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Applies the start-up settings, for the tweens made from now on.
    void Init(const TweenSettings& settings);
    const TweenSettings& settings() const { return settings_; }

    /// Advances every running tween by one frame: `dt` game seconds, `unscaledDt` real seconds (both >= 0).
    void Advance(float dt, float unscaledDt);
    /// True while some tween runs (the window redraws then).
    bool Busy() const;
    /// Ends every tween of `target`, inside sequences too (see the note at the top); `complete` first jumps each
    /// to its end. Returns how many tweens it ended.
    int KillTweensOf(const Object* target, bool complete = false);
    /// Tweens and sequences the runner holds at top level that are still active (running or kept finished).
    int ActiveCount() const;

private:
    friend struct TweenCore;
    void Sweep();

    TweenSettings settings_;
    std::vector<std::shared_ptr<TweenCore>> running_;
    // Made since the last Advance began; they join `running_` when the next one begins.
    std::vector<std::shared_ptr<TweenCore>> started_;
    bool advancing_ = false;
};

/// Scales `target` from its scale at start to `to` over `duration` seconds.
Tween ScaleTo(RectTransform* target, Vec3 to, float duration);
/// Scales `target` to the uniform scale `to` on all three axes.
Tween ScaleTo(RectTransform* target, float to, float duration);
/// Shakes the scale of `target` around its scale at start, first towards start + `punch`: `vibrato` swings
/// (at least 1) dying away linearly over `duration`; `elasticity` 0..1 is how far a swing goes back past rest
/// (0: never, 1: as far as forwards). Ends exactly at the start scale.
Tween PunchScale(RectTransform* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Shakes the rotation (degrees) of `target` around its rotation at start: `vibrato` swings (at least 1) of up to
/// `strength` degrees per axis, each turned off its side by a random angle of up to `randomness` degrees
/// (0..180); with `fadeOut` the swings shrink towards the end. The draws come from engine().random(), so a seed
/// repeats a shake. Ends exactly at the start rotation.
Tween ShakeRotation(RectTransform* target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// Tweens the colour (all four channels) of an image or label.
Tween ColorTo(Graphic* target, Color to, float duration);
/// Tweens only the alpha of an image's or label's colour to `alpha` (0..1).
Tween FadeTo(Graphic* target, float alpha, float duration);
/// Tweens the alpha of a canvas group to `alpha` (0..1).
Tween FadeTo(CanvasGroup* target, float alpha, float duration);
/// Moves the anchored position of `target` to `to` (canvas units).
Tween AnchorPosTo(RectTransform* target, Vec2 to, float duration);
/// The same as AnchorPosTo.
inline Tween MoveTo(RectTransform* target, Vec2 to, float duration) { return AnchorPosTo(target, to, duration); }
/// Tweens a plain float from `getter()` at start to `to`, handing each value to `setter`. It has no target
/// unless SetTarget gives it one.
Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
/// Tweens a plain float from `from` to `to`, handing each value to `setter`.
Tween FloatTo(float from, float to, float duration, std::function<void(float)> setter);
/// An empty sequence that plays once its steps are added (it first advances in the runner's next Advance).
TweenSequence Sequence();

/// engine().tweens().KillTweensOf(target, complete).
int KillTweensOf(const Object* target, bool complete = false);

}  // namespace glimra
