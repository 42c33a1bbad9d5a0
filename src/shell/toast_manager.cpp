#include "shell/toast_manager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/space.h"

namespace glimra {

namespace {

constexpr float kSlideSeconds = 0.5f;
// Canvas units kept free between the card and any control, and between the card and the canvas's edges.
constexpr float kControlGap = 12;

// The canvas-aligned box around `obj`'s rect (its corners may be turned or scaled).
Rect Bounds(const GameObject* obj) {
    const auto corners = WorldCorners(obj);
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b, float gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

void CollectControls(const GameObject* obj, const GameObject* skip, Rect clip, std::vector<Rect>& out) {
    if (!obj->IsAlive() || !obj->activeSelf() || obj == skip) return;
    // A group that takes no presses makes everything under it unreachable: a dimmed board behind its panel.
    if (obj->MayHave(kKindCanvasGroup))
        if (const auto* group = obj->GetComponent<CanvasGroup>();
            group && (!group->interactable || !group->blocksRaycasts))
            return;
    const Rect box = Bounds(obj);
    if (obj->MayHave(kKindRectMask) && obj->GetComponent<RectMask>()) clip = Intersect(clip, box);
    if (const auto* button = obj->GetComponent<Button>(); button && button->interactable && button->enabled()) {
        // Only the part a mask lets through can be pressed: the days of a scrolled calendar out of view are not.
        const Rect visible = Intersect(box, clip);
        if (visible.w > 0 && visible.h > 0) out.push_back(visible);
    }
    for (const auto& child : obj->children()) CollectControls(child.get(), skip, clip, out);
}

}  // namespace

void ToastManager::Awake() {
    if (!engine().ClaimService(this)) {
        Destroy(gameObject());
        return;
    }
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
}

void ToastManager::OnDestroy() {
    if (ToastService() == this) engine().SetService<ToastManager>(nullptr);
}

ToastManager* ToastService() { return engine().Service<ToastManager>(); }

float ToastManager::HiddenY() {
    // Integer division first: a screen of 1081 pixels hides the toast at -540.
    return -static_cast<float>(engine().app().ScreenHeight() / 2);
}

std::vector<Rect> ToastManager::ControlRects(const GameObject* skip) {
    std::vector<Rect> out;
    constexpr float kHuge = 1e9f;
    const Rect everywhere{-kHuge, -kHuge, 2 * kHuge, 2 * kHuge};
    // The ad network draws its banner and medium rectangle as buttons on the persistent root, so they count too.
    for (const GameObject* root : {engine().sceneRoot(), engine().persistentRoot()})
        if (root) CollectControls(root, skip, everywhere, out);
    return out;
}

float ToastManager::ClearShift(const Rect& card, const std::vector<Rect>& controls, const Rect& canvas, float gap) {
    // Each control that shares columns with the card rules out an open range of shifts.
    struct Range {
        float lo, hi;
    };
    std::vector<Range> banned;
    for (const Rect& c : controls) {
        if (c.x >= card.x + card.w + gap || c.x + c.w <= card.x - gap) continue;
        banned.push_back({c.y - gap - (card.y + card.h), c.y + c.h + gap - card.y});
    }
    const float lowest = canvas.y + gap - card.y;
    const float highest = canvas.y + canvas.h - gap - (card.y + card.h);
    auto clear = [&](float shift) {
        if (shift < lowest || shift > highest) return false;
        return std::none_of(banned.begin(), banned.end(), [&](const Range& r) { return shift > r.lo && shift < r.hi; });
    };
    // The nearest clear shift is 0 itself or lies at an end of a banned range.
    std::vector<float> candidates{0};
    for (const Range& r : banned) {
        candidates.push_back(r.lo);
        candidates.push_back(r.hi);
    }
    float best = 0;
    bool found = false;
    for (float shift : candidates) {
        if (!clear(shift)) continue;
        const bool nearer = std::fabs(shift) < std::fabs(best) || (std::fabs(shift) == std::fabs(best) && shift > best);
        if (!found || nearer) {
            best = shift;
            found = true;
        }
    }
    return found ? best : 0;
}

float ToastManager::RestingY() {
    RectTransform* rect = messageRect.get();
    if (!rect) return 0;
    GameObject* panel = rect->gameObject();
    const GameObject* root = panel;
    while (root->parent()) root = root->parent();

    // The card's box at its usual place, whatever the panel shows now.
    const Vec2 now = rect->anchoredPosition;
    rect->anchoredPosition = {0, 0};
    const Rect card = Bounds(panel);
    rect->anchoredPosition = now;

    const float shift = ClearShift(card, ControlRects(panel), Bounds(root), kControlGap);
    // From canvas units back to the parent's: the panel's parent may be scaled.
    const float unitsPerStep = panel->parent() ? WorldMatrix(panel->parent()).d : 1;
    return unitsPerStep != 0 ? shift / unitsPerStep : 0;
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

    // The toast on screen gives way: left running, its slide-out would take the new one down with it.
    timeline_.Kill();
    resting_ = false;

    RectTransform* rect = messageRect.get();
    CanvasGroup* group = canvasGroup.get();
    const float startY = HiddenY();
    if (rect) rect->anchoredPosition = {0, startY};
    const float restY = RestingY();

    TweenSequence timeline = Sequence();
    timeline.Append(AnchorPosTo(rect, {0, restY}, kSlideSeconds).SetEase(Ease::OutCubic))
        .Join(FadeTo(group, 1, kSlideSeconds))
        .AppendCallback([this] {
            resting_ = true;
            checksLeft_ = 1;  // what opened with the toast has been laid out by now
        })
        .AppendInterval(displayTime)
        .AppendCallback([this] { resting_ = false; })
        .Append(AnchorPosTo(rect, {0, HiddenY()}, kSlideSeconds).SetEase(Ease::InCubic))
        .Insert(displayTime + kSlideSeconds, FadeTo(group, 0, kSlideSeconds));
    timeline.SetTarget(this);
    timeline_ = timeline;
    checkedVersion_ = engine().structureVersion();
}

void ToastManager::Update() {
    if (!resting_) return;
    const uint64_t version = engine().structureVersion();
    if (version != checkedVersion_) {
        checkedVersion_ = version;
        checksLeft_ = 2;
    }
    if (checksLeft_ == 0) return;
    --checksLeft_;

    // A panel or an ad that opened while the toast holds: the toast moves out of its way at once.
    RectTransform* rect = messageRect.get();
    if (!rect) return;
    const Rect card = Bounds(rect->gameObject());
    const std::vector<Rect> controls = ControlRects(rect->gameObject());
    const bool covers =
        std::any_of(controls.begin(), controls.end(), [&](const Rect& c) { return Overlaps(card, c, 0); });
    if (covers) rect->anchoredPosition = {0, RestingY()};
}

void ToastManager::DumpFields(nlohmann::json& out) const {
    out["defaultDisplayTime"] = defaultDisplayTime;
    if (const CanvasGroup* group = canvasGroup.get()) out["alpha"] = group->alpha;
}

}  // namespace glimra
