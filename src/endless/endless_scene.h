#pragma once
// The endless mode's scene: the growing grid in a scrolling view, the keyboard, the level, coins and boosters,
// the win panel with the next word, the instruction and hint panels and the way back to the menu.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the endless scene under `root` and registers its row template with the engine.
void BuildEndlessScene(GameObject* root);

}  // namespace glimra
