/*
 * Defines the storage of one class-wide string, which starts empty.
 */
#include "calendar/handoff.h"

namespace glimra {

std::string CalendarGenerator::selectedWordForDate;

}  // namespace glimra
