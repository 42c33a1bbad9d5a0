#pragma once
// An animated background: feeds the game clock to a copy of its image's material ("_CustomTime"), so screens that
// share the material keep their own, and the look carries on without a jump from one screen to the next.

#include <memory>

#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

class BGGradientAnimator : public Behaviour {
public:
    /// The copy of the image's material that this component drives; made at start (from "UI/AnimatedGradient"
    /// when the image has no material).
    std::shared_ptr<Material> mat;

    const char* TypeName() const override { return "BGGradientAnimator"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace glimra
