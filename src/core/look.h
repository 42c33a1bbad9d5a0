#pragma once
// The game's look as the player chose it: light, dark or as the system, and the high-contrast marks.

namespace glimra {

/// Reads the stored theme and high-contrast settings and gives every shown screen their colours at once.
void ApplyStoredLook();

}  // namespace glimra
