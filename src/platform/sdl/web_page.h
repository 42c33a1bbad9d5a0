#pragma once
// The page around the game in the browser: the canvas element's size, web pages in new tabs, and the marks the
// page reads. Internal to the SDL backend; only the web build has these.

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

#include "platform/application.h"

struct SDL_Window;

namespace glimra {

/// Keeps the window in step with the page; cheap when nothing changed, called at the start of every frame:
/// - gives the canvas element as many pixels as it covers on the device's screen (its CSS size times the device's
///   pixel ratio), but no more than the game's canvas can use: beyond one pixel per canvas unit the picture would
///   only be stretched. The SDL window takes the same size, and SDL reports the change as a window event as it
///   does for a window resized on the desktop;
/// - (once) makes sure SDL's mouse is where each press and release happens: SDL takes a button's position from the
///   last mouse motion, and a press may come without one (a click sent by a script).
void FollowPage(SDL_Window* window);

/// The most device pixels per CSS pixel the canvas takes from now on (FollowPage applies it). A picture the
/// processor draws costs in proportion to its pixels: drawn that way, the game asks for at most two per CSS pixel
/// and the browser scales the canvas up to the screen. On a 3x phone that is under half the pixels to draw and to
/// copy to the screen on every frame, and the game's large letters stay sharp. Drawn by a graphics chip, the
/// canvas takes all the pixels the screen has.
void SetMaxPixelRatio(double ratio);

/// The canvas element's size in CSS pixels; false when the page has no canvas or it is not laid out.
bool CanvasCssSize(double* width, double* height);

/// Calls `open` once, inside the handler of the player's first touch, click or key on the page: a browser lets a
/// page start sound only there.
void OnFirstGesture(std::function<void()> open);

/// Opens `url` in a new tab, with no way back to this page from it.
void OpenInNewTab(const std::string& url);

/// Puts `text` on the clipboard through the browser (asynchronously; a refusal is written to the console). False
/// when the page has no clipboard to write to (an insecure origin or an old browser).
bool WriteClipboard(const std::string& text);

/// Leaves the page as the browser's back would, through the page's own script (GlimraPage.leave): to the page the
/// player came from, or, with none behind, closing the window or saying the game can now be closed.
void LeaveWebPage();

/// Shares `text` through the page's own script (GlimraPage.share): the browser's share sheet where it has one, else
/// the clipboard; the page's own address ends the text. `done` runs with the outcome once the browser answers.
void ShareThroughPage(const std::string& text, std::function<void(ShareOutcome)> done);

/// True when the browser asks for a dark colour scheme (`prefers-color-scheme: dark`).
bool PagePrefersDark();

/// Puts the picture SDL's software renderer drew into `window`'s surface on the canvas, in one pass over its
/// pixels and one copy by the browser (SDL's own present copies the pixels in script, then sets each one's alpha
/// there). False, with nothing shown, when the surface or the canvas is not as this expects: the caller then
/// presents through SDL.
bool PutWindowSurfaceOnCanvas(SDL_Window* window);

/// Sets `Module.glimraFirstPresent` to the page's clock (performance.now(), milliseconds) once the first frame is
/// on the canvas.
void MarkFirstPresent();

}  // namespace glimra

#endif
