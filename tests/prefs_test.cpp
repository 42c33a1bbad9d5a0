/*
 * Holds the preference stores to one contract and then the SQLite store to its file. The first
 * suite runs the same reads, writes, deletes and saves on four backends. The later ones damage the
 * file, change its schema, lock it or fill the disk, and check what a store then reads, logs and
 * reports as trouble. Closing a store commits what is unsaved and releases the file, so many tests
 * end a block or drop a temporary store before they look at the file from outside or open it
 * again.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fault_vfs.h"
#include "platform/log.h"
#include "scratch_dir.h"
#include "unprivileged.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

// A scratch folder of this suite's tests.
struct ScratchDir : testing_support::ScratchDir {
    ScratchDir() : testing_support::ScratchDir("prefs_") {}
};

// A log whose lines the tests can read. The sink belongs to log; capture is a plain pointer to it,
// set while log is being initialized, and is valid as long as log lives.
struct CapturedLog {
    CapturedLog() : log(std::unique_ptr<LogSink>(capture = new CaptureSink)) {}
    bool HasErrors() const {
        for (const auto& line : capture->lines)
            if (line.level == LogLevel::Error) return true;
        return false;
    }
    CaptureSink* capture;
    Log log;
};

// Reads the bytes as they are, without line-end translation; a file that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, std::string_view text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(path, std::ios::binary | std::ios::out | mode);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Runs one statement on the file with a connection of the test's own; returns the first column of each row.
std::vector<std::string> RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of being made, so a query
    // cannot leave an empty database behind for the store to find.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An UPDATE or ALTER gives no row and is carried out by the first step, so it returns an empty
    // list; a NULL column becomes an empty string.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
    }
    // Finalized before the close, because sqlite3_close refuses while a statement is open and
    // would leave the file in use.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// ---- The contract, on every backend ----

struct Backend {
    const char* name;
    std::function<std::unique_ptr<PrefStore>(const ScratchDir&, Log&)> open;
};

// The memory store ignores the folder and the log; the three SQLite ones open prefs.db with a
// write-ahead log, a rollback journal, and a rollback journal whose file is made late.
const Backend kBackends[] = {
    {"Memory", [](const ScratchDir&, Log&) { return MakeMemoryPrefStore(); }},
    {"Sqlite", [](const ScratchDir& dir, Log& log) { return OpenSqlitePrefStore(dir.File("prefs.db"), log); }},
    {"SqliteRollback",
     [](const ScratchDir& dir, Log& log) {
         SqlitePrefOptions options;
         options.journal = SqlitePrefOptions::Journal::Rollback;
         return OpenSqlitePrefStore(dir.File("prefs.db"), log, options);
     }},
    {"SqliteFileOnFirstWrite",
     [](const ScratchDir& dir, Log& log) {
         SqlitePrefOptions options;
         options.journal = SqlitePrefOptions::Journal::Rollback;
         options.makeFileOnFirstWrite = true;
         return OpenSqlitePrefStore(dir.File("prefs.db"), log, options);
     }},
};

class PrefStoreContract : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = GetParam().open(dir, logs.log); }
    void TearDown() override {
        // Closed here rather than with the fixture, so that errors logged while closing are still
        // seen by the check below.
        store.reset();
        EXPECT_FALSE(logs.HasErrors());
    }
    ScratchDir dir;
    CapturedLog logs;
    std::unique_ptr<PrefStore> store;
};

TEST_P(PrefStoreContract, ValuesReadBackWithTheirOwnType) {
    // The length is given because the string holds a zero byte, where a plain literal would end;
    // \xff and \xfe also make it invalid UTF-8, which has to come back byte for byte.
    const std::string odd("a\0b\xff\xfe\n\"'", 8);
    store->SetInt("TotalCoins", 100);
    // The smallest 32-bit value, written as a difference because 2147483648 on its own does not
    // fit an int.
    store->SetInt("Negative", -2147483647 - 1);
    store->SetFloat("FillAmount", 0.35f);
    store->SetString("daily_20250314_5", R"({"allRemovedLetters":[],"allRows":[]})");
    store->SetString("odd", odd);
    store->SetString("", "empty key");
    EXPECT_EQ(store->GetInt("TotalCoins"), 100);
    EXPECT_EQ(store->GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("FillAmount"), 0.35f);
    EXPECT_EQ(store->GetString("daily_20250314_5"), R"({"allRemovedLetters":[],"allRows":[]})");
    EXPECT_EQ(store->GetString("odd"), odd);
    EXPECT_EQ(store->GetString(""), "empty key");
}

TEST_P(PrefStoreContract, AbsentOrOtherTypeReadsTheDefault) {
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "12");
    // Reads every key through all three getters: a value answers only to its own type. The string
    // "12" read as an int gives the default -5, not 12, while HasKey is true for it.
    for (const char* key : {"int", "float", "string", "absent"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        EXPECT_EQ(store->GetInt(key, -5), k == "int" ? 7 : -5);
        EXPECT_EQ(store->GetFloat(key, -1.5f), k == "float" ? 2.5f : -1.5f);
        EXPECT_EQ(store->GetString(key, "def"), k == "string" ? "12" : "def");
        EXPECT_EQ(store->HasKey(key), k != "absent");
    }
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
}

TEST_P(PrefStoreContract, WritingAnotherTypeReplacesTheValue) {
    store->SetInt("k", 1);
    store->SetString("k", "one");
    // One key holds one value: the int 1 is gone once the string is stored, so the int read falls
    // back to -1.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "one");
    store->SetFloat("k", 1.0f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 1.0f);
}

TEST_P(PrefStoreContract, DeleteRemovesOnlyThatKey) {
    store->SetInt("Boster", 3);
    store->SetInt("Boom", 2);
    store->DeleteKey("Boster");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("Boster"));
    EXPECT_EQ(store->GetInt("Boster", 9), 9);
    EXPECT_EQ(store->GetInt("Boom"), 2);
    EXPECT_FALSE(store->HasKey("never there"));
}

TEST_P(PrefStoreContract, AllListsEveryKeyWithItsValueInKeyOrder) {
    store->SetString("b", "x");
    store->SetInt("c", 3);
    store->SetFloat("a", 0.5f);
    store->SetInt("d", 4);
    store->DeleteKey("d");
    // Compared as typed values, so a float 3 under c would not match the int expected; d was
    // deleted before and must not be listed.
    const std::map<std::string, PrefValue> expected = {
        {"a", PrefValue(0.5f)}, {"b", PrefValue(std::string("x"))}, {"c", PrefValue(int32_t{3})}};
    EXPECT_EQ(store->All(), expected);
}

TEST_P(PrefStoreContract, DirtyFromAWriteUntilTheNextSave) {
    EXPECT_FALSE(store->Dirty());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Dirty());
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->Dirty());
    store->DeleteKey("absent");
    EXPECT_FALSE(store->Dirty()) << "deleting an absent key writes nothing";
    store->DeleteKey("a");
    EXPECT_TRUE(store->Dirty());
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->Save()) << "saving with nothing to write still succeeds";
    EXPECT_FALSE(store->Dirty());
}

TEST_P(PrefStoreContract, WriteCountMovesWithEveryWriteAndNothingElse) {
    // Compared against the count at the start, so the test does not depend on where a backend
    // begins counting. Four sets give start + 4 and the delete of an existing key start + 5.
    const uint64_t start = store->WriteCount();
    store->SetInt("TotalCoins", 100);
    store->SetFloat("FillAmount", 0.5f);
    store->SetString("daily_20250314_5", "{}");
    store->SetInt("TotalCoins", 100);
    EXPECT_EQ(store->WriteCount(), start + 4) << "a write of the same value is a write too";
    store->GetInt("TotalCoins");
    store->HasKey("Boom");
    store->All();
    store->DeleteKey("Boom");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->WriteCount(), start + 4) << "reads, saves and deleting an absent key write nothing";
    store->DeleteKey("TotalCoins");
    EXPECT_EQ(store->WriteCount(), start + 5);
    EXPECT_EQ(store->trouble(), PrefTrouble::None);
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreContract, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// ---- The SQLite file ----

class SqlitePrefStore : public testing::Test {
protected:
    // Every call opens the same file through a new store. In Open()->SetInt(...) that store is a
    // temporary, closed at the end of the statement, and the close is what commits the write.
    std::unique_ptr<PrefStore> Open() { return OpenSqlitePrefStore(path, logs.log); }
    ScratchDir dir;
    std::string path = dir.File("prefs.db");
    CapturedLog logs;
};

TEST_F(SqlitePrefStore, SavedValuesSurviveReopening) {
    {
        auto store = Open();
        store->SetInt("TotalCoins", 250);
        store->SetFloat("FillAmount", 0.75f);
        store->SetString("daily_20250314_5", "{\"allRows\":[]}");
        store->SetInt("progress_20250314_5", 1);
        store->SetString("Boster", "will become an int");
        // The first save puts the old values in the file; the second must then overwrite a string
        // with an int and remove a row, not just add new ones.
        ASSERT_TRUE(store->Save());
        store->SetInt("Boster", 4);
        store->DeleteKey("progress_20250314_5");
        store->SetFloat("nan", std::nanf(""));
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    const std::map<std::string, PrefValue> expected = {
        {"Boster", PrefValue(int32_t{4})},
        {"FillAmount", PrefValue(0.75f)},
        {"TotalCoins", PrefValue(int32_t{250})},
        {"daily_20250314_5", PrefValue(std::string("{\"allRows\":[]}"))},
    };
    auto all = store->All();
    // NaN is unequal to itself, so it is checked on its own and taken out before the maps are
    // compared. SQLite turns a NaN bound as a number into NULL, so it is also the float most
    // easily lost in the file.
    ASSERT_TRUE(all.count("nan"));
    EXPECT_TRUE(std::isnan(std::get<float>(all["nan"])));
    all.erase("nan");
    EXPECT_EQ(all, expected);
    EXPECT_FALSE(store->Dirty());
    EXPECT_FALSE(logs.HasErrors());
}

// A first start with nothing saved: the file is made at the first Save that has something to write, not before.
TEST_F(SqlitePrefStore, FileOnFirstWriteIsMadeByTheFirstSaveWithSomethingToWrite) {
    SqlitePrefOptions options;
    options.journal = SqlitePrefOptions::Journal::Rollback;
    options.makeFileOnFirstWrite = true;
    const auto nothingThere = [&] { return dir.Matching("prefs.db").empty(); };
    {
        auto store = OpenSqlitePrefStore(path, logs.log, options);
        EXPECT_EQ(store->GetInt("TotalCoins", 7), 7);
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(nothingThere()) << "reads and an empty save make no file";
        store->SetInt("TotalCoins", 100);
        store->SetString("Boster", "gone before the file is made");
        store->DeleteKey("Boster");
        EXPECT_TRUE(nothingThere()) << "writes wait for the save";
        // Two sets and the delete of a key that was there make three writes, though the file does
        // not exist yet.
        EXPECT_EQ(store->WriteCount(), 3u);
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(nothingThere());
        EXPECT_FALSE(store->Dirty());
        store->SetInt("EndlessLevel", 3);  // from here on it is the file's store
        EXPECT_TRUE(store->Save());
    }
    const std::map<std::string, PrefValue> expected = {{"EndlessLevel", PrefValue(int32_t{3})},
                                                       {"TotalCoins", PrefValue(int32_t{100})}};
    // Boster was set and deleted before the file was made, so it must not appear among the values
    // read back.
    EXPECT_EQ(Open()->All(), expected);
    // A file that is there opens at once, as without the option.
    EXPECT_EQ(OpenSqlitePrefStore(path, logs.log, options)->All(), expected);
    // Closing before any save makes the file with what was written.
    const std::string second = dir.File("second.db");
    // The temporary store closes at the end of the statement, and that close is what makes and
    // fills the file.
    OpenSqlitePrefStore(second, logs.log, options)->SetInt("TotalCoins", 150);
    EXPECT_EQ(OpenSqlitePrefStore(second, logs.log)->GetInt("TotalCoins"), 150);
    EXPECT_FALSE(logs.HasErrors());
}

// Save is not called here: the store closes at the end of the first statement, and the second
// opens the file to find 12.
TEST_F(SqlitePrefStore, ClosingCommitsWritesThatWereNotSaved) {
    Open()->SetInt("EndlessLevel", 12);
    EXPECT_EQ(Open()->GetInt("EndlessLevel"), 12);
}

TEST_F(SqlitePrefStore, ValuesKeepTheirTypeInTheFile) {
    {
        auto store = Open();
        store->SetInt("i", 5);
        store->SetFloat("f", 5.0f);
        store->SetString("s", "5");
    }
    // The type column holds 0 for an int, 1 for a float and 2 for a string, next to the storage
    // class SQLite itself used, so 5, 5.0f and "5" stay three different values.
    EXPECT_EQ(RawQuery(path, "SELECT key || ':' || type || ':' || typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f:1:real", "i:0:integer", "s:2:text"}));
    // Asked through another connection after the close: write-ahead mode is recorded in the file
    // and outlasts the store that set it.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// The browser's store: a rollback journal, the file's lock held from the first write to the close.
class SqliteRollbackStore : public SqlitePrefStore {
protected:
    // Opens the fixture's file with the rollback journal; Open() stays available for the
    // write-ahead store, so a test can hand a file from one to the other.
    std::unique_ptr<PrefStore> OpenRollback() {
        SqlitePrefOptions options;
        options.journal = SqlitePrefOptions::Journal::Rollback;
        return OpenSqlitePrefStore(path, logs.log, options);
    }
    // Byte 18 of an SQLite file: 1 for a rollback journal, 2 for a write-ahead log.
    int FormatByte() { return ReadAll(path).substr(18, 1) == "\x02" ? 2 : 1; }
};

TEST_F(SqliteRollbackStore, KeepsNoWriteAheadLogAndHoldsTheFileUntilItCloses) {
    {
        auto store = OpenRollback();
        store->SetInt("TotalCoins", 120);
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(fs::exists(path + "-shm"));
        // Nobody else reads or writes the file meanwhile: another connection finds it locked.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The other connection sets no busy timeout, so it gets SQLITE_BUSY at once instead of
        // waiting for a lock the store keeps.
        EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_BUSY);
        sqlite3_close(other);
        // Not saved; the close at the end of the block commits it and drops the lock, so the raw
        // query after it can read 130.
        store->SetInt("TotalCoins", 130);
    }
    EXPECT_EQ(FormatByte(), 1);
    EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'TotalCoins'"), std::vector<std::string>{"130"});
    EXPECT_EQ(OpenRollback()->GetInt("TotalCoins"), 130);
    EXPECT_FALSE(logs.HasErrors());
}

TEST_F(SqliteRollbackStore, TakesOverAFileTheWriteAheadStoreWrote) {
    {
        auto store = Open();
        store->SetString("daily_20250314_5", "{\"allRows\":[]}");
    }
    // Read after the block closed the store: 2 means the file is in write-ahead mode. Opening it
    // with OpenRollback changes the byte to 1 and keeps the values.
    EXPECT_EQ(FormatByte(), 2);
    EXPECT_EQ(OpenRollback()->GetString("daily_20250314_5"), "{\"allRows\":[]}");
    EXPECT_EQ(FormatByte(), 1);
    EXPECT_FALSE(logs.HasErrors());
}

TEST_F(SqlitePrefStore, MalformedRowIsSkippedWithAWarning) {
    {
        auto store = Open();
        store->SetInt("good", 1);
        store->SetInt("bad", 2);
    }
    // Run while no store has the file open. The row still has the int type but now holds text, so
    // the two disagree; loading drops this row and keeps the good one.
    RawQuery(path, "UPDATE prefs SET value = 'two' WHERE key = 'bad'");
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("bad"));
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "key bad"));
    EXPECT_FALSE(logs.HasErrors());
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> inflict;
};

const Damage kDamages[] = {
    {"NotADatabase",
     [](const std::string& path) {
         std::string garbage;
         // 300 lines of 50 bytes make 15,000 bytes, far more than the 100-byte header of an SQLite
         // file, so it is the content and not the size that gives it away.
         for (int i = 0; i < 300; ++i) garbage += "this is not a database, just some words on a line\n";
         WriteAll(path, garbage);
     }},
    {"DamagedPage",
     [](const std::string& path) {
         {
             CapturedLog quiet;
             auto store = OpenSqlitePrefStore(path, quiet.log);
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
         }
         // The 200 values of 100 bytes are 20,000 bytes, so the file is longer than four pages of
         // 4096 and the page overwritten next lies inside it.
         ASSERT_GT(fs::file_size(path), 4u * 4096);
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         // Skips two pages, the header page included, and overwrites the third: the file still
         // starts like a database.
         file.seekp(2 * 4096);
         const std::string noise(4096, '\x5a');
         file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
     }},
    // Every row still reads back: only the check of every page finds this.
    {"WrongFreePageCount",
     [](const std::string& path) {
         {
             // Has a log of its own, so that the setup's lines do not mix with those the test
             // checks.
             CapturedLog quiet;
             auto store = OpenSqlitePrefStore(path, quiet.log);
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
             ASSERT_TRUE(store->Save());
             // Leaves 50 of the 200 rows; the pages this empties go to the file's free list, whose
             // count is altered below.
             for (int i = 0; i < 150; ++i) store->DeleteKey("key" + std::to_string(i));
         }
         // Brings the write-ahead log into the main file first: pages still waiting in the log
         // would hide or overwrite a change made to the main file directly.
         RawQuery(path, "PRAGMA wal_checkpoint(TRUNCATE)");
         ASSERT_NE(RawQuery(path, "PRAGMA freelist_count"), std::vector<std::string>{"0"});
         ASSERT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"50"});
         // Bytes 36 to 39 of the header: how many pages are free.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(36);
         // The field is big-endian, so these bytes claim 0x300 = 768 free pages, more than the
         // whole file has. The length is passed because the bytes contain zeros.
         file.write("\x00\x00\x03\x00", 4);
     }},
};

class SqliteDamage : public SqlitePrefStore, public testing::WithParamInterface<Damage> {};

TEST_P(SqliteDamage, FileIsMovedAsideAndAFreshStoreStarts) {
    GetParam().inflict(path);
    // Taken after the damage and before the store opens, to show that the file moved aside is the
    // same to the byte.
    const std::string damaged = ReadAll(path);
    {
        auto store = Open();
        const auto aside = dir.Matching("prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, aside[0]));
        EXPECT_EQ(ReadAll(aside[0]), damaged);
        EXPECT_TRUE(store->All().empty());
        store->SetInt("TotalCoins", 100);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 100);
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// The fresh store has the player told once that the old file could not be read and what it is kept as; in a
// browser, where the player cannot reach files, without a name. A store that opened as it was has nothing to say.
TEST_P(SqliteDamage, TheFreshStoreSaysOnceWhatTheOldFileIsKeptAs) {
    for (const bool seesFiles : {true, false}) {
        SCOPED_TRACE(seesFiles ? "desktop" : "browser");
        // File("") is the scratch folder itself. It is emptied for the second round, or the file
        // set aside in the first would be counted again and the size check would fail.
        fs::remove_all(dir.File(""));
        fs::create_directories(dir.File(""));
        GetParam().inflict(path);
        SqlitePrefOptions options;
        options.playerSeesFiles = seesFiles;
        {
            auto store = OpenSqlitePrefStore(path, logs.log, options);
            const auto aside = dir.Matching("prefs.db.corrupt-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(store->trouble(), PrefTrouble::None) << "the fresh store saves as usual";
            EXPECT_EQ(store->keptAsName(), seesFiles ? fs::path(aside[0]).filename().string() : "");
            EXPECT_EQ(store->TakeOpeningNotice(), PrefTrouble::ReplacedUnreadable);
            EXPECT_EQ(store->TakeOpeningNotice(), PrefTrouble::None) << "once";
            EXPECT_EQ(PrefTroubleNotice(PrefTrouble::ReplacedUnreadable, store->keptAsName()),
                      seesFiles ? "Your saved progress could not be read: the old file is kept as " +
                                      fs::path(aside[0]).filename().string() + ", and a new game has started"
                                : "Your saved progress could not be read, so a new game has started");
            store->SetInt("TotalCoins", 100);
        }
        // The file opened here is the fresh one the first store made, so nothing was replaced and
        // there is no notice.
        EXPECT_EQ(OpenSqlitePrefStore(path, logs.log, options)->TakeOpeningNotice(), PrefTrouble::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A store made where no file was is not checked page by page (there is nothing to check), and comes out as one made
// over an empty file, which is: the same header, schema and journal, the values kept.
class SqliteNewFile : public SqlitePrefStore, public testing::WithParamInterface<SqlitePrefOptions::Journal> {
protected:
    // What a store leaves in its file: the format byte (1 rollback journal, 2 write-ahead log), the schema version,
    // the table and the values.
    std::vector<std::string> Made(const std::string& file) {
        SqlitePrefOptions options;
        options.journal = GetParam();
        {
            auto store = OpenSqlitePrefStore(file, logs.log, options);
            store->SetInt("TotalCoins", 40);
            // One value goes in by Save and one by the close at the end of the block, so both ways
            // of committing are covered for a new file.
            EXPECT_TRUE(store->Save());
            store->SetString("Boster", "b");
        }
        EXPECT_TRUE(dir.Matching(fs::path(file).filename().string() + ".corrupt").empty());
        // Byte 18 is read as a number, then the rows of the three queries follow in that order,
        // which makes one flat list to compare.
        std::vector<std::string> made = {std::to_string(static_cast<int>(ReadAll(file).at(18)))};
        for (const char* sql : {"PRAGMA user_version", "SELECT sql FROM sqlite_master",
                                "SELECT key || '=' || value FROM prefs ORDER BY key"})
            for (auto& row : RawQuery(file, sql)) made.push_back(row);
        return made;
    }
};

TEST_P(SqliteNewFile, IsSetUpAsAStoreOverAnEmptyFile) {
    const std::string empty = dir.File("empty.db");
    WriteAll(empty, "");
    ASSERT_TRUE(fs::exists(empty));
    ASSERT_FALSE(fs::exists(path));
    // path has no file yet and empty is zero bytes long; the two results must agree with each
    // other and then with the list spelled out below.
    const auto made = Made(path);
    EXPECT_EQ(made, Made(empty));
    const std::string format = GetParam() == SqlitePrefOptions::Journal::Rollback ? "1" : "2";
    EXPECT_EQ(made, (std::vector<std::string>{format, std::to_string(kPrefSchemaVersion),
                                              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                                              "NULL, value) WITHOUT ROWID",
                                              "Boster=b", "TotalCoins=40"}));
    EXPECT_FALSE(logs.HasErrors());
}

INSTANTIATE_TEST_SUITE_P(Journals, SqliteNewFile,
                         testing::Values(SqlitePrefOptions::Journal::WriteAhead, SqlitePrefOptions::Journal::Rollback),
                         [](const testing::TestParamInfo<SqlitePrefOptions::Journal>& info) {
                             return info.param == SqlitePrefOptions::Journal::Rollback ? "Rollback" : "WriteAhead";
                         });

// ---- Schemas ----

// What the store does with a file of some schema.
enum class SchemaOutcome {
    Used,        // read, written, and carrying this build's version afterwards
    MovedAside,  // renamed like a damaged file; a fresh store starts
    ReadOnly,    // read as far as it can be, never written
};

// One file state and what has to come of it: prepare builds the state in SetUp, outcome and coins
// are what the test expects.
struct SchemaCase {
    const char* name;
    // Statements run on the file after a store of this build wrote 250 coins into it; empty for no file at all,
    // "<empty>" for a file of zero bytes.
    std::vector<std::string> prepare;
    SchemaOutcome outcome;
    // The coins the store reads (-1: none).
    int coins;
};

// "SELECT 1" changes nothing; it is there because an empty list would mean no file. The two cases
// that rename prefs show that the version decides first: at this build's version the file is moved
// aside, at version 7 it is left alone and read as far as possible.
const SchemaCase kSchemaCases[] = {
    {"NoFileYet", {}, SchemaOutcome::Used, -1},
    {"EmptyFile", {"<empty>"}, SchemaOutcome::Used, -1},
    {"ThisBuildsStore", {"SELECT 1"}, SchemaOutcome::Used, 250},
    {"StoreOfABuildBeforeVersions", {"PRAGMA user_version = 0"}, SchemaOutcome::Used, 250},
    {"RenamedTable", {"ALTER TABLE prefs RENAME TO old_prefs"}, SchemaOutcome::MovedAside, -1},
    {"AnotherProgramsTables",
     {"DROP TABLE prefs", "CREATE TABLE scores(name TEXT, points INTEGER)", "CREATE TABLE players(name TEXT)"},
     SchemaOutcome::MovedAside,
     -1},
    {"NewerSchema", {"PRAGMA user_version = 2"}, SchemaOutcome::ReadOnly, 250},
    {"NewerSchemaWithTablesOfItsOwn",
     {"ALTER TABLE prefs RENAME TO values_v2", "PRAGMA user_version = 7"},
     SchemaOutcome::ReadOnly,
     -1},
};

void PrintTo(const SchemaCase& c, std::ostream* out) { *out << c.name; }

class SqliteSchema : public SqlitePrefStore, public testing::WithParamInterface<SchemaCase> {
protected:
    void SetUp() override {
        const auto& prepare = GetParam().prepare;
        if (prepare.empty()) return;
        if (prepare[0] == "<empty>") {
            WriteAll(path, "");
            return;
        }
        // Closes at once and commits the 250 coins, so the statements run on a file that no store
        // holds.
        Open()->SetInt("TotalCoins", 250);
        for (const std::string& sql : prepare) RawQuery(path, sql);
        // The setup must be silent, or its lines could satisfy the log checks of the test.
        ASSERT_TRUE(logs.capture->lines.empty());
    }
};

TEST_P(SqliteSchema, FileIsUsedMovedAsideOrNeverWritten) {
    const SchemaCase& c = GetParam();
    const bool existed = fs::exists(path);
    // The bytes and the version are read before the store opens, as later the file may be renamed
    // or written.
    const std::string before = existed ? ReadAll(path) : "";
    const std::string versionBefore = existed ? RawQuery(path, "PRAGMA user_version").at(0) : "";
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("TotalCoins", -1), c.coins);
        EXPECT_EQ(store->trouble(),
                  c.outcome == SchemaOutcome::ReadOnly ? PrefTrouble::NewerVersion : PrefTrouble::None);
        const auto aside = dir.Matching("prefs.db.corrupt-");
        if (c.outcome == SchemaOutcome::MovedAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadAll(aside[0]), before) << "the old file is kept as it was";
            // The same line as for a damaged file.
            EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error,
                                                    "Preference store " + path + " is damaged (no table prefs, only "))
                << (logs.capture->lines.empty() ? "" : logs.capture->lines[0].text);
            EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, "; moved it to " + aside[0]));
        } else {
            EXPECT_TRUE(aside.empty());
        }
        if (c.outcome == SchemaOutcome::ReadOnly) {
            EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "newer Glimra"));
            EXPECT_FALSE(logs.HasErrors());
        }
        // A write is visible in the running store in all outcomes, but Save fails for a newer
        // file, since its changes are kept in memory only.
        store->SetInt("TotalCoins", 30);
        EXPECT_EQ(store->GetInt("TotalCoins"), 30);
        EXPECT_EQ(store->Save(), c.outcome != SchemaOutcome::ReadOnly);
    }
    if (c.outcome == SchemaOutcome::ReadOnly) {
        // Compared after the block has closed the store, so a write at closing would be noticed
        // too.
        EXPECT_EQ(ReadAll(path), before) << "a newer build's file is never written";
        EXPECT_EQ(RawQuery(path, "PRAGMA user_version").at(0), versionBefore);
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, "unsaved changes"));
        return;
    }
    EXPECT_EQ(RawQuery(path, "PRAGMA user_version"), std::vector<std::string>{std::to_string(kPrefSchemaVersion)});
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 30);
    if (c.outcome == SchemaOutcome::Used) {
        EXPECT_FALSE(logs.HasErrors());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteSchema, testing::ValuesIn(kSchemaCases),
                         [](const testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefStore, EachDamagedFileGetsANameOfItsOwn) {
    // Two junk files with different bytes, opened one right after the other: the second must not
    // take the name of the first and replace it.
    WriteAll(path, std::string(8192, '\x01'));
    Open();
    WriteAll(path, std::string(8192, '\x02'));
    Open();
    const auto aside = dir.Matching("prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadAll(aside[0]), ReadAll(aside[1]));
    for (const auto& name : aside) EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, name)) << name;
}

TEST_F(SqlitePrefStore, FileThatCannotBeOpenedFallsBackToMemory) {
    // The parent folder does not exist, so SQLite cannot make the file. The caller still gets a
    // working store, whose Save returns true although nothing reaches a disk.
    const std::string unreachable = dir.File("missing-folder/prefs.db");
    auto store = OpenSqlitePrefStore(unreachable, logs.log);
    ASSERT_TRUE(store);
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, unreachable));
    store->SetInt("TotalCoins", 5);
    EXPECT_EQ(store->GetInt("TotalCoins"), 5);
    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(fs::exists(dir.File("missing-folder")));
}

// How many lines of that level the log holds that contain `part`.
int CountLines(const CaptureSink& capture, LogLevel level, std::string_view part) {
    int n = 0;
    for (const auto& line : capture.lines)
        if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    return n;
}

// Ways to make the store's file read-only and writable again: its file mode, which stops everyone but root, and the
// fault-injecting file layer, which stops root too.
struct ReadOnlyWay {
    const char* name;
    bool stopsRoot;
    // lock is called while no store is open and unlock while one is, so a store has to get over
    // the change without being opened again.
    std::function<void(const ScratchDir&, const std::string&path, fault_vfs::FaultVfs&)> lock, unlock;
};

void PrintTo(const ReadOnlyWay& way, std::ostream* out) { *out << way.name; }

const ReadOnlyWay kReadOnlyFiles[] = {
    {"FileMode", false,
     [](const ScratchDir&, const std::string& path, fault_vfs::FaultVfs&) {
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
     },
     [](const ScratchDir& dir, const std::string&, fault_vfs::FaultVfs&) {
         // The store's log files were made while it was read-only and took its permissions.
         for (const auto& file : dir.Matching("prefs.db"))
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"Simulated", true,
     [](const ScratchDir&, const std::string& path, fault_vfs::FaultVfs& faults) { faults.MakeReadOnly(path); },
     [](const ScratchDir&, const std::string&, fault_vfs::FaultVfs& faults) { faults.MakeAllWritable(); }},
};

class SqliteReadOnlyFile : public SqlitePrefStore, public testing::WithParamInterface<ReadOnlyWay> {
protected:
    // True when the test ran in a child as an unprivileged user instead (file modes do not stop root).
    bool RanElsewhere() { return !GetParam().stopsRoot && testing_support::RanUnprivileged(); }
    fault_vfs::FaultVfs faults;
};

TEST_P(SqliteReadOnlyFile, KeepsValuesInMemoryAndSavesOnceWritable) {
    if (RanElsewhere()) return;
    Open()->SetInt("TotalCoins", 100);
    GetParam().lock(dir, path, faults);
    {
        // Opened while the file is locked: the stored 100 is still read, and the 30 written next
        // stays in memory until a save goes through.
        auto store = Open();
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, path));
        EXPECT_EQ(store->GetInt("TotalCoins"), 100);
        store->SetInt("TotalCoins", 30);
        store->SetString("daily_20250314_5", "{}");
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->Dirty());
        EXPECT_EQ(store->GetInt("TotalCoins"), 30);
        GetParam().unlock(dir, path, faults);
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->Dirty());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCoins"), 30);
    EXPECT_EQ(store->GetString("daily_20250314_5"), "{}");
}

INSTANTIATE_TEST_SUITE_P(Ways, SqliteReadOnlyFile, testing::ValuesIn(kReadOnlyFiles),
                         [](const testing::TestParamInfo<ReadOnlyWay>& info) { return std::string(info.param.name); });

// Ways to make the folder of the store read-only and writable again.
const ReadOnlyWay kReadOnlyFolders[] = {
    {"FolderMode", false,
     [](const ScratchDir& dir, const std::string&, fault_vfs::FaultVfs&) {
         // Read and execute let the process list and enter the folder but not make files in it,
         // and SQLite needs to make its journal or log files there.
         fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const ScratchDir& dir, const std::string&, fault_vfs::FaultVfs&) {
         fs::permissions(dir.Path(), fs::perms::owner_all);
     }},
    {"Simulated", true,
     [](const ScratchDir& dir, const std::string&, fault_vfs::FaultVfs& faults) { faults.MakeReadOnly(dir.Path()); },
     [](const ScratchDir&, const std::string&, fault_vfs::FaultVfs& faults) { faults.MakeAllWritable(); }},
};

// Reuses RanElsewhere and the fault layer, and is a type of its own so that its tests run with the
// folder ways and not with the file ways.
class SqliteReadOnlyFolder : public SqliteReadOnlyFile {};

TEST_P(SqliteReadOnlyFolder, ShowsTheStoredValuesAndSavesNothingUntilWritable) {
    if (RanElsewhere()) return;
    {
        auto store = Open();
        store->SetInt("TotalCoins", 250);
        store->SetString("daily_20250314_5", R"({"allRows":["crane"]})");
    }
    // Checked before locking: log files left over would make this a different case from a single
    // closed file in a locked folder.
    ASSERT_EQ(dir.Matching("prefs.db"), std::vector<std::string>{path}) << "a clean close leaves the file alone";
    GetParam().lock(dir, path, faults);
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("TotalCoins"), 250) << "the player's coins, not a fresh start";
        EXPECT_EQ(store->GetString("daily_20250314_5"), R"({"allRows":["crane"]})");
        EXPECT_EQ(store->trouble(), PrefTrouble::ReadOnlyFolder);
        EXPECT_EQ(CountLines(*logs.capture, LogLevel::Error, path), 1);
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, "cannot be written"));
        EXPECT_TRUE(dir.Matching("prefs.db.corrupt").empty()) << "nothing is moved aside";
        store->SetInt("TotalCoins", 300);
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->GetInt("TotalCoins"), 300);
        EXPECT_EQ(CountLines(*logs.capture, LogLevel::Error, path), 1) << "the retries say nothing more";
        GetParam().unlock(dir, path, faults);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->trouble(), PrefTrouble::None);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCoins"), 300);
    EXPECT_EQ(store->GetString("daily_20250314_5"), R"({"allRows":["crane"]})");
}

TEST_P(SqliteReadOnlyFolder, NoStoreYetIsAMemoryStoreThatSaysSo) {
    if (RanElsewhere()) return;
    GetParam().lock(dir, path, faults);
    auto store = Open();
    EXPECT_TRUE(store->All().empty());
    EXPECT_NE(store->trouble(), PrefTrouble::None);
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, path));
    store->SetInt("TotalCoins", 100);
    EXPECT_EQ(store->GetInt("TotalCoins"), 100);
    // Writable again, so that the scratch folder can be removed; the memory store does not make a
    // file even now.
    GetParam().unlock(dir, path, faults);
    EXPECT_FALSE(fs::exists(path));
}

TEST_P(SqliteReadOnlyFolder, NoStoreYetMadeOnTheFirstWriteSaysSoFromThatSave) {
    if (RanElsewhere()) return;
    GetParam().lock(dir, path, faults);
    SqlitePrefOptions options;
    options.makeFileOnFirstWrite = true;
    auto store = OpenSqlitePrefStore(path, logs.log, options);
    EXPECT_EQ(store->trouble(), PrefTrouble::None) << "nothing is tried before there is something to write";
    // Succeeds in the locked folder because there is nothing to write; the set that follows gives
    // the next save something to write, and that one meets the lock.
    EXPECT_TRUE(store->Save());
    store->SetInt("TotalCoins", 100);
    store->Save();
    // As when the store is opened in such a folder: a store in memory that says why it cannot save.
    EXPECT_NE(store->trouble(), PrefTrouble::None);
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, path));
    EXPECT_EQ(store->GetInt("TotalCoins"), 100) << "the value stays for the game";
    GetParam().unlock(dir, path, faults);
}

INSTANTIATE_TEST_SUITE_P(Ways, SqliteReadOnlyFolder, testing::ValuesIn(kReadOnlyFolders),
                         [](const testing::TestParamInfo<ReadOnlyWay>& info) { return std::string(info.param.name); });

// Stands in for a full disk: while it lives, no file of this process grows past `bytes`.
class FileSizeLimit {
public:
    // Lowers just the soft limit and keeps the hard one, which lets the destructor raise it again
    // without extra rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Without this the kernel ends the process instead of failing the write.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, while the signal is still ignored; then the old handler returns.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST_F(SqlitePrefStore, FullDiskKeepsValuesInMemoryAndSavesOnceThereIsRoom) {
    Open()->SetInt("TotalCoins", 100);
    {
        auto store = Open();
        {
            // 1024 bytes is less than one page of 4096, so the commit cannot be written. The limit
            // ends with this block, while the store lives on to save afterwards.
            FileSizeLimit full(1024);
            store->SetInt("TotalCoins", 30);
            store->SetInt("Boom", 1);
            EXPECT_FALSE(store->Save());
            EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, path));
            EXPECT_TRUE(store->Dirty());
            // Changes made between two refused saves count as well: Boom was never in the file and
            // must not turn up in it after the save that works.
            store->DeleteKey("Boom");
            store->SetString("daily_20250314_5", "{}");
            EXPECT_FALSE(store->Save()) << "the retry meets the same full disk";
            EXPECT_EQ(store->GetInt("TotalCoins"), 30);
            EXPECT_FALSE(store->HasKey("Boom"));
        }
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->Dirty());
    }
    auto store = Open();
    const std::map<std::string, PrefValue> expected = {{"TotalCoins", PrefValue(int32_t{30})},
                                                       {"daily_20250314_5", PrefValue(std::string("{}"))}};
    EXPECT_EQ(store->All(), expected);
}

TEST_F(SqlitePrefStore, FullDiskIsSaidOnceAndTheFirstCommitWithRoomWritesEveryKeptChange) {
    fault_vfs::FaultVfs faults;
    Open()->SetInt("TotalCoins", 100);
    {
        auto store = Open();
        EXPECT_EQ(store->trouble(), PrefTrouble::None);
        faults.SetDiskFull(true);
        store->SetInt("TotalCoins", 30);
        store->SetInt("Boom", 1);
        EXPECT_FALSE(store->Save());
        EXPECT_GT(faults.refusedWrites(), 0) << "the commit reached the disk";
        EXPECT_EQ(store->trouble(), PrefTrouble::DiskFull);
        store->DeleteKey("Boom");
        store->SetString("daily_20250314_5", "{}");
        // Four saves have failed by the end of this loop, yet the log must hold one error line for
        // the path.
        for (int retry = 0; retry < 3; ++retry) EXPECT_FALSE(store->Save()) << "the disk is still full";
        EXPECT_EQ(store->GetInt("TotalCoins"), 30);
        EXPECT_EQ(CountLines(*logs.capture, LogLevel::Error, path), 1) << "the refusal is said once";
        EXPECT_EQ(CountLines(*logs.capture, LogLevel::Error, "database or disk is full"), 1);

        faults.SetDiskFull(false);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->trouble(), PrefTrouble::None);
        EXPECT_FALSE(store->Dirty());
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Info, "writable again"));
        // Nothing is held back any more: a later write is committed on its own.
        store->SetInt("Boster", 2);
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    const std::map<std::string, PrefValue> expected = {{"Boster", PrefValue(int32_t{2})},
                                                       {"TotalCoins", PrefValue(int32_t{30})},
                                                       {"daily_20250314_5", PrefValue(std::string("{}"))}};
    EXPECT_EQ(store->All(), expected);
    EXPECT_EQ(CountLines(*logs.capture, LogLevel::Error, path), 1);
}

TEST_F(SqlitePrefStore, ClosingOnAFullDiskLosesOnlyTheUnsavedChanges) {
    {
        auto store = Open();
        store->SetInt("TotalCoins", 100);
        ASSERT_TRUE(store->Save());
        // Declared after the store and in force until the block ends, so the close by reset()
        // happens on the full disk.
        FileSizeLimit full(1024);
        store->SetInt("TotalCoins", 30);
        store.reset();
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Error, "unsaved"));
    }
    // 100 was saved before the disk filled and 30 was not; the failed commit must leave the file
    // as it was and whole.
    EXPECT_EQ(Open()->GetInt("TotalCoins"), 100);
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

}  // namespace
