#include "shell/splash_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/ads.h"

namespace glimra {

namespace {

constexpr double kStepSeconds = 0.05;
constexpr int kLastCountedPercent = 90;

}  // namespace

void splashScene::Start() {
    ads::ShowBanner();
    UpdateText(0);
    UpdateLoaderBarFill(0);
    StartCoroutine(LoadAsyncScene(sceneName));
}

void splashScene::UpdateText(int progress) {
    if (percentageText) percentageText->text = std::to_string(progress) + "%";
}

void splashScene::UpdateLoaderBarFill(float progress) {
    if (loadingFillImage) loadingFillImage->fillAmount = progress;
}

Routine splashScene::LoadAsyncScene(std::string sceneToLoad) {
    operation = engine().LoadSceneAsync(sceneToLoad);
    operation->allowSceneActivation = false;
    int percentage = 0;
    // The 0 % that Start wrote stays up for a step like every later figure, so the first frame shows it.
    co_await WaitForSeconds{kStepSeconds};
    while (!operation->isDone) {
        percentage = std::clamp(percentage + 1, 0, 100);
        UpdateText(percentage);
        UpdateLoaderBarFill(static_cast<float>(percentage) / 100.0f);
        if (percentage >= kLastCountedPercent) {
            UpdateText(100);
            UpdateLoaderBarFill(1);
            // A held load swaps in at the end of the frame that allows it; one frame at 100 % first, so the
            // full bar is seen.
            co_await NextFrame{};
            operation->allowSceneActivation = true;
            co_return;
        }
        co_await WaitForSeconds{kStepSeconds};
    }
}

void BacktoMainmenu::Sceneswitch() { engine().LoadScene(Menu); }

}  // namespace glimra
