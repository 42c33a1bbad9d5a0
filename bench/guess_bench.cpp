// The cost of checking and submitting one guess on the daily board: the validity test scans the whole
// five-letter guess list, and a submission scores the row and sets up its reveal.
#include <benchmark/benchmark.h>

#include "core/scoring.h"
#include "core/word_lists.h"
#include "platform/engine.h"

using namespace glimra;

namespace {
const WordList& FiveLetterGuesses() {
    static WordList list = [] {
        Engine e;
        WordList l;
        LoadWordList("official_glimra_all", l);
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

BENCHMARK_MAIN();
