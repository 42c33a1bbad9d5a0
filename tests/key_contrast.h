#pragma once
// Whether the letter keys' labels read on their keys: contrast ratios computed from the colours shown.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra::testing_support {

inline float LinearChannel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float RelativeLuminance(Color c) {
    return 0.2126f * LinearChannel(c.r) + 0.7152f * LinearChannel(c.g) + 0.0722f * LinearChannel(c.b);
}
inline float Contrast(Color a, Color b) {
    const float la = RelativeLuminance(a) + 0.05f, lb = RelativeLuminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

/// What a key shows: its image colour tinting its sprite's own colour.
inline Color FillOf(const Button* key) {
    const Image* img = key->gameObject()->GetComponent<Image>();
    if (!img) return Color::White();
    Color c = img->color;
    if (img->sprite) c = {c.r * img->sprite->color.r, c.g * img->sprite->color.g, c.b * img->sprite->color.b, c.a};
    return c;
}

/// The letter keys whose labels read at less than `minimum`:1 on their keys, as "A 2.0:1, ..."; empty when all
/// read.
inline std::string UnreadableKeyLabels(const std::vector<Ref<Button>>& keys, float minimum = 4.5f) {
    std::string out;
    for (auto& ref : keys) {
        const Button* key = ref.get();
        if (!key) continue;
        const Color fill = FillOf(key);
        for (const Label* label : key->gameObject()->GetComponentsInChildren<Label>()) {
            const float ratio = Contrast(label->color, fill);
            if (ratio >= minimum) continue;
            out += fmt::format("{}{} {:.2f}:1 (fill {:.2f} {:.2f} {:.2f}, label {:.2f} {:.2f} {:.2f})",
                               out.empty() ? "" : ", ", label->text, ratio, fill.r, fill.g, fill.b, label->color.r,
                               label->color.g, label->color.b);
        }
    }
    return out;
}

}  // namespace glimra::testing_support
