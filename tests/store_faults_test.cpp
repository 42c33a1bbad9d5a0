// The preference store inside the engine when the disk or the file says no: the store's last words still reach the
// log, a refused commit is retried, and the player hears of it once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fault_vfs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/widgets.h"
#include "scenes.h"
#include "scratch_dir.h"
#include "shell/toast_manager.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

// What a RecordingSink saw, kept outside the engine so that the test reads it after the engine is gone.
struct Recording {
    // Owned copies, because the view passed to Write need not outlive the call. They keep the
    // order of writing and drop the level.
    std::vector<std::string> lines;
    bool sinkGone = false;
};

// The log owns the sink, but the sink only borrows the recording, so the recording must outlive
// the engine that holds the log.
class RecordingSink : public LogSink {
public:
    explicit RecordingSink(Recording* out) : out_(out) {}
    // The flag is set in the recording and not in the sink, so it can still be read once the sink
    // is destroyed.
    ~RecordingSink() override { out_->sinkGone = true; }
    void Write(LogLevel, std::string_view message) override { out_->lines.emplace_back(message); }

private:
    Recording* out_;
};

// A memory store that says goodbye in the log as it closes, as the SQLite store does when changes are left unsaved.
// It looks at the recording first, so that a log already torn down fails the test instead of the process.
class FarewellStore : public PrefStore {
public:
    // Both references are kept until the destructor runs, so the log and the recording must
    // outlive the store.
    FarewellStore(Log& log, const Recording& recording) : log_(log), recording_(recording) {}
    ~FarewellStore() override {
        // With the sink already gone nothing is written, so the recording lacks this line and the
        // test's check on the last line fails.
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

// A memory store whose disk can be told to refuse every Save; it counts the Saves it is asked for.
class RefusingStore : public PrefStore {
public:
    // The trouble is reported from construction on, before any Save. The default makes a sound
    // store that a test can turn bad later through `refusal`.
    explicit RefusingStore(PrefTrouble from = PrefTrouble::None) : refusal(from), trouble_(from) {}
    // While not None, every Save fails and the store reports this trouble.
    PrefTrouble refusal;
    // Refused Saves count too, so this is the number of tries and not of successes.
    int saves = 0;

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
    bool Save() override {
        ++saves;
        // The reported trouble changes only here, so a new `refusal` stays invisible until the
        // next Save, both when trouble starts and when it ends.
        trouble_ = refusal;
        // A refusal stops before the inner store's Save, so the inner store keeps its changes and
        // Dirty goes on reporting them.
        return refusal == PrefTrouble::None && inner_->Save();
    }
    bool Dirty() const override { return inner_->Dirty(); }
    // Dirty stays true through a whole stretch of refusals and so cannot tell a fresh write from
    // one still waiting. This count is passed on for that.
    uint64_t WriteCount() const override { return inner_->WriteCount(); }
    PrefTrouble trouble() const override { return trouble_; }

private:
    PrefTrouble trouble_;
    std::unique_ptr<PrefStore> inner_ = MakeMemoryPrefStore();
};

// A scratch folder of this suite's tests.
struct ScratchDir : testing_support::ScratchDir {
    ScratchDir() : testing_support::ScratchDir("faults_") {}
};

// ---- Closing ----

struct ClosingStore {
    // Used as the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // Opens a store that will log as it closes; `faults` and `dir` are there for a store on a file.
    std::function<std::unique_ptr<PrefStore>(Engine&, const Recording&, fault_vfs::FaultVfs&, const ScratchDir&)> open;
    // The line the store leaves in the log as it closes.
    const char* lastLine;
};

// The first entry logs on closing whatever happens, which tests the order of teardown alone. The
// others leave the SQLite store with a change it cannot commit, each for a different reason.
const ClosingStore kClosingStores[] = {
    {"StoreOfOurOwn",
     [](Engine& e, const Recording& recording, fault_vfs::FaultVfs&, const ScratchDir&) {
         return std::make_unique<FarewellStore>(e.log(), recording);
     },
     "store closed"},
    {"SqliteWithChangesTheDiskRefused",
     [](Engine& e, const Recording&, fault_vfs::FaultVfs& faults, const ScratchDir& dir) {
         auto store = OpenSqlitePrefStore(dir.File("prefs.db"), e.log());
         // The disk fills only after the store has opened, so it is the change below that meets
         // the full disk and not the opening.
         faults.SetDiskFull(true);
         store->SetInt("TotalCoins", 30);
         return store;
     },
     "unsaved changes"},
    {"SqliteOnAReadOnlyFile",
     [](Engine& e, const Recording&, fault_vfs::FaultVfs& faults, const ScratchDir& dir) {
         const std::string path = dir.File("prefs.db");
         // The temporary store is destroyed at the end of this statement, so it has closed before
         // the file turns read-only and the second store opens it.
         OpenSqlitePrefStore(path, e.log())->SetInt("TotalCoins", 100);
         faults.MakeReadOnly(path);
         auto store = OpenSqlitePrefStore(path, e.log());
         // 30 differs from the 100 given to the first store, so this is a real change and not a
         // repeat of the stored value.
         store->SetInt("TotalCoins", 30);
         return store;
     },
     "unsaved changes"},
    {"SqliteWithAColumnItCannotFill",
     [](Engine& e, const Recording&, fault_vfs::FaultVfs&, const ScratchDir& dir) {
         const std::string path = dir.File("prefs.db");
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // `owner` is NOT NULL and has no default, so an insert that does not name it breaks the
         // constraint. The table must exist before the store opens the file.
         sqlite3_exec(db,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
                      "owner TEXT NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         auto store = OpenSqlitePrefStore(path, e.log());
         store->SetInt("TotalCoins", 30);
         return store;
     },
     "unsaved changes"},
};

// GoogleTest finds this overload through the parameter's namespace and prints the name in failure
// messages instead of the object's raw bytes.
void PrintTo(const ClosingStore& store, std::ostream* out) { *out << store.name; }

class EngineClosing : public testing::TestWithParam<ClosingStore> {};

TEST_P(EngineClosing, StoreThatLogsAsItClosesStillFindsTheLog) {
    // These three are declared outside the engine's block because the store closes while the
    // engine is destroyed, and it may still need the folder, the faults and the recording then.
    Recording recording;
    ScratchDir dir;
    fault_vfs::FaultVfs faults;
    {
        Engine e;
        // The sink goes in before the store is opened, so that lines logged during opening are
        // recorded as well.
        e.SetLogSink(std::make_unique<RecordingSink>(&recording));
        e.SetPrefs(GetParam().open(e, recording, faults, dir));
    }
    // This has to be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(recording.lines.empty()) << "the store's last line never reached the log";
    // Only the last line is checked, so the store's farewell must also be the final thing logged
    // before the engine is gone.
    EXPECT_NE(recording.lines.back().find(GetParam().lastLine), std::string::npos) << recording.lines.back();
}

INSTANTIATE_TEST_SUITE_P(Stores, EngineClosing, testing::ValuesIn(kClosingStores),
                         [](const testing::TestParamInfo<ClosingStore>& info) { return std::string(info.param.name); });

// ---- Retrying ----

struct RetryCase {
    const char* name;
    // In force from before the first frame until the last, with no recovery in between.
    PrefTrouble refusal;
    // The frames (counted from 0) in which the game writes, and how many frames run in all.
    std::vector<int> writingFrames;
    int frames;
    // The Saves expected in all, refused ones included.
    int saves;
};

// In the first case four frames write and 200 run, so 4 saves also prove that idle frames save
// nothing once the store is clean. In the third, the write at frame 0 gives one try and the idle
// second gives three more. Its 181 frames end with number 180, so one frame fewer would make it 3.
const RetryCase kRetryCases[] = {
    {"SoundStoreSavesAfterEachFrameThatWrote", PrefTrouble::None, {0, 1, 2, 30}, 200, 4},
    {"RefusedStoreRetriesAfterEachFrameThatWrote", PrefTrouble::DiskFull, {0, 1, 2, 3, 4, 5}, 6, 6},
    // Frames 0 to 59 are the first second after the first try; the tries idle are at frames 60, 120 and 180.
    {"RefusedStoreRetriesOnceASecondWhileNothingIsWritten", PrefTrouble::DiskFull, {0}, 181, 4},
    // A try after a write starts the second afresh: no idle try at frame 60, the next would be at 110.
    {"AWriteStartsTheSecondAfresh", PrefTrouble::ReadOnlyFolder, {0, 50}, 110, 2},
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class EngineRetry : public testing::TestWithParam<RetryCase> {};

TEST_P(EngineRetry, SavesAsOftenAsTheRuleSays) {
    Engine e;
    auto owned = std::make_unique<RefusingStore>(GetParam().refusal);
    // Taken before the move. The engine owns the store from then on, and the pointer is good only
    // while the engine keeps it.
    RefusingStore* store = owned.get();
    e.SetPrefs(std::move(owned));
    const auto& writing = GetParam().writingFrames;
    for (int frame = 0; frame < GetParam().frames; ++frame) {
        // The write comes before Frame, so the save of the same frame already covers it. The frame
        // number as value makes each write differ from the one before.
        if (std::find(writing.begin(), writing.end(), frame) != writing.end()) e.prefs().SetInt("TotalCoins", frame);
        e.Frame();
    }
    EXPECT_EQ(store->saves, GetParam().saves);
    // A refused store must still hold its changes at the end, while a sound one must be clean,
    // which shows that the last write was saved too.
    EXPECT_EQ(e.prefs().Dirty(), GetParam().refusal != PrefTrouble::None);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineRetry, testing::ValuesIn(kRetryCases),
                         [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

// ---- Telling the player ----

TEST(EngineTrouble, ListenerHearsOnceForEachStretchOfTrouble) {
    Engine e;
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    e.SetPrefs(std::move(owned));
    std::vector<PrefTrouble> heard;
    e.SetPrefsTroubleListener([&](PrefTrouble t) { heard.push_back(t); });
    // Every frame writes, so a refusing store is tried again in each frame and not just once a
    // second. That gives the listener many chances to be called too often.
    auto playFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            e.prefs().SetInt("EndlessLevel", i);
            e.Frame();
        }
    };
    playFrames(10);
    EXPECT_TRUE(heard.empty());
    // This takes effect at the next Save, in the first of the frames that follow.
    store->refusal = PrefTrouble::DiskFull;
    playFrames(120);
    EXPECT_EQ(heard, std::vector<PrefTrouble>{PrefTrouble::DiskFull}) << "once, however many retries fail";
    store->refusal = PrefTrouble::None;
    playFrames(120);
    EXPECT_EQ(heard.size(), 1u) << "a recovery says nothing";
    // A different trouble after a recovery starts a new stretch, so it is heard although the
    // listener was told of the first one.
    store->refusal = PrefTrouble::WriteFailed;
    playFrames(5);
    EXPECT_EQ(heard, (std::vector<PrefTrouble>{PrefTrouble::DiskFull, PrefTrouble::WriteFailed}));
}

TEST(EngineTrouble, TroubleFromTheStoresStartIsHeardAtTheFirstFrame) {
    Engine e;
    // The trouble is there before the listener is set and nothing is ever written, so the notice
    // cannot depend on a failed Save or on the listener being first.
    e.SetPrefs(std::make_unique<RefusingStore>(PrefTrouble::ReadOnlyFolder));
    std::vector<PrefTrouble> heard;
    e.SetPrefsTroubleListener([&](PrefTrouble t) { heard.push_back(t); });
    e.Frame();
    EXPECT_EQ(heard, std::vector<PrefTrouble>{PrefTrouble::ReadOnlyFolder});
    // At 60 frames a second this is two more seconds, long enough for a once-a-second retry to
    // repeat the notice if it were going to.
    e.RunFrames(120);
    EXPECT_EQ(heard.size(), 1u);
}

// The stored integer of `key` as another reader of the file sees it; -1 when absent.
int StoredInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // Also the answer when the file does not open or the query cannot be prepared, so callers
    // should store no negative values of their own.
    int value = -1;
    // A separate connection sees only what has been committed, never the values the store still
    // holds in memory.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        // A failed prepare leaves `stmt` null. Binding then just returns an error, and finalize
        // ignores null.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // branch.
    sqlite3_close(db);
    return value;
}

TEST(EngineTrouble, FullDiskUnderTheRunningGameLosesNothing) {
    ScratchDir dir;
    fault_vfs::FaultVfs faults;
    const std::string path = dir.File("prefs.db");
    Engine e;
    e.SetPrefs(OpenSqlitePrefStore(path, e.log()));
    std::vector<PrefTrouble> heard;
    e.SetPrefsTroubleListener([&](PrefTrouble t) { heard.push_back(t); });
    e.prefs().SetInt("TotalCoins", 100);
    e.Frame();
    // The later checks compare against this 100, so the test stops here if it was not committed.
    ASSERT_EQ(StoredInt(path, "TotalCoins"), 100);

    faults.SetDiskFull(true);
    for (int level = 1; level <= 10; ++level) {
        // One try may cause several refused writes, so the count is compared before and after each
        // frame instead of with a fixed number.
        const int refusedBefore = faults.refusedWrites();
        e.prefs().SetInt("EndlessLevel", level);
        e.Frame();
        EXPECT_GT(faults.refusedWrites(), refusedBefore) << "the frame that wrote level " << level << " tried";
    }
    // Replaces a value that is already on disk, while the level is a key the disk has never seen.
    // Both kinds of change must survive the refusals.
    e.prefs().SetInt("TotalCoins", 150);
    e.Frame();
    EXPECT_EQ(heard, std::vector<PrefTrouble>{PrefTrouble::DiskFull});
    EXPECT_EQ(StoredInt(path, "TotalCoins"), 100) << "nothing of the full disk's time is on it yet";
    EXPECT_EQ(StoredInt(path, "EndlessLevel"), -1);

    // Room again, and the player only looks: the retry of the second commits everything kept.
    faults.SetDiskFull(false);
    // Nothing is written here, so only the idle retry can commit. Its second counts from the
    // refused try in the frame that wrote 150.
    e.RunSeconds(1);
    EXPECT_EQ(e.prefs().trouble(), PrefTrouble::None);
    EXPECT_EQ(StoredInt(path, "TotalCoins"), 150);
    EXPECT_EQ(StoredInt(path, "EndlessLevel"), 10);
    EXPECT_EQ(heard.size(), 1u);
    // Eleven frames were refused, ten for the levels and one for the coins, yet a single error
    // line may speak of it.
    int refusals = 0;
    for (const auto& line : e.logCapture()->lines)
        if (line.level == LogLevel::Error && line.text.find("refused") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, 1) << "the log says it once";
}

// With too little room to open its write-ahead log, the store is read as a read-only folder's is: the player's game
// is shown, changes wait in memory, the player is told the disk is full, and all is saved once there is room.
TEST(EngineTrouble, AlmostFullDiskAtStartShowsTheStoredGameAndSavesOnceThereIsRoom) {
    ScratchDir dir;
    fault_vfs::FaultVfs faults;
    const std::string path = dir.File("prefs.db");
    {
        Log quiet(std::make_unique<CaptureSink>());
        auto store = OpenSqlitePrefStore(path, quiet);
        store->SetInt("TotalCoins", 250);
        store->SetInt("LevelCurrent", 7);
    }
    ASSERT_FALSE(fs::exists(path + "-wal"));

    faults.SetDiskAlmostFull(true);
    Engine e;
    e.SetPrefs(OpenSqlitePrefStore(path, e.log()));
    std::vector<PrefTrouble> heard;
    e.SetPrefsTroubleListener([&](PrefTrouble t) { heard.push_back(t); });
    EXPECT_EQ(e.prefs().GetInt("TotalCoins"), 250) << "the stored game, not a reset one";
    EXPECT_EQ(e.prefs().GetInt("LevelCurrent"), 7);
    EXPECT_EQ(e.prefs().trouble(), PrefTrouble::DiskFull);
    e.prefs().SetInt("TotalCoins", 200);
    e.RunSeconds(2);
    EXPECT_EQ(heard, std::vector<PrefTrouble>{PrefTrouble::DiskFull});
    EXPECT_EQ(PrefTroubleNotice(heard.at(0)), "Progress can't be saved: the disk is full");
    EXPECT_FALSE(fs::exists(path + "-wal")) << "no empty log left behind";
    EXPECT_TRUE(dir.Matching("prefs.db.corrupt").empty()) << "a full disk damages nothing";

    faults.SetDiskAlmostFull(false);
    e.RunSeconds(1.1);
    EXPECT_EQ(e.prefs().trouble(), PrefTrouble::None);
    EXPECT_EQ(StoredInt(path, "TotalCoins"), 200);
    EXPECT_EQ(StoredInt(path, "LevelCurrent"), 7);
}

// ---- The toast ----

struct ToastCase {
    const char* name;
    PrefTrouble trouble;
    const char* text;
};

// The texts are compared in full, so a change of wording in the game has to be made here as well.
const ToastCase kToastCases[] = {
    {"DiskFull", PrefTrouble::DiskFull, "Progress can't be saved: the disk is full"},
    {"ReadOnlyFolder", PrefTrouble::ReadOnlyFolder, "Progress can't be saved: the data folder is read-only"},
    {"ReadOnlyFile", PrefTrouble::ReadOnlyFile, "Progress can't be saved: the save file is read-only"},
    {"NewerVersion", PrefTrouble::NewerVersion, "Progress can't be saved: the save file is from a newer Glimra"},
    {"WriteFailed", PrefTrouble::WriteFailed, "Progress can't be saved: the save file can't be written"},
};

void PrintTo(const ToastCase& c, std::ostream* out) { *out << c.name; }

class PrefsTroubleToast : public testing::TestWithParam<ToastCase> {
protected:
    void SetUp() override {
        SimAdOptions ads;
        ads.fill = SimAdFill::NoFill;
        ads.consent = ConsentDialogState::DoesNotApply;
        e.SetAdSdk(MakeSimAdNetwork(e, ads));
        auto owned = std::make_unique<RefusingStore>();
        store = owned.get();
        e.SetPrefs(std::move(owned));
        CreatePersistentServices(e);
        ASSERT_TRUE(ToastService());
    }
    ToastManager& toast() { return *ToastService(); }
    // Runs `seconds` of frames, each of which writes, as a board does while the player plays.
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            e.prefs().SetInt("EndlessLevel", i);
            e.Frame();
        }
    }

    Engine e;
    RefusingStore* store = nullptr;
};

TEST_P(PrefsTroubleToast, ShownOnceInTheGamesWordsAndNotAgainOnRecovery) {
    Play(1);
    EXPECT_EQ(toast().canvasGroup->alpha, 0.0f) << "no toast while progress is saved";
    // The first frame of the next Play meets the refusal, which leaves the toast nearly a second
    // to reach full opacity.
    store->refusal = GetParam().trouble;
    Play(1);
    EXPECT_EQ(toast().textMessage->text, GetParam().text);
    EXPECT_EQ(toast().canvasGroup->alpha, 1.0f) << "the toast is up";
    // Saves are refused in all of these 300 frames too, so a toast raised again by each retry
    // would still be visible at the end.
    Play(5);
    EXPECT_EQ(toast().canvasGroup->alpha, 0.0f) << "it went and did not come back for the retries";
    store->refusal = PrefTrouble::None;
    Play(5);
    EXPECT_EQ(toast().canvasGroup->alpha, 0.0f) << "saving again is not announced";
    // The text is checked again because a recovery message could have come and gone within the
    // five seconds, leaving the alpha at 0 but other words behind.
    EXPECT_EQ(toast().textMessage->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Troubles, PrefsTroubleToast, testing::ValuesIn(kToastCases),
                         [](const testing::TestParamInfo<ToastCase>& info) { return std::string(info.param.name); });

}  // namespace
