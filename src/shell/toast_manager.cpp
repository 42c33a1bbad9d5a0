#include "shell/toast_manager.h"

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/tween.h"

namespace glimra {

namespace {

constexpr float kSlideSeconds = 0.5f;

}  // namespace

Ref<ToastManager> ToastManager::Instance;

void ToastManager::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
}

void ToastManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

float ToastManager::HiddenY() {
    // Integer division first: a screen of 1081 pixels hides the toast at -540.
    return -static_cast<float>(engine().app().ScreenHeight() / 2);
}

void ToastManager::ShowToast(const std::string& message, MessageType messageType, float displayTime) {
    if (Text* label = textMessage.get()) {
        label->text = message;
        switch (messageType) {
            case MessageType::Simple:
                label->color = Color(0, 1, 0, 1);
                break;
            case MessageType::Warning:
                label->color = Color(1, 0.92156863f, 0.015686275f, 1);
                break;
            case MessageType::Error:
                label->color = Color(1, 0, 0, 1);
                break;
            default:
                break;  // an unknown kind keeps the colour of the previous toast
        }
    }
    // Written this way round so that a NaN also falls back to the default.
    if (!(displayTime > 0)) displayTime = defaultDisplayTime;

    RectTransform* rect = messageRect.get();
    CanvasGroup* group = canvasGroup.get();
    const float startY = HiddenY();
    if (rect) rect->anchoredPosition = {0, startY};

    // A toast still running is left alone: both timelines drive the panel until each ends.
    TweenSequence timeline = Sequence();
    timeline.Append(AnchorPosTo(rect, {0, 0}, kSlideSeconds).SetEase(Ease::OutCubic))
        .Join(FadeTo(group, 1, kSlideSeconds))
        .AppendInterval(displayTime)
        .Append(AnchorPosTo(rect, {0, HiddenY()}, kSlideSeconds).SetEase(Ease::InCubic))
        .Insert(displayTime + kSlideSeconds, FadeTo(group, 0, kSlideSeconds));
    timeline.SetTarget(this);
}

void ToastManager::SetDefaultDisplayTime(float newDisplayTime) { defaultDisplayTime = newDisplayTime; }

void ToastManager::DumpFields(nlohmann::json& out) const {
    out["defaultDisplayTime"] = defaultDisplayTime;
    if (const CanvasGroup* group = canvasGroup.get()) out["alpha"] = group->alpha;
}

}  // namespace glimra
