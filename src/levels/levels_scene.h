#pragma once
// The level mode's scene: six rows of five tiles, the keyboard, the level and its progress bar, coins and
// boosters, the win panel with the next level, the fail panel with the letters found and the revive, the
// instruction and hint panels and the way back to the menu.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the level scene under `root` and registers its fail-panel tile template with the engine.
void BuildLevelsScene(GameObject* root);

}  // namespace glimra
