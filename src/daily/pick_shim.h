#pragma once
// The board's start-up values, taken from the day the daily scene was opened with. They keep the last pick for a
// reload of the scene that comes without one.

#include <any>
#include <optional>
#include <string>

#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "platform/dates.h"
#include "platform/engine.h"

namespace glimra {

/// The word of the daily challenge being started, lower-case letters; empty at launch.
inline std::string handoffDailyWord;
/// The word the board plays when asked for a new one; empty: a random one.
inline std::string handoffYearPick;

/// The date of the daily challenge being started (its midnight); the live engine's local now when first read.
inline DateTime& HandoffDailyDate() {
    static std::optional<DateTime> value;
    if (!value) value = engine().dates().Now();
    return *value;
}

/// Copies the pick of the scene now being built, if it was opened with one, into the values above.
inline void TakeScenePick() {
    const auto* pick = std::any_cast<DailyPick>(&engine().sceneArgument());
    if (!pick) return;
    handoffDailyWord = pick->word;
    HandoffDailyDate() = DateTime{pick->date, 0, 0, 0};
}

}  // namespace glimra
