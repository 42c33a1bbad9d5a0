#include "effects/aura_animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/player_settings.h"
#include "platform/engine.h"
#include "platform/shading.h"

namespace glimra {

namespace {

const std::string kAuraPos = "_AuraPos";
const std::string kColor = "_Color";
const std::string kGradientTop = "_GradientTop";
const std::string kGradientBottom = "_GradientBottom";

// The tallest screen the canvas takes (9:21), for a glow whose rect has no size yet.
constexpr Vec2 kTallestCanvas{1080, 2520};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The largest difference on a colour channel between the glow and anything the backdrop shows: its flat colour,
// or anything between its gradient's two colours.
float Contrast(Color glow, const Image& backdrop) {
    const Color tint = Multiply(backdrop.color, backdrop.tint);
    const Material* m = backdrop.material.get();
    auto colour = [&](const std::string& prop, Color* out) {
        if (!m) return false;
        if (auto it = m->colors.find(prop); it != m->colors.end()) {
            *out = it->second;
            return true;
        }
        if (auto it = m->vectors.find(prop); it != m->vectors.end()) {
            *out = {it->second.x, it->second.y, it->second.z, 1};
            return true;
        }
        return false;
    };
    Color top, bottom;
    const bool hasTop = colour(kGradientTop, &top), hasBottom = colour(kGradientBottom, &bottom);
    if (!hasTop && !hasBottom) {
        // The animated gradient without colours of its own swings between its default pair.
        if (m && m->shader == "UI/AnimatedGradient") {
            top = shading::kWavesTop;
            bottom = shading::kWavesBottom;
        } else {
            top = bottom = Color::White();
        }
    } else if (!hasTop) {
        top = bottom;
    } else if (!hasBottom) {
        bottom = top;
    }
    float contrast = 0;
    for (Color c : {Multiply(top, tint), Multiply(bottom, tint)})
        contrast = std::max({contrast, std::fabs(glow.r - c.r), std::fabs(glow.g - c.g), std::fabs(glow.b - c.b)});
    return contrast;
}

}  // namespace

Vec2 AuraAnimator::PositionAt(double seconds) const {
    const float time = static_cast<float>(seconds);
    return {0.5f + radius * std::sin(time * moveSpeed), 0.5f + radius * std::cos(time * moveSpeed * 0.7f)};
}

double AuraAnimator::StepSeconds() const {
    // The glow drawn over the backdrop changes a pixel by its alpha x its falloff's change x the colours' distance.
    Color glow = Color::White();
    Vec2 size = kTallestCanvas;
    if (const Image* image = gameObject()->GetComponent<Image>()) {
        glow = Multiply(image->color, image->tint);
        if (auraMat) glow = Multiply(glow, auraMat->GetColor(kColor, Color::White()));
        const Vec2 s = gameObject()->transform()->Size();
        if (s.x > 0 && s.y > 0) size = s;
    }
    const float contrast = backdrop ? Contrast(glow, *backdrop) : 1.0f;
    // The centre's speed in radii a second, at most: the horizontal and the vertical swing at their fastest.
    const float r = shading::AuraRadius(size);
    const float across = radius * std::fabs(moveSpeed) * size.x / r;
    const float up = radius * std::fabs(moveSpeed) * 0.7f * size.y / r;
    const double levels = 255.0 * std::clamp(glow.a, 0.0f, 1.0f) * contrast * shading::kAuraSteepest *
                          std::sqrt(across * across + up * up);
    return LevelStepSeconds(levels);
}

void AuraAnimator::Update() {
    if (!auraMat) return;
    // With motion reduced the glow stands where it is.
    if (placed_ && MotionReduced()) {
        stepper_.Reset();
        return;
    }
    const double now = engine().time().time;
    const bool due = stepper_.Due(now, StepSeconds());
    // Between two steps nothing shown changes: the frame loop may rest until the next.
    engine().RequestFrameAt(stepper_.NextStepAt());
    if (!due) return;
    const Vec2 p = PositionAt(now);
    auraMat->SetVector(kAuraPos, Vec3(p.x, p.y, 0));
    placed_ = true;
}

}  // namespace glimra
