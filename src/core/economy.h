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

/// What the boards charge for a reveal and a removal; the shop sells a booster at the same price.
inline constexpr int kRevealPrice = 70;
inline constexpr int kRemovePrice = 50;
/// Coins for a daily or an endless win.
inline constexpr int kWinCoins = 50;

/// No balance or booster count goes above this, however much is added.
inline constexpr int kMaxCount = 999'999'999;

/// `value + delta`, held within 0..kMaxCount (a stored value outside that range is brought back into it).
constexpr int SaturatingAdd(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    if (sum < 0) return 0;
    if (sum > kMaxCount) return kMaxCount;
    return static_cast<int>(sum);
}

/// Adds `delta` to the stored count under `key`, saturating; returns the new value. Does not flush.
inline int AddToStored(PrefStore& prefs, std::string_view key, int delta) {
    const int next = SaturatingAdd(prefs.GetInt(key), delta);
    prefs.SetInt(key, next);
    return next;
}

}  // namespace glimra
