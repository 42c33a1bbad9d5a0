/*
 * Finds the one step a back press goes to and runs it. The setters keep a single step on an object
 * and overwrite its button, action and blocking flag together. A press then walks the active
 * objects under the roots afresh, so no current step is stored between presses.
 */
#include "platform/back.h"

#include <cassert>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/widgets.h"

namespace glimra {

namespace {

BackStep* StepOf(GameObject* shown) {
    BackStep* step = shown->GetComponent<BackStep>();
    return step ? step : shown->AddComponent<BackStep>();
}

struct Search {
    BackStep* top = nullptr;
    bool blocked = false;
};

// Depth-first in hierarchy order, which is draw order: a parent before its children, a later sibling on top.
void Visit(GameObject* obj, Search& search) {
    // An inactive object hides its whole subtree, so the steps below it are out of play too. Once
    // a blocker is found, the rest of the walk is cut short.
    if (search.blocked || !obj->IsAlive() || !obj->activeSelf()) return;
    if (BackStep* step = obj->GetComponent<BackStep>()) {
        if (step->blocks) {
            search.blocked = true;
            return;
        }
        // A later visit overwrites an earlier one, so the last step in draw order is what remains.
        search.top = step;
    }
    for (auto& child : obj->children()) Visit(child.get(), search);
}

}  // namespace

bool BackStep::Run() const {
    if (blocks) return false;
    if (button) {
        if (!button->IsInteractable()) return false;
        button->onClick.Invoke();
        return true;
    }
    if (!action) return false;
    // A copy: the action may replace this step's own (a screen rebuilding its panel).
    const std::function<void()> run = action;
    run();
    return true;
}

void BackStep::DumpFields(nlohmann::json& out) const {
    out["blocks"] = blocks;
    if (Button* b = button.get()) out["button"] = b->gameObject()->Path();
    out["action"] = static_cast<bool>(action);
}

BackStep* SetBackStep(GameObject* shown, std::function<void()> action) {
    BackStep* step = StepOf(shown);
    // Run looks at the button first, so one left here would keep the new action from running.
    step->button.reset();
    step->action = std::move(action);
    step->blocks = false;
    return step;
}

BackStep* SetBackButton(GameObject* shown, Button* button) {
    BackStep* step = StepOf(shown);
    step->button = button;
    step->action = nullptr;
    step->blocks = false;
    return step;
}

BackStep* SetBackButton(GameObject* shown, std::string_view buttonName) {
    GameObject* named = shown->Find(buttonName);
    Button* button = named ? named->GetComponent<Button>() : nullptr;
    assert(button && "a back step names a button under its panel");
    return button ? SetBackButton(shown, button) : nullptr;
}

BackStep* BlockBack(GameObject* cover) {
    BackStep* step = StepOf(cover);
    step->button.reset();
    step->action = nullptr;
    step->blocks = true;
    return step;
}

BackStep* ActiveBackStep(GameObject* const* roots, int rootCount) {
    Search search;
    for (int i = 0; i < rootCount; ++i)
        if (roots[i]) Visit(roots[i], search);
    // A blocker cancels a step found before it, even one drawn above it.
    return search.blocked ? nullptr : search.top;
}

bool PressBack(GameObject* const* roots, int rootCount) {
    const BackStep* step = ActiveBackStep(roots, rootCount);
    return step && step->Run();
}

}  // namespace glimra
