#pragma once
// "YearCalendar": the whole year as twelve month cards in a pager that opens on the current month, the four
// word-length buttons with a marker on the chosen one, a play button that starts the picked date's word, and
// the way back to the daily-challenge screen. The builder only creates, lays out, colours and wires; the rules
// live in CalendarGenerator, SnapScrolling and ButtonManager.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the objects of the year calendar under `root` (the canvas, y up: 1080 across, 1920 to 2520 high) for the
/// current year, registers the date-button template and sets the fields of the components; the objects wake once the
/// engine swaps the scene in.
void BuildYearCalendarScene(GameObject* root);

}  // namespace glimra
