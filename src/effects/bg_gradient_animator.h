#pragma once
// An animated background: feeds the game clock to a copy of its image's material ("_CustomTime"), so screens that
// share the material keep their own, and the look carries on without a jump from one screen to the next. The
// clock reaches the material only as often as the animated gradient's 8-bit levels can change (see
// effects/level_step.h).

#include <memory>

#include "effects/level_step.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

class BGGradientAnimator : public Behaviour {
public:
    /// The copy of the image's material that this component drives; made at start (from "UI/AnimatedGradient"
    /// when the image has no material).
    std::shared_ptr<Material> mat;

    /// Seconds of game time between two writes of the clock: the time in which no channel of the animated
    /// gradient, with the material's colours as they are now, moves by a whole 8-bit level.
    double StepSeconds() const;

    const char* TypeName() const override { return "BGGradientAnimator"; }

protected:
    void Start() override;
    void Update() override;

private:
    LevelStepper stepper_;
    /// The waves' time was written: with motion reduced they then hold it.
    bool placed_ = false;
};

}  // namespace glimra
