#pragma once
// The object tree: game objects with a rect transform and components; behaviours with lifecycle calls;
// named timers and coroutine routines that belong to a behaviour.
//
// Lifecycle. Objects built by a scene builder or a template are dormant until the whole tree is built and
// its fields are set; then the engine wakes it in hierarchy order: for each active object, each behaviour
// gets Awake then OnEnable. Start runs once, before the behaviour's first Update. Objects under an inactive
// parent wake when they first become active in the hierarchy. A component added to an awake object wakes
// at once. Destroy marks the object and its subtree at once (every Ref to them reads empty, no further
// Update, timer or routine step); OnDisable/OnDestroy run and the memory goes at the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/coroutine.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace glimra {

class GameObject;
class RectTransform;
class Engine;
class Behaviour;

/// Something that lives on a game object.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    RectTransform* transform() const;
    /// The class name shown in dumps ("Image", "Board").
    virtual const char* TypeName() const { return "Component"; }
    /// Adds what a dump of the tree shows of this component to `out` (a JSON object); most add nothing.
    virtual void DumpFields(nlohmann::json& out) const { (void)out; }
    /// Kinds the engine looks for on every frame (ComponentKind bits), so it can skip objects without them.
    virtual unsigned Kinds() const { return 0; }
    /// This component as a behaviour, or nullptr: what the engine's walks ask of every component, without a cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};

/// Components the engine itself looks up on many objects every frame.
enum ComponentKind : unsigned { kKindCanvasGroup = 1, kKindLayout = 2, kKindRectMask = 4 };

/// A routine: a coroutine that waits on game time. Start it with Behaviour::StartCoroutine.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;    // game time at which the routine continues
        bool unscaled = false;  // wait on unscaled time instead
        long minFrame = 0;      // never continues before this frame: a wait always spans into a later frame
        Routine get_return_object() { return Routine(CoroutineHandle<promise_type>::from_promise(*this)); }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = CoroutineHandle<promise_type>;
    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// `co_await WaitForSeconds(s)`: continue after `s` seconds of game time (stands still while timeScale is 0).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// `co_await WaitForSecondsRealtime(s)`: continue after `s` seconds of unscaled time.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// `co_await NextFrame()`: continue in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// A component with an enabled flag and lifecycle calls.
class Behaviour : public Component {
public:
    /// Setting it calls OnEnable/OnDisable when that changes whether the behaviour runs.
    void SetEnabled(bool value);
    bool enabled() const { return enabled_; }
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Its Start has run: the frame loop has set it up for its first frame.
    bool started() const { return started_; }
    const char* TypeName() const override { return "Behaviour"; }
    Behaviour* AsBehaviour() override { return this; }

    /// Calls `fn` after `seconds` of game time, under `name`. A disabled behaviour's timers still fire;
    /// a destroyed one's never do.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    /// Cancels every pending timer of this behaviour with that name.
    void CancelInvoke(std::string_view name);
    /// Cancels every pending timer of this behaviour.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    /// Runs `routine` now up to its first wait; it ends with this behaviour (destroyed or deactivated).
    void StartCoroutine(Routine routine);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // inside OnEnable..OnDisable
};

/// The rectangle of every game object: anchors, pivot, size, anchored position, scale and rotation.
/// Coordinates are canvas units with y growing upwards; the canvas is 1080 across and 1920 to 2520 high (its height
/// follows the screen's shape and may change while a scene shows: see Engine::SetCanvasHeight), so builders anchor
/// what must keep to an edge.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    /// Size added to the span of the anchors; equals the size when both anchors coincide.
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    /// Rotation about the axis perpendicular to the screen, degrees, counter-clockwise.
    Vec3 localEulerAngles{0, 0, 0};

    const char* TypeName() const override { return "RectTransform"; }

    /// Stretches the rect over its whole parent (anchors 0..1, no size delta, no offset).
    void Stretch();
    /// Anchors and pivot at one point of the parent (0..1 each), with the given size and offset.
    void Place(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
    /// The rect in its parent's space (unscaled): x, y of the lower-left corner, width, height.
    Rect LocalRect() const;
    /// The size of the rect (width, height) in its own space.
    Vec2 Size() const;
};

/// A node of the object tree. Owns its children and components.
class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;

    RectTransform* transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Creates a dormant child (see the lifecycle note above) at the end of the children.
    GameObject* CreateChild(std::string childName);
    /// Moves this object under `newParent`, keeping its local values; appended as the last child.
    void SetParent(GameObject* newParent);
    /// Position among the parent's children; SetSiblingIndex moves it there (draw order).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// True once woken; false while dormant or after being marked for destruction.
    bool awake() const { return awake_; }
    bool destroyed() const { return !IsAlive(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    /// Depth-first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// A descendant by name (depth-first, first match), or by a path "a/b/c" of child names.
    GameObject* Find(std::string_view nameOrPath) const;
    /// A direct child by name.
    GameObject* Child(std::string_view childName) const;
    /// False when no component of that ComponentKind was ever added: a quick skip for per-frame lookups.
    bool MayHave(ComponentKind kind) const { return (kinds_ & kind) != 0; }
    /// False when no component of that ComponentKind was ever added to this object or one that has been below it:
    /// a walk looking for that kind skips the whole subtree.
    bool SubtreeMayHave(ComponentKind kind) const { return (subtreeKinds_ & kind) != 0; }
    /// Hierarchy path from the root ("Canvas/Board/Row_0").
    std::string Path() const;

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (auto& ch : children_)
            if (ch->IsAlive()) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    RectTransform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool awake_ = false;
    bool doomed_ = false;        // marked for destruction, memory not yet released
    unsigned kinds_ = 0;         // ComponentKind bits of every component ever added
    unsigned subtreeKinds_ = 0;  // the same for this object and everything that has been below it
    // activeInHierarchy as of the engine's structure version `activeVersion_` (every change that can alter it
    // counts one).
    mutable uint64_t activeVersion_ = ~0ull;
    mutable bool activeInHierarchy_ = false;
    // Adds `kinds` to this object's and its ancestors' subtree kinds.
    void SpreadKinds(unsigned kinds);
};

/// Marks `obj` and its subtree for destruction at the end of the frame; Refs to them read empty at once.
void Destroy(GameObject* obj);
/// Marks one component for destruction.
void Destroy(Component* component);

}  // namespace glimra
