#pragma once
// What the backend's shaders draw, as plain functions: the vertical gradient ("UI/Default" with "_GradientTop"
// and "_GradientBottom"), the animated gradient ("UI/AnimatedGradient", driven by "_CustomTime") and the aura's
// glow ("UI/Aura", centred at "_AuraPos"). The backend draws with them; the background effects use them to know
// how fast their picture changes, so they write their materials only as often as a colour level can move.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/math.h"

namespace glimra::shading {

/// One 8-bit colour level of `v` (0..1, clamped): what the screen shows of it.
inline uint8_t Level(float v) { return static_cast<uint8_t>(RoundToInt(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
/// `c` with every channel rounded to its 8-bit level.
inline Color Quantized(Color c) {
    return {Level(c.r) / 255.0f, Level(c.g) / 255.0f, Level(c.b) / 255.0f, Level(c.a) / 255.0f};
}

/// The animated gradient's colours when its material names none.
inline constexpr Color kWavesTop{0.27f, 0.18f, 0.62f};
inline constexpr Color kWavesBottom{0.93f, 0.45f, 0.55f};
/// How far up the rect (0 bottom .. 1 top) the animated gradient is `bottom` (0) or `top` (1), at `time` seconds:
/// a slow swell of the two colours rolling up the rect.
inline float WavesMix(float height01, float time) {
    return 0.5f + 0.5f * std::sin(std::numbers::pi_v<float> * 1.5f * height01 - time * 0.8f);
}
/// The fastest WavesMix changes, per second of `time`.
inline constexpr float kWavesMixPerSecond = 0.5f * 0.8f;

/// The aura's radius for a rect of `size`: half its shorter side.
inline float AuraRadius(Vec2 size) { return 0.5f * std::min(size.x, size.y); }
/// The aura's strength at squared distance `d2` from its centre, in radii squared: 1 at the centre, 0 at the rim,
/// a bell with no visible edge.
inline float AuraFalloff(float d2) {
    if (d2 >= 1) return 0;
    const float u = 1 - d2;
    return u * u;
}
/// The steepest the falloff gets, per radius of distance: at 1 / sqrt(3) radii, 8 / (3 sqrt(3)).
inline constexpr float kAuraSteepest = 1.5397f;

/// The largest difference between two colours on any channel, alpha included.
inline float MaxChannelDelta(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

}  // namespace glimra::shading
