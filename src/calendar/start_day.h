#pragma once
// Starting the day a calendar screen picked.

#include "core/open_daily.h"

namespace glimra {

/// Stores the pick's length and day of the year ("Glimra" and "ActiveYearDay") and opens the daily game with the
/// pick: through the program's opener, or by loading the daily game's scene with it when none is registered (a
/// screen opened straight into its scene). Returns whether the program's opener took it.
bool StartDailyPick(const DailyPick& pick);

}  // namespace glimra
