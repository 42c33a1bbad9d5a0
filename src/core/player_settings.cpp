/*
 * Turns the stored integers of the player's settings into checked values and back. Reading
 * tolerates whatever the store holds, because a value out of range falls back to the setting's
 * default. Writing always puts down a value that reads back the same.
 */
#include "core/player_settings.h"

#include "platform/engine.h"

namespace glimra {

namespace {
// Must agree with the initial values in PlayerSettings: a new switch that starts on has to be
// named here too, or its absent key reads as off.
bool DefaultOf(std::string_view key) { return key == kSoundSettingKey || key == kMusicSettingKey; }
}  // namespace

bool ReadSwitch(const PrefStore& prefs, std::string_view key) {
    const bool def = DefaultOf(key);
    const int32_t v = prefs.GetInt(key, def ? 1 : 0);
    // Anything but 0 or 1 was not written by the game: the default stands.
    if (v != 0 && v != 1) return def;
    return v == 1;
}

void WriteSwitch(PrefStore& prefs, std::string_view key, bool on) { prefs.SetInt(key, on ? 1 : 0); }

void WriteTheme(PrefStore& prefs, ThemeChoice theme) { prefs.SetInt(kThemeSettingKey, static_cast<int32_t>(theme)); }

PlayerSettings ReadPlayerSettings(const PrefStore& prefs) {
    PlayerSettings s;
    s.sound = ReadSwitch(prefs, kSoundSettingKey);
    s.music = ReadSwitch(prefs, kMusicSettingKey);
    const int32_t theme = prefs.GetInt(kThemeSettingKey, static_cast<int32_t>(ThemeChoice::System));
    // The range is tested before the cast, so a stored 7 becomes System instead of a ThemeChoice
    // without a name. A fourth theme needs the 2 raised.
    s.theme = theme >= 0 && theme <= 2 ? static_cast<ThemeChoice>(theme) : ThemeChoice::System;
    s.highContrast = ReadSwitch(prefs, kHighContrastSettingKey);
    s.hardMode = ReadSwitch(prefs, kHardModeSettingKey);
    s.reduceMotion = ReadSwitch(prefs, kReduceMotionSettingKey);
    return s;
}

void WritePlayerSettings(PrefStore& prefs, const PlayerSettings& s) {
    WriteSwitch(prefs, kSoundSettingKey, s.sound);
    WriteSwitch(prefs, kMusicSettingKey, s.music);
    WriteTheme(prefs, s.theme);
    WriteSwitch(prefs, kHighContrastSettingKey, s.highContrast);
    WriteSwitch(prefs, kHardModeSettingKey, s.hardMode);
    WriteSwitch(prefs, kReduceMotionSettingKey, s.reduceMotion);
}

bool MotionReduced() { return ReadSwitch(engine().prefs(), kReduceMotionSettingKey); }
bool SoundEffectsOn() { return ReadSwitch(engine().prefs(), kSoundSettingKey); }

}  // namespace glimra
