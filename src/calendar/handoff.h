#pragma once
// How a chosen daily challenge crosses from the calendar screens to the daily board: plain values that live for
// the whole run, and two preference keys. The calendar code reaches the values under their own names
// (CalendarScreen::selectedWordForDate and currentDateTime(), CalendarGenerator::selectedWordForDate).

#include <optional>
#include <string>

#include "platform/dates.h"
#include "platform/engine.h"

namespace glimra {

/// Preference key of the daily challenge's word length, 4 to 7 (default 5).
inline constexpr const char* kWordLengthKey = "Glimra";
/// Preference key of the daily challenge's day of the year, 1 to 366 (default 1).
inline constexpr const char* kActiveYearDayKey = "ActiveYearDay";

/// The word of the daily challenge being started, lower-case letters; empty at launch.
inline std::string handoffDailyWord;
/// The year calendar's last valid pick; empty until one. The daily board plays it when asked for a new word.
inline std::string handoffYearPick;

/// The date of the daily challenge being started (its midnight once one starts); the live engine's local now
/// when first read.
inline DateTime& HandoffDailyDate() {
    static std::optional<DateTime> value;
    if (!value) value = engine().dates().Now();
    return *value;
}

}  // namespace glimra
