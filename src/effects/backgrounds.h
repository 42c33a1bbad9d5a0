#pragma once
// Ready-made screen backgrounds, built from the three background effects, for scene builders: each adds a
// full-screen layer behind everything else under the scene's root and returns it.

#include <vector>

#include "effects/bg_gradient_pulse.h"

namespace glimra {

class GameObject;

/// Adds "Background": an image stretched over `root`, drawn first, pulsing between `gradients` (the two default
/// pairs when fewer than two are given) at `transitionSpeed` transitions per second.
GameObject* AddPulseBackground(GameObject* root, std::vector<BGGradientPulse::GradientSet> gradients = {},
                               float transitionSpeed = 0.5f);
/// Adds "Background", an animated gradient driven by the game clock, and above it "Aura", a soft light wandering
/// around the middle; both drawn before everything else. Returns the background.
GameObject* AddAuraBackground(GameObject* root);
/// Adds the game boards' quiet "Background": two light blue-grey gradients that fade into each other over 8 s.
GameObject* AddCalmBackground(GameObject* root);

}  // namespace glimra
