#include "shell/splash_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "core/player_settings.h"
#include "core/scene_names.h"
#include "platform/input.h"

namespace glimra {

namespace {

constexpr double kStepSeconds = 0.05;
constexpr int kLastCountedPercent = 90;
// With motion reduced the count shows only whole quarters.
constexpr int kCoarseStep = 25;

}  // namespace

void SplashScene::Start() {
    ads::ShowBanner();
    UpdateText(0);
    UpdateLoaderBarFill(0);
    StartCoroutine(LoadAsyncScene(kMainMenuSceneName));
}

void SplashScene::Update() {
    const Input& input = engine().input();
    // A tap meant for what covers the splash (the consent popup) does not skip it.
    for (int i = 0; i < input.eventCount && !engine().ScreenCovered(); ++i)
        if (input.events[i] && input.events[i]->kind == Input::PointerEvent::Kind::Up) tapped_ = true;
    // A load held back stands at 0.9: built, waiting only for its activation.
    if (!tapped_ || !operation || operation->allowSceneActivation || operation->progress < 0.9f) return;
    // As at the count's end: one frame shows the full bar, the next lets the menu in.
    if (!fullShown_) {
        UpdateText(100);
        UpdateLoaderBarFill(1);
        fullShown_ = true;
        return;
    }
    operation->allowSceneActivation = true;
}

void SplashScene::UpdateText(int progress) {
    if (percentageText) percentageText->text = std::to_string(progress) + "%";
}

void SplashScene::UpdateLoaderBarFill(float progress) {
    if (loadingFillImage) loadingFillImage->fillAmount = progress;
}

Routine SplashScene::LoadAsyncScene(std::string sceneToLoad) {
    operation = engine().LoadSceneAsync(sceneToLoad);
    operation->allowSceneActivation = false;
    operation->allowedWithinAFrame = true;  // by this routine's last step
    const int shownStep = MotionReduced() ? kCoarseStep : 1;
    int percentage = 0;
    // Step n is due 0.05 s x (n - 1) of game time after the start, counted on the game clock itself: a wait per
    // step would round every step up to whole frames (at 63 Hz each 0.05 s becomes four frames, 5.7 s in all).
    // Step 90 is due at 4.45 s, whatever the refresh rate; while game time stands still, so does the count.
    const double start = engine().time().time;
    // The 0 % that Start wrote is what the first frame shows; the first step comes with the next one.
    co_await NextFrame{};
    int steps = 0;
    for (;;) {
        const double counted = engine().time().time - start;
        const int due = 1 + static_cast<int>(std::floor(counted / kStepSeconds + 1e-6));
        for (; steps < due; ++steps) {
            if (operation->isDone) co_return;
            if (fullShown_) break;  // a tap has ended the count
            percentage = std::clamp(percentage + 1, 0, 100);
            const int shown = percentage / shownStep * shownStep;
            UpdateText(shown);
            UpdateLoaderBarFill(static_cast<float>(shown) / 100.0f);
            if (percentage >= kLastCountedPercent) {
                UpdateText(100);
                UpdateLoaderBarFill(1);
                // A held load swaps in at the end of the frame that allows it; one frame at 100 % first, so the
                // full bar is seen.
                co_await NextFrame{};
                operation->allowSceneActivation = true;
                co_return;
            }
        }
        if (shownStep == 1) {
            co_await NextFrame{};
            continue;
        }
        // Nothing shown changes before the step that reaches the next quarter (or the end): a rest until then.
        const int next = std::min((percentage / shownStep + 1) * shownStep, kLastCountedPercent);
        const double dueAt = start + kStepSeconds * (next - 1);
        co_await WaitForSeconds{std::max(0.0, dueAt - engine().time().time)};
    }
}

}  // namespace glimra
