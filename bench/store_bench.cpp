// Time the game thread spends committing small writes to the preference store while the store's worker checkpoints
// the write-ahead log in the background. The frame loop commits after every frame that wrote, so the longest single
// commit is what matters: it must stay well under a frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ScratchStore {
public:
    explicit ScratchStore(double checkpointSeconds)
        : dir_(fs::temp_directory_path() / ("glimra_store_bench_" + std::to_string(getpid()))),
          log_(std::make_unique<glimra::CaptureSink>()) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        glimra::SqlitePrefOptions options;
        options.checkpointSeconds = checkpointSeconds;
        store = glimra::OpenSqlitePrefStore((dir_ / "prefs.db").string(), log_, options);
        // A store of a player some weeks in: saved attempts and progress of many days.
        for (int day = 0; day < 300; ++day) {
            store->SetInt("progress_2025" + std::to_string(1000 + day) + "_5", 3);
            store->SetString(
                "daily_2025" + std::to_string(1000 + day) + "_5",
                R"({"allRemovedLetters":["q","z","x"],"allRows":[{"allCharactes":["c","r","a","n","e"]}]})");
        }
        store->Save();
    }
    ~ScratchStore() {
        store.reset();
        fs::remove_all(dir_);
    }
    // The size of the write-ahead log: it stays small only while the checkpoints keep up.
    double LogKiB() const {
        std::error_code ec;
        const auto size = fs::file_size(dir_ / "prefs.db-wal", ec);
        return ec ? 0.0 : static_cast<double>(size) / 1024.0;
    }
    std::unique_ptr<glimra::PrefStore> store;

private:
    fs::path dir_;
    glimra::Log log_;
};

// One commit as the frame loop makes it: a couple of writes, then Save.
void Commit(glimra::PrefStore& store, int32_t n) {
    store.SetInt("TotalCoins", n);
    store.SetString("daily_20250314_5",
                    R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]}]})");
    store.Save();
}

// 5,000 commits, each timed on its own, with a checkpoint every 20 ms so that many of them overlap one.
void BM_CommitWhileCheckpointing(benchmark::State& state) {
    constexpr int kCommits = 5000;
    for (auto _ : state) {
        ScratchStore scratch(0.02);
        std::vector<double> ms;
        ms.reserve(kCommits);
        for (int i = 0; i < kCommits; ++i) {
            const auto begin = Clock::now();
            Commit(*scratch.store, i);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["max_ms"] = ms.back();
        state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["wal_kib"] = scratch.LogKiB();
    }
}
BENCHMARK(BM_CommitWhileCheckpointing)->Iterations(1)->Unit(benchmark::kMillisecond);

// The mean cost of one commit, for comparison with the figures above.
void BM_Commit(benchmark::State& state) {
    ScratchStore scratch(3.0);
    int32_t n = 0;
    for (auto _ : state) Commit(*scratch.store, ++n);
}
BENCHMARK(BM_Commit)->Unit(benchmark::kMicrosecond);

// Reads are answered from memory and never touch the file.
void BM_Read(benchmark::State& state) {
    ScratchStore scratch(3.0);
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->GetString("daily_20251100_5"));
}
BENCHMARK(BM_Read);

}  // namespace

BENCHMARK_MAIN();
