// End to end: the program on screens of other shapes (--window), headless. The canvas takes the screen's shape from
// 9:16 to 9:21, so a tall phone's screenshot has no black bars; wider or taller screens keep bars beside the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "png_pixels.h"
#include "program_fixture.h"

using namespace program_support;

namespace {

using png_pixels::Picture;
constexpr Picture::Pixel kBlack{0, 0, 0};

// True when every pixel of row `y` is the black of the bars.
bool RowIsBlack(const Picture& p, int y) {
    for (int x = 0; x < p.width; ++x)
        if (!(p.At(x, y) == kBlack)) return false;
    return true;
}
bool ColumnIsBlack(const Picture& p, int x) {
    for (int y = 0; y < p.height; ++y)
        if (!(p.At(x, y) == kBlack)) return false;
    return true;
}

// The centre of the object `name` in a dump, in canvas units.
std::vector<float> CentreOf(const json& dump, const std::string& name) {
    for (const auto& root : dump["objects"])
        if (const json* node = FindNode(root, name)) return (*node)["worldCenter"].get<std::vector<float>>();
    return {};
}

class WindowShape : public ProgramTest {};

// What a screen of each shape shows at one pixel a canvas unit: the canvas, and the bars beside it.
TEST_F(WindowShape, ScreenshotsShowTheCanvasInTheScreensShape) {
    struct Case {
        const char* window;
        int width, height;  // of the screenshot
        int sideBar, topBar;
    };
    const Case cases[] = {
        {"1080x2340", 1080, 2340, 0, 0},    // 9:19.5: the canvas fills it
        {"540x1170", 1080, 2340, 0, 0},     // the same shape at half the pixels
        {"1080x2520", 1080, 2520, 0, 0},    // 9:21, the tallest canvas
        {"1080x1920", 1080, 1920, 0, 0},    // 9:16, as before
        {"1200x1920", 1200, 1920, 60, 0},   // wider: the 9:16 column between bars
        {"1080x2800", 1080, 2800, 0, 140},  // taller than 9:21: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const Outcome o = RunScript(Lines({"wait 1", "screenshot " + Path("shot.png"), "dump " + Path("dump.json")}),
                                    {"--scene", "DailyGame", "--window", c.window, "--ads", "always-fill"});
        ASSERT_EQ(o.status, 0) << o.err;
        Picture shot;
        std::string error;
        ASSERT_TRUE(png_pixels::ReadPng(Path("shot.png"), &shot, &error)) << error;
        ASSERT_EQ(shot.width, c.width);
        ASSERT_EQ(shot.height, c.height);

        // The rows at the canvas's top and bottom edges show the game, not the bars.
        EXPECT_FALSE(RowIsBlack(shot, c.topBar)) << "the canvas's top row";
        EXPECT_FALSE(RowIsBlack(shot, shot.height - 1 - c.topBar)) << "the canvas's bottom row";
        EXPECT_FALSE(ColumnIsBlack(shot, c.sideBar)) << "the canvas's left column";
        EXPECT_FALSE(ColumnIsBlack(shot, shot.width - 1 - c.sideBar)) << "the canvas's right column";
        if (c.topBar > 0) {
            EXPECT_TRUE(RowIsBlack(shot, 0) && RowIsBlack(shot, c.topBar - 1)) << "the bar above";
            EXPECT_TRUE(RowIsBlack(shot, shot.height - 1) && RowIsBlack(shot, shot.height - c.topBar))
                << "the bar below";
        }
        if (c.sideBar > 0) {
            EXPECT_TRUE(ColumnIsBlack(shot, 0) && ColumnIsBlack(shot, c.sideBar - 1)) << "the bar on the left";
            EXPECT_TRUE(ColumnIsBlack(shot, shot.width - 1) && ColumnIsBlack(shot, shot.width - c.sideBar))
                << "the bar on the right";
        }

        // The dump speaks canvas units: the top bar under the canvas's top edge, the keyboard on its bottom part.
        const json dump = ReadJson(Path("dump.json"));
        const float canvasHeight = float(c.height - 2 * c.topBar) * 1080 / float(c.width - 2 * c.sideBar);
        const std::vector<float> bar = CentreOf(dump, "TopBar"), keys = CentreOf(dump, "Keyboard");
        ASSERT_EQ(bar.size(), 2u);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_NEAR(bar[1], canvasHeight - 30 - 115, 0.5f) << "30 under the top edge, 230 high";
        EXPECT_NEAR(keys[1], 200 + 218, 0.5f) << "200 over the bottom edge, 436 high";
    }
}

TEST_F(WindowShape, AMalformedWindowSizeIsOneLineOfErrorAndStatus1) {
    const char* sizes[] = {"1080",       "1080x",       "x1920",      "1080X1920", "1080x1920x2",
                           "-1080x1920", " 1080x1920",  "1080x 1920", "63x1920",   "1080x8193",
                           "wide",       "1080.5x1920", "",           "0x0",       "99999x1920"};
    for (const char* size : sizes) {
        SCOPED_TRACE(std::string("'") + size + "'");
        // A size taken by mistake would start the game, which the script then ends.
        const Outcome o = RunScript(Lines({"quit"}), {"--window", size});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("--window"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_FALSE(fs::exists(Path("data") + "/prefs.sqlite")) << "nothing starts";
    }
}

}  // namespace
