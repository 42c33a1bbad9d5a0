#include "effects/bg_gradient_pulse.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/player_settings.h"
#include "platform/engine.h"
#include "platform/shading.h"

namespace glimra {

namespace {

// Made once, so that the per-frame writes build no strings.
const std::string kColor = "_Color";
const std::string kMainTex = "_MainTex";
const std::string kGradientTop = "_GradientTop";
const std::string kGradientBottom = "_GradientBottom";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" with alpha 1. Only the game's own constants come through here, so a malformed text is a mistake.
Color ParseHexColor(std::string_view text) {
    assert(text.size() == 7 && text[0] == '#');
    float channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        assert(hi >= 0 && lo >= 0);
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], 1};
}

std::vector<BGGradientPulse::GradientSet> DefaultGradients() {
    return {{ParseHexColor("#4FACFE"), ParseHexColor("#00F2FE")}, {ParseHexColor("#A18CD1"), ParseHexColor("#FBC2EB")}};
}

}  // namespace

void BGGradientPulse::Start() {
    if (!backgroundImage) backgroundImage = gameObject()->GetComponent<Image>();
    Image* image = backgroundImage.get();
    assert(image && "a gradient background needs an image to colour");
    mat = FindShaderMaterial("UI/Default");
    assert(mat && "the backend always has the gradient shader");
    if (image) image->material = mat;
    // A single pair would have nothing to fade to.
    if (gradients.size() < 2) gradients = DefaultGradients();
}

void BGGradientPulse::SetGradients(std::vector<GradientSet> sets) {
    if (sets.size() != gradients.size()) return;
    gradients = std::move(sets);
    written_ = nullptr;
}

double BGGradientPulse::StepSeconds() const {
    if (gradients.size() < 2) return LevelStepSeconds(0);
    const GradientSet& from = gradients[static_cast<size_t>(currentIndex)];
    const GradientSet& to = gradients[static_cast<size_t>(nextIndex)];
    const float delta = std::max(shading::MaxChannelDelta(from.topColor, to.topColor),
                                 shading::MaxChannelDelta(from.bottomColor, to.bottomColor));
    return LevelStepSeconds(255.0 * delta * std::fabs(transitionSpeed));
}

void BGGradientPulse::Update() {
    Image* image = backgroundImage.get();
    if (!image || !mat) return;
    // With motion reduced the colours hold once they have been written.
    const bool still = written_ && MotionReduced();
    if (!still) t += engine().time().deltaTime * transitionSpeed;
    const float u = std::clamp(t, 0.0f, 1.0f);
    const GradientSet& from = gradients[static_cast<size_t>(currentIndex)];
    const GradientSet& to = gradients[static_cast<size_t>(nextIndex)];
    const Color top = Lerp(from.topColor, to.topColor, u);
    const Color bottom = Lerp(from.bottomColor, to.bottomColor, u);

    mat->SetColor(kColor, Color::White());
    image->color = Color::White();
    mat->SetTexture(kMainTex, std::string());
    // The image's current material: ours, unless something has given the image another one since.
    if (Material* current = image->material.get()) {
        current->SetColor(kColor, Color::White());
        // A new material, and the frame that ends a transition (it shows the target in full), always take the
        // colours; otherwise they wait until they may have moved by a level.
        const bool due = stepper_.Due(engine().time().time, StepSeconds());
        if (due || t >= 1 || current != written_) {
            // Colours rather than 3-vectors, so that the alpha of each pair reaches the shader too.
            current->SetColor(kGradientTop, top);
            current->SetColor(kGradientBottom, bottom);
            written_ = current;
        }
    }

    if (t >= 1) {
        // The overshoot is dropped: the next transition starts from its beginning.
        t = 0;
        currentIndex = nextIndex;
        nextIndex = (nextIndex + 1) % static_cast<int32_t>(gradients.size());
        // The next pair may move faster: its steps start now.
        stepper_.Reset();
    }
    if (still) return;
    // Nothing shown changes before the next step, or the end of the transition: the frame loop may rest until then.
    const double now = engine().time().time;
    double next = stepper_.NextStepAt();
    if (transitionSpeed > 0) next = std::min(next, now + (1 - t) / transitionSpeed);
    engine().RequestFrameAt(next);
}

}  // namespace glimra
