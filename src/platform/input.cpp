#include "platform/input.h"

#include <cmath>

#include "platform/back.h"
#include "platform/object.h"
#include "platform/space.h"
#include "platform/widgets.h"

namespace glimra {

void Input::PressKey(Key k) {
    if (k < Key::A || k >= Key::Count) return;
    down_[static_cast<int>(k)] = true;
    presses_.push_back(k);
    hadInput_ = true;
}

void Input::PointerDown(Vec2 p) {
    held_ = true;
    pos_ = p;
    hadInput_ = true;
    if (eventCount < static_cast<int>(events.size())) events[eventCount++] = PointerEvent{PointerEvent::Kind::Down, p};
}

void Input::PointerUp(Vec2 p) {
    held_ = false;
    pos_ = p;
    hadInput_ = true;
    if (eventCount < static_cast<int>(events.size())) events[eventCount++] = PointerEvent{PointerEvent::Kind::Up, p};
}

void Input::Wheel(Vec2 p, float notches) {
    pos_ = p;
    hadInput_ = true;
    if (notches != 0) wheel.push_back({p, notches});
}

void Input::EndFrame() {
    wheel.clear();
    down_.fill(false);
    presses_.clear();  // keeps its capacity: no allocation in a frame of ordinary typing
    events.fill(std::nullopt);
    eventCount = 0;
    hadInput_ = false;
}

namespace {

bool ClippedOut(const GameObject* obj, Vec2 p) {
    for (const GameObject* o = obj->parent(); o; o = o->parent())
        if (o->MayHave(kKindRectMask) && o->GetComponent<RectMask>() && !ContainsPoint(o, p)) return true;
    return false;
}

// The topmost object under `p` that catches pointer hits: later siblings and children draw on top.
GameObject* TopmostHit(GameObject* obj, Vec2 p) {
    if (!obj->IsAlive() || !obj->activeSelf()) return nullptr;
    if (obj->MayHave(kKindCanvasGroup))
        if (auto* g = obj->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return nullptr;
    auto& kids = obj->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = TopmostHit(it->get(), p)) return hit;
    auto* g = obj->GetComponent<Graphic>();
    if (g && g->raycastTarget && g->enabled() && InHitArea(obj, p) && !ClippedOut(obj, p)) return obj;
    return nullptr;
}

// The first back step in play in hierarchy order, a blocking one included.
BackStep* FirstStepInPlay(GameObject* obj) {
    if (!obj->IsAlive() || !obj->activeSelf()) return nullptr;
    if (BackStep* step = obj->GetComponent<BackStep>()) return step;
    for (auto& child : obj->children())
        if (BackStep* step = FirstStepInPlay(child.get())) return step;
    return nullptr;
}

}  // namespace

bool InputRouter::ScreenCovered(GameObject* const* roots, int rootCount) {
    BackStep* first = nullptr;
    for (int i = 0; i < rootCount && !first; ++i)
        if (roots[i]) first = FirstStepInPlay(roots[i]);
    if (!first) return false;
    // No step in play while one exists means a blocking one shows.
    const BackStep* top = ActiveBackStep(roots, rootCount);
    return top != first;
}

Button* InputRouter::ButtonAt(Vec2 pos, GameObject* const* roots, int rootCount, GameObject** hitOut) {
    GameObject* hit = nullptr;
    for (int i = rootCount - 1; i >= 0 && !hit; --i)
        if (roots[i]) hit = TopmostHit(roots[i], pos);
    if (hitOut) *hitOut = hit;
    if (!hit) return nullptr;
    Button* b = hit->GetComponentInParent<Button>();
    // Whatever lies on top takes the press: a button that cannot be pressed swallows it.
    return b && b->IsInteractable() ? b : nullptr;
}

void InputRouter::Route(Input& input, GameObject* const* roots, int rootCount) {
    constexpr float kDragThreshold = 20;  // canvas units before a press becomes a drag
    for (int i = 0; i < input.eventCount; ++i) {
        const auto& ev = *input.events[i];
        if (ev.kind == Input::PointerEvent::Kind::Down) {
            GameObject* hit = nullptr;
            Button* b = ButtonAt(ev.pos, roots, rootCount, &hit);
            pressed_ = b;
            if (b) b->pressed_ = true;
            dragging_ = hit ? hit->GetComponentInParent<ScrollRect>() : nullptr;
            downPos_ = lastPos_ = ev.pos;
            dragged_ = false;
        } else {
            if (Button* b = pressed_.get()) {
                b->pressed_ = false;
                if (!dragged_ && ButtonAt(ev.pos, roots, rootCount) == b) b->onClick.Invoke();
            }
            pressed_.reset();
            dragging_.reset();
        }
    }
    if (input.PointerHeld()) {
        Vec2 p = input.PointerPosition();
        if (ScrollRect* s = dragging_.get()) {
            if (!dragged_ && std::hypot(p.x - downPos_.x, p.y - downPos_.y) > kDragThreshold) {
                dragged_ = true;
                if (Button* b = pressed_.get()) b->pressed_ = false;
            }
            if (dragged_) s->Drag(p - lastPos_);
        }
        lastPos_ = p;
    }
    // A notch towards the player shows what lies further on, as a finger dragging the content up would.
    for (const Input::WheelEvent& w : input.wheel) {
        GameObject* hit = nullptr;
        ButtonAt(w.pos, roots, rootCount, &hit);
        for (GameObject* o = hit; o; o = o->parent()) {
            auto* s = o->GetComponent<ScrollRect>();
            if (!s || !s->vertical || !s->enabled()) continue;
            s->Drag({0, -w.notches * kWheelNotchUnits});
            break;
        }
    }
    // After the taps, as a player's finger lifts before the back key goes down; each press is one step back.
    for (Key k : input.KeysDown())
        if (k == Key::Back) PressBack(roots, rootCount);
}

}  // namespace glimra
