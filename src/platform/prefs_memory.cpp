#include <cassert>
#include <functional>
#include <set>
#include <string>

#include "platform/prefs.h"
#include "platform/prefs_internal.h"

namespace glimra {

namespace {

class MemoryPrefStore final : public PrefStore {
public:
    explicit MemoryPrefStore(PrefTrouble trouble = PrefTrouble::None) : trouble_(trouble) {}
    int32_t GetInt(std::string_view key, int32_t def) const override { return Get<int32_t>(key, def); }
    float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::string(def);
        const auto* s = std::get_if<std::string>(&it->second);
        return s ? *s : std::string(def);
    }
    void SetInt(std::string_view key, int32_t value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        // The mark goes before the early return below, since an unreadable key usually has no
        // value here. Clearing a mark alone neither dirties the store nor counts as a write.
        if (auto u = unreadable_.find(key); u != unreadable_.end()) unreadable_.erase(u);
        auto it = values_.find(key);
        if (it == values_.end()) return;
        values_.erase(it);
        dirty_ = true;
        ++writes_;
    }
    bool HeldUnreadable(std::string_view key) const override { return unreadable_.find(key) != unreadable_.end(); }
    void MarkUnreadable(std::string_view key) { unreadable_.emplace(key); }
    std::map<std::string, PrefValue> All() const override { return {values_.begin(), values_.end()}; }
    bool Save() override {
        dirty_ = false;
        return true;
    }
    bool Dirty() const override { return dirty_; }
    uint64_t WriteCount() const override { return writes_; }
    PrefTrouble trouble() const override { return trouble_; }

private:
    // The stored type must match exactly, with no conversion: after SetFloat("x", 1), GetInt("x",
    // 7) gives 7.
    template <class T>
    T Get(std::string_view key, T def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
    }
    // Replaces a value of whatever type. Writing an equal value again still dirties the store and
    // counts.
    void Set(std::string_view key, PrefValue value) {
        if (auto u = unreadable_.find(key); u != unreadable_.end()) unreadable_.erase(u);
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
        dirty_ = true;
        ++writes_;
    }

    // Transparent comparator: lookups by string_view allocate nothing.
    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> unreadable_;
    bool dirty_ = false;
    // Loading a file also goes through the setters, so a cache filled with 5 rows starts at 5;
    // Save never resets it.
    uint64_t writes_ = 0;
    const PrefTrouble trouble_;
};

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

void MarkUnreadable(PrefStore& memoryStore, std::string_view key) {
    // With asserts compiled out, another kind of store is left unchanged.
    auto* memory = dynamic_cast<MemoryPrefStore*>(&memoryStore);
    assert(memory && "only a memory store keeps what its file held unreadable");
    if (memory) memory->MarkUnreadable(key);
}

std::unique_ptr<PrefStore> MakeStandInPrefStore(PrefTrouble trouble) {
    return std::make_unique<MemoryPrefStore>(trouble);
}

}  // namespace glimra
