// The SDL painter's ready picture of a foreground that stands still over a moving backdrop: a draw that uses it
// shows the same pixels as one that draws every item, and the picture is made again when what lies over the
// backdrop changes.
#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/widgets.h"
#include "scenes.h"
#include "tap_support.h"

using namespace glimra;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// A software renderer on a surface of one pixel format, with a painter that draws into it.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<Painter> painter;

    Target(Uint32 format, Fonts* fonts, bool reuse) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        text = std::make_unique<TextCache>(renderer, fonts);
        painter = std::make_unique<Painter>(renderer, text.get(), true, format);
        painter->SetReusesForeground(reuse);
    }
    ~Target() {
        painter.reset();
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Draw(const DrawList& list, float canvasHeight) {
        painter->Draw(list, CanvasView::Fit(kWidth, kHeight, canvasHeight));
        SDL_RenderPresent(renderer);
    }
    // How many pixels differ from `other`'s (colour channels only), and the first of them.
    int Differences(const Target& other, int* firstX, int* firstY) const {
        int count = 0;
        Uint32 r = 0, g = 0, b = 0, a = 0;
        int bpp = 0;
        SDL_PixelFormatEnumToMasks(surface->format->format, &bpp, &r, &g, &b, &a);
        for (int y = 0; y < kHeight; ++y) {
            const auto* p =
                reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
            const auto* q = reinterpret_cast<const uint32_t*>(static_cast<const char*>(other.surface->pixels) +
                                                              y * other.surface->pitch);
            for (int x = 0; x < kWidth; ++x) {
                if (((p[x] ^ q[x]) & (r | g | b)) == 0) continue;
                if (count++ == 0) {
                    *firstX = x;
                    *firstY = y;
                }
            }
        }
        return count;
    }
};

class PainterForeground : public ::testing::Test {
protected:
    Fonts fonts;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        const std::string dir = std::string(GLIMRA_SOURCE_DIR) + "/resources/fonts/";
        fonts.regular = TTF_OpenFont((dir + "DejaVuSans.ttf").c_str(), 48);
        fonts.bold = TTF_OpenFont((dir + "DejaVuSans-Bold.ttf").c_str(), 48);
        ASSERT_NE(fonts.regular, nullptr);
        ASSERT_NE(fonts.bold, nullptr);
        fonts.regularSize = fonts.boldSize = 48;
    }
    void TearDown() override {
        if (fonts.bold) TTF_CloseFont(fonts.bold);
        if (fonts.regular) TTF_CloseFont(fonts.regular);
        TTF_Quit();
    }
};

struct Screen {
    const char* name;
    Uint32 format;
    std::function<void(Engine&)> open;  // after the menu is up
};

void OpenSettings(Engine& engine) {
    GameObject* button = engine.sceneRoot()->Find("SettingsButton");
    ASSERT_NE(button, nullptr);
    testing_support::Tap(engine, button);
    engine.RunFrames(60);
}

}  // namespace

TEST_F(PainterForeground, DrawsTheSamePixelsAsEveryItemAndIsMadeAgainWhenTheForegroundChanges) {
    const Screen screens[] = {
        {"the menu", SDL_PIXELFORMAT_RGB888, [](Engine&) {}},
        {"the menu, blue first", SDL_PIXELFORMAT_ABGR8888, [](Engine&) {}},
        {"settings over the menu", SDL_PIXELFORMAT_RGB888, OpenSettings},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Engine engine;
        engine.dates().SetToday(Date{2025, 3, 14});
        RegisterGameScenes(engine);
        CreatePersistentServices(engine);
        engine.LoadScene("MainMenu");
        engine.RunFrames(240);  // the opening animations are over
        screen.open(engine);

        Target reused(screen.format, &fonts, true), full(screen.format, &fonts, false);
        ASSERT_NE(reused.painter, nullptr);
        ASSERT_NE(full.painter, nullptr);
        DrawList list;
        uint64_t lastBackdrop = 0;
        int backdropSteps = 0;
        auto drawBoth = [&](const char* when) {
            BuildDrawList(engine, list);
            reused.Draw(list, engine.canvasHeight());
            full.Draw(list, engine.canvasHeight());
            int x = -1, y = -1;
            const int differ = reused.Differences(full, &x, &y);
            EXPECT_EQ(differ, 0) << when << ", frame " << engine.time().frameCount << ": first at " << x << "," << y;
            const uint64_t backdrop = HashDrawItems(std::span<const DrawItem>(list.items).first(2));
            if (backdrop != lastBackdrop) ++backdropSteps;
            lastBackdrop = backdrop;
        };
        // A second of the backdrop moving under a foreground that stands still.
        for (int i = 0; i < 60; ++i) {
            engine.Frame();
            drawBoth("backdrop moving");
        }
        EXPECT_GE(backdropSteps, 8) << "the backdrop moved under the foreground";
        EXPECT_EQ(reused.painter->stats().foregroundBuilds, 1u) << "one picture of a foreground that stood still";
        EXPECT_GE(reused.painter->stats().foregroundReuses, 55u);
        EXPECT_EQ(full.painter->stats().foregroundBuilds, 0u);

        // A label over the backdrop changes: the picture is mended where it draws, at once.
        Text* label = nullptr;  // the smallest one shown
        auto area = [](const Text* t) {
            return t->gameObject()->transform()->Size().x * t->gameObject()->transform()->Size().y;
        };
        for (Text* t : engine.sceneRoot()->GetComponentsInChildren<Text>())
            if (t->gameObject()->activeInHierarchy() && !t->text.empty() && (!label || area(t) < area(label)))
                label = t;
        ASSERT_NE(label, nullptr);
        label->text += " 42";
        uint64_t reusesBefore = reused.painter->stats().foregroundReuses;
        for (int i = 0; i < 20; ++i) {
            engine.Frame();
            drawBoth("after a label changed");
        }
        EXPECT_EQ(reused.painter->stats().foregroundUpdates, 1u);
        EXPECT_EQ(reused.painter->stats().foregroundBuilds, 1u);
        EXPECT_EQ(reused.painter->stats().foregroundReuses, reusesBefore + 20u);

        // Every label changes: the old picture is not shown, and a new one is made once the change has stood still
        // for a draw.
        for (Text* t : engine.sceneRoot()->GetComponentsInChildren<Text>()) t->text += "!";
        reusesBefore = reused.painter->stats().foregroundReuses;
        for (int i = 0; i < 20; ++i) {
            engine.Frame();
            drawBoth("after every label changed");
        }
        EXPECT_EQ(reused.painter->stats().foregroundUpdates, 1u);
        EXPECT_EQ(reused.painter->stats().foregroundBuilds, 2u);
        EXPECT_EQ(reused.painter->stats().foregroundReuses, reusesBefore + 19u)
            << "all but the first draw after the change reuse the new picture";
    }
}
