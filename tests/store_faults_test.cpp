// The preference store inside the engine when the disk or the file says no: the store's last words still reach the
// log, a refused commit is retried, and the player hears of it once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fault_vfs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

// What a RecordingSink saw, kept outside the engine so that the test reads it after the engine is gone.
struct Recording {
    std::vector<std::string> lines;
    bool sinkGone = false;
};

class RecordingSink : public LogSink {
public:
    explicit RecordingSink(Recording* out) : out_(out) {}
    ~RecordingSink() override { out_->sinkGone = true; }
    void Write(LogLevel, std::string_view message) override { out_->lines.emplace_back(message); }

private:
    Recording* out_;
};

// A memory store that says goodbye in the log as it closes, as the SQLite store does when changes are left unsaved.
// It looks at the recording first, so that a log already torn down fails the test instead of the process.
class FarewellStore : public PrefStore {
public:
    FarewellStore(Log& log, const Recording& recording) : log_(log), recording_(recording) {}
    ~FarewellStore() override {
        if (!recording_.sinkGone) log_.Error("store closed");
    }
    int32_t GetInt(std::string_view key, int32_t def) const override { return inner_->GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return inner_->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return inner_->GetString(key, def);
    }
    void SetInt(std::string_view key, int32_t value) override { inner_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
    std::map<std::string, PrefValue> All() const override { return inner_->All(); }
    bool Save() override { return inner_->Save(); }
    bool Dirty() const override { return inner_->Dirty(); }

private:
    Log& log_;
    const Recording& recording_;
    std::unique_ptr<PrefStore> inner_ = MakeMemoryPrefStore();
};

// A scratch folder of one test, removed with it.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("faults_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// ---- Closing ----

struct ClosingStore {
    const char* name;
    // Opens a store that will log as it closes; `faults` and `dir` are there for a store on a file.
    std::function<std::unique_ptr<PrefStore>(Engine&, const Recording&, fault_vfs::FaultVfs&, const ScratchDir&)> open;
    // The line the store leaves in the log as it closes.
    const char* lastLine;
};

const ClosingStore kClosingStores[] = {
    {"StoreOfOurOwn",
     [](Engine& e, const Recording& recording, fault_vfs::FaultVfs&, const ScratchDir&) {
         return std::make_unique<FarewellStore>(e.log(), recording);
     },
     "store closed"},
    {"SqliteWithChangesTheDiskRefused",
     [](Engine& e, const Recording&, fault_vfs::FaultVfs& faults, const ScratchDir& dir) {
         auto store = OpenSqlitePrefStore(dir.File("prefs.db"), e.log());
         faults.SetDiskFull(true);
         store->SetInt("TotalCoins", 30);
         return store;
     },
     "unsaved changes"},
};

void PrintTo(const ClosingStore& store, std::ostream* out) { *out << store.name; }

class EngineClosing : public testing::TestWithParam<ClosingStore> {};

TEST_P(EngineClosing, StoreThatLogsAsItClosesStillFindsTheLog) {
    Recording recording;
    ScratchDir dir;
    fault_vfs::FaultVfs faults;
    {
        Engine e;
        e.SetLogSink(std::make_unique<RecordingSink>(&recording));
        e.SetPrefs(GetParam().open(e, recording, faults, dir));
    }
    ASSERT_FALSE(recording.lines.empty()) << "the store's last line never reached the log";
    EXPECT_NE(recording.lines.back().find(GetParam().lastLine), std::string::npos) << recording.lines.back();
}

INSTANTIATE_TEST_SUITE_P(Stores, EngineClosing, testing::ValuesIn(kClosingStores),
                         [](const testing::TestParamInfo<ClosingStore>& info) { return std::string(info.param.name); });

}  // namespace
