#pragma once
// The game's money: the stored keys of the balance and the boosters, what the boosters cost, what a win pays,
// and adding to a stored count without ever overflowing it.

#include <string_view>

#include "platform/prefs.h"

namespace glimra {

/// Stored keys: the coin balance and the two owned boosters.
inline constexpr std::string_view kCoinsKey = "TotalCoins";
inline constexpr std::string_view kRevealBoosterKey = "Boster";
inline constexpr std::string_view kRemoveBoosterKey = "Boom";
/// Stored once the first-run grant has been decided; absent or 0 before.
inline constexpr std::string_view kFirstRunKey = "FixedCoins";
/// Stored keys of the level number, of the level bar (0..1) and of the endless level number.
inline constexpr std::string_view kLevelKey = "LevelCurrent";
inline constexpr std::string_view kLevelBarKey = "FillAmount";
inline constexpr std::string_view kEndlessLevelKey = "EndlessLevel";
/// Stored keys of the endless and the level board's word in play (a kept game, JSON): the word, its rows and its
/// letters paid for stay across leaving the board and a restart.
inline constexpr std::string_view kEndlessGameKey = "EndlessGame";
inline constexpr std::string_view kLevelGameKey = "LevelGame";

/// What the boards charge for a reveal and a removal; the shop sells a booster at the same price.
inline constexpr int kRevealPrice = 70;
inline constexpr int kRemovePrice = 50;
/// Coins for a daily or an endless win.
inline constexpr int kWinCoins = 50;
/// The balance a first run starts on.
inline constexpr int kFirstRunBalance = 100;

/// No balance or booster count goes above this, however much is added.
inline constexpr int kMaxCount = 999'999'999;

/// `value + delta`, held within 0..kMaxCount (a stored value outside that range is brought back into it).
constexpr int SaturatingAdd(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    if (sum < 0) return 0;
    if (sum > kMaxCount) return kMaxCount;
    return static_cast<int>(sum);
}

/// The stored count under `key` (a balance, a booster count) held within 0..kMaxCount: what is shown and what pays,
/// whatever the file held.
inline int StoredCount(const PrefStore& prefs, std::string_view key) { return SaturatingAdd(prefs.GetInt(key), 0); }

/// The coin balance, within 0..kMaxCount.
inline int StoredCoins(const PrefStore& prefs) { return StoredCount(prefs, kCoinsKey); }

/// Adds `delta` to the stored count under `key`, saturating; returns the new value. Does not flush.
inline int AddToStored(PrefStore& prefs, std::string_view key, int delta) {
    const int next = SaturatingAdd(StoredCount(prefs, key), delta);
    prefs.SetInt(key, next);
    return next;
}

/// What a board's first run is given.
enum class FirstRunGrant {
    /// The first-run balance.
    Coins,
    /// The first-run balance, and level 1 of the levels and of the endless game.
    CoinsAndLevels,
    /// Nothing: the grant is only marked as decided.
    Nothing,
};

/// Whether `key` holds an integer (a stored integer reads the same whatever the default).
inline bool HoldsInt(const PrefStore& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == prefs.GetInt(key, 1);
}

/// Whether the first-run grant is still to be given: its marker reads 0 (absent, or stored as 0), unless the store
/// held a marker it could not read beside a balance it could: that player has had a first run.
inline bool FirstRunGrantDue(const PrefStore& prefs) {
    if (prefs.GetInt(kFirstRunKey) != 0) return false;
    const bool markerMangled =
        prefs.HeldUnreadable(kFirstRunKey) || (prefs.HasKey(kFirstRunKey) && !HoldsInt(prefs, kFirstRunKey));
    return !(markerMangled && HoldsInt(prefs, kCoinsKey));
}

/// The first-run grant, once per install: given when FirstRunGrantDue, then marked (Nothing marks it whatever it
/// held, and so does a run that finds the grant not due). The balance is set, not added: the first run starts every
/// player on the same balance. Does not flush.
inline void GrantFirstRun(PrefStore& prefs, FirstRunGrant grant) {
    if (grant == FirstRunGrant::Nothing) {
        prefs.SetInt(kFirstRunKey, 1);
        return;
    }
    if (!FirstRunGrantDue(prefs)) {
        if (prefs.GetInt(kFirstRunKey) == 0) prefs.SetInt(kFirstRunKey, 1);
        return;
    }
    // In the order the other modes expect to find them.
    if (grant == FirstRunGrant::CoinsAndLevels) prefs.SetInt(kLevelKey, 1);
    prefs.SetInt(kCoinsKey, kFirstRunBalance);
    if (grant == FirstRunGrant::CoinsAndLevels) prefs.SetInt(kEndlessLevelKey, 1);
    prefs.SetInt(kFirstRunKey, 1);
}

}  // namespace glimra
