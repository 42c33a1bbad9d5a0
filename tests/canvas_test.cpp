// The canvas's height: taken from the screen's shape, set at run time, and followed by every scene through its
// anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "core/daily_keys.h"
#include "core/tile.h"
#include "daily/daily_scene.h"
#include "endless/endless_mode.h"
#include "endless/endless_scene.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "scenes.h"
#include "shell/menu_scene.h"

using namespace glimra;

namespace {

TEST(Canvas, HeightFollowsTheScreensShapeFrom9By16To9By21) {
    struct Case {
        int width, height;
        float canvas;
    };
    const Case cases[] = {
        {1080, 1920, 1920},  // 9:16
        {540, 960, 1920},    // the same shape, fewer pixels
        {1080, 2340, 2340},  // 9:19.5
        {540, 1170, 2340},   //
        {720, 1600, 2400},   // 9:20
        {1080, 2520, 2520},  // 9:21
        {1440, 3200, 2400},  // a high-density 9:20
        {1081, 2340, 2338},  // whole units: 2337.7 rounds up
        {1200, 1920, 1920},  // wider than 9:16: the 9:16 canvas, bars at the sides
        {1920, 1080, 1920},  // landscape, likewise
        {1080, 3000, 2520},  // taller than 9:21: the 9:21 canvas, bars above and below
        {0, 1920, 1920},     // no screen yet
        {1080, 0, 1920},    {-5, 100, 1920},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::CanvasHeightFor(c.width, c.height), c.canvas) << c.width << " x " << c.height;
}

TEST(Canvas, SetHeightKeepsWithinTheRangeAndSizesEveryRoot) {
    Engine engine;
    EXPECT_EQ(engine.canvasHeight(), kCanvasMinHeight);
    const struct {
        float asked, got;
    } cases[] = {{2340, 2340}, {1000, 1920}, {9000, 2520},      {std::numeric_limits<float>::quiet_NaN(), 1920},
                 {2520, 2520}, {-1, 1920},   {2000.5f, 2000.5f}};
    for (const auto& c : cases) {
        engine.SetCanvasHeight(c.asked);
        EXPECT_EQ(engine.canvasHeight(), c.got) << c.asked;
        for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
            EXPECT_EQ(root->transform()->Size(), Vec2(kCanvasWidth, c.got)) << root->name;
    }
    engine.SetScreenSize(540, 1170);
    EXPECT_EQ(engine.canvasHeight(), 2340);
}

// A scene built ahead in the background, then the screen turns before it shows: it shows on the new canvas.
TEST(Canvas, AScenesBuiltAheadTakeTheHeightTheScreenHasWhenTheyShow) {
    Engine engine;
    engine.RegisterScene("Tall", [](GameObject* root) { Stretched(root, "Layer"); });
    engine.SetCanvasHeight(2340);
    auto op = engine.LoadSceneAsync("Tall");
    op->allowSceneActivation = false;
    engine.Frame();
    engine.SetCanvasHeight(2520);
    op->allowSceneActivation = true;
    engine.Frame();
    ASSERT_TRUE(op->isDone);
    GameObject* layer = engine.sceneRoot()->Find("Layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->transform()->Size(), Vec2(kCanvasWidth, 2520));
    engine.LoadScene("Tall");
    engine.Frame();
    EXPECT_EQ(engine.sceneRoot()->Find("Layer")->transform()->Size(), Vec2(kCanvasWidth, 2520));
}

// Where every object of the scene and the persistent root stands, by path.
std::map<std::string, Vec2> Places(Engine& engine) {
    std::map<std::string, Vec2> out;
    struct Walk {
        static void Run(const GameObject* o, std::map<std::string, Vec2>& out) {
            out[o->Path() + "#" + std::to_string(out.size())] = WorldCenter(o);
            for (auto& ch : o->children()) Run(ch.get(), out);
        }
    };
    Walk::Run(engine.sceneRoot(), out);
    Walk::Run(engine.persistentRoot(), out);
    return out;
}

// A screen that shows while the window is resized follows the new height at once, and comes back to exactly where
// it stood: nothing of it was laid out for the height it was built on.
TEST(Canvas, AShownScreenFollowsAHeightChangeAndComesBack) {
    for (const char* scene : {kMainMenuSceneName, kDailyGameSceneName, kEndlessSceneName}) {
        SCOPED_TRACE(scene);
        Engine engine;
        RegisterGameScenes(engine);
        CreatePersistentServices(engine);
        engine.prefs().SetInt(kWordLengthKey, 5);
        engine.LoadScene(scene);
        engine.RunSeconds(2);
        const std::map<std::string, Vec2> before = Places(engine);
        const uint64_t hashBefore = BuildDrawList(engine).hash;
        GameObject* bar = engine.sceneRoot()->Find("TopBar");
        ASSERT_NE(bar, nullptr);
        const float barFromTop = kCanvasMinHeight - WorldCenter(bar).y;
        GameObject* keys = engine.sceneRoot()->Find("Keyboard");
        const float keysY = keys ? WorldCenter(keys).y : 0;

        engine.SetCanvasHeight(2400);
        engine.Frame();
        EXPECT_NE(BuildDrawList(engine).hash, hashBefore) << "a taller canvas is another picture";
        EXPECT_FLOAT_EQ(2400 - WorldCenter(bar).y, barFromTop) << "the top bar keeps to the top edge";
        if (keys) {
            EXPECT_FLOAT_EQ(WorldCenter(keys).y, keysY) << "the keyboard keeps to the bottom edge";
        }

        engine.SetCanvasHeight(kCanvasMinHeight);
        engine.Frame();
        const std::map<std::string, Vec2> after = Places(engine);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [path, place] : before) {
            auto it = after.find(path);
            if (it == after.end()) continue;
            EXPECT_NEAR(it->second.x, place.x, 0.01f) << path;
            EXPECT_NEAR(it->second.y, place.y, 0.01f) << path;
        }
    }
}

// Nine rows show at once on a 9:21 screen; turned to 9:16, where six show, the grid scrolls so that the row being
// typed (the last) stays in view.
TEST(Canvas, TheEndlessRowBeingTypedStaysInViewWhenTheScreenGetsShorter) {
    Engine engine;
    RegisterGameScenes(engine);
    CreatePersistentServices(engine);
    engine.SetCanvasHeight(kCanvasMaxHeight);
    engine.LoadScene(kEndlessSceneName);
    engine.RunSeconds(2);
    auto* board = engine.sceneRoot()->GetComponentInChildren<WordBoard>();
    ASSERT_NE(board, nullptr);
    for (int i = 1; i < 9; ++i) board->ModeAs<EndlessMode>()->GenerateNewRow();
    engine.RunSeconds(1);
    GameObject* view = engine.sceneRoot()->Find("RowsView");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(board->View().rows.size(), 9u);
    auto inView = [&](const Row* row) {
        const auto r = WorldCorners(row->gameObject()), v = WorldCorners(view);
        return r[0].y >= v[0].y - 0.5f && r[2].y <= v[2].y + 0.5f;
    };
    ASSERT_TRUE(inView(board->View().rows.back().get())) << "nine rows fit on the tall screen";
    ASSERT_TRUE(inView(board->View().rows.front().get())) << "without scrolling";

    engine.SetCanvasHeight(kCanvasMinHeight);
    engine.RunFrames(2);
    EXPECT_TRUE(inView(board->View().rows.back().get())) << "the row being typed";
    EXPECT_FALSE(inView(board->View().rows.front().get())) << "the first rows scrolled away";

    engine.SetCanvasHeight(kCanvasMaxHeight);
    engine.RunFrames(2);
    EXPECT_TRUE(inView(board->View().rows.back().get()));
    EXPECT_TRUE(inView(board->View().rows.front().get())) << "all nine again, nothing scrolled past the end";
}

}  // namespace
