#pragma once
// Input: keys that went down this frame, the pointer, and clicks, drags and back presses routed to widgets.

#include <array>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace glimra {

class GameObject;
class Button;
class ScrollRect;

enum class Key {
    A = 0,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Backspace,
    Return,
    /// Back one step: Escape, or the device's and the browser's back (see platform/back.h). No board types it.
    Back,
    Count
};

/// The key of a letter 'a'..'z' (either case).
inline Key KeyForLetter(char c) { return static_cast<Key>((c | 0x20) - 'a'); }

/// What the backend (or a script) fed in for the current frame.
class Input {
public:
    /// True when the key went down in this frame.
    bool GetKeyDown(Key k) const { return down_[static_cast<int>(k)]; }
    /// Every key that went down in this frame, in the order the presses arrived; a key pressed twice is there
    /// twice. Cleared by EndFrame.
    const std::vector<Key>& KeysDown() const { return presses_; }
    /// True while the pointer (mouse button or finger) is held.
    bool PointerHeld() const { return held_; }
    /// Pointer position in canvas units (y up), when known.
    Vec2 PointerPosition() const { return pos_; }

    // Fed by the backend before each frame.
    /// One key press; presses of a frame are kept in the order they are fed.
    void PressKey(Key k);
    void PointerDown(Vec2 canvasPos);
    void PointerMove(Vec2 canvasPos) { pos_ = canvasPos; }
    void PointerUp(Vec2 canvasPos);
    /// The mouse wheel turned by `notches` (positive away from the player: back towards the start of what
    /// scrolls) with the pointer at `canvasPos`.
    void Wheel(Vec2 canvasPos, float notches);
    /// True when anything was fed since the last EndFrame (the backend redraws then).
    bool HadInput() const { return hadInput_; }
    /// Forgets this frame's key downs.
    void EndFrame();

    struct PointerEvent {
        enum class Kind { Down, Up } kind;
        Vec2 pos;
    };
    std::array<std::optional<PointerEvent>, 8> events{};
    int eventCount = 0;

    struct WheelEvent {
        Vec2 pos;
        float notches;
    };
    /// The wheel turns of this frame, in order. Cleared by EndFrame.
    std::vector<WheelEvent> wheel;

private:
    std::array<bool, static_cast<int>(Key::Count)> down_{};
    std::vector<Key> presses_;
    bool held_ = false;
    bool hadInput_ = false;
    Vec2 pos_{};
};

/// Routes pointer events to the topmost widget under the pointer: a press on a button clicks it on release
/// over the same button; a drag over a scroll area scrolls it. A canvas group that is not interactable
/// swallows the press. A wheel turn scrolls the vertical scroll area under the pointer as a drag of
/// kWheelNotchUnits a notch would. Each back press goes to the back step in play (platform/back.h), after the taps.
class InputRouter {
public:
    /// Canvas units one notch of the wheel scrolls.
    static constexpr float kWheelNotchUnits = 120;
    /// Processes the frame's pointer events and back presses against the tree under `roots` (drawn in order,
    /// last on top).
    void Route(Input& input, GameObject* const* roots, int rootCount);
    /// The button that a press at `pos` would reach (nullptr when something that is not an interactable
    /// button lies on top there), and the object hit.
    static Button* ButtonAt(Vec2 pos, GameObject* const* roots, int rootCount, GameObject** hit = nullptr);
    /// True while something covers the screen under `roots`, so that the keys typed for it must not reach it: a
    /// cover that takes the back key (a panel, a card) or refuses it (a full-screen ad, the consent popup) shows.
    /// The screen's own back step is the first in play in hierarchy order; a step in play drawn above it belongs to
    /// a cover. Physical keys go to what lies on top, as the back key and the pointer do.
    static bool ScreenCovered(GameObject* const* roots, int rootCount);

private:
    Ref<Button> pressed_;
    Ref<ScrollRect> dragging_;
    Vec2 downPos_{}, lastPos_{};
    bool dragged_ = false;
};

}  // namespace glimra
