#include "effects/aura_animator.h"

#include <cmath>
#include <string>

#include "platform/engine.h"

namespace glimra {

namespace {
const std::string kAuraPos = "_AuraPos";
}  // namespace

Vec2 AuraAnimator::PositionAt(double seconds) const {
    const float time = static_cast<float>(seconds);
    return {0.5f + radius * std::sin(time * moveSpeed), 0.5f + radius * std::cos(time * moveSpeed * 0.7f)};
}

void AuraAnimator::Update() {
    if (!auraMat) return;
    const Vec2 p = PositionAt(engine().time().time);
    auraMat->SetVector(kAuraPos, Vec3(p.x, p.y, 0));
}

}  // namespace glimra
