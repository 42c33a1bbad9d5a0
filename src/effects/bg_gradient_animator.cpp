#include "effects/bg_gradient_animator.h"

#include <string>

#include "platform/engine.h"

namespace glimra {

namespace {
const std::string kCustomTime = "_CustomTime";
}  // namespace

void BGGradientAnimator::Start() {
    Image* image = gameObject()->GetComponent<Image>();
    if (!image) return;
    // A copy, so that other images sharing the material keep their own look.
    mat = image->material ? image->material->Clone() : FindShaderMaterial("UI/AnimatedGradient");
    image->material = mat;
}

void BGGradientAnimator::Update() {
    if (mat) mat->SetFloat(kCustomTime, static_cast<float>(engine().time().time));
}

}  // namespace glimra
