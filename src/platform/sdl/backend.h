#pragma once
// The SDL2 backend: the window (or an offscreen surface when headless), drawing the object tree, text,
// input events, audio, the device's locale, data folder and web pages. Only this folder includes SDL.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/start_marks.h"

namespace glimra {

class Engine;
class AudioBackend;
class Application;

struct BackendOptions {
    /// No display: SDL's offscreen video driver and software renderer; nothing is drawn unless asked.
    bool headless = false;
    /// Initial window size in pixels (headless: the size of the screen the game sees). The canvas takes the
    /// window's shape (platform/engine.h); the window keeps giving it its shape as it is resized.
    int windowWidth = 540;
    int windowHeight = 960;
    /// The size was chosen (a flag), so the benchmarks' GLIMRA_WINDOW_SIZE does not replace it.
    bool windowSizeChosen = false;
    /// Silence: no audio device (tests, headless).
    bool mute = false;
};

class SdlBackend {
public:
    /// Starts SDL, opens the window and the renderer, loads the font. Empty (with `error` set) on failure.
    static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, Engine& engine, std::string* error);
    virtual ~SdlBackend() = default;

    /// Moves this frame's SDL events into the engine's input. False once the window was closed.
    virtual bool PumpEvents() = 0;
    /// Draws and presents the frame when anything visible changed since the last one (or `force`).
    /// Headless, it draws nothing.
    virtual void Present(bool force = false) = 0;
    /// Real seconds since the previous call (for the frame's delta time).
    virtual float MeasureFrameSeconds() = 0;
    /// Waits until the next frame is due: when the present waits for the display, the display paces; otherwise
    /// 60 frames a second (see frame_pacing.h), sleeping until the next event or tick. `fixedStep` returns at once
    /// (tests run fast). `restSeconds` is how long nothing changes by itself (Engine::SecondsToNextChange; 0 when
    /// the caller wants every frame): when the last frame showed nothing new and that is longer than a frame, the
    /// window rests instead, building no frame until then or until the first event, whichever comes first
    /// (Engine::kNever: until an event). Headless it never rests.
    virtual void WaitForNextFrame(bool fixedStep, double restSeconds = 0) = 0;
    /// How many of the real seconds that the next MeasureFrameSeconds returns were spent resting (see above).
    virtual float RestedSeconds() const = 0;
    /// Calls `fn` as each event arrives, as it arrives, frame or no frame (the frame still takes the event as
    /// ever): how a paused frame loop hears the player. Replaces the last `fn`; lives as long as the backend.
    virtual void WatchEvents(std::function<void()> fn) = 0;
    /// Whether the window may rest after this frame: it showed nothing new, and nothing waits to be drawn (an
    /// expose, a resize, an event taken early). Headless, never.
    virtual bool MayRest() const = 0;
    /// Draws the current tree and writes it as a PNG file. False (with `error`) when it cannot.
    virtual bool Screenshot(const std::string& pngPath, std::string* error) = 0;

    /// Audio through SDL2_mixer (silent when muted or when no device opens); the device opens after the first
    /// presented frame (on the web: at the player's first touch, click or key).
    virtual std::unique_ptr<AudioBackend> MakeAudio() = 0;
    /// The device: screen height, sleep timeout (the screen is kept awake), web pages through SDL_OpenURL.
    virtual std::unique_ptr<Application> MakeApplication() = 0;
    /// The user's preferred locales ("de_AT", "en"), from SDL_GetPreferredLocales.
    virtual std::vector<std::string> PreferredLocales() = 0;
    /// Where the canvas point `canvas` (canvas units, y up) is drawn, from the window's top-left corner (y down):
    /// in the window's units on the desktop, in CSS pixels of the canvas element on the web.
    virtual Vec2 CanvasToWindow(Vec2 canvas) const = 0;
};

/// The sides a window size may have, in pixels.
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 8192;
/// Reads "WIDTHxHEIGHT" (two whole numbers of kMinWindowSide..kMaxWindowSide pixels, nothing else); false, with
/// the sizes untouched, for anything else.
bool ParseWindowSize(std::string_view text, int* width, int* height);

/// The per-user data folder (SDL_GetPrefPath: honours XDG_DATA_HOME), created if missing; empty on failure.
std::string DefaultDataDir();

}  // namespace glimra
