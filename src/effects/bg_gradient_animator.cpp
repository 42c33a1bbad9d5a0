#include "effects/bg_gradient_animator.h"

#include <algorithm>
#include <string>

#include "core/look.h"
#include "core/player_settings.h"
#include "platform/engine.h"
#include "platform/shading.h"

namespace glimra {

namespace {
const std::string kCustomTime = "_CustomTime";
const std::string kGradientTop = "_GradientTop";
const std::string kGradientBottom = "_GradientBottom";
}  // namespace

void BGGradientAnimator::Start() {
    Image* image = gameObject()->GetComponent<Image>();
    if (!image) return;
    // A copy, so that other images sharing the material keep their own look.
    mat = image->material ? image->material->Clone() : FindShaderMaterial("UI/AnimatedGradient");
    MovePaints(gameObject(), image->material, mat);  // the theme's colours follow to the copy
    image->material = mat;
}

double BGGradientAnimator::StepSeconds() const {
    if (!mat) return LevelStepSeconds(0);
    // The gradient swings between its two colours; a missing one takes the other's value, none the defaults.
    Color top = shading::kWavesTop, bottom = shading::kWavesBottom;
    const bool hasTop = mat->ReadColorish(kGradientTop, &top);
    const bool hasBottom = mat->ReadColorish(kGradientBottom, &bottom);
    if (hasTop && !hasBottom) bottom = top;
    if (hasBottom && !hasTop) top = bottom;
    return LevelStepSeconds(255.0 * shading::kWavesMixPerSecond * shading::MaxChannelDelta(top, bottom));
}

void BGGradientAnimator::Update() {
    if (!mat) return;
    // With motion reduced the waves stand where they are.
    if (placed_ && MotionReduced()) {
        stepper_.Reset();
        return;
    }
    const double now = engine().time().time;
    if (stepper_.Due(now, StepSeconds())) {
        mat->SetFloat(kCustomTime, static_cast<float>(now));
        placed_ = true;
    }
    // Between two steps nothing shown changes: the frame loop may rest until the next.
    engine().RequestFrameAt(stepper_.NextStepAt());
}

}  // namespace glimra
