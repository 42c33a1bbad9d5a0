#pragma once
// The daily challenge's stored entries: the progress of each day and length, and the keys of both entries.

#include <string>

#include "platform/dates.h"

namespace glimra {

/// Progress of one daily challenge, stored as an integer per day and word length.
enum class ProgressStatus { Unplayed = 0, Unfinished = 1, Failed = 2, Completed = 3 };

/// Preference key of the word length of the daily challenge last started, 4 to 7 (default 5): also the length a
/// board opened without a picked day plays.
inline constexpr const char* kWordLengthKey = "Glimra";
/// Preference key of the day of the year of the daily challenge last started, 1 to 366 (default 1).
inline constexpr const char* kActiveYearDayKey = "ActiveYearDay";

/// "prefix_yyyyMMdd_value", e.g. daily_20250314_5.
std::string GeneratePrefKey(const Date& date, const std::string& prefix, int additionalValue);
/// 1 January of `year` plus `dayOfYear` - 1 days (day 60 of a leap year is 29 February).
Date GetDateFromDayOfYear(int dayOfYear, int year);

}  // namespace glimra
