/*
 * Formats storage keys from dates and counts days from 1 January, so day 32 gives 1 February.
 */
#include "core/daily_keys.h"

#include <fmt/format.h>

namespace glimra {

std::string GeneratePrefKey(const Date& date, const std::string& prefix, int additionalValue) {
    return fmt::format("{0}_{1}_{2}", prefix, Format(date, "yyyyMMdd"), additionalValue);
}

Date GetDateFromDayOfYear(int dayOfYear, int year) { return AddDays(Date{year, 1, 1}, dayOfYear - 1); }

}  // namespace glimra
