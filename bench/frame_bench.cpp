// Time of one engine frame on a board-sized scene: behaviours' Update, the tween runner and the layouts, over a tree
// of 400 objects (rows of tiles, each tile an image with a letter label, and a header of labels and buttons) with
// 150 tweens running. The budget for such a frame is 150 microseconds, a small share of a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace {

using namespace glimra;

constexpr int kRows = 20;
constexpr int kTilesPerRow = 9;
constexpr int kObjects = 400;
constexpr int kTweens = 150;
// Long enough that no tween of the run finishes: about 1.6 million frames.
constexpr float kLong = 30000;

// A behaviour with the smallest Update the board's components have: it reads a little state each frame.
class Ticker : public Behaviour {
public:
    long frames = 0;

protected:
    void Update() override { ++frames; }
};

struct BoardScene {
    std::vector<RectTransform*> tiles;
    std::vector<Image*> images;
    std::vector<Text*> letters;
    std::vector<RectTransform*> rows;
    int objects = 0;

    explicit BoardScene(Engine& e) {
        GameObject* canvas = e.sceneRoot()->CreateChild("Canvas");
        GameObject* board = canvas->CreateChild("Board");
        board->AddComponent<LineLayout>()->vertical = true;
        board->AddComponent<Ticker>();
        objects = 2;
        for (int r = 0; r < kRows; ++r) {
            GameObject* row = board->CreateChild("Row_" + std::to_string(r));
            row->AddComponent<LineLayout>()->spacing = 10;
            rows.push_back(row->transform());
            ++objects;
            for (int t = 0; t < kTilesPerRow; ++t) {
                GameObject* tile = row->CreateChild("Tile_" + std::to_string(t));
                tile->transform()->sizeDelta = {110, 110};
                auto* image = tile->AddComponent<Image>();
                image->sprite = MakeRoundedRect("tile", 12);
                GameObject* letter = tile->CreateChild("Letter");
                auto* text = letter->AddComponent<Text>();
                text->text = "A";
                tiles.push_back(tile->transform());
                images.push_back(image);
                letters.push_back(text);
                objects += 2;
            }
        }
        // The header: coin and booster counts, buttons, a dimmed panel.
        GameObject* header = canvas->CreateChild("Header");
        header->AddComponent<CanvasGroup>();
        header->AddComponent<Ticker>();
        ++objects;
        for (int i = 0; objects < kObjects; ++i) {
            GameObject* item = header->CreateChild("Item_" + std::to_string(i));
            item->AddComponent<Image>();
            if (i % 2 == 0) item->AddComponent<Button>();
            if (i % 4 == 0) item->AddComponent<Ticker>();
            ++objects;
        }
        e.Awaken(canvas);
    }
};

// 150 tweens of the kinds the boards play: scales, colours, fades, row moves, and sequences of a pop and a punch.
void StartTweens(BoardScene& scene) {
    int started = 0;
    for (size_t i = 0; started < 60; ++i, ++started) ScaleTo(scene.tiles[i], 1.2f, kLong).SetEase(Ease::OutBack);
    for (size_t i = 0; started < 100; ++i, ++started) ColorTo(scene.letters[i], Color::White(), kLong);
    for (size_t i = 60; started < 125; ++i, ++started) FadeTo(scene.images[i], 0.5f, kLong);
    for (size_t i = 0; started < 135; ++i, ++started) MoveTo(scene.rows[i], {0, -200}, kLong).SetUpdate(false);
    for (size_t i = 100; started < kTweens; ++i, ++started)
        Sequence()
            .Append(PunchScale(scene.tiles[i], Vec3(0.12f), kLong, 10, 0.9f))
            .Join(ShakeRotation(scene.tiles[i], kLong, {0, 0, 8}, 12, 90, true));
}

void BM_BoardFrame(benchmark::State& state) {
    Engine e;
    BoardScene scene(e);
    StartTweens(scene);
    e.Frame();  // every tween has started and read its start values
    if (scene.objects != kObjects || e.tweens().ActiveCount() != kTweens) {
        state.SkipWithError("the scene is not the size this benchmark measures");
        return;
    }
    for (auto _ : state) e.Frame();
    if (e.tweens().ActiveCount() != kTweens) state.SkipWithError("tweens finished during the run");
    state.counters["objects"] = scene.objects;
    state.counters["tweens"] = e.tweens().ActiveCount();
    state.SetLabel("budget 150 us per frame");
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

// The tween runner's share of that frame.
void BM_TweenRunnerAdvance(benchmark::State& state) {
    Engine e;
    BoardScene scene(e);
    StartTweens(scene);
    for (auto _ : state) e.tweens().Advance(kFixedFrame, kFixedFrame);
    state.counters["tweens"] = e.tweens().ActiveCount();
}
BENCHMARK(BM_TweenRunnerAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
