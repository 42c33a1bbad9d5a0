#pragma once
// Eases: pure functions that bend a tween's progress t (0..1) into the share of the way it has come.
// Every ease starts exactly at 0 and ends exactly at 1; the back eases overshoot on the way (by about 10%).

#include <cstdint>

namespace glimra {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    /// The ease of every tween that is not given one: quadratic ease-out, quick at first and settling gently.
    Default = OutQuad,
};

/// How far back the back eases pull before (or run past after) their motion.
inline constexpr float kBackOvershoot = 1.70158f;

/// The eased share of the way at progress `t` (clamped to 0..1): 0 at t = 0 and 1 at t = 1, exactly.
float ApplyEase(Ease ease, float t);

}  // namespace glimra
