// The page around the game in the browser: the canvas's pixel size, new tabs, the first-frame mark.

#ifdef __EMSCRIPTEN__

#include "platform/sdl/web_page.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/engine.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/start_marks.h"

namespace glimra {

namespace {

constexpr const char* kCanvas = "#canvas";

double maxPixelRatio = 8;

}  // namespace

void SetMaxPixelRatio(double ratio) { maxPixelRatio = std::max(1.0, ratio); }

bool CanvasCssSize(double* width, double* height) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) return false;
    *width = w;
    *height = h;
    return true;
}

// clang-format off
// SDL takes a button's position from the last mouse motion it saw. A press or release where the mouse never moved
// to (a click sent by a script or a tool) first becomes a motion there: the document's listeners catch the event
// on its way down, before it reaches SDL's on the canvas.
EM_JS(void, MoveBeforePresses, (), {
    var last = null;
    document.addEventListener('mousemove', function(e) { last = [e.clientX, e.clientY]; }, true);
    function press(e) {
        var canvas = document.querySelector('#canvas');
        if (!canvas || (last && last[0] == e.clientX && last[1] == e.clientY)) return;
        canvas.dispatchEvent(new MouseEvent('mousemove', {clientX: e.clientX, clientY: e.clientY, bubbles: true}));
    }
    document.addEventListener('mousedown', press, true);
    document.addEventListener('mouseup', press, true);
});
// clang-format on

void FollowPage(SDL_Window* window) {
    if (!window) return;
    static bool following = false;
    if (!following) {
        following = true;
        MoveBeforePresses();
    }
    double cssW = 0, cssH = 0;
    if (!CanvasCssSize(&cssW, &cssH)) return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.25, maxPixelRatio);
    double w = cssW * ratio, h = cssH * ratio;
    // The painter letterboxes the canvas into the window: past a scale of 1 more pixels add nothing.
    const int fitW = static_cast<int>(w), fitH = static_cast<int>(h);
    const float scale = CanvasView::Fit(fitW, fitH, Engine::CanvasHeightFor(fitW, fitH)).scale;
    if (scale > 1) {
        w /= scale;
        h /= scale;
    }
    const int pixelsW = std::max(1, static_cast<int>(std::lround(w)));
    const int pixelsH = std::max(1, static_cast<int>(std::lround(h)));
    // Only a new size (the page resized or turned, or moved to a screen of another density) is passed on, and a
    // canvas whose pixels someone else changed is set right again.
    static int lastW = 0, lastH = 0;
    int elementW = 0, elementH = 0;
    emscripten_get_canvas_element_size(kCanvas, &elementW, &elementH);
    if (lastW == pixelsW && lastH == pixelsH && elementW == pixelsW && elementH == pixelsH) return;
    lastW = pixelsW;
    lastH = pixelsH;
    // SDL sets the element's pixel size to the window's (the window does not scale for the screen's density:
    // these are already the device's pixels) and leaves its CSS size, which is the page's, alone.
    SDL_SetWindowSize(window, pixelsW, pixelsH);
    emscripten_set_canvas_element_size(kCanvas, pixelsW, pixelsH);
}

// clang-format off
EM_JS(void, OpenTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
EM_JS(int, WriteClipboardText, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn('clipboard: ' + e); });
    return 1;
});
EM_JS(void, LeavePageByScript, (), {
    if (window.GlimraPage && window.GlimraPage.leave) window.GlimraPage.leave();
});
// Answers through glimra_share_done(id, outcome): 0 shared, 1 copied, 2 failed, 3 cancelled.
EM_JS(void, SharePageText, (int id, const char* text), {
    var answer = function(outcome) { if (Module._glimra_share_done) Module._glimra_share_done(id, outcome); };
    if (!window.GlimraPage || !window.GlimraPage.share) { answer(2); return; }
    window.GlimraPage.share(UTF8ToString(text)).then(answer, function() { answer(2); });
});
EM_JS(int, PrefersDarkScheme, (), {
    return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0;
});
EM_JS(void, MarkPresented, (), {
    Module.glimraFirstPresent = performance.now();
});
EM_JS(void, MarkStage, (const char* name), {
    (Module.glimraStages = Module.glimraStages || {})[UTF8ToString(name)] = performance.now();
});
// clang-format on

// clang-format off
// The canvas's own 2D context (opaque: every pixel put is), made on first use. The pixels are read where they lie
// in the program's memory; the browser copies them once.
EM_JS(int, PutCanvasPixels, (const void* pixels, int width, int height), {
    var canvas = Module.canvas;
    var put = Module.glimraCanvasPut;
    if (!put || put.canvas !== canvas) {
        var context = canvas ? canvas.getContext('2d', {alpha: false}) : null;
        if (!context) return 0;
        put = Module.glimraCanvasPut = {canvas: canvas, context: context};
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    put.context.putImageData(new ImageData(bytes, width, height), 0, 0);
    return 1;
});
// clang-format on

bool PutWindowSurfaceOnCanvas(SDL_Window* window) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // Red, green and blue in a pixel's first three bytes, as the canvas takes them, and no gap between rows.
    if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0 || surface->pitch != surface->w * 4 ||
        (surface->format->format != SDL_PIXELFORMAT_XBGR8888 && surface->format->format != SDL_PIXELFORMAT_ABGR8888))
        return false;
    // The fourth byte is the canvas's alpha, which the renderer leaves unset on a surface without one: opaque.
    auto* pixel = static_cast<uint32_t*>(surface->pixels);
    const size_t count = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
    for (size_t i = 0; i < count; ++i) pixel[i] |= 0xFF000000u;
    return PutCanvasPixels(surface->pixels, surface->w, surface->h) != 0;
}

bool WriteClipboard(const std::string& text) { return WriteClipboardText(text.c_str()) != 0; }

bool PagePrefersDark() { return PrefersDarkScheme() != 0; }

void LeaveWebPage() { LeavePageByScript(); }

namespace {

// The shares the page has not answered yet, by the number it was given.
std::map<int, std::function<void(ShareOutcome)>> pendingShares;
int lastShareId = 0;

}  // namespace

void ShareThroughPage(const std::string& text, std::function<void(ShareOutcome)> done) {
    const int id = ++lastShareId;
    pendingShares[id] = std::move(done);
    SharePageText(id, text.c_str());
}

namespace {

std::function<void()> firstGesture;

// A touch counts as the player's gesture when it ends; a click when it starts.
EM_BOOL Gesture(int, const void*, void*) {
    if (auto open = std::move(firstGesture)) {
        firstGesture = nullptr;
        open();
    }
    return EM_FALSE;  // the event goes on to SDL
}
EM_BOOL Touched(int type, const EmscriptenTouchEvent* e, void* data) { return Gesture(type, e, data); }
EM_BOOL Clicked(int type, const EmscriptenMouseEvent* e, void* data) { return Gesture(type, e, data); }
EM_BOOL Typed(int type, const EmscriptenKeyboardEvent* e, void* data) { return Gesture(type, e, data); }

}  // namespace

void OnFirstGesture(std::function<void()> open) {
    firstGesture = std::move(open);
    emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, Touched);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, Clicked);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, Typed);
}

void OpenInNewTab(const std::string& url) { OpenTab(url.c_str()); }

void MarkFirstPresent() { MarkPresented(); }

// Sets `Module.glimraStages[name]` to the page's clock.
void MarkStartStage(const char* name) { MarkStage(name); }

}  // namespace glimra

extern "C" EMSCRIPTEN_KEEPALIVE void glimra_share_done(int id, int outcome) {
    const auto found = glimra::pendingShares.find(id);
    if (found == glimra::pendingShares.end()) return;
    auto done = std::move(found->second);
    glimra::pendingShares.erase(found);
    constexpr glimra::ShareOutcome kOutcomes[] = {glimra::ShareOutcome::Shared, glimra::ShareOutcome::Copied,
                                                  glimra::ShareOutcome::Failed, glimra::ShareOutcome::Cancelled};
    if (done) done(outcome >= 0 && outcome < 4 ? kOutcomes[outcome] : glimra::ShareOutcome::Failed);
}

#endif
