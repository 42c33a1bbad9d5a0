#pragma once
// The back key: Escape on a desktop, the browser's back (the page turns it into Escape) and the device's back key.
// One press goes back one step, and the screens say what that step is with a BackStep on the object it belongs to:
// a panel's step closes the panel, a screen's own step leaves the screen.
//
// A step is in play while its object shows (active in the hierarchy). Of the steps in play, the one drawn on top
// takes the press: the last in hierarchy order, the objects that survive scene loads (ads, popups) above the scene.
// So a panel's step wins over the screen's behind it, and a card raised above another wins over that one. A step
// that blocks (a full-screen ad, the consent popup) makes every press do nothing while it shows, wherever it lies.
// The input router hands each back press of a frame to the step in play, after the frame's taps.

#include <functional>
#include <string_view>

#include "platform/object.h"
#include "platform/ref.h"

namespace glimra {

class Button;

class BackStep : public Component {
public:
    /// What a back press does: a tap on `button` when one is set (nothing while it is hidden or cannot be pressed),
    /// else `action`; with neither, nothing (the press is taken all the same).
    Ref<Button> button;
    std::function<void()> action;
    /// While this step shows, no back press does anything.
    bool blocks = false;

    /// Does what a press that reaches this step does; true when something ran.
    bool Run() const;

    const char* TypeName() const override { return "BackStep"; }
    void DumpFields(nlohmann::json& out) const override;
};

/// Back presses run `action` while `shown` shows and no step drawn above it is in play. `shown` keeps one step:
/// a second call replaces the first.
BackStep* SetBackStep(GameObject* shown, std::function<void()> action);

/// Back presses do what a tap on `button` does (its own click listeners, so whatever the button saves or asks of
/// the ads happens as on a tap), while `shown` shows. While the button is hidden or cannot be pressed, a press
/// that reaches this step does nothing.
BackStep* SetBackButton(GameObject* shown, Button* button);

/// As above, with the button of the object named `buttonName` under `shown` (a panel's close button). A panel
/// without one is a programmer's mistake: nothing is set then.
BackStep* SetBackButton(GameObject* shown, std::string_view buttonName);

/// Back presses call `operation` on `target`, for as long as it lives, while `shown` shows.
template <class T, class Owner>
BackStep* SetBackStep(GameObject* shown, T* target, void (Owner::*operation)()) {
    return SetBackStep(shown, [ref = Ref<T>(target), operation] {
        if (T* t = ref.get()) (t->*operation)();
    });
}

/// No back press does anything while `cover` shows.
BackStep* BlockBack(GameObject* cover);

/// The step a back press under `roots` (drawn in order, the last on top) goes to now; nullptr when no step is in
/// play or a blocking one shows.
BackStep* ActiveBackStep(GameObject* const* roots, int rootCount);

/// One back press: runs the action of the step in play. True when an action ran.
bool PressBack(GameObject* const* roots, int rootCount);

}  // namespace glimra
