#pragma once
// How a chosen daily challenge crosses from the calendar screens to the daily board: class-wide values that
// live for the whole run, and two preference keys.

#include <string>

#include "platform/dates.h"

namespace glimra {

/// The daily-challenge screen's class-wide values.
class CalendarScreen {
public:
    /// The word of the challenge being started, trimmed, in the case of the word file; empty at launch.
    static std::string selectedWordForDate;
    /// The date of the challenge being started (its midnight once one starts); the local now when first used.
    static DateTime& currentDateTime();
    /// The preference key of the chosen day of the year.
    static constexpr const char* dateOfYearKey = "ActiveYearDay";
};

/// The year calendar's class-wide value.
class CalendarGenerator {
public:
    /// The word last picked on the year calendar; empty until one is.
    static std::string selectedWordForDate;
    static constexpr const char* dateOfYearKey = "ActiveYearDay";
};

/// Preference key of the daily challenge's word length, 4 to 7 (default 5).
inline constexpr const char* kWordLengthKey = "Glimra";
/// Preference key of the daily challenge's day of the year, 1 to 366 (default 1).
inline constexpr const char* kActiveYearDayKey = "ActiveYearDay";

}  // namespace glimra
