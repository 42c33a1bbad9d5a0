#pragma once
// The toast service: one short message at a time that slides up from below the screen into its resting place,
// stays for a while and slides back down while fading out, its text coloured by its kind. One instance lives on
// the toast panel for the whole run; a later copy removes itself when created.
//
// Where it rests. The panel's usual place is its anchored position (0, 0). A toast never hides something the
// player could press: when a control of the screen lies under the usual place, the toast rests at the nearest
// height where it covers none (the open panel's buttons, the on-screen keyboard and the ad views included).

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace glimra {

class ToastManager : public Behaviour {
public:
    /// What a toast says about itself: its text is green, yellow or red.
    enum class MessageType { Simple = 0, Warning = 1, Error = 2 };

    /// The text label of the toast.
    Ref<Text> textMessage;
    /// The fade group of the toast panel; its alpha fades the whole panel.
    Ref<CanvasGroup> canvasGroup;
    /// The rectangle of the toast panel; its anchored position is animated, (0, 0) being the usual resting place.
    Ref<RectTransform> messageRect;
    /// Seconds a toast stays in place when no time of its own is given.
    float defaultDisplayTime = 2;

    /// Shows `message` coloured by `messageType` for `displayTime` seconds of unscaled time (not more than 0, or
    /// not a number: `defaultDisplayTime`), plus half a second each to slide in and out. A toast still on screen
    /// gives way at once: its timeline ends, and the new one starts from below and stays its full time.
    void ShowToast(const std::string& message, MessageType messageType, float displayTime = 0);

    /// The panel's anchored y from which a toast slides in and to which it slides out: minus half the screen
    /// height in pixels (integer division).
    static float HiddenY();

    /// The anchored y at which the panel would rest on the screen as it is now: 0 (the usual place) when that
    /// covers no control, otherwise the nearest height that covers none and keeps the card on the canvas; 0 again
    /// when there is no such height.
    float RestingY();

    /// The vertical shift (canvas units, up is positive) nearest 0 that keeps `card` at least `gap` away from
    /// every rect of `controls` it shares columns with and inside `canvas` shrunk by `gap`; on a tie the upward
    /// one. 0 when no shift clears them all.
    static float ClearShift(const Rect& card, const std::vector<Rect>& controls, const Rect& canvas, float gap);
    /// Canvas rects of the controls a toast must leave free: the buttons, interactable and enabled, of active
    /// objects in the current scene and on the persistent root whose canvas groups take presses, each cut to
    /// the masks above it. The subtree of `skip` is left out.
    static std::vector<Rect> ControlRects(const GameObject* skip);

    const char* TypeName() const override { return "ToastManager"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The running toast's timeline; ended when the next toast starts.
    Tween timeline_;
    // True while the toast holds still in its resting place (between its slide in and its slide out).
    bool resting_ = false;
    // The tree's structure version when the resting place was last checked, and how many frames are left to
    // check it again: a change is checked in its own frame and once more after the layouts have run.
    uint64_t checkedVersion_ = 0;
    int checksLeft_ = 0;
};

/// The live engine's toast service: the first toast panel that woke on it and still lives; nullptr when none runs.
ToastManager* ToastService();

}  // namespace glimra
