#pragma once
// The player's settings: sound, music, theme, high-contrast marks, hard mode and reduced motion, each in a stored
// key of its own. Whoever a setting concerns reads it from the store when it acts, so a change applies at once.

#include <string_view>

#include "platform/prefs.h"

namespace glimra {

/// Stored keys, integers. Sound and music: 1 on, 0 off, absent on. Theme: a ThemeChoice, absent System. The
/// others: 1 on, 0 off, absent off.
inline constexpr std::string_view kSoundSettingKey = "SettingSound";
inline constexpr std::string_view kMusicSettingKey = "SettingMusic";
inline constexpr std::string_view kThemeSettingKey = "SettingTheme";
inline constexpr std::string_view kHighContrastSettingKey = "SettingHighContrast";
inline constexpr std::string_view kHardModeSettingKey = "SettingHardMode";
inline constexpr std::string_view kReduceMotionSettingKey = "SettingReduceMotion";

enum class ThemeChoice { Light = 0, Dark = 1, System = 2 };

struct PlayerSettings {
    bool sound = true;
    bool music = true;
    ThemeChoice theme = ThemeChoice::System;
    bool highContrast = false;
    /// Daily games started from now on keep to what earlier rows showed.
    bool hardMode = false;
    /// Flips, pops, shakes and moving backgrounds give way to cross-fades or stillness.
    bool reduceMotion = false;
    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

/// What the device asks of apps, the defaults of two settings while the player has chosen neither: less motion
/// (Reduce motion) and more contrast (High-contrast marks).
struct SystemPreferences {
    bool reduceMotion = false;
    bool moreContrast = false;
};
/// The live engine's device's preferences (Application::systemReducesMotion and systemMoreContrast).
SystemPreferences DeviceSystemPreferences();
/// Tells the live engine what the device now asks (the page calls it at start and on every change of the system's
/// reduced motion, contrast or colour scheme): a setting the player never chose follows at once, the look included.
/// Nothing is stored.
void ApplySystemPreferences(SystemPreferences system);

/// The stored settings; a value outside its range reads as the default, Reduce motion's and High-contrast marks'
/// as `system` asks.
PlayerSettings ReadPlayerSettings(const PrefStore& prefs, SystemPreferences system = {});
/// Stores every setting of `settings`.
void WritePlayerSettings(PrefStore& prefs, const PlayerSettings& settings);

/// One on/off setting by its key (kSoundSettingKey, ...): stored as 1 or 0.
void WriteSwitch(PrefStore& prefs, std::string_view key, bool on);
/// The stored on/off setting of `key`, with its own default when absent or out of range (for Reduce motion and
/// High-contrast marks: as `system` asks).
bool ReadSwitch(const PrefStore& prefs, std::string_view key, SystemPreferences system = {});
/// ReadSwitch of the live engine's store, with its device's preferences as the defaults.
bool SettingOn(std::string_view key);
void WriteTheme(PrefStore& prefs, ThemeChoice theme);

/// Shortcuts for the places that ask often, reading the engine's store.
bool MotionReduced();
bool SoundEffectsOn();

}  // namespace glimra
