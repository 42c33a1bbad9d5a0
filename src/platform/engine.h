#pragma once
// The engine: owns the object tree, the scenes, the clock, timers, routines and every service.
// Game code reaches the services through `engine()` (one engine per process, one per test).

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace glimra {

class PrefStore;
enum class PrefTrouble;
class Log;
class CaptureSink;
class LogSink;
class Random;
class Dates;
class Settings;
class AudioBackend;
class Application;
class TweenRunner;
class AdSdk;
class Attribution;

/// Builds a scene's objects under its root, the way a scene file would.
using SceneBuilder = std::function<void(GameObject* root)>;
/// Builds one copy of a template under `parent` and returns the copy's root.
using TemplateFactory = std::function<GameObject*(GameObject* parent)>;

/// The canvas: a portrait phone screen kCanvasWidth units across, whose height follows the screen's shape from
/// 9:16 (kCanvasMinHeight) to 9:21 (kCanvasMaxHeight). A wider screen shows the 9:16 canvas with bars at its sides,
/// a taller one the 9:21 canvas with bars above and below.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasMinHeight = 1920;
inline constexpr float kCanvasMaxHeight = 2520;

/// A scene load in the background: it swaps in once `allowSceneActivation` is true.
struct AsyncOperation {
    bool allowSceneActivation = true;
    /// True when whoever holds the load back allows it only from within a frame (a routine's step, a timer): the
    /// frame loop may then rest while the built scene waits, instead of watching the flag every frame.
    bool allowedWithinAFrame = false;
    /// 0..0.9 while loading or held back; 1 once done.
    float progress = 0;
    /// True only once the new scene has replaced the old one.
    bool isDone = false;
};

class Engine {
public:
    /// A headless engine with in-memory store, a capturing log, silent audio and a fake device: what
    /// tests want. The program swaps in the real services before the first scene.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine. Asserts that one exists.
    static Engine& Current();
    /// Whether an engine is live.
    static bool Exists();

    // Services.
    PrefStore& prefs() { return *prefs_; }
    Log& log() { return *log_; }
    Clock& time() { return clock_; }
    Input& input() { return input_; }
    /// True while a panel, a card, a popup or a full-screen ad covers the current screen (InputRouter::ScreenCovered):
    /// the keys typed this frame are not the screen's then.
    bool ScreenCovered();
    Random& random() { return *random_; }
    Dates& dates() { return *dates_; }
    Settings& settings() { return *settings_; }
    Resources& resources() { return *resources_; }
    AudioBackend& audio() { return *audio_; }
    Application& app() { return *app_; }
    TweenRunner& tweens() { return *tweens_; }
    /// The ad-mediation SDK and the attribution sink; nullptr until the program or a test sets them.
    AdSdk* adSdk() { return adSdk_.get(); }
    Attribution* attribution() { return attribution_.get(); }
    /// The capturing sink of the default log (nullptr once another log was set).
    CaptureSink* logCapture() { return capture_; }

    /// The game's own services that are components (the ad service, the toasts, the sound): each registers itself
    /// as this engine's `T` when it wakes. Service<T>() is nullptr when none is registered or the registered one
    /// is gone; a service lives as long as its object, and no longer than this engine.
    template <class T>
    T* Service() const {
        const auto it = componentServices_.find(std::type_index(typeid(T)));
        return it == componentServices_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    /// Registers `service` as this engine's `T`, replacing any earlier one; nullptr clears the slot.
    template <class T>
    void SetService(T* service) {
        componentServices_[std::type_index(typeid(T))] = Ref<Component>(service);
    }
    /// What a service calls as it wakes: registers it as this engine's `T` and moves its object to the persistent
    /// root, so it lives for the whole run; false, changing nothing, when another live `T` is registered already
    /// (the caller then removes itself).
    template <class T>
    bool ClaimService(T* service) {
        if (T* live = Service<T>(); live && live != service) return false;
        SetService(service);
        DontDestroyOnLoad(service->gameObject());
        return true;
    }

    void SetPrefs(std::unique_ptr<PrefStore> s);
    /// Calls `listener` at the end of the frame in which the store runs into trouble (a full disk, a read-only
    /// folder...), once for each stretch of it, the trouble the store had from its start included; the store
    /// recovering calls nothing.
    void SetPrefsTroubleListener(std::function<void(PrefTrouble)> listener);
    /// Sends the log's lines to `sink` (the log object itself stays, so services may keep pointers to it).
    void SetLogSink(std::unique_ptr<LogSink> sink);
    void SetSettings(std::unique_ptr<Settings> s);
    void SetResources(std::unique_ptr<Resources> r);
    void SetAudio(std::unique_ptr<AudioBackend> a);
    void SetApp(std::unique_ptr<Application> a);
    void SetAdSdk(std::unique_ptr<AdSdk> sdk);
    void SetAttribution(std::unique_ptr<Attribution> a);

    // The canvas.
    /// The canvas's height for a screen of `width` x `height` pixels (or any units of the same shape): the screen's
    /// shape at kCanvasWidth across, in whole units, kept within kCanvasMinHeight..kCanvasMaxHeight. A screen of no
    /// size gets kCanvasMinHeight.
    static float CanvasHeightFor(int width, int height);
    /// Makes the canvas `height` units high (kept within kCanvasMinHeight..kCanvasMaxHeight): the roots of the
    /// scene, of the persistent objects and of scenes built ahead take it at once, and what the builders anchored
    /// to the canvas's edges follows. Call it whenever the screen changes shape (a window resized, a phone turned).
    void SetCanvasHeight(float height);
    /// SetCanvasHeight(CanvasHeightFor(width, height)): what a backend calls with its screen's size in pixels.
    void SetScreenSize(int width, int height) { SetCanvasHeight(CanvasHeightFor(width, height)); }
    /// The canvas's height in units (kCanvasMinHeight until a screen says otherwise).
    float canvasHeight() const { return canvasHeight_; }
    Vec2 canvasSize() const { return {kCanvasWidth, canvasHeight_}; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    /// Replaces the current scene with `name` at the end of this frame. An unknown name is an error line.
    /// `argument` is what the scene's builder reads from sceneArgument() while it builds (the day a player picked,
    /// for the daily game); empty for a scene opened by name alone.
    void LoadScene(const std::string& name, std::any argument = {});
    /// Builds `name` in the background; it replaces the current scene at the end of the first frame in
    /// which the operation's `allowSceneActivation` is true.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    /// The argument the load of the scene now being built was given; empty outside a build and for a load without
    /// one. A builder that needs it copies it: it lives only as long as the build.
    const std::any& sceneArgument() const { return sceneArgument_; }
    /// The argument the current scene was loaded with (empty for a load by name alone): what loading it again needs
    /// to open the same screen, such as the same picked day.
    const std::any& activeSceneArgument() const { return activeSceneArgument_; }
    /// The root of the current scene's objects.
    GameObject* sceneRoot() { return sceneRoot_.get(); }
    /// The root of the objects that survive scene loads.
    GameObject* persistentRoot() { return persistentRoot_.get(); }
    /// Moves a root-level object of the scene to the persistent root.
    void DontDestroyOnLoad(GameObject* obj);

    // Templates.
    void RegisterTemplate(const std::string& name, TemplateFactory factory);
    /// Builds a copy of template `name` under `parent` and wakes it; returns after the copy's Awake.
    /// nullptr (error line) for an unknown template.
    GameObject* Instantiate(const std::string& name, GameObject* parent);
    /// Wakes a dormant subtree that code built itself (scenes and templates do this on their own).
    void Awaken(GameObject* root);

    /// Runs one frame: clock, pointer routing, Start and Update, timers, routines, tweens, layout, then
    /// the end of frame (destruction, scene swaps, store commit). `realSeconds` is the frame's real time;
    /// `restedSeconds`, the part of it the loop spent waiting because nothing was due (see SecondsToNextChange):
    /// game time takes that part in full, since nothing could have happened in it, and only the rest is held to
    /// the longest step a stall may take.
    void Frame(float realSeconds = kFixedFrame, float restedSeconds = 0);
    /// Runs `n` frames of exactly 1/60 s.
    void RunFrames(int n);
    /// Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);

    // When the next frame is needed.
    /// Said of a change that nothing the engine runs would bring: asks for a frame once `gameTime` (seconds of game
    /// time; never while timeScale is 0) has come, or once `unscaledTime` (seconds of unscaled time) has. What an
    /// animated material's next step or an outside service's next callback calls. It holds for the frames until
    /// then: a behaviour that goes on changing asks again as it changes.
    void RequestFrameAt(double gameTime);
    void RequestFrameAtUnscaled(double unscaledTime);
    /// Real seconds from the end of the last frame until the next frame can show anything new without input:
    /// 0 when a frame is needed at once (a tween or a scene load running, the pointer held, or a last frame that had
    /// input, fired a timer, resumed a routine, changed the tree or wrote the store: the next frame lets what reacts
    /// to that catch up); the time to the next timer, routine step or requested frame otherwise; kNever when
    /// nothing is due, so that only input, a resize or an expose can change the screen.
    double SecondsToNextChange() const;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    /// Asks the program to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Incremented whenever the tree changes shape (objects created, destroyed, activated, scenes swapped).
    uint64_t structureVersion() const { return structureVersion_; }

private:
    // What the object tree and the behaviours ask of the engine; reached through EngineInternal
    // (platform/engine_internal.h), which game code never includes: it calls the Behaviour and GameObject
    // members instead.
    friend class EngineInternal;
    void AddTimer(Behaviour* owner, std::string name, double seconds, std::function<void()> fn);
    void CancelTimers(const Behaviour* owner, std::string_view name, bool allNames);
    bool HasTimer(const Behaviour* owner, std::string_view name) const;
    void AddRoutine(Behaviour* owner, Routine::Handle h);
    void StopRoutines(const Behaviour* owner);
    void MarkStructureChanged() { ++structureVersion_; }
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);

    struct Timer {
        Ref<Behaviour> owner;
        std::string name;
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<GameObject> built;  // dormant, built ahead of activation
        std::any argument;
    };

    // Each says whether it ran anything (a timer's callback, a routine's step; a store write for the last two).
    bool RunTimers();
    bool RunRoutines();
    bool EndOfFrame();
    bool SavePrefs();
    // Unscaled time at which game time reaches `gameTime`; kNever while it stands still.
    double UnscaledTimeAt(double gameTime) const;
    void SwapScene(const std::string& name, std::unique_ptr<GameObject> built, std::any argument = {});
    std::unique_ptr<GameObject> BuildScene(const std::string& name, const std::any& argument = {});
    void ReleaseDoomed();
    std::unique_ptr<GameObject> MakeRoot(const char* name) const;

    // Declared first so that they end last: the log, which every service may still write to as it ends, and
    // then the store, which other services may still write to.
    std::unique_ptr<Log> log_;
    CaptureSink* capture_ = nullptr;
    std::unique_ptr<PrefStore> prefs_;
    std::function<void(PrefTrouble)> prefsTroubleListener_;
    // The trouble last told to the listener (None, which is 0, once the store recovered), the store's write count
    // at the last frame's end, and the unscaled time of the last save.
    PrefTrouble reportedTrouble_{};
    uint64_t prefsWrites_ = 0;
    double lastPrefsSave_ = 0;
    Clock clock_;
    Input input_;
    InputRouter router_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Dates> dates_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<AdSdk> adSdk_;
    std::unique_ptr<Attribution> attribution_;

    float canvasHeight_ = kCanvasMinHeight;
    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, TemplateFactory> templates_;
    std::string activeScene_;
    std::any sceneArgument_;
    std::any activeSceneArgument_;
    std::map<std::type_index, Ref<Component>> componentServices_;
    std::unique_ptr<GameObject> sceneRoot_;
    std::unique_ptr<GameObject> persistentRoot_;
    std::vector<PendingLoad> pendingLoads_;

    std::vector<Timer> timers_;
    uint64_t timerSeq_ = 0;
    std::vector<RoutineEntry> routines_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    // What the last frame did that the next one must follow, and the earliest requested frame (unscaled time).
    bool lastFrameBusy_ = true;
    uint64_t lastFrameVersion_ = ~0ull;
    double requestedAt_ = kNever;
    std::vector<Ref<Behaviour>> liveBehaviours_;
    uint64_t liveVersion_ = ~0ull;
    bool inWalk_ = false;
    bool quitRequested_ = false;
    uint64_t structureVersion_ = 0;
};

/// The live engine's services: `engine().prefs().GetInt("TotalCoins")`.
inline Engine& engine() { return Engine::Current(); }

}  // namespace glimra
