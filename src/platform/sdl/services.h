#pragma once
// The device services of the SDL backend: audio through SDL2_mixer and the application (web pages, screen,
// sleep). Internal to the SDL backend.

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace glimra {

class AudioBackend;
class Application;
class Engine;

/// Opens the default audio device and plays clips from resources/audio/; null (with a warning) when no
/// device opens. The player owns the audio subsystem: it may live on after the window has closed.
std::unique_ptr<AudioBackend> OpenMixerAudio(Engine& engine);

/// Web pages through SDL_OpenURL, the display's height and the screen saver. `headless`: there is no screen,
/// and the canvas's height is reported instead.
std::unique_ptr<Application> MakeSdlApplication(Engine& engine, SDL_Window* window, bool headless);

/// The user's preferred locales, most preferred first: "de_AT", or just "en" without a country.
std::vector<std::string> SdlPreferredLocales();

}  // namespace glimra
