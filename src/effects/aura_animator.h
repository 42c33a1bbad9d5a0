#pragma once
// A soft light that wanders around the middle of the screen: every frame it moves the centre ("_AuraPos") of an
// aura material along a Lissajous path (frequencies 1 : 0.7, horizontal to vertical) on the game clock.

#include <memory>

#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

class AuraAnimator : public Behaviour {
public:
    /// The aura's material, changed in place (not copied); nothing happens while it is empty.
    std::shared_ptr<Material> auraMat;
    /// Radians of the horizontal swing per second of game time.
    float moveSpeed = 0.2f;
    /// How far the centre strays from the middle on each axis, in 0..1 units of the drawn area.
    float radius = 0.2f;

    /// The centre (x, y in 0..1) at `seconds` of game time since launch.
    Vec2 PositionAt(double seconds) const;

    const char* TypeName() const override { return "AuraAnimator"; }

protected:
    void Update() override;
};

}  // namespace glimra
