#include "calendar/calendar_dates.h"

#include <string>

#include "platform/log.h"

namespace glimra {

std::string DefaultDateText(const DateTime& time) { return Format(time, "MM/dd/yyyy HH:mm:ss"); }

void CalendarDates::Start() {
    const DateTime now = engine().dates().Now();
    Log& log = engine().log();
    log.Info("Current Date and Time: " + DefaultDateText(now));
    log.Info("Formatted Date: " + Format(now, "yyyy-MM-dd"));
    log.Info("Formatted Time: " + Format(now, "HH:mm:ss"));
    // English names whatever the player's language: these lines are for the developer.
    log.Info("Formatted Day: " + Format(now, "dddd"));
    log.Info("Formatted Month: " + Format(now, "MMMM"));
    log.Info("Formatted Year: " + std::to_string(now.date.year));
}

}  // namespace glimra
