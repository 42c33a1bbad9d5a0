#pragma once
// The scenes' names in the engine's registry. The program registers each builder under its name, and a screen opens
// the next one by it; scripts, dumps and the command line name scenes by these same strings.

namespace glimra {

/// The first scene of the program: the game's name and the loading count over the menu loading behind.
inline constexpr const char* kSplashSceneName = "Splash";
/// The main menu: the game modes, the shop, the coin video and the exit panel.
inline constexpr const char* kMainMenuSceneName = "MainMenu";
/// The daily-challenge screen: a word length and a day of the month calendar.
inline constexpr const char* kCalendarSceneName = "Calendar";
/// The whole year as twelve month cards.
inline constexpr const char* kYearCalendarSceneName = "YearCalendar";
/// The daily game, loaded with the day the player picked.
inline constexpr const char* kDailyGameSceneName = "DailyGame";
/// The endless mode's growing grid.
inline constexpr const char* kEndlessSceneName = "Endless";
/// The level mode.
inline constexpr const char* kLevelsSceneName = "Levels";
/// The statistics screen, loaded with the way back to the screen that opened it.
inline constexpr const char* kStatisticsSceneName = "Statistics";
/// The privacy page: what the game keeps and sends, and how to erase it (core/privacy_page.h).
inline constexpr const char* kPrivacySceneName = "Privacy";

}  // namespace glimra
