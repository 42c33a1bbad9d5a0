#include <fmt/core.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs_internal.h"

namespace glimra {

namespace {

// The type column keeps each value's own kind, so an integer 1 and a string "1" never read as each other.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

// What one write puts into SQLite; a view, so that writing a string copies nothing more.
using ValueView = std::variant<int32_t, float, std::string_view>;

// How long opening waits for another process that holds the file (recovering its log, say).
constexpr int kOpenBusyTimeoutMs = 1000;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a refused write or commit means for the player.
PrefTrouble TroubleOf(int rc) {
    if (rc == SQLITE_READONLY_DIRECTORY) return PrefTrouble::ReadOnlyFolder;
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return PrefTrouble::DiskFull;
        case SQLITE_READONLY:
            return PrefTrouble::ReadOnlyFile;
        default:
            return PrefTrouble::WriteFailed;
    }
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs `sql` and hands back the first column of its first row ("" when there is none); the result code goes to `rc`.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string text;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (p) text.assign(p, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

// Removes the write-ahead log beside `path` when it is empty: one made by an open that then found no room holds
// nothing, and is only clutter in the player's folder.
void RemoveEmptyLog(const std::string& path) {
    std::error_code ec;
    const std::string log = path + "-wal";
    if (std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) == 0 && !ec)
        std::filesystem::remove(log, ec);
}

// Moves a damaged store and its log out of the way; returns the new name of the store file, "" when it cannot.
std::string MoveAside(const std::string& path, const std::string& reason, Log& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string base = path + ".corrupt-" + TimeStamp();
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        log.Error(
            fmt::format("Preference store {} is damaged ({}) and cannot be moved aside: {}; preferences are "
                        "kept in memory only",
                        path, reason, ec.message()));
        return "";
    }
    // A write-ahead log left behind would be replayed into the fresh file, so it goes with the old one.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    log.Error(fmt::format("Preference store {} is damaged ({}); moved it to {} and started a fresh store", path, reason,
                          aside));
    return aside;
}

using Journal = SqlitePrefOptions::Journal;

// Sets up a connection for the store: its journal (a write-ahead log with our own checkpoints, or a rollback
// journal), the table and the schema version it is written in. Returns "" or the error.
std::string Configure(sqlite3* db, Journal journal) {
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    int rc = SQLITE_OK;
    if (journal == Journal::Rollback) {
        // One connection owns the file for the whole run (nobody else may open it meanwhile): EXCLUSIVE keeps its
        // lock from the first write to the close, so no transaction re-reads the file's header to see whether
        // someone else changed it. TRUNCATE empties the journal at each commit rather than deleting it, so a
        // commit neither makes nor removes a file in the folder.
        Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
        QueryText(db, "PRAGMA journal_mode=TRUNCATE", rc);
        if (rc != SQLITE_OK && !readOnly) return sqlite3_errmsg(db);
        // A rollback journal is safe against a power loss only when synced at every commit.
        Exec(db, "PRAGMA synchronous=FULL");
    } else {
        QueryText(db, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK && !readOnly) return sqlite3_errmsg(db);
        // In WAL, NORMAL loses nothing that was committed when the process dies, only on power loss.
        Exec(db, "PRAGMA synchronous=NORMAL");
        // Checkpoints run on the store's worker thread so that no commit on the game thread pays for one.
        Exec(db, "PRAGMA wal_autocheckpoint=0");
    }
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
              "WITHOUT ROWID") &&
        !readOnly)
        return sqlite3_errmsg(db);
    // Files of the builds before the version was written carry 0; they hold this same table.
    const std::string version = QueryText(db, "PRAGMA user_version", rc);
    if (!readOnly && rc == SQLITE_OK && std::atoi(version.c_str()) < kPrefSchemaVersion &&
        !Exec(db, fmt::format("PRAGMA user_version = {}", kPrefSchemaVersion).c_str()))
        return sqlite3_errmsg(db);
    return "";
}

enum class Health {
    Good,     // loaded; the store may write it
    Newer,    // loaded as far as this build can read it; a newer build's file is never written
    Damaged,  // to be moved aside
    Unusable  // cannot be opened or read now
};

void Put(PrefStore& store, const std::string& key, const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value))
        store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// Loads every row of the table into `into`; `reason` says what is wrong otherwise.
Health LoadRows(sqlite3* db, const std::string& path, PrefStore& into, Log& log, std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        // A read-only file that never held a table is simply empty.
        if (sqlite3_db_readonly(db, "main") == 1 && reason.starts_with("no such table")) return Health::Good;
        return rc == SQLITE_ERROR || IsDamage(rc) ? Health::Damaged : Health::Unusable;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(select, 0))) : "";
        const auto type = static_cast<StoredType>(sqlite3_column_int(select, 1));
        const int storage = sqlite3_column_type(select, 2);
        if (type == StoredType::Int && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                into.SetInt(key, static_cast<int32_t>(v));
                continue;
            }
        } else if (type == StoredType::Float && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            into.SetFloat(key, static_cast<float>(sqlite3_column_double(select, 2)));
            continue;
        } else if (type == StoredType::Float && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            into.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (type == StoredType::String && storage == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            into.SetString(key, std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
            continue;
        }
        log.Warning(fmt::format("Preference store {}: the value of key {} is malformed; ignored", path, key));
        MarkUnreadable(into, key);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? Health::Damaged : Health::Unusable;
    }
    return Health::Good;
}

// Whether nothing is at `path`, nor a journal or log of an earlier file beside it: a store opened there now starts
// as an empty file, which cannot be damaged. Anything that cannot be looked at counts as there.
bool NothingThere(const std::string& path) {
    namespace fs = std::filesystem;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::error_code ec;
        if (fs::symlink_status(path + suffix, ec).type() != fs::file_type::not_found) return false;
    }
    return true;
}

// Checks the file and loads every value into `cache`; `reason` says what is wrong otherwise, `version` is the
// file's schema version. `created`: the file did not exist before this open, so the check of every page (a good
// part of the start on a slow machine) finds nothing to check.
Health CheckAndLoad(sqlite3* db, const std::string& path, Journal journal, bool created, PrefStore& cache, Log& log,
                    std::string& reason, int& version) {
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    int rc = SQLITE_OK;
    if (!created) {
        const std::string verdict = QueryText(db, "PRAGMA integrity_check", rc);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            return IsDamage(rc) ? Health::Damaged : Health::Unusable;
        }
        if (verdict != "ok") {
            reason = "integrity check: " + verdict.substr(0, 200);
            return Health::Damaged;
        }
    }
    version = std::atoi(QueryText(db, "PRAGMA user_version", rc).c_str());
    const std::string tables = QueryText(db,
                                         "SELECT group_concat(name, ', ') FROM (SELECT name FROM sqlite_master WHERE "
                                         "type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name)",
                                         rc);
    const bool hasTable =
        QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", rc) == "1";
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? Health::Damaged : Health::Unusable;
    }
    if (version > kPrefSchemaVersion) {
        // Not even the journal mode is set: a newer build may count on whatever it left. What this build can read
        // is shown, all or nothing.
        auto rows = MakeMemoryPrefStore();
        if (hasTable && LoadRows(db, path, *rows, log, reason) == Health::Good)
            for (const auto& [key, value] : rows->All()) Put(cache, key, value);
        cache.Save();
        return Health::Newer;
    }
    // Someone else's tables, or ours renamed: not a store this build may add its table to.
    if (!hasTable && !tables.empty()) {
        reason = "no table prefs, only " + tables;
        return Health::Damaged;
    }
    reason = Configure(db, journal);
    if (!reason.empty()) return IsDamage(sqlite3_errcode(db)) ? Health::Damaged : Health::Unusable;
    const Health health = LoadRows(db, path, cache, log, reason);
    if (health == Health::Good) cache.Save();
    return health;
}

class SqlitePrefStore final : public PrefStore {
public:
    /// `db` holds the loaded file (nullptr for a newer build's file, which is never written); `readOnly` says why
    /// it was opened for reading only (None: it was not, or the file itself turned out read-only, which this finds
    /// out and says in the log).
    SqlitePrefStore(std::string path, Log& log, const SqlitePrefOptions& options, sqlite3* db,
                    std::unique_ptr<PrefStore> cache, PrefTrouble readOnly)
        : path_(std::move(path)),
          log_(log),
          db_(db),
          cache_(std::move(cache)),
          frozen_(readOnly == PrefTrouble::NewerVersion),
          journal_(options.journal) {
        assert(options.checkpointSeconds > 0);
        assert(db_ || frozen_);
        // From here on the connection is used on the game thread, which must never wait: when another process holds
        // the file, a write is refused at once and replayed at a later Save.
        if (db_) sqlite3_busy_timeout(db_, 0);
        if (readOnly == PrefTrouble::None && ReadOnly()) {
            readOnly = PrefTrouble::ReadOnlyFile;
            log_.Error(fmt::format(
                "Preference store {} is read-only; changes are kept in memory until it can be written", path_));
        }
        if (readOnly != PrefTrouble::None) {
            refused_ = true;
            refusedNow_ = true;
            trouble_ = readOnly;
        }
        // A rollback journal needs no checkpoints.
        if (frozen_ || journal_ == Journal::Rollback) return;
        const auto interval = std::chrono::duration<double>(options.checkpointSeconds);
        try {
            worker_ = std::thread([this, interval] { CheckpointLoop(interval); });
        } catch (const std::system_error& e) {
            // Without the worker the log is only copied into the file at close; the store still works.
            log_.Warning(fmt::format("Preference store {} checkpoints only at close: {}", path_, e.what()));
        }
    }

    ~SqlitePrefStore() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
        if (Save() && db_)
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        else
            log_.Error(fmt::format("Preference store {} closed with {} unsaved changes", path_, pending_.size()));
        FinalizeStatements();
        sqlite3_close(db_);
    }

    int32_t GetInt(std::string_view key, int32_t def) const override { return cache_->GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return cache_->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return cache_->GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return cache_->HasKey(key); }
    bool HeldUnreadable(std::string_view key) const override { return cache_->HeldUnreadable(key); }
    std::map<std::string, PrefValue> All() const override { return cache_->All(); }
    bool Dirty() const override { return cache_->Dirty(); }
    uint64_t WriteCount() const override { return cache_->WriteCount(); }
    PrefTrouble trouble() const override { return trouble_; }
    PrefTrouble TakeOpeningNotice() override { return std::exchange(openingNotice_, PrefTrouble::None); }
    std::string keptAsName() const override { return keptAs_; }

    /// This store started fresh in place of an unreadable file, now kept as `keptAs` ("" not to name it).
    void ReplacedUnreadable(std::string keptAs) {
        openingNotice_ = PrefTrouble::ReplacedUnreadable;
        keptAs_ = std::move(keptAs);
    }

    void SetInt(std::string_view key, int32_t value) override {
        cache_->SetInt(key, value);
        Write(key, ValueView(value));
    }
    void SetFloat(std::string_view key, float value) override {
        cache_->SetFloat(key, value);
        Write(key, ValueView(value));
    }
    void SetString(std::string_view key, std::string_view value) override {
        cache_->SetString(key, value);
        Write(key, ValueView(value));
    }
    void DeleteKey(std::string_view key) override {
        if (!cache_->HasKey(key)) return;
        cache_->DeleteKey(key);
        Write(key, std::nullopt);
    }

    bool Save() override {
        if (frozen_) return pending_.empty();
        if (refused_) return Retry();
        if (inTransaction_) {
            if (Step(Slot::Commit) != SQLITE_DONE) {
                Refuse("commit");
                return false;
            }
            inTransaction_ = false;
        }
        pending_.clear();
        cache_->Save();
        return true;
    }

private:
    enum class Slot { Begin, Commit, Rollback, Upsert, Delete, Count };

    sqlite3_stmt* Statement(Slot slot) {
        static constexpr const char* kSql[] = {
            "BEGIN IMMEDIATE",
            "COMMIT",
            "ROLLBACK",
            "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
            "DELETE FROM prefs WHERE key = ?1",
        };
        sqlite3_stmt*& stmt = statements_[static_cast<int>(slot)];
        // Prepared on first use: a read-only file may not hold the table yet.
        if (!stmt && db_)
            sqlite3_prepare_v3(db_, kSql[static_cast<int>(slot)], -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }

    // Runs one of the store's own statements; its result code is also kept in `lastRc_`.
    int Step(Slot slot) {
        sqlite3_stmt* stmt = Statement(slot);
        lastRc_ = stmt ? sqlite3_step(stmt) : (db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN);
        if (stmt) sqlite3_reset(stmt);
        return lastRc_;
    }

    void FinalizeStatements() {
        for (sqlite3_stmt*& stmt : statements_) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    }

    // Puts one change into the open transaction; `value` empty means the key was deleted.
    bool Apply(std::string_view key, const std::optional<ValueView>& value) {
        if (!inTransaction_) {
            if (Step(Slot::Begin) != SQLITE_DONE) return false;
            inTransaction_ = true;
        }
        sqlite3_stmt* stmt = Statement(value ? Slot::Upsert : Slot::Delete);
        if (!stmt) {
            lastRc_ = sqlite3_extended_errcode(db_);
            return false;
        }
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Int));
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::Float));
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const auto s = std::get<std::string_view>(*value);
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoredType::String));
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        lastRc_ = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return lastRc_ == SQLITE_DONE;
    }

    void Write(std::string_view key, const std::optional<ValueView>& value) {
        if (pending_.find(key) == pending_.end()) pending_.emplace(key);
        if (refused_) return;  // replayed from the cache at the next Save
        if (!Apply(key, value)) Refuse("write");
    }

    // The disk said no: drop the transaction, keep the values in memory and replay them at the next Save. Said
    // once for each stretch of refusals, however many retries meet the same no.
    void Refuse(std::string_view what) {
        if (!refused_) {
            trouble_ = TroubleOf(lastRc_);
            log_.Error(fmt::format(
                "Preference store {} refused a {} ({}); changes are kept in memory and saved again as soon as it "
                "takes them",
                path_, what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(lastRc_)));
        }
        refused_ = true;
        refusedNow_ = true;
        if (InTransaction()) Step(Slot::Rollback);
        inTransaction_ = false;
    }

    bool Retry() {
        if (pending_.empty()) return true;
        // A connection that opened read-only stays so; a fresh one sees a file that became writable.
        if ((reconnect_ || ReadOnly()) && !Reconnect()) return false;
        inTransaction_ = false;
        const auto all = cache_->All();
        bool ok = true;
        for (const std::string& key : pending_) {
            const auto it = all.find(key);
            if (it == all.end())
                ok = Apply(key, std::nullopt);
            else
                ok = Apply(key, std::visit([](const auto& v) { return ValueView(v); }, it->second));
            if (!ok) break;
        }
        if (ok && (!inTransaction_ || Step(Slot::Commit) == SQLITE_DONE)) {
            log_.Info(fmt::format("Preference store {} is writable again; {} changes saved", path_, pending_.size()));
            refused_ = false;
            refusedNow_ = false;
            trouble_ = PrefTrouble::None;
            inTransaction_ = false;
            pending_.clear();
            cache_->Save();
            return true;
        }
        if (InTransaction()) Step(Slot::Rollback);
        inTransaction_ = false;
        return false;
    }

    // Opens the file anew. The old connection goes first: connections of one process share the file's lock and
    // log index, so a new one beside it would inherit its read-only view.
    bool Reconnect() {
        FinalizeStatements();
        sqlite3_close(db_);
        db_ = nullptr;
        const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        // A connection that could not set itself up (its folder still read-only, say) is opened anew next time.
        reconnect_ = !(rc == SQLITE_OK && !ReadOnly() && Configure(db_, journal_).empty());
        if (reconnect_ && trouble_ == PrefTrouble::DiskFull) {
            // Without room the attempt leaves an empty log behind; the next one makes its own.
            sqlite3_close(db_);
            db_ = nullptr;
            RemoveEmptyLog(path_);
        }
        return !reconnect_;
    }

    bool ReadOnly() const { return !db_ || sqlite3_db_readonly(db_, "main") == 1; }
    bool InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

    void CheckpointLoop(std::chrono::duration<double> interval) {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, interval, [this] { return stop_; })) {
            // While the disk refuses there is nothing committed to copy, and opening the file for writing would
            // only make a log where there is no room.
            if (refusedNow_) continue;
            lock.unlock();
            // A connection of its own, since SQLite lets one connection checkpoint while another commits; opened
            // each round so that it never keeps a read-only view of a file that has become writable.
            sqlite3* db = nullptr;
            // PASSIVE never waits for the writer; what it cannot copy now waits for the next round. The pragma,
            // unlike sqlite3_wal_checkpoint_v2, first reads the file, which is what attaches a fresh connection to
            // the log: without that the call finds no log and quietly does nothing.
            if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                Exec(db, "PRAGMA wal_checkpoint(PASSIVE)");
            sqlite3_close(db);
            lock.lock();
        }
    }

    const std::string path_;
    Log& log_;
    sqlite3* db_;
    sqlite3_stmt* statements_[static_cast<int>(Slot::Count)] = {};
    // Every read is answered from here; SQLite is only written.
    std::unique_ptr<PrefStore> cache_;
    // Keys written since the last commit that reached the disk.
    std::set<std::string, std::less<>> pending_;
    bool inTransaction_ = false;
    // True after the disk refused a write: nothing reaches SQLite until a Save replays `pending_`.
    bool refused_ = false;
    // Why, while `refused_`.
    PrefTrouble trouble_ = PrefTrouble::None;
    PrefTrouble openingNotice_ = PrefTrouble::None;
    std::string keptAs_;
    // A newer build's file: nothing is ever written to it, and there is no connection.
    const bool frozen_;
    const Journal journal_;
    bool reconnect_ = false;
    int lastRc_ = SQLITE_OK;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // `refused_` as the worker sees it.
    std::atomic<bool> refusedNow_{false};
};

bool CannotWrite(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Too little room on the disk to open the file for writing: a write refused, or no room for the index that a
// write-ahead log keeps beside the file.
bool NoRoom(int rc) { return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE; }

bool FolderWritable(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// `path` as an SQLite file URI with `query`: every byte but the unreserved ones and '/' is escaped.
std::string FileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    uri += '?';
    uri += query;
    return uri;
}

// A store on a newer build's file: its connection closes at once, without the checkpoint SQLite makes when the last
// connection closes, so the file is left exactly as that build wrote it.
std::unique_ptr<PrefStore> OpenNewer(const std::string& path, Log& log, const SqlitePrefOptions& options, sqlite3* db,
                                     std::unique_ptr<PrefStore> cache, int version) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    log.Warning(fmt::format(
        "Preference store {} was written by a newer Glimra (schema {}, this one knows {}); its values are read "
        "but it is never written, and changes are kept in memory",
        path, version, kPrefSchemaVersion));
    return std::make_unique<SqlitePrefStore>(path, log, options, nullptr, std::move(cache), PrefTrouble::NewerVersion);
}

// A folder that may not be written keeps SQLite from making the write-ahead log and its index, which it needs even
// to read a store in WAL mode. Read-only, it uses the ones a run that ended abruptly left behind; failing that, the
// file is read as immutable, without them (none left behind means the last run copied everything into the file).
// nullptr when the file cannot be read either way.
std::unique_ptr<PrefStore> OpenForReading(const std::string& path, Log& log, const SqlitePrefOptions& options,
                                          PrefTrouble why) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    const std::string names[] = {path, FileUri(path, "immutable=1")};
    for (const std::string& name : names) {
        sqlite3* db = nullptr;
        std::string reason;
        auto cache = MakeMemoryPrefStore();
        int version = 0;
        const Health health =
            sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK
                ? CheckAndLoad(db, path, options.journal, false, *cache, log, reason, version)
                : Health::Unusable;
        if (health == Health::Newer) return OpenNewer(path, log, options, db, std::move(cache), version);
        if (health == Health::Good) {
            log.Error(fmt::format(
                "Preference store {} {}; its values are read and changes are kept in memory until it can be written",
                path,
                why == PrefTrouble::DiskFull ? "cannot be opened for writing on a disk this full"
                                             : "is in a folder that cannot be written"));
            return std::make_unique<SqlitePrefStore>(path, log, options, db, std::move(cache), why);
        }
        sqlite3_close(db);
    }
    return nullptr;
}

// A store whose file is not there yet: the values live in memory until the first Save that has something to
// write, which makes the file through OpenSqlitePrefStore and hands every value to it; from then on it is that
// store. Nothing is deleted from the new file: it starts empty.
class FileOnFirstWriteStore final : public PrefStore {
public:
    FileOnFirstWriteStore(std::string path, Log& log, SqlitePrefOptions options)
        : path_(std::move(path)), log_(log), options_(options), memory_(MakeMemoryPrefStore()) {
        options_.makeFileOnFirstWrite = false;
    }
    // Closing commits what was written, as the file's store does.
    ~FileOnFirstWriteStore() override {
        if (!file_) Save();
    }

    int32_t GetInt(std::string_view key, int32_t def) const override { return store().GetInt(key, def); }
    float GetFloat(std::string_view key, float def) const override { return store().GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return store().GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return store().HasKey(key); }
    bool HeldUnreadable(std::string_view key) const override { return store().HeldUnreadable(key); }
    std::map<std::string, PrefValue> All() const override { return store().All(); }
    void SetInt(std::string_view key, int32_t value) override {
        store().SetInt(key, value);
        ++writes_;
    }
    void SetFloat(std::string_view key, float value) override {
        store().SetFloat(key, value);
        ++writes_;
    }
    void SetString(std::string_view key, std::string_view value) override {
        store().SetString(key, value);
        ++writes_;
    }
    void DeleteKey(std::string_view key) override {
        if (!store().HasKey(key)) return;
        store().DeleteKey(key);
        ++writes_;
    }
    bool Dirty() const override { return store().Dirty(); }
    uint64_t WriteCount() const override { return writes_; }
    PrefTrouble trouble() const override { return file_ ? file_->trouble() : PrefTrouble::None; }
    PrefTrouble TakeOpeningNotice() override { return file_ ? file_->TakeOpeningNotice() : PrefTrouble::None; }
    std::string keptAsName() const override { return file_ ? file_->keptAsName() : ""; }

    bool Save() override {
        if (!file_) {
            if (!memory_->Dirty()) return true;
            file_ = OpenSqlitePrefStore(path_, log_, options_);
            for (const auto& [key, value] : memory_->All()) Put(*file_, key, value);
            memory_.reset();
        }
        return file_->Save();
    }

private:
    PrefStore& store() const { return file_ ? *file_ : *memory_; }

    std::string path_;
    Log& log_;
    SqlitePrefOptions options_;
    std::unique_ptr<PrefStore> memory_;  // until the file is made
    std::unique_ptr<PrefStore> file_;
    uint64_t writes_ = 0;
};

}  // namespace

std::string PrefTroubleNotice(PrefTrouble trouble, std::string_view keptAs) {
    switch (trouble) {
        case PrefTrouble::ReplacedUnreadable:
            if (keptAs.empty()) return "Your saved progress could not be read, so a new game has started";
            return fmt::format(
                "Your saved progress could not be read: the old file is kept as {}, and a new game has started",
                keptAs);
        case PrefTrouble::None:
            return "";
        case PrefTrouble::DiskFull:
            return "Progress can't be saved: the disk is full";
        case PrefTrouble::ReadOnlyFile:
            return "Progress can't be saved: the save file is read-only";
        case PrefTrouble::ReadOnlyFolder:
            return "Progress can't be saved: the data folder is read-only";
        case PrefTrouble::NewerVersion:
            return "Progress can't be saved: the save file is from a newer Glimra";
        case PrefTrouble::WriteFailed:
            return "Progress can't be saved: the save file can't be written";
    }
    return "";
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log) {
    return OpenSqlitePrefStore(path, log, SqlitePrefOptions{});
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log, const SqlitePrefOptions& options) {
    if (options.makeFileOnFirstWrite && NothingThere(path))
        return std::make_unique<FileOnFirstWriteStore>(path, log, options);
    // Two rounds at most: the file as found and, if it was damaged, a fresh one in its place.
    std::string keptAs;  // the damaged file's new name, once moved aside
    for (int round = 0; round < 2; ++round) {
        sqlite3* db = nullptr;
        const bool created = NothingThere(path);
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string reason;
        auto cache = MakeMemoryPrefStore();
        Health health = Health::Unusable;
        int version = 0;
        if (rc == SQLITE_OK)
            health = CheckAndLoad(db, path, options.journal, created, *cache, log, reason, version);
        else
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (health == Health::Newer) return OpenNewer(path, log, options, db, std::move(cache), version);
        if (health == Health::Good) {
            auto store = std::make_unique<SqlitePrefStore>(path, log, options, db, std::move(cache), PrefTrouble::None);
            if (!keptAs.empty())
                store->ReplacedUnreadable(options.playerSeesFiles ? std::filesystem::path(keptAs).filename().string()
                                                                  : "");
            return store;
        }
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        if (health == Health::Unusable && CannotWrite(code)) {
            if (auto store = OpenForReading(path, log, options, PrefTrouble::ReadOnlyFolder)) return store;
        }
        if (health == Health::Unusable && NoRoom(code)) {
            RemoveEmptyLog(path);
            if (auto store = OpenForReading(path, log, options, PrefTrouble::DiskFull)) return store;
        }
        if (health == Health::Unusable || round == 1) {
            log.Error(
                fmt::format("Cannot open preference store {} ({}); preferences are kept in memory only", path, reason));
            break;
        }
        keptAs = MoveAside(path, reason, log);
        if (keptAs.empty()) break;
    }
    return MakeStandInPrefStore(FolderWritable(path) ? PrefTrouble::WriteFailed : PrefTrouble::ReadOnlyFolder);
}

}  // namespace glimra
