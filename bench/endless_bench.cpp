// The endless grid grows without bound, so its frame must not grow with it. Measured on the real endless scene:
// - BM_EndlessFrame: one engine frame (updates, timers, tweens, layouts; nothing drawn) with 1 or 60 rows in the
//   container. The budget for 60 rows is 2 ms.
// - BM_EndlessFrameWhileARowPopsIn: the same while the newest row pops in and the view scrolls to it.
// - BM_EndlessDrawList: building the frame's draw list (what the window would draw) with 1 or 60 rows; rows
//   scrolled out of the view are still in it, clipped by the view's mask.

#include <benchmark/benchmark.h>

#include <memory>

#include "endless/endless_mode.h"
#include "endless/endless_scene.h"
#include "platform/draw_list.h"
#include "platform/engine.h"

namespace {

using namespace glimra;

// An engine on the endless scene, started, with `rows` rows in the grid, every animation played out.
std::unique_ptr<Engine> EndlessWithRows(int rows) {
    auto e = std::make_unique<Engine>();
    e->RegisterScene(kEndlessSceneName, BuildEndlessScene);
    e->LoadScene(kEndlessSceneName);
    e->RunSeconds(0.5);
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    while (board && static_cast<int>(board->View().rows.size()) < rows) board->ModeAs<EndlessMode>()->GenerateNewRow();
    e->RunSeconds(1);
    return e;
}

void BM_EndlessFrame(benchmark::State& state) {
    auto e = EndlessWithRows(static_cast<int>(state.range(0)));
    if (!glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true) ||
        static_cast<int>(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true)->View().rows.size()) !=
            state.range(0)) {
        state.SkipWithError("the endless scene did not start (are the word lists there?)");
        return;
    }
    for (auto _ : state) e->Frame();
}
BENCHMARK(BM_EndlessFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_EndlessFrameWhileARowPopsIn(benchmark::State& state) {
    auto e = EndlessWithRows(static_cast<int>(state.range(0)) - 1);
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    if (!board) {
        state.SkipWithError("the endless scene did not start");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 40 frames the newest row is taken away and added again, so its pop-in and the scroll run.
        if (frame++ % 40 == 0) {
            state.PauseTiming();
            if (static_cast<int>(board->View().rows.size()) >= state.range(0)) {
                Destroy(board->View().rows.back()->gameObject());
                e->Frame();
                board->CollectRows();  // the grid's rows without the one just destroyed
            }
            board->ModeAs<EndlessMode>()->GenerateNewRow();
            state.ResumeTiming();
        }
        e->Frame();
    }
}
BENCHMARK(BM_EndlessFrameWhileARowPopsIn)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_EndlessDrawList(benchmark::State& state) {
    auto e = EndlessWithRows(static_cast<int>(state.range(0)));
    if (!glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true)) {
        state.SkipWithError("the endless scene did not start");
        return;
    }
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(*e, list);
        benchmark::DoNotOptimize(list.hash);
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_EndlessDrawList)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
