#pragma once
// How a chosen daily challenge crosses from the calendar screens to the daily board: class-wide values that
// live for the whole run (CalendarScreen::selectedWordForDate and currentDateTime(), and the year calendar's
// CalendarGenerator::selectedWordForDate), and two preference keys.

#include "calendar/calendar_generator.h"
#include "calendar/calendar_screen.h"

namespace glimra {

/// Preference key of the daily challenge's word length, 4 to 7 (default 5).
inline constexpr const char* kWordLengthKey = "Glimra";
/// Preference key of the daily challenge's day of the year, 1 to 366 (default 1).
inline constexpr const char* kActiveYearDayKey = "ActiveYearDay";

}  // namespace glimra
