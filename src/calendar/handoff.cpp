#include "calendar/handoff.h"

#include <optional>

#include "platform/engine.h"

namespace glimra {

std::string CalendarScreen::selectedWordForDate;
std::string CalendarGenerator::selectedWordForDate;

DateTime& CalendarScreen::currentDateTime() {
    static std::optional<DateTime> value;
    if (!value) value = engine().dates().Now();
    return *value;
}

}  // namespace glimra
