#pragma once
// The splash scene: the game's name, the loading percentage and its bar, over the main menu loading behind.

namespace glimra {

class GameObject;

/// Scene name of the splash, the first scene of the program.
inline constexpr const char* kSplashSceneName = "Splash";

/// Builds the splash scene under `root`; it loads "MainMenu" in the background and opens it when done.
void BuildSplashScene(GameObject* root);

}  // namespace glimra
