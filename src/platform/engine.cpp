#include "platform/engine.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ad_sdk.h"
#include "platform/application.h"
#include "platform/attribution.h"
#include "platform/audio.h"
#include "platform/dates.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace glimra {

namespace {
Engine* g_current = nullptr;

bool IsUnder(const GameObject* obj, const GameObject* root) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

// ---- engine ----

std::unique_ptr<GameObject> Engine::MakeRoot(const char* name) const {
    auto root = std::make_unique<GameObject>(name);
    // The canvas: a portrait phone screen, origin at its lower-left corner.
    root->transform()->pivot = {0, 0};
    root->transform()->sizeDelta = canvasSize();
    return root;
}

Engine::Engine() {
    assert(!g_current && "one engine at a time");
    g_current = this;
    auto capture = std::make_unique<CaptureSink>();
    capture_ = capture.get();
    log_ = std::make_unique<Log>(std::move(capture));
    prefs_ = MakeMemoryPrefStore();
    random_ = std::make_unique<Random>();
    dates_ = std::make_unique<Dates>(log_.get());
    settings_ = std::make_unique<Settings>();
    resources_ = MakeFileResources(FindResourceDir());
    audio_ = MakeSilentAudio();
    app_ = std::make_unique<FakeApplication>();
    tweens_ = std::make_unique<TweenRunner>();
    sceneRoot_ = MakeRoot("Scene");
    persistentRoot_ = MakeRoot("DontDestroyOnLoad");
}

Engine::~Engine() {
    // Objects go first: their OnDestroy may still reach the services.
    for (auto* root : {sceneRoot_.get(), persistentRoot_.get()})
        if (root) QueueDestroy(root);
    for (auto& p : pendingLoads_) p.built.reset();
    ReleaseDoomed();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    timers_.clear();
    sceneRoot_.reset();
    persistentRoot_.reset();
    tweens_.reset();
    // The members end in reverse order of declaration: the store second to last, after every service that may
    // still write to it, and the log last, since the store's own last line (changes it could not save) needs it.
    if (prefs_) prefs_->Save();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::SetPrefs(std::unique_ptr<PrefStore> s) {
    prefs_ = std::move(s);
    reportedTrouble_ = PrefTrouble::None;
}
void Engine::SetPrefsTroubleListener(std::function<void(PrefTrouble)> listener) {
    prefsTroubleListener_ = std::move(listener);
}
void Engine::SetLogSink(std::unique_ptr<LogSink> sink) {
    log_->SetSink(std::move(sink));
    capture_ = nullptr;
}
void Engine::SetSettings(std::unique_ptr<Settings> s) { settings_ = std::move(s); }
void Engine::SetResources(std::unique_ptr<Resources> r) { resources_ = std::move(r); }
void Engine::SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
void Engine::SetApp(std::unique_ptr<Application> a) { app_ = std::move(a); }
void Engine::SetAdSdk(std::unique_ptr<AdSdk> sdk) { adSdk_ = std::move(sdk); }
void Engine::SetAttribution(std::unique_ptr<Attribution> a) { attribution_ = std::move(a); }

// ---- the canvas ----

float Engine::CanvasHeightFor(int width, int height) {
    if (width <= 0 || height <= 0) return kCanvasMinHeight;
    const double units = std::round(static_cast<double>(kCanvasWidth) * height / width);
    return static_cast<float>(std::clamp<double>(units, kCanvasMinHeight, kCanvasMaxHeight));
}

void Engine::SetCanvasHeight(float height) {
    // Written this way round so that a NaN also falls back to the least height.
    if (!(height >= kCanvasMinHeight)) height = kCanvasMinHeight;
    height = std::min(height, kCanvasMaxHeight);
    if (height == canvasHeight_) return;
    canvasHeight_ = height;
    // Every object's rect follows from its parent's through its anchors, so the roots are all there is to set.
    for (GameObject* root : {sceneRoot_.get(), persistentRoot_.get()})
        if (root) root->transform()->sizeDelta = canvasSize();
    for (PendingLoad& p : pendingLoads_)
        if (p.built) p.built->transform()->sizeDelta = canvasSize();
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name, std::any argument) {
    if (!HasScene(name)) {
        log_->Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    pendingLoads_.push_back({name, std::make_shared<AsyncOperation>(), nullptr, std::move(argument)});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        log_->Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return op;  // never completes, like a load of a scene that is not there
    }
    pendingLoads_.push_back({name, op, nullptr, {}});
    return op;
}

std::unique_ptr<GameObject> Engine::BuildScene(const std::string& name, const std::any& argument) {
    auto root = MakeRoot("Scene");
    sceneArgument_ = argument;
    scenes_.at(name)(root.get());
    sceneArgument_.reset();
    return root;
}

void Engine::SwapScene(const std::string& name, std::unique_ptr<GameObject> built, std::any argument) {
    assert(!inWalk_ && "a scene swaps only at the end of the frame; LoadScene queues it");
    if (!built) built = BuildScene(name, argument);
    if (sceneRoot_) {
        QueueDestroy(sceneRoot_.get());
        ReleaseDoomed();
    }
    sceneRoot_ = std::move(built);
    activeScene_ = name;
    activeSceneArgument_ = std::move(argument);
    MarkStructureChanged();
    Awaken(sceneRoot_.get());
}

bool Engine::ScreenCovered() {
    GameObject* roots[] = {sceneRoot_.get(), persistentRoot_.get()};
    return InputRouter::ScreenCovered(roots, 2);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || IsUnder(obj, persistentRoot_.get())) return;
    // Only whole root-level objects move; a child takes its topmost scene ancestor along.
    GameObject* top = obj;
    while (top->parent() && top->parent() != sceneRoot_.get()) top = top->parent();
    if (top->parent() == sceneRoot_.get()) top->SetParent(persistentRoot_.get());
}

// ---- templates ----

void Engine::RegisterTemplate(const std::string& name, TemplateFactory factory) {
    templates_[name] = std::move(factory);
}

GameObject* Engine::Instantiate(const std::string& name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end() || !parent) {
        log_->Error("template not found: " + name);
        return nullptr;
    }
    GameObject* copy = it->second(parent);
    if (copy) Awaken(copy);
    return copy;
}

void Engine::Awaken(GameObject* root) {
    if (!root || root->doomed_) return;
    MarkStructureChanged();
    const GameObject* top = root;
    while (top->parent()) top = top->parent();
    bool live = top == sceneRoot_.get() || top == persistentRoot_.get();
    bool parentActive = !root->parent() || root->parent()->activeInHierarchy();

    struct Walker {
        Engine& e;
        bool live;
        void Visit(GameObject* o, bool parentActive) {
            if (o->doomed_) return;
            bool active = parentActive && o->activeSelf_;
            if (active && live) {
                o->awake_ = true;
                // Index loops: Awake may add components or children, which wake in this same walk.
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    auto* b = o->components_[i]->AsBehaviour();
                    if (!b || !b->IsAlive()) continue;
                    if (!b->awoken_) {
                        b->awoken_ = true;
                        b->Awake();
                    }
                    if (b->IsAlive() && b->enabled_ && !b->running_ && o->activeInHierarchy()) {
                        b->running_ = true;
                        b->OnEnable();
                    }
                }
            } else if (!active) {
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    auto* b = o->components_[i]->AsBehaviour();
                    if (!b || !b->running_) continue;
                    b->running_ = false;
                    b->OnDisable();
                    e.StopRoutines(b);
                }
            }
            for (size_t i = 0; i < o->children_.size(); ++i) Visit(o->children_[i].get(), active && o->activeSelf_);
        }
    };
    Walker{*this, live}.Visit(root, parentActive);
}

// ---- destruction ----

void Engine::QueueDestroy(GameObject* obj) {
    if (obj->doomed_) return;
    struct Mark {
        static void Run(GameObject* o) {
            o->doomed_ = true;
            o->MarkDead();
            for (auto& c : o->components_) c->MarkDead();
            for (auto& ch : o->children_) Run(ch.get());
        }
    };
    Mark::Run(obj);
    doomedObjects_.push_back(obj);
    MarkStructureChanged();
}

void Engine::QueueDestroy(Component* c) {
    if (!c->IsAlive() || dynamic_cast<RectTransform*>(c)) return;  // the transform goes with its object
    c->MarkDead();
    doomedComponents_.push_back(c);
    MarkStructureChanged();
}

void Engine::ReleaseDoomed() {
    // The update walk holds plain pointers into the tree: freeing objects under it would leave them dangling.
    assert(!inWalk_ && "objects are released only at the end of the frame, never during the update walk");
    // OnDisable and OnDestroy run for what was marked; they may mark more, so loop until quiet.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        auto objects = std::move(doomedObjects_);
        auto components = std::move(doomedComponents_);
        doomedObjects_.clear();
        doomedComponents_.clear();
        auto finish = [this](Component* c) {
            auto* b = c->AsBehaviour();
            if (!b) return;
            StopRoutines(b);
            if (b->running_) {
                b->running_ = false;
                b->OnDisable();
            }
            if (b->awoken_) b->OnDestroy();
        };
        for (Component* c : components) {
            finish(c);
            GameObject* owner = c->gameObject();
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        for (GameObject* root : objects) {
            struct Finish {
                static void Run(GameObject* o, const std::function<void(Component*)>& f) {
                    for (auto& ch : o->children_) Run(ch.get(), f);
                    for (auto& c : o->components_) f(c.get());
                }
            };
            Finish::Run(root, finish);
        }
        for (GameObject* root : objects) {
            if (GameObject* p = root->parent()) {
                auto& sibs = p->children_;
                auto it = std::find_if(sibs.begin(), sibs.end(), [root](auto& q) { return q.get() == root; });
                if (it != sibs.end()) sibs.erase(it);
            }
            // Roots without a parent (a scene root) are owned by the engine, which drops them itself.
        }
    }
}

// ---- timers and routines ----

void Engine::AddTimer(Behaviour* owner, std::string name, double seconds, std::function<void()> fn) {
    timers_.push_back({owner, std::move(name), clock_.time + std::max(0.0, seconds), timerSeq_++, std::move(fn)});
}

void Engine::CancelTimers(const Behaviour* owner, std::string_view name, bool allNames) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owner.get() == owner && (allNames || t.name == name); });
}

bool Engine::HasTimer(const Behaviour* owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner.get() == owner && t.name == name; });
}

bool Engine::RunTimers() {
    std::erase_if(timers_, [](const Timer& t) { return !t.owner; });
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= clock_.time + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& t : due)
        if (t.owner) t.fn();  // a timer cancelled or whose owner died in an earlier callback is skipped
    return !due.empty();
}

void Engine::AddRoutine(Behaviour* owner, Routine::Handle h) {
    h.resume();  // runs up to its first wait, like a call
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({owner, h});
}

void Engine::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_) {
        if (r.handle && (r.owner.get() == owner || !r.owner)) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

bool Engine::RunRoutines() {
    // New routines started by a resumed one join the list and wait for the next frame.
    bool ran = false;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        Behaviour* owner = routines_[i].owner.get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            h.destroy();
            routines_[i].handle = {};
            continue;
        }
        auto& p = h.promise();
        double now = p.unscaled ? clock_.unscaledTime : clock_.time;
        if (clock_.frameCount < p.minFrame || p.resumeAt > now + 1e-9) continue;
        ran = true;
        h.resume();
        // The handle may have been destroyed by the routine's own behaviour dying during the step.
        if (routines_[i].handle && h.done()) {
            h.destroy();
            routines_[i].handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
    return ran;
}

// ---- when the next frame is needed ----

double Engine::UnscaledTimeAt(double gameTime) const {
    if (gameTime <= clock_.time) return clock_.unscaledTime;
    if (!(clock_.timeScale > 0)) return kNever;
    return clock_.unscaledTime + (gameTime - clock_.time) / clock_.timeScale;
}

void Engine::RequestFrameAt(double gameTime) { requestedAt_ = std::min(requestedAt_, UnscaledTimeAt(gameTime)); }

void Engine::RequestFrameAtUnscaled(double unscaledTime) { requestedAt_ = std::min(requestedAt_, unscaledTime); }

double Engine::SecondsToNextChange() const {
    if (lastFrameBusy_ || input_.PointerHeld() || tweens_->Busy()) return 0;
    for (const PendingLoad& p : pendingLoads_)
        if (!p.built || p.op->allowSceneActivation || !p.op->allowedWithinAFrame) return 0;
    double at = requestedAt_;
    for (const Timer& t : timers_)
        if (t.owner) at = std::min(at, UnscaledTimeAt(t.due));
    for (const RoutineEntry& r : routines_) {
        if (!r.handle) continue;
        const auto& p = r.handle.promise();
        at = std::min(at, p.unscaled ? p.resumeAt : UnscaledTimeAt(p.resumeAt));
    }
    // A store that could not save tries again a second after its last try.
    if (prefs_->Dirty() && prefs_->trouble() != PrefTrouble::None) at = std::min(at, lastPrefsSave_ + 1.0);
    if (at == kNever) return kNever;
    return std::max(0.0, at - clock_.unscaledTime);
}

// ---- the frame ----

void Engine::Frame(float realSeconds, float restedSeconds) {
    clock_.Advance(realSeconds, restedSeconds);
    // A requested frame that has come is this one; whoever asked for it asks again if it needs more.
    if (requestedAt_ <= clock_.unscaledTime + 1e-9) requestedAt_ = kNever;
    GameObject* roots[] = {sceneRoot_.get(), persistentRoot_.get()};
    router_.Route(input_, roots, 2);

    // The behaviours that run this frame, in hierarchy order; walked again only when the tree changed.
    if (liveVersion_ != structureVersion_ || liveBehaviours_.empty()) {
        liveBehaviours_.clear();
        struct Collect {
            static void Run(GameObject* o, std::vector<Ref<Behaviour>>& out) {
                if (!o->IsAlive() || !o->activeSelf()) return;
                // A dormant object's behaviours wait for their wake-up; its children may be awake already.
                if (o->awake())
                    for (auto& c : o->components())
                        if (auto* b = c->AsBehaviour(); b && b->IsAlive()) out.emplace_back(b);
                for (auto& ch : o->children()) Run(ch.get(), out);
            }
        };
        for (auto* r : roots) Collect::Run(r, liveBehaviours_);
        liveVersion_ = structureVersion_;
    }
    const std::vector<Ref<Behaviour>>& live = liveBehaviours_;  // rebuilt only at the top of a frame
    inWalk_ = true;
    for (auto& ref : live) {
        Behaviour* b = ref.get();
        if (b && b->enabled_ && b->running_ && !b->started_) {
            b->started_ = true;
            b->Start();
        }
    }
    for (auto& ref : live) {
        Behaviour* b = ref.get();
        if (b && b->enabled_ && b->running_ && b->started_ && b->gameObject()->activeInHierarchy()) b->Update();
    }
    inWalk_ = false;

    const bool timersRan = RunTimers();
    const bool routinesRan = RunRoutines();
    tweens_->Advance(clock_.deltaTime, clock_.unscaledDeltaTime);
    for (auto* r : roots) ApplyLayouts(r);
    const bool hadInput = input_.HadInput();
    const bool wrote = EndOfFrame();
    // The tree's changes count since the last frame ended: those made between frames too (a test, a service).
    lastFrameBusy_ = hadInput || timersRan || routinesRan || wrote || structureVersion_ != lastFrameVersion_;
    lastFrameVersion_ = structureVersion_;
}

bool Engine::EndOfFrame() {
    ReleaseDoomed();
    // Scene swaps: a plain load swaps now; a held background load builds ahead and waits for activation.
    for (size_t i = 0; i < pendingLoads_.size();) {
        PendingLoad& p = pendingLoads_[i];
        if (!p.built) p.built = BuildScene(p.name, p.argument);
        if (p.op->allowSceneActivation) {
            PendingLoad done = std::move(p);
            pendingLoads_.erase(pendingLoads_.begin() + i);
            SwapScene(done.name, std::move(done.built), std::move(done.argument));
            done.op->progress = 1;
            done.op->isDone = true;
            // A later load requested in the same frame still wins; keep going.
            continue;
        }
        p.op->progress = 0.9f;
        ++i;
    }
    input_.EndFrame();
    return SavePrefs();
}

bool Engine::SavePrefs() {
    // A store in trouble is retried after every frame that wrote and once a second besides, not after every
    // frame: each try replays every kept change, and a read-only one reopens the file.
    constexpr double kRetrySeconds = 1.0;
    const uint64_t writes = prefs_->WriteCount();
    const bool wrote = writes != prefsWrites_;
    prefsWrites_ = writes;
    if (prefs_->Dirty() && (prefs_->trouble() == PrefTrouble::None || wrote ||
                            clock_.unscaledTime - lastPrefsSave_ >= kRetrySeconds - 1e-9)) {
        prefs_->Save();
        lastPrefsSave_ = clock_.unscaledTime;
    }
    // What the store has to say of its opening is said once, before any lasting trouble.
    if (prefsTroubleListener_)
        if (const PrefTrouble notice = prefs_->TakeOpeningNotice(); notice != PrefTrouble::None)
            prefsTroubleListener_(notice);
    const PrefTrouble trouble = prefs_->trouble();
    if (trouble == PrefTrouble::None) {
        reportedTrouble_ = PrefTrouble::None;
    } else if (reportedTrouble_ == PrefTrouble::None && prefsTroubleListener_) {
        reportedTrouble_ = trouble;
        prefsTroubleListener_(trouble);
    }
    return wrote;
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame(kFixedFrame);
}

void Engine::RunSeconds(double seconds) {
    double end = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < end) Frame(kFixedFrame);
}

}  // namespace glimra
