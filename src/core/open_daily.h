#pragma once
// Opening the daily game from any scene. The program registers how (the daily scene, given the day picked as its
// scene argument); the menu and the calendar screens ask for it here with the day the player picked, so none of
// them includes another.

#include <functional>
#include <string>

#include "platform/dates.h"

namespace glimra {

/// The day a player picked to play: it travels as this value from the screen that picked it to the daily board.
struct DailyPick {
    /// The day played: the date of its word, of its saved attempt and of its progress.
    Date date;
    /// Letters of the word, 4 to 7.
    int length = 5;
    /// The word to play, lower-case a to z; empty: the day's own word from the list of its length.
    std::string word;
};

/// Registers how the daily game opens, for the live engine only: an engine made later finds none until it
/// registers again. A later call replaces the earlier opener.
void SetDailyGameOpener(std::function<void(const DailyPick& pick)> opener);

/// Runs the registered opener with `pick` and returns true; returns false, and does nothing, when the live engine
/// has none (a screen opened straight into its scene, or a test without the program's wiring).
bool OpenDailyGame(const DailyPick& pick);

}  // namespace glimra
