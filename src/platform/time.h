#pragma once
// The engine's clocks. Game time is scaled by timeScale and stands still while it is 0; unscaled time
// always runs. Tests advance exactly 1/60 s a frame.

namespace glimra {

class Clock {
public:
    /// Seconds of game time since the engine started.
    double time = 0;
    /// Seconds of real time since the engine started, whatever the time scale.
    double unscaledTime = 0;
    /// Game-time seconds of the current frame (unscaledDeltaTime x timeScale).
    float deltaTime = 0;
    /// Real seconds of the current frame.
    float unscaledDeltaTime = 0;
    /// Speed of game time; 0 stops timers, routines and game-time tweens.
    float timeScale = 1;
    /// Frames run so far.
    long frameCount = 0;

    /// Longest frame step that game time takes in one frame, so a stall does not jump timers far.
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    /// Moves the clocks on by `realSeconds`, of which `restedSeconds` were a rest in which nothing was due: those
    /// count in full, the rest at most kMaxDelta.
    void Advance(float realSeconds, float restedSeconds = 0) {
        unscaledDeltaTime = realSeconds;
        unscaledTime += realSeconds;
        const float rested = restedSeconds < 0 ? 0 : (restedSeconds < realSeconds ? restedSeconds : realSeconds);
        const float busy = realSeconds - rested;
        float step = (busy < kMaxDelta ? busy : kMaxDelta) + rested;
        deltaTime = step * timeScale;
        time += deltaTime;
        ++frameCount;
    }
};

/// One frame of the deterministic clock.
inline constexpr float kFixedFrame = 1.0f / 60.0f;

}  // namespace glimra
