/*
 * Builds the per-date "_played" preference key; months count from 0, so 2024, 0, 5 gives
 * "2024-01-05_played".
 */
#include "calendar/date_button_setup.h"

#include <fmt/format.h>

#include "platform/prefs.h"

namespace glimra {

std::string PlayedKey(int year, int month, int day) {
    return fmt::format("{0}-{1:02}-{2:02}_played", year, month + 1, day);
}

void DateButtonSetup::WritePlayedKey(int year, int month, int day) {
    dateKey = PlayedKey(year, month, day);
    engine().prefs().SetInt(dateKey, 0);
}

}  // namespace glimra
