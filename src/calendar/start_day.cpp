/*
 * Records a picked day in the preferences, then opens its game, falling back to a scene load.
 */
#include "calendar/start_day.h"

#include "core/daily_keys.h"
#include "core/scene_names.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace glimra {

bool StartDailyPick(const DailyPick& pick) {
    PrefStore& prefs = engine().prefs();
    // Both keys are written before either route opens the game, so code run by the opening already
    // reads the new values.
    prefs.SetInt(kWordLengthKey, pick.length);
    prefs.SetInt(kActiveYearDayKey, DayOfYear(pick.date));
    if (OpenDailyGame(pick)) return true;
    engine().LoadScene(kDailyGameSceneName, pick);
    return false;
}

}  // namespace glimra
