#pragma once
// The preference store: every persistent value of the game, by string key.
// Integer, float and string values; an absent key (or one stored with another type) reads as the default.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace glimra {

class Log;

using PrefValue = std::variant<int32_t, float, std::string>;

/// What keeps a store from putting the player's progress on disk. The values stay readable and changeable in
/// memory whatever it is.
enum class PrefTrouble {
    None,            // every Save reaches the disk
    DiskFull,        // the disk refused a commit for want of room; kept changes are retried
    ReadOnlyFile,    // the store's file may be read but not written; retried
    ReadOnlyFolder,  // the data folder may be read but not written; retried
    NewerVersion,    // the file was made by a newer build of the game: it is never written
    WriteFailed,     // the file cannot be opened or written for another reason; retried
    // Told once at the start, never a lasting trouble: the file could not be read, so it was kept aside under
    // another name and a new game started in a fresh one (which saves as usual).
    ReplacedUnreadable,
};

/// The line the player is shown for `trouble` ("" for None). `keptAs`, for ReplacedUnreadable: the name the old
/// file is kept as, "" where the player cannot reach files (the browser).
std::string PrefTroubleNotice(PrefTrouble trouble, std::string_view keptAs = "");

class PrefStore {
public:
    virtual ~PrefStore() = default;

    /// The stored integer, or `def` when the key is absent or holds another type.
    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// True when the store's file held `key` with a value it could not read (which reads as absent); false again
    /// once the key is written or deleted.
    virtual bool HeldUnreadable(std::string_view key) const {
        (void)key;
        return false;
    }
    /// Every key with its value, in key order (for dumps and tests).
    virtual std::map<std::string, PrefValue> All() const = 0;
    /// Makes every write so far durable. Returns false when the disk refused (the values stay in memory
    /// and the next Save retries).
    virtual bool Save() = 0;
    /// True when something was written since the last Save that succeeded.
    virtual bool Dirty() const = 0;
    /// How many writes the store has taken since it was made: every Set, and every DeleteKey that removed a key.
    /// While the store is in trouble the engine retries after each frame that moved it (and once a second); a
    /// store that never reports trouble may leave it at 0.
    virtual uint64_t WriteCount() const { return 0; }
    /// What keeps Save from reaching the disk now; None for a store that needs no disk.
    virtual PrefTrouble trouble() const { return PrefTrouble::None; }
    /// What the player is to be told once of how the store opened (ReplacedUnreadable), then None ever after.
    virtual PrefTrouble TakeOpeningNotice() { return PrefTrouble::None; }
    /// The file name the unreadable file was kept as ("" when none, or where the player cannot reach files).
    virtual std::string keptAsName() const { return ""; }
};

/// A store that lives in memory only: tests, and the fallback when no file can be used.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

/// A store in an SQLite file (WAL). A file that is not a database, fails its integrity check or holds other tables
/// but not the store's is renamed aside (an error line names the new file) and a fresh store is started, whose
/// TakeOpeningNotice says so once (ReplacedUnreadable) and whose keptAsName names the old file. A file
/// that can be read but not written (its folder or itself read-only) is read and its values kept; a file of a newer
/// schema than this build knows is read and never written (warning). Either way, and when the disk refuses a
/// commit, changes stay in memory and `trouble()` says why. A file that cannot be opened at all gives a memory
/// store that reports WriteFailed (error line). Never throws. Reads never touch the file; `log` must outlive the
/// store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log);

/// The schema the store writes into `PRAGMA user_version`; a file with a higher number is never written.
inline constexpr int kPrefSchemaVersion = 1;

struct SqlitePrefOptions {
    enum class Journal {
        /// A write-ahead log beside the file, copied into it by a worker thread of the store's own.
        WriteAhead,
        /// A rollback journal, with no worker thread: for a file system without the shared memory a write-ahead
        /// log needs, in a process with one thread (the browser's). The store holds the file's lock until it closes.
        Rollback,
    };
    Journal journal = Journal::WriteAhead;
    /// Seconds between two background checkpoints of the write-ahead log; more than 0.
    double checkpointSeconds = 3.0;
    /// When no file is there yet, the store starts empty in memory and makes its file at the first Save that has
    /// something to write: a first start reads nothing, so nothing of SQLite need run before it has drawn (the
    /// browser compiles code on its first call). A file that is there opens as without this. A fault making the
    /// file is reported by that Save and by `trouble()` from then on, with the values kept, as at an open.
    bool makeFileOnFirstWrite = false;
    /// The player can reach the data folder's files (not in a browser): a file kept aside is named to them.
    bool playerSeesFiles = true;
};

/// As above, with the journal chosen or the background checkpoint tuned (benchmarks and tests).
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log, const SqlitePrefOptions& options);

}  // namespace glimra
