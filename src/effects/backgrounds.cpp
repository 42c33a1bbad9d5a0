#include "effects/backgrounds.h"

#include "core/look.h"
#include "effects/aura_animator.h"
#include "effects/bg_gradient_animator.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

// The boards' own look, and a faintly cooler variant of it to breathe towards: light, or dark.
const std::vector<BGGradientPulse::GradientSet> kCalmGradients = {
    {Color::Hex(0xF3F5FB), Color::Hex(0xD9E1F0)},
    {Color::Hex(0xEEF2FB), Color::Hex(0xD2DCF0)},
};
const std::vector<BGGradientPulse::GradientSet> kCalmDarkGradients = {
    {Color::Hex(0x1A1F29), Color::Hex(0x0F1218)},
    {Color::Hex(0x1B2130), Color::Hex(0x0E1219)},
};
const std::vector<BGGradientPulse::GradientSet>& CalmGradients(Look look) {
    return look.dark ? kCalmDarkGradients : kCalmGradients;
}
constexpr float kCalmSpeed = 1.0f / 8.0f;

// A full-screen image at `index` among the root's children, that takes no taps.
Image* AddLayer(GameObject* root, const char* name, int index) {
    GameObject* obj = root->CreateChild(name);
    obj->transform()->Stretch();
    obj->SetSiblingIndex(index);
    auto* image = obj->AddComponent<Image>();
    image->raycastTarget = false;
    return image;
}

}  // namespace

GameObject* AddPulseBackground(GameObject* root, std::vector<BGGradientPulse::GradientSet> gradients,
                               float transitionSpeed) {
    Image* image = AddLayer(root, "Background", 0);
    auto* pulse = image->gameObject()->AddComponent<BGGradientPulse>();
    pulse->backgroundImage = image;
    pulse->gradients = std::move(gradients);
    pulse->transitionSpeed = transitionSpeed;
    return image->gameObject();
}

GameObject* AddAuraBackground(GameObject* root) {
    Image* background = AddLayer(root, "Background", 0);
    background->material = FindShaderMaterial("UI/AnimatedGradient");
    background->gameObject()->AddComponent<BGGradientAnimator>();

    Image* aura = AddLayer(root, "Aura", 1);
    // The aura is a glow, not a lamp: most of the background shows through it.
    SetPaint(aura, Role::AuraGlow);
    aura->material = FindShaderMaterial("UI/Aura");
    auto* animator = aura->gameObject()->AddComponent<AuraAnimator>();
    animator->auraMat = aura->material;
    animator->backdrop = background;
    return background->gameObject();
}

GameObject* AddCalmBackground(GameObject* root) {
    GameObject* bg = AddPulseBackground(root, CalmGradients(CurrentLook()), kCalmSpeed);
    OnLookChange(bg, [pulse = Ref<BGGradientPulse>(bg->GetComponent<BGGradientPulse>())](Look, Look to) {
        if (BGGradientPulse* p = pulse.get()) p->SetGradients(CalmGradients(to));
    });
    return bg;
}

}  // namespace glimra
