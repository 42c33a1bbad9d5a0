#pragma once
// Taps routed as a player's are: to whatever lies on top at the middle of an object, the persistent root (ads,
// toasts) above the scene.

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/space.h"
#include "platform/widgets.h"

namespace glimra::testing_support {

/// The button a tap on the middle of `obj` would press; nullptr when something that cannot be pressed lies on top.
inline Button* ButtonAt(Engine& engine, const GameObject* obj) {
    GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
    return InputRouter::ButtonAt(WorldCenter(obj), roots, 2);
}

/// True when `obj` is shown and a tap on its middle presses its own button.
inline bool Reachable(Engine& engine, const GameObject* obj) {
    return obj && obj->activeInHierarchy() && obj->GetComponent<Button>() &&
           ButtonAt(engine, obj) == obj->GetComponent<Button>();
}

/// A tap on the middle of `obj`, pressed and released in one frame.
inline void Tap(Engine& engine, const GameObject* obj) {
    const Vec2 p = WorldCenter(obj);
    engine.input().PointerDown(p);
    engine.input().PointerUp(p);
    engine.Frame();
}

/// A tap at the canvas point `at`, pressed and released in one frame.
inline void TapAt(Engine& engine, Vec2 at) {
    engine.input().PointerDown(at);
    engine.input().PointerUp(at);
    engine.Frame();
}

/// A button of `size` centred at the canvas point `at`, with an image to catch the pointer, counting its clicks.
inline Button* AddCountingButton(GameObject* parent, const char* name, Vec2 at, Vec2 size, int* clicks) {
    GameObject* obj = parent->CreateChild(name);
    obj->transform()->Place({0, 0}, size, at);
    obj->transform()->pivot = {0.5f, 0.5f};
    obj->AddComponent<Image>();
    auto* b = obj->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

}  // namespace glimra::testing_support
