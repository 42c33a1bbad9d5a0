// The cost of checking and submitting one guess on the daily board: the validity test scans the whole
// five-letter guess list, and a submission scores the row and sets up its reveal.
#include <benchmark/benchmark.h>

#include <chrono>

#include "calendar/calendar_screen.h"
#include "core/keyboard.h"
#include "core/open_daily.h"
#include "core/scoring.h"
#include "core/word_lists.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "platform/engine.h"
#include "platform/prefs.h"

using namespace glimra;

namespace {
const WordList& FiveLetterGuesses() {
    static WordList list = [] {
        Engine e;
        WordList l;
        LoadWordList("official_glimra_all", 5, l);
        return l;
    }();
    return list;
}
}  // namespace

// A word that is not listed scans every entry: the worst case.
static void BM_IsValidWordMiss(benchmark::State& state) {
    const WordList& list = FiveLetterGuesses();
    for (auto _ : state) benchmark::DoNotOptimize(ListContains(list, "zzzzq"));
    state.counters["entries"] = static_cast<double>(list.size());
}
BENCHMARK(BM_IsValidWordMiss)->Unit(benchmark::kMicrosecond);

static void BM_ScoreGuess(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ScoreGuess("bobby", "abbey"));
}
BENCHMARK(BM_ScoreGuess);

// One submission of a listed guess on the real daily scene: the validity test, the scoring, the save of the
// row and the set-up of its reveal. The reveal itself runs outside the timing.
static void BM_SubmitGuess(benchmark::State& state) {
    Engine e;
    e.RegisterScene("DailyGame", BuildDailyGameScene);
    e.prefs().SetInt("Glimra", 5);
    e.LoadScene("DailyGame", DailyPick{e.dates().Today(), 5, "crane"});
    e.RunFrames(2);
    WordBoard* board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
    for (auto _ : state) {
        board->NewGame();
        board->ModeAs<DailyMode>()->attempt = {};  // one saved row, as on the first guess of a day
        for (char c : std::string("slate")) board->HandleLetterInput(c);
        const auto start = std::chrono::steady_clock::now();
        board->SubmitRow(board->ActiveRow());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        e.RunFrames(62);  // let the reveal end before the next round
        e.prefs().DeleteKey(board->ModeAs<DailyMode>()->attemptKey);
    }
}
BENCHMARK(BM_SubmitGuess)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
