#pragma once
// "DailyGame": the daily challenge's scene. A calm gradient, the top bar (back, title, coins, help, hint and
// the two boosters), the grid of six rows of seven tiles under the board, the on-screen keyboard, the
// invalid-word message, and the panels that open over the dimmed game (how to play, hint, win, fail).
// The builder only creates, lays out, colours and wires; every rule lives in the board and the keyboard.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the objects of the daily game under `root` (the canvas, y up: 1080 across, 1920 to 2520 high) and sets the
/// fields of the board and the keyboard to them; the objects wake once the engine swaps the scene in.
void BuildDailyGameScene(GameObject* root);

}  // namespace glimra
