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
    /// Every key with its value, in key order (for dumps and tests).
    virtual std::map<std::string, PrefValue> All() const = 0;
    /// Makes every write so far durable. Returns false when the disk refused (the values stay in memory
    /// and the next Save retries).
    virtual bool Save() = 0;
    /// True when something was written since the last Save.
    virtual bool Dirty() const = 0;
};

/// A store that lives in memory only: tests, and the fallback when no file can be used.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

/// A store in an SQLite file (WAL). A file that is not a database or fails its integrity check is renamed
/// aside (an error line names the new file) and a fresh store is started; a file that cannot be opened at all gives
/// a memory store (error line). Never throws. Reads never touch the file; `log` must outlive the store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log);

struct SqlitePrefOptions {
    /// Seconds between two background checkpoints of the write-ahead log; more than 0.
    double checkpointSeconds = 3.0;
};

/// As above, with the background checkpoint tuned (benchmarks and tests).
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Log& log, const SqlitePrefOptions& options);

}  // namespace glimra
