// The SDL2 backend: the window and its renderer, the frame's events, drawing only what changed, pacing,
// screenshots, and the device services.
//
// Knobs for the benchmarks, read from the environment:
// - GLIMRA_DRAW_EVERY_FRAME=1 makes Present draw every frame, headless too (into the offscreen window), so the
//   cost of drawing can be measured; with GLIMRA_DRAW_FROM_FRAME=N it starts doing so at frame N.
// - GLIMRA_WINDOW_SIZE=WxH opens the window (or the offscreen one) at that size instead of the default (a size the
//   program's flags chose wins).
// - GLIMRA_FRAME_STATS=FILE appends to FILE the steady-clock time of the first presented frame
//   ("first-present SECONDS") and, at the end, how many frames ran and were presented, and the triangles drawn.

#include "platform/sdl/backend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/services.h"
#include "platform/sdl/web_page.h"

namespace glimra {

namespace {

constexpr uint64_t kTextIdleMs = 10000;  // a string not drawn for this long gives its texture back

bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == 0 ? n : fallback;
}

// SDL2_image's PNG writer. Only screenshots use it, so where the build names the library's shared object it is
// loaded on the first screenshot: the program starts without it and its image codecs.
using SavePng = int (*)(SDL_Surface*, const char*);
SavePng SavePngFunction() {
#if defined(__EMSCRIPTEN__)
    SDL_SetError("the web build takes no screenshots");
    return nullptr;
#elif defined(GLIMRA_IMAGE_SONAME)
    static SavePng fn = [] {
        void* lib = SDL_LoadObject(GLIMRA_IMAGE_SONAME);
        return lib ? reinterpret_cast<SavePng>(SDL_LoadFunction(lib, "IMG_SavePNG")) : nullptr;
    }();
    return fn;
#else
    return IMG_SavePNG;
#endif
}

// Whether `renderer` draws through OpenGL on a rasteriser that runs on the processor (Mesa's llvmpipe and
// softpipe, or another "software" one). GLIMRA_KEEP_GL=1 keeps such a renderer all the same.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return false;
    if (EnvFlag("GLIMRA_KEEP_GL") || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
           lower.find("software") != std::string::npos;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether OpenGL can only rasterise on the processor here, known without making a renderer: Mesa told to, or no
// graphics device for it to use (a machine or container without a graphics chip). Where there is a device, only a
// renderer made on it says (RasterisesInSoftware).
bool GlSurelyInSoftware() {
    if (EnvFlag("LIBGL_ALWAYS_SOFTWARE")) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
    }
    return !std::filesystem::exists("/dev/nvidia0", ec);
}
#else
bool GlSurelyInSoftware() { return false; }
#endif

#ifdef __EMSCRIPTEN__
// Device pixels per CSS pixel of a canvas the processor draws (see SetMaxPixelRatio).
constexpr double kSoftwarePixelRatio = 2;

// clang-format off
// Whether the page found that this browser draws WebGL on the processor (see web/glimra-page.js); a page that did
// not say gets WebGL.
EM_JS(int, PageSaysWebGlInSoftware, (), {
    return Module.glimraWebGlInSoftware === true ? 1 : 0;
});
// clang-format on
#endif

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<Key> KeyOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return KeyForLetter(static_cast<char>('a' + (sym - SDLK_a)));
    switch (sym) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Return;
        default:
            return std::nullopt;
    }
}

class SdlBackendImpl final : public SdlBackend {
public:
    SdlBackendImpl(const BackendOptions& options, Engine& engine) : options_(options), engine_(engine) {}
    ~SdlBackendImpl() override;

    bool Open(std::string* error);

    bool PumpEvents() override;
    void Present(bool force) override;
    float MeasureFrameSeconds() override;
    void WaitForNextFrame(bool fixedStep, double restSeconds) override;
    float RestedSeconds() const override { return rested_; }
    void WatchEvents(std::function<void()> fn) override {
        if (!eventWatch_) SDL_AddEventWatch(&SdlBackendImpl::OnEvent, this);
        eventWatch_ = std::move(fn);
    }
    bool MayRest() const override { return !options_.headless && !presentedThisFrame_ && !dirty_ && pending_.empty(); }
    bool Screenshot(const std::string& pngPath, std::string* error) override;
    std::unique_ptr<AudioBackend> MakeAudio() override;
    std::unique_ptr<Application> MakeApplication() override {
        return MakeSdlApplication(engine_, window_, options_.headless);
    }
    std::vector<std::string> PreferredLocales() override { return SdlPreferredLocales(); }
    Vec2 CanvasToWindow(Vec2 canvas) const override;

private:
    bool Fail(std::string* error, const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    }
    void Handle(const SDL_Event& ev, bool* open);
    // Gives the engine the window's shape, so the canvas takes its height.
    void TakeWindowShape();
    Vec2 WindowToCanvas(float x, float y) const;

    void AppendStats(const std::string& line) const;
    static int OnEvent(void* self, SDL_Event*) {
        if (auto& fn = static_cast<SdlBackendImpl*>(self)->eventWatch_) fn();
        return 0;
    }

    BackendOptions options_;
    Engine& engine_;
    bool drawEveryFrame_ = false;
    long drawFromFrame_ = 0;
    std::string statsPath_;
    long framesPresented_ = 0;
    long framesPumped_ = 0;
    double openedAt_ = 0;
    bool videoUp_ = false, ttfUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool putOnCanvas_ = false;  // on the web, the software renderer's picture goes to the canvas by the game's way
    Fonts fonts_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Painter> painter_;
    DrawList list_;
    std::weak_ptr<AudioOpener> audioOpener_;  // the player's, until its device is open
    std::function<void()> eventWatch_;

    // Screenshots: a canvas-sized surface (opaque, so the PNG is too) with a software renderer of its own, made on
    // first use.
    SDL_Surface* shotSurface_ = nullptr;
    SDL_Renderer* shotRenderer_ = nullptr;
    std::unique_ptr<TextCache> shotText_;
    std::unique_ptr<Painter> shotPainter_;

    // What decides whether the next Present draws.
    uint64_t lastHash_ = 0;
    float lastCanvasHeight_ = 0;
    bool shownOnce_ = false;
    bool dirty_ = true;  // exposed, resized or textures lost since the last drawing
    bool presentedThisFrame_ = false;
    uint64_t lastSweepMs_ = 0;

    // Pacing.
    uint64_t lastMeasure_ = 0;
    std::optional<FramePacing> pacing_;
    std::vector<SDL_Event> pending_;  // events taken while waiting, handled by the next PumpEvents
    float rested_ = 0;

    // The pointer: the mouse, or the first finger down.
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
};

bool SdlBackendImpl::Open(std::string* error) {
    openedAt_ = SteadySeconds();
    drawEveryFrame_ = EnvFlag("GLIMRA_DRAW_EVERY_FRAME");
    drawFromFrame_ = EnvLong("GLIMRA_DRAW_FROM_FRAME", 0);
    if (const char* stats = std::getenv("GLIMRA_FRAME_STATS")) statsPath_ = stats;
    if (!options_.windowSizeChosen)
        if (const char* size = std::getenv("GLIMRA_WINDOW_SIZE"))
            ParseWindowSize(size, &options_.windowWidth, &options_.windowHeight);
    if (options_.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Without this SDL backs the offscreen window with software OpenGL: a dozen threads and 100 MB.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "cannot start SDL video");
    videoUp_ = true;
#ifndef __EMSCRIPTEN__
    // With no display SDL falls back to a driver that shows nothing: a window nobody can see would run until
    // killed. Only --headless asks for that.
    if (!options_.headless) {
        const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            if (error) *error = "no display: use --headless";
            return false;
        }
    }
#endif

    Uint32 flags = options_.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas element; FollowPage gives the window its size in the device's pixels.
    flags = 0;
#endif
    window_ = SDL_CreateWindow("Glimra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                               options_.windowHeight, flags);
    if (!window_) return Fail(error, "cannot open the window");

#ifdef __EMSCRIPTEN__
    // The window takes the page's size before anything is drawn into it, so the first frame resizes nothing.
    const bool softwareCanvas = PageSaysWebGlInSoftware() != 0;
    if (softwareCanvas) SetMaxPixelRatio(kSoftwarePixelRatio);
    FollowPage(window_);
    constexpr bool web = true;
#else
    const bool softwareCanvas = false;
    constexpr bool web = false;
#endif
    if (options_.headless) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        // WebGL drawn by the processor (a browser without a graphics chip, or one that refuses it) costs more to
        // start, and to draw a 2D screen with, than SDL's software renderer, whose picture the canvas shows as is.
        // So does OpenGL on the processor (below): where that is sure beforehand, no OpenGL renderer is made at all.
        const bool glInSoftware = !EnvFlag("GLIMRA_KEEP_GL") && GlSurelyInSoftware();
        if (glInSoftware) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        if (!softwareCanvas && !glInSoftware)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ && RasterisesInSoftware(renderer_)) {
            // OpenGL on a software rasteriser (a machine without a graphics chip) costs more for a 2D screen than
            // SDL's own software renderer, whose window surface then goes straight to the display.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
#ifdef __EMSCRIPTEN__
            SetMaxPixelRatio(kSoftwarePixelRatio);
            FollowPage(window_);
#endif
        }
        // In the browser the animation frames pace the game: SDL's stand-in for a display's vsync would only wait,
        // busy, inside a present.
        const Uint32 softwareVsync = web ? 0 : SDL_RENDERER_PRESENTVSYNC;
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | softwareVsync);
        SDL_SetWindowMinimumSize(window_, static_cast<int>(kCanvasWidth) / 8, static_cast<int>(kCanvasMinHeight) / 8);
    }
    if (!renderer_) return Fail(error, "cannot create a renderer");
    TakeWindowShape();
    SDL_RendererInfo info;
    bool software = options_.headless;
    bool drawsOnWindowSurface = false;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        drawsOnWindowSurface = std::strcmp(info.name, "software") == 0;
        vsync_ = !options_.headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software = software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        putOnCanvas_ = web && !options_.headless && drawsOnWindowSurface;
        engine_.log().Info(std::string("renderer: ") + info.name + (vsync_ ? ", vsync" : ""));
    }

    MarkStartStage("renderer");
    if (TTF_Init() != 0) return Fail(error, "cannot start SDL_ttf");
    ttfUp_ = true;
    const std::string regular = engine_.resources().PathOf("fonts/DejaVuSans.ttf");
    const std::string bold = engine_.resources().PathOf("fonts/DejaVuSans-Bold.ttf");
    fonts_.regular = TTF_OpenFont(regular.c_str(), 48);
    if (!fonts_.regular) return Fail(error, "cannot open the font " + regular);
    fonts_.regularSize = 48;
    fonts_.bold = TTF_OpenFont(bold.c_str(), 48);
    if (fonts_.bold)
        fonts_.boldSize = 48;
    else
        engine_.log().Warning("cannot open the font " + bold + "; bold text is drawn emboldened");
#ifdef __EMSCRIPTEN__
    // The game's letters are large and the browser scales the canvas: the font's own hinting programs would only
    // cost the first frames their interpretation.
    for (TTF_Font* font : {fonts_.regular, fonts_.bold})
        if (font) TTF_SetFontHinting(font, TTF_HINTING_NONE);
#endif
    text_ = std::make_unique<TextCache>(renderer_, &fonts_);
    // SDL's software renderer draws into the window's surface, whose format may not be the display's (in the
    // browser it is blue, green, red): the painter makes its pictures in the format they are copied into.
    Uint32 targetFormat = SDL_GetWindowPixelFormat(window_);
    if (drawsOnWindowSurface)
        if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) targetFormat = surface->format->format;
    painter_ = std::make_unique<Painter>(renderer_, text_.get(), software, targetFormat);

    // A word game is read, not watched: the screen stays awake until the game says otherwise.
    SDL_DisableScreenSaver();
    // Letters come from key presses; no text-input method is wanted.
    SDL_StopTextInput();
    lastMeasure_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlBackendImpl::AppendStats(const std::string& line) const {
    if (statsPath_.empty()) return;
    if (FILE* f = std::fopen(statsPath_.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

SdlBackendImpl::~SdlBackendImpl() {
    if (eventWatch_) SDL_DelEventWatch(&SdlBackendImpl::OnEvent, this);
    if (!statsPath_.empty() && painter_) {
        const Painter::Stats& st = painter_->stats();
        char line[256];
        std::snprintf(line, sizeof line, "frames %ld presented %ld seconds %.3f triangles %llu blended %llu",
                      framesPumped_, framesPresented_, SteadySeconds() - openedAt_,
                      static_cast<unsigned long long>(st.triangles),
                      static_cast<unsigned long long>(st.blendedTriangles));
        AppendStats(line);
    }
    shotPainter_.reset();
    shotText_.reset();
    if (shotRenderer_) SDL_DestroyRenderer(shotRenderer_);
    if (shotSurface_) SDL_FreeSurface(shotSurface_);
    painter_.reset();
    text_.reset();
    if (fonts_.bold) TTF_CloseFont(fonts_.bold);
    if (fonts_.regular) TTF_CloseFont(fonts_.regular);
    if (ttfUp_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The audio player may still hold its own part of SDL; the last one out shuts SDL down.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Vec2 SdlBackendImpl::WindowToCanvas(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return CanvasView::Fit(w, h, engine_.canvasHeight()).ToCanvas(x, y);
}

void SdlBackendImpl::TakeWindowShape() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) engine_.SetScreenSize(w, h);
}

Vec2 SdlBackendImpl::CanvasToWindow(Vec2 canvas) const {
    // Where the painter puts the point, in the renderer's pixels, then in the window's units.
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
    SDL_GetWindowSize(window_, &windowW, &windowH);
    double unitsW = windowW, unitsH = windowH;
#ifdef __EMSCRIPTEN__
    CanvasCssSize(&unitsW, &unitsH);
#endif
    if (pixelsW <= 0 || pixelsH <= 0) return canvas;
    const SDL_FPoint p = CanvasView::Fit(pixelsW, pixelsH, engine_.canvasHeight()).ToPixel(canvas);
    return {static_cast<float>(p.x * unitsW / pixelsW), static_cast<float>(p.y * unitsH / pixelsH)};
}

bool SdlBackendImpl::PumpEvents() {
    bool open = true;
    ++framesPumped_;
#ifdef __EMSCRIPTEN__
    FollowPage(window_);
#endif
    // Events taken while waiting for the frame come first, in the order they arrived.
    std::vector<SDL_Event> early;
    early.swap(pending_);
    for (const SDL_Event& ev : early) Handle(ev, &open);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev, &open);
    return open;
}

void SdlBackendImpl::Handle(const SDL_Event& ev, bool* open) {
    Input& input = engine_.input();
    switch (ev.type) {
        case SDL_QUIT:
            *open = false;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    *open = false;
                    break;
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // A new shape may make the canvas taller or shorter; the layout follows in this frame.
                    TakeWindowShape();
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    dirty_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            text_->Clear();
            painter_->DropTextures();
            if (shotText_) shotText_->Clear();
            dirty_ = true;
            break;
        case SDL_KEYDOWN:
            // A held key does not type again: each press is one letter.
            if (!ev.key.repeat) {
                // Back by its place on the keyboard, whatever the layout; the phone's back key arrives as AC_BACK.
                const SDL_Scancode code = ev.key.keysym.scancode;
                if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
                    input.PressKey(Key::Back);
                } else if (auto key = KeyOf(ev.key.keysym.sym)) {
                    input.PressKey(*key);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse clicks; those come through the finger events.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || fingerHeld_) break;
            mouseHeld_ = true;
            input.PointerDown(WindowToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            input.PointerUp(WindowToCanvas(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) break;
            input.PointerMove(WindowToCanvas(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                // Notches away from the player are positive, whichever way the system turns the wheel.
#if SDL_VERSION_ATLEAST(2, 0, 18)
            const float turned = ev.wheel.preciseY;
#else
            const float turned = static_cast<float>(ev.wheel.y);
#endif
            const float notches = turned * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            input.Wheel(WindowToCanvas(static_cast<float>(x), static_cast<float>(y)), notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (mouseHeld_) break;
            const bool down = ev.type == SDL_FINGERDOWN;
            if (down && fingerHeld_) break;  // one pointer: later fingers are ignored
            if (!down && (!fingerHeld_ || ev.tfinger.fingerId != finger_)) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const Vec2 p = WindowToCanvas(ev.tfinger.x * w, ev.tfinger.y * h);
            if (down) {
                fingerHeld_ = true;
                finger_ = ev.tfinger.fingerId;
                input.PointerDown(p);
            } else if (ev.type == SDL_FINGERMOTION) {
                input.PointerMove(p);
            } else {
                fingerHeld_ = false;
                input.PointerUp(p);
            }
            break;
        }
        default:
            break;
    }
}

void SdlBackendImpl::Present(bool force) {
    presentedThisFrame_ = false;
    const bool drawAll = drawEveryFrame_ && engine_.time().frameCount >= drawFromFrame_;
    if (options_.headless && !drawAll) return;

    BuildDrawList(engine_, list_);
    // Only a different picture is drawn: a running tween or a tap that changes nothing on screen costs nothing.
    // A canvas of another height maps to the window anew, even where the list itself came out the same.
    const float canvasHeight = engine_.canvasHeight();
    const bool needed =
        force || drawAll || dirty_ || !shownOnce_ || list_.hash != lastHash_ || canvasHeight != lastCanvasHeight_;
    if (!needed) return;

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    painter_->Draw(list_, CanvasView::Fit(w, h, canvasHeight));
#ifdef __EMSCRIPTEN__
    SDL_RenderFlush(renderer_);
    if (framesPresented_ == 0) MarkStartStage("drawn");
    putOnCanvas_ = putOnCanvas_ && PutWindowSurfaceOnCanvas(window_);
    if (!putOnCanvas_) SDL_RenderPresent(renderer_);
#else
    SDL_RenderPresent(renderer_);
#endif
    lastHash_ = list_.hash;
    lastCanvasHeight_ = canvasHeight;
    shownOnce_ = true;
    dirty_ = false;
    presentedThisFrame_ = true;
    if (++framesPresented_ == 1) {
        if (!statsPath_.empty()) {
            char line[64];
            std::snprintf(line, sizeof line, "first-present %.6f", SteadySeconds());
            AppendStats(line);
        }
#ifdef __EMSCRIPTEN__
        MarkFirstPresent();
#else
        if (auto opener = audioOpener_.lock()) opener->Open();
#endif
    }

    const uint64_t now = SDL_GetTicks64();
    if (now - lastSweepMs_ > 2000) {
        lastSweepMs_ = now;
        text_->Sweep(kTextIdleMs);
        if (shotText_) shotText_->Sweep(kTextIdleMs);
    }
}

float SdlBackendImpl::MeasureFrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(now - lastMeasure_) / SDL_GetPerformanceFrequency());
    lastMeasure_ = now;
    return seconds;
}

void SdlBackendImpl::WaitForNextFrame(bool fixedStep, double restSeconds) {
    rested_ = 0;
    if (fixedStep) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    auto seconds = [freq](uint64_t counter) { return static_cast<double>(counter) / static_cast<double>(freq); };
    if (!pacing_) pacing_.emplace(vsync_, seconds(lastMeasure_));
    const bool pacedBefore = pacing_->displayPaces();
    const double due = pacing_->Due(seconds(SDL_GetPerformanceCounter()), presentedThisFrame_);
    if (pacedBefore && !pacing_->displayPaces())
        engine_.log().Info("the renderer's present does not wait for the display: pacing to 60 frames a second");
    double now = seconds(SDL_GetPerformanceCounter());
    // A still screen: nothing to draw before the rest is over or an event comes, and the event is drawn at once.
    if (MayRest() && restSeconds > FramePacing::kPeriod) {
        const double restStart = now;
        SDL_Event ev;
        bool woken = false;
        if (restSeconds == Engine::kNever) {
            woken = SDL_WaitEvent(&ev) != 0;
        } else {
            // Rounded up: waking before the due time would build a frame for nothing.
            const double ms = std::ceil(restSeconds * 1000);
            woken = SDL_WaitEventTimeout(&ev, ms < 1e9 ? static_cast<int>(ms) : 1000000000) != 0;
        }
        if (woken) pending_.push_back(ev);
        now = seconds(SDL_GetPerformanceCounter());
        rested_ = static_cast<float>(std::max(0.0, now - std::max(restStart, due)));
        pacing_->Woke(now);
        return;
    }
    while (now < due) {
        const int ms = static_cast<int>((due - now) * 1000);
        if (ms <= 0) break;
        if (options_.headless) {
            SDL_Delay(static_cast<Uint32>(ms));
        } else {
            // Sleeps until the time is up or an event arrives; an event is kept for the next frame.
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, ms)) pending_.push_back(ev);
        }
        now = seconds(SDL_GetPerformanceCounter());
    }
    pacing_->Woke(now);
}

bool SdlBackendImpl::Screenshot(const std::string& pngPath, std::string* error) {
    // The window as the player sees it, at one pixel per canvas unit: the bars beside the canvas included.
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const float canvasHeight = engine_.canvasHeight();
    const SDL_Point size = CanvasView::ShotSize(windowW, windowH, canvasHeight);
    if (shotSurface_ && (shotSurface_->w != size.x || shotSurface_->h != size.y)) {
        shotPainter_.reset();
        shotText_.reset();
        SDL_DestroyRenderer(shotRenderer_);
        shotRenderer_ = nullptr;
        SDL_FreeSurface(shotSurface_);
        shotSurface_ = nullptr;
    }
    if (!shotSurface_) {
        shotSurface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888);
        if (!shotSurface_) return Fail(error, "cannot make the screenshot's surface");
        shotRenderer_ = SDL_CreateSoftwareRenderer(shotSurface_);
        if (!shotRenderer_) {
            SDL_FreeSurface(shotSurface_);
            shotSurface_ = nullptr;
            return Fail(error, "cannot draw the screenshot");
        }
        shotText_ = std::make_unique<TextCache>(shotRenderer_, &fonts_);
        shotPainter_ = std::make_unique<Painter>(shotRenderer_, shotText_.get(), true, shotSurface_->format->format);
    }
    BuildDrawList(engine_, list_);
    shotPainter_->Draw(list_, CanvasView::Fit(size.x, size.y, canvasHeight));
    SDL_RenderFlush(shotRenderer_);
    auto savePng = SavePngFunction();
    if (!savePng) {
        if (error) *error = "cannot write " + pngPath + ": no PNG writer: " + SDL_GetError();
        return false;
    }
    if (savePng(shotSurface_, pngPath.c_str()) != 0) {
        if (error) *error = "cannot write " + pngPath + ": " + SDL_GetError();
        return false;
    }
    return true;
}

std::unique_ptr<AudioBackend> SdlBackendImpl::MakeAudio() {
    if (options_.mute) return MakeSilentAudio();
    // The device opens after the first frame is presented (see Present), off the way to the first picture.
    auto audio = MakeLateMixerAudio(engine_, &audioOpener_);
#ifdef __EMSCRIPTEN__
    // A browser lets a page make sound only from the player's first gesture on.
    OnFirstGesture([opener = audioOpener_] {
        if (auto o = opener.lock()) o->Open();
    });
#endif
    return audio;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int* width, int* height) {
    // Digits only on both sides: no sign, no spaces, nothing after the height.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto side = [](std::string_view digits, int* out) {
        if (digits.empty() || digits.size() > 5) return false;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < kMinWindowSide || n > kMaxWindowSide) return false;
        *out = n;
        return true;
    };
    int w = 0, h = 0;
    if (!side(text.substr(0, x), &w) || !side(text.substr(x + 1), &h)) return false;
    *width = w;
    *height = h;
    return true;
}

#ifndef __EMSCRIPTEN__
void MarkStartStage(const char*) {}  // the web build's is in web_page.cpp
#endif

std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, Engine& engine, std::string* error) {
    auto backend = std::make_unique<SdlBackendImpl>(options, engine);
    if (!backend->Open(error)) return nullptr;
    return backend;
}

}  // namespace glimra
