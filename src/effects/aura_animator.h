#pragma once
// A soft light that wanders around the middle of the screen: it moves the centre ("_AuraPos") of an aura material
// along a Lissajous path (frequencies 1 : 0.7, horizontal to vertical) on the game clock. The centre reaches the
// material only as often as the glow's 8-bit levels can change (see effects/level_step.h).

#include <memory>

#include "effects/level_step.h"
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
    /// The image the glow lies on, when known: the glow's pixels differ from it by at most their colours' distance,
    /// which sets how often the centre must move. Empty: the glow is taken to lie on anything.
    Ref<Image> backdrop;

    /// The centre (x, y in 0..1) at `seconds` of game time since launch.
    Vec2 PositionAt(double seconds) const;
    /// Seconds of game time between two writes of the centre: the time in which no pixel of the glow, drawn over
    /// the backdrop, moves by a whole 8-bit level.
    double StepSeconds() const;

    const char* TypeName() const override { return "AuraAnimator"; }

protected:
    void Update() override;

private:
    LevelStepper stepper_;
    /// A position was written: with motion reduced the glow then holds it.
    bool placed_ = false;
};

}  // namespace glimra
