#pragma once
// Opening the daily game from any scene. The shell registers how (its menu's ActivateScene: the daily scene by
// the menu's name for it, and a new word for a board already open); the calendar screens ask for it here, so
// neither includes the other.

#include <functional>

namespace glimra {

/// Registers how the daily game opens, for the live engine only: an engine made later finds none until its own
/// menu registers again. A later call replaces the earlier opener.
void SetDailyGameOpener(std::function<void()> opener);

/// Runs the registered opener and returns true; returns false, and does nothing, when the live engine has none
/// (a screen opened straight into its scene, or a test without the menu).
bool OpenDailyGame();

}  // namespace glimra
