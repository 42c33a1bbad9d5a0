#pragma once
// The engine's internals, for the object tree and the behaviours only (platform/object.cpp): timers, routines,
// queued destruction and the tree's shape counter. Game code never includes this header (its include roots do
// not hold it); it calls Behaviour::Invoke, StartCoroutine, Destroy and the GameObject members instead.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine.h"

namespace glimra {

class EngineInternal {
public:
    /// Runs `fn` once, `seconds` of game time from now, unless `owner` is gone or cancels `name` first.
    static void AddTimer(Behaviour* owner, std::string name, double seconds, std::function<void()> fn) {
        engine().AddTimer(owner, std::move(name), seconds, std::move(fn));
    }
    /// Cancels `owner`'s timers called `name`, or all of them when `allNames`.
    static void CancelTimers(const Behaviour* owner, std::string_view name, bool allNames) {
        engine().CancelTimers(owner, name, allNames);
    }
    static bool HasTimer(const Behaviour* owner, std::string_view name) { return engine().HasTimer(owner, name); }
    /// Takes over routine `h`; it ends with `owner`.
    static void AddRoutine(Behaviour* owner, Routine::Handle h) { engine().AddRoutine(owner, h); }
    /// Counts a change of the tree's shape (see Engine::structureVersion).
    static void MarkStructureChanged() { engine().MarkStructureChanged(); }
    /// Marks `obj` (with everything below it) or `c` dead now; the memory goes at the end of the frame.
    static void QueueDestroy(GameObject* obj) { engine().QueueDestroy(obj); }
    static void QueueDestroy(Component* c) { engine().QueueDestroy(c); }
};

}  // namespace glimra
