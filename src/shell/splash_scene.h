#pragma once
// The splash: a fixed-pace loading count over the main menu's background load.

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

/// Counts 0 % to 89 % at 0.05 s steps of game time, then shows 100 % and lets the menu, loaded in the
/// background meanwhile, replace the splash: the full bar comes on the first frame at or after 4.45 s of game time
/// since the splash started, at any refresh rate, however fast the menu loads. A tap ends the wait: once the menu
/// has loaded (at once when it already has), the bar shows full and the menu replaces the splash. With motion
/// reduced it shows only whole quarters (0 %, 25 %, 50 %, 75 %, then 100 %) and the frame loop rests between them.
class SplashScene : public Behaviour {
public:
    /// The percentage label and the bar (fill amount 0..1); either may be absent.
    Ref<Text> percentageText;
    Ref<Image> loadingFillImage;
    /// The background load, held back from activation until the count is done; empty before it starts.
    std::shared_ptr<AsyncOperation> operation;

    /// Shows `progress` (0..100) followed by "%".
    void UpdateText(int progress);
    /// Sets the bar's fill amount to `progress` (0..1).
    void UpdateLoaderBarFill(float progress);
    /// The loading count, stepped on the game clock; it ends once it has allowed the scene to replace the splash.
    Routine LoadAsyncScene(std::string sceneToLoad);

    const char* TypeName() const override { return "splashScene"; }

protected:
    void Start() override;
    void Update() override;

private:
    /// The player tapped: the menu comes as soon as it has loaded.
    bool tapped_ = false;
    /// After a tap, the full bar has been shown for a frame.
    bool fullShown_ = false;
};

}  // namespace glimra
