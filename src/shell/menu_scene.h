#pragma once
// The main menu scene: title, coins, today's date, the three game modes, the booster shop, the coin video,
// the store links and the exit panel.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the main menu scene under `root` (its MainMenu opens "Calendar", "Endless", "Levels" and "DailyGame").
void BuildMainMenuScene(GameObject* root);

}  // namespace glimra
