#pragma once
// The toast and sound services as the program sets them up: their objects, their look and their clips.

namespace glimra {

class Engine;

/// Builds the toast panel (ToastManager) and the sound service (SoundManager with its music and four effect
/// players) on the persistent root and wakes them; call once, before the first scene opens.
void CreateToastAndSoundServices(Engine& engine);

}  // namespace glimra
