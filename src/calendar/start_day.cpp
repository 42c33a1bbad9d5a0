#include "calendar/start_day.h"

#include "core/daily_keys.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace glimra {

bool StartDailyPick(const DailyPick& pick, const std::string& dailyGameScene) {
    PrefStore& prefs = engine().prefs();
    prefs.SetInt(kWordLengthKey, pick.length);
    prefs.SetInt(kActiveYearDayKey, DayOfYear(pick.date));
    if (OpenDailyGame(pick)) return true;
    engine().LoadScene(dailyGameScene, pick);
    return false;
}

}  // namespace glimra
