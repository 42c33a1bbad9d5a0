#pragma once
// A stand-in scene for a game mode that is not in the game yet: its name, a short note and a way back.

#include <string>

namespace glimra {

class GameObject;

/// Builds, under `root`, a scene saying that the mode `modeName` ("Endless", "Levels") is coming soon, with a
/// button back to the main menu.
void BuildComingSoonScene(GameObject* root, const std::string& modeName);

}  // namespace glimra
