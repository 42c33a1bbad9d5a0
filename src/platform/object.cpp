/*
 * Maintains a tree of game objects, computes their rectangles from anchors, and sets when a
 * suspended coroutine may resume. Parents own their children and components through unique
 * pointers, so moving a node means moving its pointer between vectors. Timers, running routines
 * and destruction are handed to the engine's internals, which keep the queues. Edits to the tree
 * or to an active flag report a structure change, and that outdates the activity answer cached in
 * each object. Waking is shared: a component attached to an awake, active object wakes here, while
 * activating an object leaves it to the engine.
 */
#include "platform/object.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

#include "platform/engine.h"
#include "platform/engine_internal.h"

namespace glimra {

RectTransform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Routine::promise_type::unhandled_exception() {
    // Game flow uses no exceptions; one escaping a routine is a programming error.
    std::fprintf(stderr, "exception escaped a routine\n");
    std::terminate();
}

// Suspended at time 10.0 in frame 50, a wait of 0.5 gives resumeAt 10.5 and minFrame 51. The frame
// bound makes a wait of zero seconds still give up the current frame.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().minFrame = engine().time().frameCount + 1;
    h.promise().unscaled = false;
    h.promise().resumeAt = engine().time().time + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().minFrame = engine().time().frameCount + 1;
    h.promise().unscaled = true;
    h.promise().resumeAt = engine().time().unscaledTime + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().minFrame = engine().time().frameCount + 1;
    h.promise().unscaled = true;
    // This time has already been reached, so minFrame alone holds the routine back.
    h.promise().resumeAt = engine().time().unscaledTime;
}

// ---- Behaviour ----

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake only the flag is recorded; the code that wakes the behaviour reads it
    // afterwards to decide on OnEnable.
    if (!IsAlive() || !awoken_) return;
    if (value && !running_ && gameObject()->activeInHierarchy()) {
        // Set before the call, so that an OnEnable which disables its own behaviour finds it
        // running and gets the matching OnDisable.
        running_ = true;
        OnEnable();
    } else if (!value && running_) {
        running_ = false;
        OnDisable();
    }
}

void Behaviour::Invoke(std::string name, double seconds, std::function<void()> fn) {
    EngineInternal::AddTimer(this, std::move(name), seconds, std::move(fn));
}
void Behaviour::CancelInvoke(std::string_view name) { EngineInternal::CancelTimers(this, name, false); }
void Behaviour::CancelInvoke() { EngineInternal::CancelTimers(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const { return EngineInternal::HasTimer(this, name); }

void Behaviour::StartCoroutine(Routine routine) {
    // Takes the coroutine frame out of `routine`, whose destructor would otherwise destroy it when
    // this function returns.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!IsAlive() || !gameObject()->activeInHierarchy()) {
        // The handle has no owner after Release, so it is destroyed here. None of the routine's
        // body has run, because a routine starts suspended.
        h.destroy();
        return;
    }
    EngineInternal::AddRoutine(this, h);
}

// ---- RectTransform ----

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 offset) {
    anchorMin = anchorMax = anchor;
    // With the pivot on the anchor, the offset is measured between matching points: anchor (1, 1)
    // and offset (-20, -20) put the rect's upper right corner 20 units inside the parent's.
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
}

// Recurses up to the root, whose size is its sizeDelta alone. Under a parent 1080 wide, anchors 0
// to 1 with a sizeDelta of -40 give a width of 1040.
Vec2 RectTransform::Size() const {
    Vec2 parentSize{0, 0};
    if (gameObject() && gameObject()->parent()) parentSize = gameObject()->parent()->transform()->Size();
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    // The parent's space has its origin at the parent's lower-left corner.
    Vec2 parentSize{0, 0};
    if (gameObject() && gameObject()->parent()) parentSize = gameObject()->parent()->transform()->Size();
    Vec2 amin{anchorMin.x * parentSize.x, anchorMin.y * parentSize.y};
    Vec2 amax{anchorMax.x * parentSize.x, anchorMax.y * parentSize.y};
    Vec2 size{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    // The point between the anchors that the pivot is placed against. For a parent 1000 wide,
    // anchors 0 to 1, pivot 0.5, sizeDelta -40 and no offset, the size is 960, this point is 500
    // and the left edge lands at 500 - 480 = 20.
    Vec2 ref{Lerp(amin.x, amax.x, pivot.x), Lerp(amin.y, amax.y, pivot.y)};
    Vec2 pivotPos = ref + anchoredPosition;
    return {pivotPos.x - pivot.x * size.x, pivotPos.y - pivot.y * size.y, size.x, size.y};
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<RectTransform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first, while this object's own components still exist.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::CreateChild(std::string childName) {
    auto child = std::make_unique<GameObject>(std::move(childName));
    child->parent_ = this;
    GameObject* raw = child.get();
    children_.push_back(std::move(child));
    EngineInternal::MarkStructureChanged();
    return raw;
}

void GameObject::SetParent(GameObject* newParent) {
    assert(newParent && newParent != this);
    if (!parent_ || newParent == parent_) return;
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& p) { return p.get() == this; });
    assert(it != sibs.end());
    // Ownership is held here across the erase; erasing the entry while it still owned this object
    // would delete it in the middle of the call.
    std::unique_ptr<GameObject> self = std::move(*it);
    sibs.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    // The old ancestors keep their bits, so the masks may claim a kind that has left but do not
    // miss one that is present.
    newParent->SpreadKinds(subtreeKinds_);
    EngineInternal::MarkStructureChanged();
}

void GameObject::SpreadKinds(unsigned kinds) {
    // Stopping at the first object that has all the bits is enough, since an object's bits are
    // also set in its ancestors.
    for (GameObject* o = this; o && (o->subtreeKinds_ & kinds) != kinds; o = o->parent_) o->subtreeKinds_ |= kinds;
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
    if (from == index) return;
    std::unique_ptr<GameObject> self = std::move(sibs[from]);
    sibs.erase(sibs.begin() + from);
    // `index` is the final position, counted after the removal: moving A to 2 in A B C D gives B C
    // D, then B C A D.
    sibs.insert(sibs.begin() + index, std::move(self));
    EngineInternal::MarkStructureChanged();
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool GameObject::activeInHierarchy() const {
    // Asked many times a frame of every object that runs or draws: kept until the tree next changes.
    if (!Engine::Exists()) return activeSelf_ && !doomed_ && (!parent_ || parent_->activeInHierarchy());
    const uint64_t version = engine().structureVersion();
    if (activeVersion_ != version) {
        // The recursion refreshes the ancestors' cached answers too, so siblings asked later in
        // the same version stop at their parent.
        activeInHierarchy_ = activeSelf_ && !doomed_ && (!parent_ || parent_->activeInHierarchy());
        activeVersion_ = version;
    }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || doomed_) return;
    activeSelf_ = value;
    // Must precede Awaken, or the activity checks made there could still read answers cached for
    // the old state.
    EngineInternal::MarkStructureChanged();
    // Wakes, enables or disables whatever this changed below here.
    engine().Awaken(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    kinds_ |= raw->Kinds();
    SpreadKinds(raw->Kinds());
    components_.push_back(std::move(c));
    EngineInternal::MarkStructureChanged();
    // A component added to an awake, active object wakes at once.
    if (awake_ && activeInHierarchy()) {
        if (auto* b = raw->AsBehaviour()) {
            // Set before Awake so that SetEnabled calls made inside it take effect at once.
            b->awoken_ = true;
            b->Awake();
            // Everything is checked again because Awake may have destroyed or disabled the
            // behaviour, deactivated its object, or already led to OnEnable through SetEnabled.
            if (b->IsAlive() && b->enabled_ && !b->running_ && activeInHierarchy()) {
                b->running_ = true;
                b->OnEnable();
            }
        }
    }
}

GameObject* GameObject::Child(std::string_view childName) const {
    for (auto& ch : children_)
        if (ch->IsAlive() && ch->name == childName) return ch.get();
    return nullptr;
}

// A text with a slash is walked one direct child at a time; without one, each child's whole
// subtree is searched before its next sibling. Inactive objects are found, those marked for
// destruction are not.
GameObject* GameObject::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const GameObject* cur = this;
        size_t start = 0;
        while (cur && start <= nameOrPath.size()) {
            size_t slash = nameOrPath.find('/', start);
            std::string_view part =
                nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            // The first part may name this object itself.
            if (cur == this && part == name && start == 0) {
                // fall through to the next part
            } else {
                // On the object "Canvas", the path "Canvas/Board" skips its first part and looks
                // up "Board" here. A part without a match makes `cur` null, which ends the walk.
                cur = cur->Child(part);
            }
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return const_cast<GameObject*>(cur == this ? nullptr : cur);
    }
    for (auto& ch : children_) {
        if (!ch->IsAlive()) continue;
        if (ch->name == nameOrPath) return ch.get();
        if (auto* f = ch->Find(nameOrPath)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    // The root's name is left out of its descendants' paths and appears only when the root itself
    // is asked.
    if (!parent_ || !parent_->parent_) return name;
    return parent_->Path() + "/" + name;
}

void Destroy(GameObject* obj) {
    // Only queues the object, so null is accepted and the pointer is not deleted here.
    if (obj) EngineInternal::QueueDestroy(obj);
}
void Destroy(Component* component) {
    if (component) EngineInternal::QueueDestroy(component);
}

}  // namespace glimra
