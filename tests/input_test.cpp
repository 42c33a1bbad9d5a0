/*
 * Drives the engine through its public input calls and checks what comes out: which button counts
 * a click, how far scrolled content moves, which keys a frame reports and whether the screen
 * counts as covered. Two tests check world geometry instead, for nested rectangles and for a grid
 * layout. Tests build their objects under a fresh Engine's scene root, and those that tap, drag or
 * query covering call Awaken before doing so. Click counters are never reset within a test, so a
 * later expectation is a running total that includes earlier taps.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/back.h"
#include "platform/engine.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;

namespace {

// A button of 200 x 100 at a point of the canvas, with an image to catch the pointer.
Button* MakeButton(GameObject* parent, const char* name, Vec2 at, int* clicks) {
    // The rectangle is centred on `at`: a button at (300, 300) covers x 200..400 and y 250..350.
    // The tap points in the tests below are chosen against these edges.
    return testing_support::AddCountingButton(parent, name, at, {200, 100}, clicks);
}

void Tap(Engine& e, Vec2 at) { testing_support::TapAt(e, at); }

}  // namespace

TEST(CanvasGroups, AlphaMultipliesAndInteractableIsInherited) {
    Engine e;
    auto* outer = e.sceneRoot()->CreateChild("Dim");
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* inner = outer->CreateChild("Panel");
    auto* ig = inner->AddComponent<CanvasGroup>();
    // The label carries no group itself, so both answers have to come from its ancestors: 0.5 *
    // 0.5 = 0.25 for alpha.
    auto* leaf = inner->CreateChild("Label");
    og->alpha = 0.5f;
    ig->alpha = 0.5f;
    EXPECT_FLOAT_EQ(EffectiveGroupAlpha(leaf), 0.25f);
    EXPECT_TRUE(GroupsInteractable(leaf));
    // Only the outer flag changes. The inner group stays interactable, so a lookup that stopped at
    // the nearest group would still answer true.
    og->interactable = false;
    EXPECT_FALSE(GroupsInteractable(leaf)) << "an inner group cannot undo its parent's non-interactable";
}

TEST(ClickRouting, ReachesTheTopmostInteractableButton) {
    Engine e;
    int under = 0, over = 0;
    MakeButton(e.sceneRoot(), "Under", {300, 300}, &under);
    Button* top = MakeButton(e.sceneRoot(), "Over", {300, 300}, &over);  // later sibling draws on top
    e.Awaken(e.sceneRoot());
    Tap(e, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A non-interactable button on top swallows the press; the one beneath gets nothing.
    top->interactable = false;
    // Both counts stay as the first tap left them: `over` is still 1 from that tap, and `under` at
    // 0 shows the press did not fall through.
    Tap(e, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A miss reaches nothing.
    top->interactable = true;
    // The flag is restored first, so that position alone explains the miss: (800, 1500) lies
    // outside x 200..400 and y 250..350.
    Tap(e, {800, 1500});
    EXPECT_EQ(over + under, 1);
}

TEST(ClickRouting, NonInteractableGroupSwallowsClicks) {
    Engine e;
    int clicks = 0;
    auto* grid = e.sceneRoot()->CreateChild("Grid");
    grid->transform()->Stretch();
    auto* group = grid->AddComponent<CanvasGroup>();
    MakeButton(grid, "Key_A", {300, 300}, &clicks);
    e.Awaken(e.sceneRoot());
    // The group is switched after Awaken, so its flag has to be read when the tap arrives, not
    // once at start-up.
    group->interactable = false;
    Tap(e, {300, 300});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap(e, {300, 300});
    EXPECT_EQ(clicks, 1);
    // A group that lets raycasts through exposes the button... but here it is the button's own group.
    group->blocksRaycasts = false;
    // The group is interactable again here, so the count staying at 1 is due to blocksRaycasts
    // alone: the button under it is no longer hit.
    Tap(e, {300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST(ClickRouting, PanelOnTopTakesTheTap) {
    Engine e;
    int clicks = 0;
    MakeButton(e.sceneRoot(), "submitButton", {300, 300}, &clicks);
    auto* panel = e.sceneRoot()->CreateChild("completeImage");
    panel->transform()->Stretch();
    // The panel has no button; its Image is what catches the pointer. As a later sibling stretched
    // over the canvas, it lies above the button at (300, 300).
    panel->AddComponent<Image>();
    e.Awaken(e.sceneRoot());
    Tap(e, {300, 300});
    EXPECT_EQ(clicks, 0);
    panel->SetActive(false);
    Tap(e, {300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST(ClickRouting, ReleaseElsewhereIsNoClick) {
    Engine e;
    int clicks = 0;
    MakeButton(e.sceneRoot(), "Play", {300, 300}, &clicks);
    e.Awaken(e.sceneRoot());
    e.input().PointerDown({300, 300});
    // A frame runs between press and release, so the button has taken the press before the pointer
    // lets go far outside it.
    e.Frame();
    e.input().PointerUp({900, 1800});
    e.Frame();
    EXPECT_EQ(clicks, 0);
}

TEST(ClickRouting, HitsFollowScaleAndRotation) {
    Engine e;
    int clicks = 0;
    Button* b = MakeButton(e.sceneRoot(), "Tile", {500, 500}, &clicks);
    e.Awaken(e.sceneRoot());
    b->transform()->localScale = Vec3(0.5f);  // now 100 x 50 about its centre
    // At half scale the button covers x 450..550, so 580 misses although it lies inside the
    // unscaled 400..600; 540 hits at either size.
    Tap(e, {580, 500});
    EXPECT_EQ(clicks, 0);
    Tap(e, {540, 500});
    EXPECT_EQ(clicks, 1);
    b->transform()->localScale = Vec3(1);
    b->transform()->localEulerAngles.z = 90;  // now 100 wide, 200 high
    // Turned by 90 degrees the button covers x 450..550 and y 400..600. (500, 590) hits only
    // because of the turn, and (590, 500) would hit only without it.
    Tap(e, {500, 590});
    EXPECT_EQ(clicks, 2);
    Tap(e, {590, 500});
    EXPECT_EQ(clicks, 2);
}

TEST(Space, PivotAnchorsAndNestedScale) {
    Engine e;
    auto* panel = e.sceneRoot()->CreateChild("Panel");
    panel->transform()->Place({0.5f, 0.5f}, {400, 200});  // centred on the canvas
    panel->transform()->localScale = Vec3(2);
    auto* child = panel->CreateChild("Corner");
    child->transform()->Place({1, 1}, {100, 100});  // upper-right corner inside the panel
    // Index 0 is the lower-left corner and index 2 the upper-right, with y growing upwards. The
    // child's lower-left is 100 right of the panel's centre and level with it, so the scale of 2
    // puts it at (740, 960); its upper-right goes to (940, 1160).
    auto c = WorldCorners(child);
    // The panel spans 340..740 x 860..1060 before its scale of 2 about its centre (540, 960).
    EXPECT_FLOAT_EQ(c[2].x, 540 + 200 * 2);
    EXPECT_FLOAT_EQ(c[2].y, 960 + 100 * 2);
    EXPECT_FLOAT_EQ(c[0].x, 540 + 100 * 2);
    EXPECT_FLOAT_EQ(c[0].y, 960 + 0 * 2);
}

TEST(Layouts, GridPlacesCellsRowByRowFromTheTopLeft) {
    Engine e;
    auto* grid = e.sceneRoot()->CreateChild("Rows");
    // With its lower-left corner at the canvas origin, the grid's own coordinates equal world
    // coordinates, so the sums below need no offset.
    grid->transform()->Place({0, 0}, {500, 300}, {0, 0});
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cellSize = {100, 100};
    layout->spacing = {10, 10};
    layout->columns = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(grid->CreateChild("Cell_" + std::to_string(i)));
    cells[1]->SetActive(false);  // inactive cells take no place
    e.Frame();
    // 3 columns: 320 wide, centred in 500: starts at 90. Two rows: 210 high, centred in 300: starts at 45.
    EXPECT_FLOAT_EQ(WorldCenter(cells[0]).x, 90 + 50);
    EXPECT_FLOAT_EQ(WorldCenter(cells[0]).y, 300 - 45 - 50);
    // With cell 1 inactive, cell 2 moves up into the second column, one step of 100 + 10 further
    // right. Cells 0, 2 and 3 fill the first row and cell 4 opens the second.
    EXPECT_FLOAT_EQ(WorldCenter(cells[2]).x, 90 + 110 + 50);
    EXPECT_FLOAT_EQ(WorldCenter(cells[4]).x, 90 + 50);
    EXPECT_FLOAT_EQ(WorldCenter(cells[4]).y, 300 - 45 - 110 - 50);
}

TEST(Scrolling, DragMovesContentAndScrollbarFollows) {
    Engine e;
    auto* view = e.sceneRoot()->CreateChild("Pager");
    view->transform()->Place({0, 0}, {1000, 800}, {0, 0});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = view->CreateChild("Content");
    // Content of 3000 in a view of 1000 leaves 2000 to travel. The 500 dragged below is therefore
    // 500 / 2000 = 0.25 on the bar, and a bar value of 1 puts the content at -2000.
    content->transform()->sizeDelta = {3000, 800};
    scroll->content = content->transform();
    auto* barObj = e.sceneRoot()->CreateChild("Scrollbar");
    auto* bar = barObj->AddComponent<Scrollbar>();
    scroll->horizontalScrollbar = bar;
    e.Awaken(e.sceneRoot());
    scroll->SetNormalizedPosition({0, 0});
    e.input().PointerDown({900, 400});
    e.Frame();
    e.input().PointerMove({400, 400});
    e.Frame();
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.x, -500);
    EXPECT_FLOAT_EQ(bar->value, 0.25f);
    // The drag is ended before the bar is set, so the pointer no longer holds the content when the
    // bar moves it.
    e.input().PointerUp({400, 400});
    e.Frame();
    // Setting the scrollbar by code moves the content.
    bar->SetValue(1);
    e.Frame();
    EXPECT_FLOAT_EQ(content->transform()->anchoredPosition.x, -2000);
}

TEST(KeyInput, KeysOfAFrameKeepTheOrderTheyArrivedIn) {
    Engine e;
    Input& in = e.input();
    for (Key k : {Key::T, Key::C, Key::Backspace, Key::T, Key::Return}) in.PressKey(k);
    EXPECT_EQ(in.KeysDown(), (std::vector<Key>{Key::T, Key::C, Key::Backspace, Key::T, Key::Return}))
        << "in arrival order, a key pressed twice there twice";
    EXPECT_TRUE(in.GetKeyDown(Key::C));
    EXPECT_FALSE(in.GetKeyDown(Key::A));
    EXPECT_TRUE(in.HadInput());
    e.Frame();
    EXPECT_TRUE(in.KeysDown().empty()) << "a frame forgets its presses";
    EXPECT_FALSE(in.GetKeyDown(Key::T));
    // The frame above emptied the list, so an entry found now could only come from this press.
    in.PressKey(Key::Count);  // not a key
    EXPECT_TRUE(in.KeysDown().empty());
}

TEST(KeyInput, TheScreenIsCoveredWhileAStepAboveItsOwnOrABlockShows) {
    struct Case {
        const char* name;
        std::function<void(GameObject* scene, GameObject* persistent)> show;  // what the case shows over the screen
        bool covered;
    };
    const Case cases[] = {
        {"the screen alone", nullptr, false},
        {"a panel of the screen", [](GameObject* scene, GameObject*) { scene->Find("Screen/Panel")->SetActive(true); },
         true},
        {"a result card beside the screen",
         [](GameObject* scene, GameObject*) { scene->Find("Card")->SetActive(true); }, true},
        {"a full-screen ad over every scene",
         [](GameObject*, GameObject* persistent) { persistent->Find("Ad")->SetActive(true); }, true},
        {"a popup put into the scene", [](GameObject* scene, GameObject*) { BlockBack(scene->CreateChild("Popup")); },
         true},
        {"a panel shown under a hidden parent",
         [](GameObject* scene, GameObject*) {
             // Inner is made active itself while its parent stays inactive, so a step counts as
             // showing only if its ancestors are active too.
             scene->Find("Card")->SetActive(false);
             scene->Find("Card/Inner")->SetActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps what one case shows from covering the screen in the
        // next.
        Engine e;
        GameObject* screen = e.sceneRoot()->CreateChild("Screen");
        // The screen's own back step is active throughout, yet must not count as covering it; the
        // first case checks just that.
        SetBackStep(screen, [] {});
        SetBackStep(screen->CreateChild("Panel"), [] {})->gameObject()->SetActive(false);
        GameObject* card = e.sceneRoot()->CreateChild("Card");
        SetBackStep(card, [] {});
        card->SetActive(false);
        SetBackStep(card->CreateChild("Inner"), [] {})->gameObject()->SetActive(false);
        BlockBack(e.persistentRoot()->CreateChild("Ad"))->gameObject()->SetActive(false);
        e.Awaken(e.sceneRoot());
        e.Awaken(e.persistentRoot());
        // The panel, card and ad exist but are hidden, so they must not count yet. This baseline
        // ties a later true to what `show` did.
        EXPECT_FALSE(e.ScreenCovered());
        // The first case holds a null function, and calling an empty std::function throws.
        if (c.show) c.show(e.sceneRoot(), e.persistentRoot());
        EXPECT_EQ(e.ScreenCovered(), c.covered);
    }
}
