#pragma once
// "Calendar": the daily-challenge screen's scene. The gradient of the game, a top bar with the way back to the
// menu, the word-length buttons, the month card (title between the previous and next arrows, the weekday
// headers in the player's language, six weeks of seven day cells), a key to the day colours, and the two start
// buttons. The builder only creates, lays out, colours and wires; the rules live in CalendarScreen and Calendar.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the objects of the daily-challenge screen under `root` (the canvas, y up: 1080 across, 1920 to 2520 high) and
/// sets the fields of the screen and its calendar to them; the objects wake once the engine swaps the scene in.
void BuildCalendarScene(GameObject* root);

/// The height of the key to the day colours.
inline constexpr float kDayLegendHeight = 64;
/// The key to the day colours and their marks (object "Legend", under `parent`, stretched over the canvas): for
/// each progress a sample day with its mark and the progress's name, in a centred row whose top edge stands
/// `fromTop` units under the top of the 1920-high canvas and keeps to the middle on a taller one. Both calendars
/// show it.
GameObject* AddDayLegend(GameObject* parent, float fromTop);

}  // namespace glimra
