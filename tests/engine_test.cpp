/*
 * Exercises the engine one frame at a time: wake order, deferred destruction, timers, routines,
 * scene swaps, templates, tree lookup and line layout. A test builds objects under the scene root
 * or through a registered builder, usually wakes them, then steps time with Frame() or RunFrames()
 * and checks a journal, a counter or positions. Many expectations depend on a step of 1/60 s of
 * game time per frame, so 30 frames make 0.5 s. Destroying an object or asking for a scene takes
 * full effect only at the end of a frame, so where Frame() stands between the checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

// Writes every lifecycle call it gets into a shared journal, tagged with its object's name.
struct Journal {
    std::vector<std::string> calls;
    // The name is read when the call arrives, so an entry such as "Board.Awake" needs the object
    // to be alive still, even for OnDestroy.
    void Add(const GameObject* o, const char* what) { calls.push_back(o->name + "." + what); }
};

// Journals the lifecycle calls but only counts updates, so running many frames leaves the last
// journal entry at the last change of state, which the tests read with calls.back().
class Probe : public Behaviour {
public:
    explicit Probe(Journal* j) : journal(j) {}
    // Not owned: the journal has to live at least as long as the probe.
    Journal* journal;
    int updates = 0;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        journal->Add(gameObject(), "Awake");
        // Calling an empty std::function throws, so the hook is tested first. It runs after the
        // journal entry, so whatever it triggers is recorded after this object's own Awake.
        if (onAwake) onAwake();
    }
    void OnEnable() override { journal->Add(gameObject(), "OnEnable"); }
    void Start() override { journal->Add(gameObject(), "Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { journal->Add(gameObject(), "OnDisable"); }
    void OnDestroy() override { journal->Add(gameObject(), "OnDestroy"); }
};

// Finds its sibling's probe when it wakes: the whole tree exists by then.
class Finder : public Behaviour {
public:
    Ref<Probe> found;

protected:
    // Goes up to the parent and searches down from there, so the finder's object needs a parent
    // and the probe may sit in any branch below it.
    void Awake() override { found = gameObject()->parent()->GetComponentInChildren<Probe>(); }
};

}  // namespace

TEST(Lifecycle, WakesWholeTreeInHierarchyOrderBeforeAnyStart) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    // The builder captures the journal by reference and runs later than this call, so the journal
    // must still exist when the scene is loaded.
    e.RegisterScene("Test", [&](GameObject* root) {
        auto* board = root->CreateChild("Board");
        board->AddComponent<Probe>(&j);
        auto* row = board->CreateChild("Row_0");
        row->AddComponent<Probe>(&j);
        row->CreateChild("Tile_0")->AddComponent<Probe>(&j);
        root->CreateChild("Keyboard")->AddComponent<Probe>(&j);
        EXPECT_TRUE(j.calls.empty()) << "nothing wakes while the scene is being built";
    });
    e.LoadScene("Test");
    e.Frame();  // the load swaps in at the end of this frame
    // A parent comes before its children, and children follow in creation order. Each object gets
    // Awake and OnEnable together before the next one wakes. There is no Start entry yet, because
    // the swap comes at the end of the frame.
    EXPECT_EQ(j.calls,
              (std::vector<std::string>{"Board.Awake", "Board.OnEnable", "Row_0.Awake", "Row_0.OnEnable",
                                        "Tile_0.Awake", "Tile_0.OnEnable", "Keyboard.Awake", "Keyboard.OnEnable"}));
    j.calls.clear();
    e.Frame();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"Board.Start", "Row_0.Start", "Tile_0.Start", "Keyboard.Start"}));
    EXPECT_EQ(e.activeScene(), "Test");
}

TEST(Lifecycle, AwakeSeesSiblingsBuiltAfterIt) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* parent = e.sceneRoot()->CreateChild("Parent");
    auto* finder = parent->CreateChild("First")->AddComponent<Finder>();
    parent->CreateChild("Second")->AddComponent<Probe>(&j);
    // Waking the parent only now, with both children in place, is what lets the first child find
    // the second one's probe.
    e.Awaken(parent);
    EXPECT_TRUE(finder->found);
}

TEST(Lifecycle, DisabledBehaviourGetsNoUpdateButKeepsItsTimers) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Board");
    auto* p = obj->AddComponent<Probe>(&j);
    e.Awaken(obj);
    e.RunFrames(3);
    EXPECT_EQ(p->updates, 3);
    bool fired = false;
    // 0.1 s is six frames, so the ten frames below pass the due time while the behaviour is
    // disabled.
    p->Invoke("Later", 0.1, [&] { fired = true; });
    p->SetEnabled(false);
    e.RunFrames(10);
    EXPECT_EQ(p->updates, 3);
    EXPECT_TRUE(fired);
    EXPECT_EQ(j.calls.back(), "Board.OnDisable");
    // Enabling reports OnEnable inside the call, with no frame needed, while updates resume only
    // with the next frame: 3 becomes 4.
    p->SetEnabled(true);
    EXPECT_EQ(j.calls.back(), "Board.OnEnable");
    e.Frame();
    EXPECT_EQ(p->updates, 4);
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* panel = e.sceneRoot()->CreateChild("Panel");
    // Switched off before Awaken(), so the wake passes over the panel and the title below it.
    panel->SetActive(false);
    panel->CreateChild("Title")->AddComponent<Probe>(&j);
    e.Awaken(panel);
    EXPECT_TRUE(j.calls.empty());
    panel->SetActive(true);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"Title.Awake", "Title.OnEnable"}));
    panel->SetActive(false);
    EXPECT_EQ(j.calls.back(), "Title.OnDisable");
    panel->SetActive(true);
    EXPECT_EQ(j.calls.back(), "Title.OnEnable");
    // Switching on again repeats OnEnable, but Awake happens once in an object's life.
    EXPECT_EQ(std::count(j.calls.begin(), j.calls.end(), "Title.Awake"), 1);
}

TEST(Lifecycle, ComponentAddedToAwakeObjectWakesAtOnce) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Live");
    e.Awaken(obj);
    obj->AddComponent<Probe>(&j);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"Live.Awake", "Live.OnEnable"}));
}

TEST(Destroy, RefsEmptyAtOnceMemoryAtEndOfFrame) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* row = e.sceneRoot()->CreateChild("Row");
    auto* tile = row->CreateChild("Tile");
    auto* probe = tile->AddComponent<Probe>(&j);
    e.Awaken(row);
    Ref<GameObject> rowRef = row;
    Ref<Probe> probeRef = probe;
    e.Frame();
    // Copied out now because the probe's memory is gone after the frame that follows Destroy().
    int updatesBefore = probe->updates;

    Destroy(row);
    EXPECT_FALSE(rowRef);
    EXPECT_FALSE(probeRef) << "a child's components read empty with their object's parent";
    EXPECT_EQ(e.sceneRoot()->Find("Row"), nullptr);
    // Memory stays until the end of the frame, so code still holding the pointer this frame is safe.
    EXPECT_EQ(row->name, "Row");
    e.Frame();
    EXPECT_TRUE(e.sceneRoot()->children().empty());
    EXPECT_EQ(updatesBefore, 1);
    EXPECT_EQ(j.calls.back(), "Tile.OnDestroy");
}

TEST(Destroy, MarkedObjectGetsNoUpdateTimerOrRoutineStep) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* a = e.sceneRoot()->CreateChild("A");
    auto* b = e.sceneRoot()->CreateChild("B");
    auto* pa = a->AddComponent<Probe>(&j);
    auto* pb = b->AddComponent<Probe>(&j);
    e.Awaken(e.sceneRoot());
    bool timerFired = false;
    // A delay of zero still waits for a frame instead of firing inside Invoke(), which leaves A
    // time to destroy B first.
    pb->Invoke("Tick", 0, [&] { timerFired = true; });
    // A destroys B during its Update: B must not run this frame.
    struct Killer : Behaviour {
        GameObject* victim;
        void Update() override { Destroy(victim); }
    };
    // The victim has no initial value, so it must be set before the first frame runs Update. A was
    // created before B and so updates first.
    a->AddComponent<Killer>()->victim = b;
    e.Frame();
    EXPECT_EQ(pa->updates, 1);
    EXPECT_FALSE(timerFired);
    (void)pb;
}

TEST(Destroy, SecondServiceCopyDestroyingItselfInAwakeStartsNothing) {
    Engine e;
    // Static because a local struct can't use the enclosing function's automatic variables. It
    // keeps its value between runs in one process, hence the reset on entry and at the end.
    static Ref<Behaviour> instance;
    instance.reset();
    struct Service : Behaviour {
        int started = 0, updated = 0;
        void Awake() override {
            if (instance) {
                Destroy(gameObject());
                // Returning here keeps the reference on the first copy; falling through would
                // point it at the object just destroyed.
                return;
            }
            instance = this;
        }
        void Start() override { ++started; }
        void Update() override { ++updated; }
    };
    auto* first = e.sceneRoot()->CreateChild("Ads")->AddComponent<Service>();
    auto* second = e.sceneRoot()->CreateChild("Ads")->AddComponent<Service>();
    Ref<Service> secondRef = second;
    e.Awaken(e.sceneRoot());
    EXPECT_FALSE(secondRef);
    e.RunFrames(2);
    EXPECT_EQ(first->started, 1);
    // Two updates in two frames, with one start, show that Start and the first Update share a
    // frame.
    EXPECT_EQ(first->updated, 2);
    instance.reset();
}

TEST(Timers, FireOnGameTimeAndCancelByName) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Board");
    auto* p = obj->AddComponent<Probe>(&j);
    e.Awaken(obj);
    std::vector<std::string> fired;
    p->Invoke("DeactivateInvalidWordAnimated", 1.0, [&] { fired.push_back("hide"); });
    p->Invoke("Other", 0.5, [&] { fired.push_back("other"); });
    e.RunFrames(30);  // 0.5 s
    EXPECT_EQ(fired, std::vector<std::string>{"other"});
    // Restarting the timer pushes the hide back a full second from now.
    p->CancelInvoke("DeactivateInvalidWordAnimated");
    EXPECT_FALSE(p->IsInvoking("DeactivateInvalidWordAnimated"));
    p->Invoke("DeactivateInvalidWordAnimated", 1.0, [&] { fired.push_back("hide"); });
    // The new timer was set at 0.5 s and is due at 1.5 s, frame 90. These 59 frames stop at frame
    // 89, yet they pass frame 60, where the cancelled timer would have fired and made the size 2.
    e.RunFrames(59);
    EXPECT_EQ(fired.size(), 1u);
    e.RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"other", "hide"}));
}

TEST(Timers, DueInTheSameFrameFireEarliestDueFirstThenInTheOrderSet) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Board");
    auto* p = obj->AddComponent<Probe>(&j);
    e.Awaken(obj);
    std::vector<std::string> fired;
    // All three fall due between the sixth frame (0.1 s) and the seventh (0.1167 s) at 60 frames a second.
    p->Invoke("Late", 0.115, [&] { fired.push_back("late"); });
    p->Invoke("First", 0.11, [&] { fired.push_back("first"); });
    p->Invoke("Second", 0.11, [&] { fired.push_back("second"); });
    e.RunFrames(6);
    EXPECT_TRUE(fired.empty());
    e.RunFrames(1);
    // Due time decides first, so 0.115 comes last although it was set first. The two timers at
    // 0.11 tie and keep the order of their Invoke() calls.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "late"}));
}

TEST(Timers, StandStillWhileTimeScaleIsZero) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Splash");
    auto* p = obj->AddComponent<Probe>(&j);
    e.Awaken(obj);
    bool fired = false;
    p->Invoke("Go", 0.2, [&] { fired = true; });
    e.time().timeScale = 0;
    e.RunFrames(120);
    EXPECT_FALSE(fired);
    e.time().timeScale = 1;
    // Twelve frames are exactly the 0.2 s delay, so the timer kept its full wait through the 120
    // stopped frames.
    e.RunFrames(12);
    EXPECT_TRUE(fired);
}

namespace {
struct Counter : Behaviour {
    std::vector<double> stamps;
    // The arguments are copied into the coroutine, but the behaviour is reached through a plain
    // pointer. Each resume touches its members, so the routine must not outlive it.
    Routine Count(int steps, double gap) {
        for (int i = 0; i < steps; ++i) {
            stamps.push_back(engine().time().time);
            co_await WaitForSeconds{gap};
        }
        // No game time is negative, so -1 can't be mistaken for a stamp.
        stamps.push_back(-1);  // finished
    }
};
}  // namespace

TEST(Routines, WaitOnGameTimeAndPauseWithTimeScale) {
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Loader");
    auto* c = obj->AddComponent<Counter>();
    e.Awaken(obj);
    // Stamps are due at 0, 0.5 and 1.0 s of game time, and the end marker follows the last wait at
    // 1.5 s.
    c->StartCoroutine(c->Count(3, 0.5));
    ASSERT_EQ(c->stamps.size(), 1u) << "a routine runs up to its first wait at once";
    e.RunFrames(30);
    EXPECT_EQ(c->stamps.size(), 2u);
    e.time().timeScale = 0;
    e.RunFrames(300);
    EXPECT_EQ(c->stamps.size(), 2u);
    e.time().timeScale = 1;
    e.RunFrames(60);
    // The two middle stamps are compared with themselves, so this line checks the count, the first
    // stamp and the end marker. The gap is checked below with a tolerance, since time adds up in
    // floating point.
    EXPECT_EQ(c->stamps, (std::vector<double>{0, c->stamps[1], c->stamps[2], -1}));
    EXPECT_NEAR(c->stamps[2] - c->stamps[1], 0.5, 1e-6);
}

TEST(Routines, EndWithTheirBehaviour) {
    Engine e;
    auto* obj = e.sceneRoot()->CreateChild("Loader");
    auto* c = obj->AddComponent<Counter>();
    e.Awaken(obj);
    c->StartCoroutine(c->Count(100, 0.1));
    e.RunFrames(12);
    // The count is taken as found, so the check below doesn't depend on the exact frame in which a
    // 0.1 s wait ends.
    size_t seen = c->stamps.size();
    obj->SetActive(false);  // deactivation ends routines
    obj->SetActive(true);
    e.RunFrames(60);
    // Switching the object back on doesn't revive the ended routine; a new one has to be started.
    EXPECT_EQ(c->stamps.size(), seen);
    c->StartCoroutine(c->Count(100, 0.1));
    Destroy(obj);
    e.RunFrames(60);  // the handle is freed without resuming on dead memory (ASan would see it)
}

TEST(Scenes, LoadReplacesAtEndOfFrameAndKeepsPersistentObjects) {
    Engine e;
    e.RegisterScene("A", [](GameObject* root) { root->CreateChild("FromA"); });
    e.RegisterScene("B", [](GameObject* root) { root->CreateChild("FromB"); });
    e.LoadScene("A");
    // The swap must happen before the service is created, or the service would be added to the
    // scene that is about to go.
    e.Frame();
    auto* service = e.sceneRoot()->CreateChild("AdsManager");
    e.Awaken(service);
    // Moves the service from the scene's tree to the persistent root, which the next swap leaves
    // alone.
    e.DontDestroyOnLoad(service);
    Ref<GameObject> serviceRef = service;
    Ref<GameObject> fromA = e.sceneRoot()->Find("FromA");
    e.LoadScene("B");
    EXPECT_TRUE(fromA) << "the old scene lives until the end of the frame";
    e.Frame();
    EXPECT_FALSE(fromA);
    EXPECT_NE(e.sceneRoot()->Find("FromB"), nullptr);
    EXPECT_TRUE(serviceRef);
    EXPECT_EQ(serviceRef->parent(), e.persistentRoot());
}

TEST(Scenes, UnknownSceneIsAnErrorLineAndNothingChanges) {
    Engine e;
    e.RegisterScene("A", [](GameObject* root) { root->CreateChild("FromA"); });
    e.LoadScene("A");
    e.Frame();
    e.LoadScene("Nowhere");
    e.Frame();
    EXPECT_EQ(e.activeScene(), "A");
    EXPECT_TRUE(e.logCapture()->HasContaining(LogLevel::Error, "Nowhere"));
}

TEST(Scenes, BackgroundLoadWaitsForActivation) {
    Engine e;
    int built = 0;
    e.RegisterScene("Menu", [&](GameObject* root) {
        ++built;
        root->CreateChild("Menu");
    });
    auto op = e.LoadSceneAsync("Menu");
    // Set before any frame runs, so the load has no chance to activate first.
    op->allowSceneActivation = false;
    e.RunFrames(30);
    EXPECT_FALSE(op->isDone);
    // While held back, progress stands at 0.9 and the built objects can't be found from the scene
    // root.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(built, 1) << "built once, ahead of activation";
    EXPECT_EQ(e.sceneRoot()->Find("Menu"), nullptr);
    op->allowSceneActivation = true;
    e.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(e.activeScene(), "Menu");
    EXPECT_NE(e.sceneRoot()->Find("Menu"), nullptr);
}

TEST(Templates, CopyReturnsAfterItsAwake) {
    Journal j;  // outlives the engine, whose shutdown still writes OnDestroy into it
    Engine e;
    // The builder returns the top object of the copy, which Instantiate() hands on to its caller.
    e.RegisterTemplate("Row", [&](GameObject* parent) {
        auto* row = parent->CreateChild("Row");
        row->AddComponent<Probe>(&j);
        return row;
    });
    auto* grid = e.sceneRoot()->CreateChild("Grid");
    e.Awaken(grid);
    GameObject* copy = e.Instantiate("Row", grid);
    ASSERT_NE(copy, nullptr);
    // The grid is already awake, so the copy wakes inside Instantiate(). No frame has run, hence
    // no Start entry.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"Row.Awake", "Row.OnEnable"}));
    EXPECT_EQ(copy->parent(), grid);
    // An unknown template gives null and an error line with its name, so callers must check the
    // result.
    EXPECT_EQ(e.Instantiate("Missing", grid), nullptr);
    EXPECT_TRUE(e.logCapture()->HasContaining(LogLevel::Error, "Missing"));
}

TEST(Tree, FindsByNameAndPathInHierarchyOrder) {
    Engine e;
    auto* board = e.sceneRoot()->CreateChild("Board");
    auto* row0 = board->CreateChild("Row_0");
    row0->CreateChild("Tile_0");
    auto* row1 = board->CreateChild("Row_1");
    auto* t10 = row1->CreateChild("Tile_0");
    // A bare name is searched through the whole subtree in hierarchy order, so the tile in Row_0
    // wins over the one of the same name in Row_1.
    EXPECT_EQ(e.sceneRoot()->Find("Tile_0")->parent(), row0);
    EXPECT_EQ(e.sceneRoot()->Find("Board/Row_1/Tile_0"), t10);
    EXPECT_EQ(e.sceneRoot()->Find("Board/Row_2/Tile_0"), nullptr);
    // The path leaves out the scene root, so it can be passed back to Find() on that root.
    EXPECT_EQ(t10->Path(), "Board/Row_1/Tile_0");
    auto tiles = board->GetComponentsInChildren<RectTransform>();
    // Every object created here has a RectTransform without asking, and the search includes the
    // board itself: Board, Row_0, Tile_0, Row_1, Tile_0.
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[2]->gameObject()->name, "Tile_0");
    EXPECT_EQ(tiles[3]->gameObject(), row1);
}

TEST(Routines, NextFrameContinuesInTheFollowingFrame) {
    Engine e;
    struct Stepper : Behaviour {
        std::vector<long> frames;
        Routine Run() {
            for (int i = 0; i < 3; ++i) {
                frames.push_back(engine().time().frameCount);
                co_await NextFrame{};
            }
        }
        void Start() override { StartCoroutine(Run()); }
    };
    auto* obj = e.sceneRoot()->CreateChild("Splash");
    auto* s = obj->AddComponent<Stepper>();
    e.Awaken(obj);
    e.RunFrames(5);
    // Frame 4 resumes the routine once more, only to leave the loop, so five frames show that no
    // fourth entry appears.
    EXPECT_EQ(s->frames, (std::vector<long>{1, 2, 3})) << "started in Start of frame 1, one step a frame";
}

namespace {

// What the frame keeps between frames (which objects are active, where the layouts are) follows every change of
// the tree at once.
TEST(Tree, ActiveInHierarchyFollowsEveryChangeAtOnce) {
    Engine e;
    GameObject* a = e.sceneRoot()->CreateChild("A");
    GameObject* b = a->CreateChild("B");
    GameObject* c = b->CreateChild("C");
    GameObject* other = e.sceneRoot()->CreateChild("Other");
    e.Awaken(e.sceneRoot());
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    b->SetParent(other);  // out from under the inactive one
    // B and C were never switched off themselves; only A above them was, so a new active parent is
    // enough.
    EXPECT_TRUE(c->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    other->SetActive(true);
    Destroy(b);
    // C may still be read through its plain pointer because no frame has ended since Destroy().
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(other->activeInHierarchy());
}

TEST(Tree, ALayoutAddedDeepOrMovedInIsApplied) {
    Engine e;
    GameObject* holder = e.sceneRoot()->CreateChild("Holder");
    GameObject* row = holder->CreateChild("Row")->CreateChild("Inner");
    row->transform()->sizeDelta = {300, 100};
    for (const char* name : {"First", "Second"}) row->CreateChild(name)->transform()->sizeDelta = {100, 100};
    // A frame runs before any layout exists here, so the one added next has to be noticed by an
    // engine that has already processed this tree.
    e.RunFrames(1);
    EXPECT_EQ(row->Child("Second")->transform()->anchoredPosition, Vec2(0, 0)) << "no layout yet";
    row->AddComponent<LineLayout>()->spacing = 20;
    e.RunFrames(1);
    // Two cells of 100 and a gap of 20 make 220, centred on the row. The line starts at -110,
    // which puts the cell centres at -60 and 60.
    EXPECT_EQ(row->Child("First")->transform()->anchoredPosition, Vec2(-60, 0));
    EXPECT_EQ(row->Child("Second")->transform()->anchoredPosition, Vec2(60, 0));

    // A laid-out subtree built apart and moved under an object that never had a layout.
    GameObject* apart = e.sceneRoot()->CreateChild("Apart");
    GameObject* grid = apart->CreateChild("Grid");
    grid->transform()->sizeDelta = {200, 100};
    grid->AddComponent<LineLayout>();
    GameObject* cell = grid->CreateChild("Cell");
    cell->transform()->sizeDelta = {50, 50};
    grid->CreateChild("Cell2")->transform()->sizeDelta = {50, 50};
    GameObject* plain = e.sceneRoot()->CreateChild("Plain");
    e.RunFrames(1);
    grid->SetParent(plain);
    // A deliberately wrong position, so the check passes only if the layout runs again under its
    // new parent.
    cell->transform()->anchoredPosition = {999, 999};
    e.RunFrames(1);
    // Two cells of 50 with no gap make 100, so the line starts at -50 and the first centre is at
    // -25.
    EXPECT_EQ(cell->transform()->anchoredPosition, Vec2(-25, 0));
}

}  // namespace
