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

/// Opens the audio device when told to.
class AudioOpener {
public:
    virtual ~AudioOpener() = default;
    /// Opens the default device (once; later calls do nothing). Without one the player stays silent.
    virtual void Open() = 0;
};

/// A player of clips from resources/audio/ through SDL2_mixer that opens no device until `opener` is told to:
/// until then it remembers what it is asked and starts it when the device opens. `opener` expires with the player.
/// The player owns the audio subsystem: it may live on after the window has closed.
std::unique_ptr<AudioBackend> MakeLateMixerAudio(Engine& engine, std::weak_ptr<AudioOpener>* opener);

/// Web pages through SDL_OpenURL, the display's height and the screen saver. `headless`: there is no screen,
/// and the canvas's height is reported instead.
std::unique_ptr<Application> MakeSdlApplication(Engine& engine, SDL_Window* window, bool headless);

/// The user's preferred locales, most preferred first: "de_AT", or just "en" without a country.
std::vector<std::string> SdlPreferredLocales();

}  // namespace glimra
