/*
 * Turns the integers of the preference store into switches and a theme and back, and hands the
 * device's wishes to the live engine. ReadSwitch decides what a stored number means, with
 * DefaultOf answering for an absent or odd one; ReadPlayerSettings, SettingOn and the shortcuts
 * all go through it. Nothing is cached here, so a value written is seen by the next read.
 */
#include "core/player_settings.h"

#include "core/look.h"
#include "platform/application.h"
#include "platform/engine.h"

namespace glimra {

namespace {
// A key not named here, hard mode's included, is off by default.
bool DefaultOf(std::string_view key, SystemPreferences system) {
    if (key == kReduceMotionSettingKey) return system.reduceMotion;
    if (key == kHighContrastSettingKey) return system.moreContrast;
    return key == kSoundSettingKey || key == kMusicSettingKey;
}
}  // namespace

bool ReadSwitch(const PrefStore& prefs, std::string_view key, SystemPreferences system) {
    const bool def = DefaultOf(key, system);
    const int32_t v = prefs.GetInt(key, def ? 1 : 0);
    // Anything but 0 or 1 was not written by the game: the default stands.
    if (v != 0 && v != 1) return def;
    return v == 1;
}

void WriteSwitch(PrefStore& prefs, std::string_view key, bool on) { prefs.SetInt(key, on ? 1 : 0); }

void WriteTheme(PrefStore& prefs, ThemeChoice theme) { prefs.SetInt(kThemeSettingKey, static_cast<int32_t>(theme)); }

PlayerSettings ReadPlayerSettings(const PrefStore& prefs, SystemPreferences system) {
    PlayerSettings s;
    s.sound = ReadSwitch(prefs, kSoundSettingKey);
    s.music = ReadSwitch(prefs, kMusicSettingKey);
    const int32_t theme = prefs.GetInt(kThemeSettingKey, static_cast<int32_t>(ThemeChoice::System));
    // The range is checked before the cast: a stored 7 reads as System and never becomes a
    // ThemeChoice without a name.
    s.theme = theme >= 0 && theme <= 2 ? static_cast<ThemeChoice>(theme) : ThemeChoice::System;
    s.highContrast = ReadSwitch(prefs, kHighContrastSettingKey, system);
    s.hardMode = ReadSwitch(prefs, kHardModeSettingKey);
    s.reduceMotion = ReadSwitch(prefs, kReduceMotionSettingKey, system);
    return s;
}

// Every key is present afterwards, so Reduce motion and High-contrast marks stop following the
// device, even where the value written equals the default.
void WritePlayerSettings(PrefStore& prefs, const PlayerSettings& s) {
    WriteSwitch(prefs, kSoundSettingKey, s.sound);
    WriteSwitch(prefs, kMusicSettingKey, s.music);
    WriteTheme(prefs, s.theme);
    WriteSwitch(prefs, kHighContrastSettingKey, s.highContrast);
    WriteSwitch(prefs, kHardModeSettingKey, s.hardMode);
    WriteSwitch(prefs, kReduceMotionSettingKey, s.reduceMotion);
}

SystemPreferences DeviceSystemPreferences() {
    const Application& app = engine().app();
    return {app.systemReducesMotion, app.systemMoreContrast};
}

void ApplySystemPreferences(SystemPreferences system) {
    Application& app = engine().app();
    // Both fields are set before the look is applied, so a read through DeviceSystemPreferences
    // meanwhile sees the new values.
    app.systemReducesMotion = system.reduceMotion;
    app.systemMoreContrast = system.moreContrast;
    // The colour scheme may have changed with them: the look is read again either way.
    ApplyStoredLook();
}

bool SettingOn(std::string_view key) { return ReadSwitch(engine().prefs(), key, DeviceSystemPreferences()); }

bool MotionReduced() { return SettingOn(kReduceMotionSettingKey); }
bool SoundEffectsOn() { return ReadSwitch(engine().prefs(), kSoundSettingKey); }

}  // namespace glimra
