#pragma once
// The toast service: one short message at a time that slides up from below the screen into its resting place,
// stays for a while and slides back down while fading out, its text coloured by its kind. One instance lives on
// the toast panel for the whole run; a later copy removes itself when created.

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class ToastManager : public Behaviour {
public:
    /// What a toast says about itself: its text is green, yellow or red.
    enum class MessageType { Simple = 0, Warning = 1, Error = 2 };

    /// The live toast service; empty until the first toast panel wakes.
    static Ref<ToastManager> Instance;

    /// The text label of the toast.
    Ref<Text> textMessage;
    /// The fade group of the toast panel; its alpha fades the whole panel.
    Ref<CanvasGroup> canvasGroup;
    /// The rectangle of the toast panel; its anchored position is animated, (0, 0) being the resting place.
    Ref<RectTransform> messageRect;
    /// Seconds a toast stays in place when no time of its own is given.
    float defaultDisplayTime = 2;

    /// Shows `message` coloured by `messageType` for `displayTime` seconds of unscaled time (not more than 0, or
    /// not a number: `defaultDisplayTime`), plus half a second each to slide in and out. A toast still on screen
    /// is not stopped: the new text and colour show at once and both timelines drive the panel until each ends.
    void ShowToast(const std::string& message, MessageType messageType, float displayTime = 0);
    /// Sets `defaultDisplayTime` to `newDisplayTime` seconds (taken as given).
    void SetDefaultDisplayTime(float newDisplayTime);

    /// The panel's anchored y from which a toast slides in and to which it slides out: minus half the screen
    /// height in pixels (integer division).
    static float HiddenY();

    const char* TypeName() const override { return "ToastManager"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace glimra
