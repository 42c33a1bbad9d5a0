#pragma once
// Weak handles to engine objects. A Ref reads empty from the moment its target is marked for destruction,
// so a callback that outlives its target finds nothing and touches no freed memory.

#include <memory>
#include <type_traits>

namespace glimra {

/// The life record that every engine object shares with the Refs that point at it.
struct ObjectLife {
    bool alive = true;
};

/// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    /// False once the object is marked for destruction (its memory goes at the end of the frame).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    /// Engine use: every Ref to this object reads empty from now on.
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<ObjectLife> life_;
};

/// A weak handle to an Object of type T; empty when never set or when its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or nullptr when it is gone.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace glimra
