#pragma once
// The splash scene: the game's name, the loading percentage and its bar, over the main menu loading behind.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the splash scene under `root`; it loads "MainMenu" in the background and opens it when done.
void BuildSplashScene(GameObject* root);

}  // namespace glimra
