#include "platform/ease.h"

#include <cassert>
#include <iterator>

namespace glimra {
namespace {

constexpr float kBack = kBackOvershoot;
// The in-out back ease pulls a little further so each half overshoots as much as a single back ease does.
constexpr float kBackInOut = kBackOvershoot * 1.525f;

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 1 - t;
    return 1 - 4 * u * u * u;
}
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float OutBack(float t) {
    float u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
float InOutBack(float t) {
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
    }
    float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

using EaseFn = float (*)(float);
// Indexed by the enum's value, in its order.
constexpr EaseFn kEases[] = {Linear,   InQuad,     OutQuad, InOutQuad, InCubic,
                             OutCubic, InOutCubic, InBack,  OutBack,   InOutBack};

}  // namespace

float ApplyEase(Ease ease, float t) {
    auto index = static_cast<size_t>(ease);
    assert(index < std::size(kEases));
    // The ends are pinned rather than computed, so a finished tween lands on its end value to the last bit.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return kEases[index](t);
}

}  // namespace glimra
