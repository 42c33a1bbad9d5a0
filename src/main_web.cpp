// The program in the browser: the frame the browser calls each animation frame, and what the page may call.
//
// The page mounts the browser's storage at /data and loads it before main runs. The
// game then asks it to store the folder after every frame whose writes reached the preference store's file, by
// calling `Module.glimraSync()` when the page defines it. Exported for the page:
//   glimra_flush()               commits what the game wrote now (the page calls it before it stores the folder
//                                as the tab is hidden or closed)
//   glimra_dump()                the JSON text the script's dump step writes (the object tree, the store, clocks)
//   glimra_canvas_to_css(x, y)   "[cssX,cssY]": where canvas point (x, y) (the dump's worldCenter units: canvas
//                                units, y up) lies on the canvas element, in CSS pixels from its top-left corner
//   glimra_access_activate(id)   presses the control of the accessible description named `id` as a tap would; 1
//                                when a tap there reaches it, else 0
//   glimra_system_preferences(reduceMotion, moreContrast)   what the system now asks (the colour scheme is read
//                                from the page itself); the settings the player never chose follow it
// After each frame whose accessible description of the screen changed, the game hands it to the page as JSON
// (core/accessible_screen.h) through `Module.glimraAccess(text)` when the page defines it.
// After each frame whose stored theme or look changed, the game sets the page's colours to its look and keeps a copy
// of the stored choices in the page's localStorage ("glimra-look"), which index.html reads before its first paint.
//   glimra_wake()                draws the next animation frame if the game rests: what the page's own elements
//                                call when the player uses them
// The text a call returns stays valid until the next call of the same function.
//
// While nothing can change the game asks for no animation frames: the main loop is paused until the next due time
// (a timer of the browser's), an input event, a resize or the page becoming visible, and the frame after that
// runs at the next animation frame.

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/accessible_screen.h"
#include "core/look.h"
#include "core/player_settings.h"
#include "main_web.h"
#include "platform/dump.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/script.h"
#include "platform/sdl/backend.h"

namespace glimra {

namespace {

struct WebGame {
    // Declared first so that it outlives the engine, as in the desktop's loop.
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    std::optional<ScriptRunner> runner;
    bool fixedStep = false;
    bool ended = false;
    // The store's write count when the page was last asked to store the folder.
    uint64_t syncedWrites = 0;
    std::string dumpText, pointText;
    AccessibleScreenTracker accessible;
    // The stored theme and marks choices and the look the page was last told (none before the first frame).
    struct PageLook {
        int32_t theme, marks;
        Look look;
        bool operator==(const PageLook&) const = default;
    };
    std::optional<PageLook> pageLook;
    // Resting: the main loop paused since `restStart` (ms on the page's clock), the browser's timer that ends the
    // rest (0: none), and the seconds the last rest lasted, for the next frame's clock.
    bool resting = false;
    double restStart = 0;
    long restTimer = 0;
    float rested = 0;
};

// Lives until the page goes away.
WebGame* game = nullptr;

// clang-format off
EM_JS(void, RequestPageSync, (), {
    if (Module.glimraSync) Module.glimraSync();
});
// clang-format on

// Asks the page to store the data folder when the store has committed writes since it last asked.
void SyncIfCommitted() {
    PrefStore& prefs = game->engine->prefs();
    if (prefs.Dirty() || prefs.WriteCount() == game->syncedWrites) return;
    game->syncedWrites = prefs.WriteCount();
    RequestPageSync();
}

// ---- the page's accessible layer ----

// clang-format off
EM_JS(void, SendAccessibleScreen, (const char* json), {
    if (Module.glimraAccess) Module.glimraAccess(UTF8ToString(json));
});
EM_JS(int, QuerySystemPreferences, (), {
    const asks = function (query) { return Boolean(window.matchMedia && window.matchMedia(query).matches); };
    return (asks('(prefers-reduced-motion: reduce)') ? 1 : 0) | (asks('(prefers-contrast: more)') ? 2 : 0);
});
// clang-format on

// Hands the page the screen's description when it changed in this frame; a frame that changed nothing sends
// nothing, so the page's layer stays as it is.
void UpdateAccessibleLayer() {
    if (!game->accessible.Update(*game->engine)) return;
    SendAccessibleScreen(game->accessible.Json().c_str());
}

// Asked before the first scene is built, so the game starts as the system asks; the page tells later changes.
void ReadSystemPreferences() {
    const int asks = QuerySystemPreferences();
    ApplySystemPreferences({(asks & 1) != 0, (asks & 2) != 0});
}

// ---- the page's colours ----

// clang-format off
// Keeps the page's colours with the game's look: a copy of the stored choices the page reads before its first paint
// on the next visit (index.html), the look's attributes on the page now, and the browser's bar in the sky's colour.
EM_JS(void, ShowLookOnPage, (const char* theme, const char* contrast, int dark, int moreContrast,
                             const char* barColour), {
    try {
        localStorage.setItem('glimra-look', JSON.stringify({theme: UTF8ToString(theme),
                                                            contrast: UTF8ToString(contrast)}));
    } catch (e) {
        // a browser that keeps nothing: the next visit starts as the system asks
    }
    const root = document.documentElement;
    root.setAttribute('data-theme', dark ? 'dark' : 'light');
    if (moreContrast) root.setAttribute('data-contrast', 'more');
    else root.removeAttribute('data-contrast');
    const bar = document.querySelector('meta[name="theme-color"]');
    if (bar) bar.setAttribute('content', UTF8ToString(barColour));
});
// clang-format on

// Tells the page when the stored choices or the look they resolve to changed (a choice in the settings, a change of
// the system's scheme or contrast).
void UpdatePageLook() {
    const PrefStore& prefs = game->engine->prefs();
    const int32_t theme = prefs.GetInt(kThemeSettingKey, static_cast<int32_t>(ThemeChoice::System));
    const char* themeChoice = theme == static_cast<int32_t>(ThemeChoice::Light)  ? "light"
                              : theme == static_cast<int32_t>(ThemeChoice::Dark) ? "dark"
                                                                                 : "system";
    const int32_t marks = prefs.GetInt(kHighContrastSettingKey, -1);
    const char* contrastChoice = marks == 1 ? "on" : marks == 0 ? "off" : "system";
    const Look look = CurrentLook();
    const WebGame::PageLook shown{theme, marks, look};
    if (game->pageLook == shown) return;
    game->pageLook = shown;
    const Color sky = ColorOf(Role::SkyTop, look);
    const auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    const std::string bar = fmt::format("#{:02X}{:02X}{:02X}", channel(sky.r), channel(sky.g), channel(sky.b));
    ShowLookOnPage(themeChoice, contrastChoice, look.dark ? 1 : 0, look.highContrast ? 1 : 0, bar.c_str());
}

// clang-format off
// The page's own signs that the picture may be due: a resize (the canvas follows the page, which SDL does not see)
// and the page becoming visible again.
EM_JS(void, WakeOnPageChanges, (), {
    const wake = () => Module._glimra_wake && Module._glimra_wake();
    window.addEventListener('resize', wake);
    document.addEventListener('visibilitychange', wake);
});
// clang-format on

// Ends a rest: the next animation frame runs a frame.
void Wake() {
    if (!game || game->ended || !game->resting) return;
    game->resting = false;
    if (game->restTimer) emscripten_clear_timeout(game->restTimer);
    game->restTimer = 0;
    game->rested = static_cast<float>(std::max(0.0, (emscripten_get_now() - game->restStart) / 1000.0));
    emscripten_resume_main_loop();
}

// After a frame that showed nothing new, pauses the main loop until the next change is due (or an event comes).
void RestIfStill() {
    Engine& engine = *game->engine;
    const bool everyFrame =
        game->fixedStep || (game->runner && game->runner->status() == ScriptRunner::Status::Running);
    if (everyFrame || !game->backend->MayRest()) return;
    const double rest = engine.SecondsToNextChange();
    if (rest <= kFixedFrame) return;
    game->resting = true;
    game->restStart = emscripten_get_now();
    emscripten_pause_main_loop();
    if (rest != Engine::kNever)
        game->restTimer = emscripten_set_timeout([](void*) { Wake(); }, std::ceil(rest * 1000), nullptr);
}

// The game or its script has ended: what it wrote is committed and stored, and no frame runs again. The objects
// stay, so the page can still read the last state.
void EndGame() {
    game->ended = true;
    game->engine->prefs().Save();
    SyncIfCommitted();
    emscripten_cancel_main_loop();
}

void Frame() {
    if (!game || game->ended) return;
    Engine& engine = *game->engine;
    SdlBackend& backend = *game->backend;
    // The page itself is never closed from inside: a quit event only makes sure the last writes are stored.
    if (!backend.PumpEvents()) {
        engine.prefs().Save();
        SyncIfCommitted();
    }
    if (game->runner && engine.time().frameCount >= 2) {
        const ScriptRunner::Status s = game->runner->Step(engine);
        if (s == ScriptRunner::Status::Failed || s == ScriptRunner::Status::TimedOut) {
            std::fprintf(stderr, "%s\n", game->runner->error().Message().c_str());
            EndGame();
            return;
        }
        if (s == ScriptRunner::Status::Quit) {
            EndGame();
            return;
        }
    }
    const float measured = backend.MeasureFrameSeconds();
    engine.Frame(game->fixedStep ? kFixedFrame : measured, game->fixedStep ? 0 : std::min(game->rested, measured));
    game->rested = 0;
    if (engine.time().frameCount <= 2) MarkStartStage(engine.time().frameCount == 1 ? "frame1" : "frame2");
    if (engine.quitRequested()) {
        EndGame();
        return;
    }
    backend.Present();
    UpdateAccessibleLayer();
    UpdatePageLook();
    SyncIfCommitted();
    RestIfStill();
}

}  // namespace

void StartWebFrames(std::unique_ptr<SdlBackend> backend, std::unique_ptr<Engine> engine,
                    std::optional<ScriptRunner> runner, bool fixedStep) {
    game = new WebGame;
    game->backend = std::move(backend);
    game->engine = std::move(engine);
    game->runner = std::move(runner);
    game->fixedStep = fixedStep;
    game->syncedWrites = game->engine->prefs().WriteCount();
    ReadSystemPreferences();
    game->backend->MeasureFrameSeconds();  // the first frame's time counts from here
    // 0 frames a second: the browser's animation frames pace the game. Not simulating an endless loop lets main
    // return, with every object of the game on the heap.
    emscripten_set_main_loop(Frame, 0, false);
    // Every event the page sends the game (keys, pointers, touches, window changes) ends a rest.
    game->backend->WatchEvents([] { Wake(); });
    WakeOnPageChanges();
    // The first frame runs now rather than at the next animation frame: the splash is on the canvas as soon as
    // the game has started.
    Frame();
}

}  // namespace glimra

extern "C" {

EMSCRIPTEN_KEEPALIVE void glimra_flush() {
    if (!glimra::game) return;
    glimra::PrefStore& prefs = glimra::game->engine->prefs();
    // The page stores the folder itself right after: the next frame need not ask it again.
    if (prefs.Save()) glimra::game->syncedWrites = prefs.WriteCount();
}

EMSCRIPTEN_KEEPALIVE const char* glimra_dump() {
    if (!glimra::game) return "null";
    glimra::game->dumpText = glimra::DumpJson(glimra::DumpEngine(*glimra::game->engine), 2);
    return glimra::game->dumpText.c_str();
}

EMSCRIPTEN_KEEPALIVE void glimra_wake() { glimra::Wake(); }

EMSCRIPTEN_KEEPALIVE const char* glimra_canvas_to_css(double x, double y) {
    if (!glimra::game) return "null";
    const glimra::Vec2 p = glimra::game->backend->CanvasToWindow({static_cast<float>(x), static_cast<float>(y)});
    glimra::game->pointText = fmt::format("[{},{}]", p.x, p.y);
    return glimra::game->pointText.c_str();
}

EMSCRIPTEN_KEEPALIVE int glimra_access_activate(const char* id) {
    if (!glimra::game || !id) return 0;
    // The tap it makes is drawn in the next frame, whether or not the game was resting.
    glimra::Wake();
    return glimra::ActivateAccessible(*glimra::game->engine, id) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void glimra_system_preferences(int reduceMotion, int moreContrast) {
    if (!glimra::game) return;
    glimra::ApplySystemPreferences({reduceMotion != 0, moreContrast != 0});
    glimra::Wake();
}

}  // extern "C"
