// The player's settings: each in a key of its own, with its own default, read back as stored.
#include "core/player_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs.h"

using namespace glimra;

namespace {

// Goes through the on/off settings one at a time, each with a store of its own, so a value left by
// one case cannot hide a mistake in the next.
TEST(PlayerSettings, EachSwitchReadsItsStoredValueAndItsOwnDefault) {
    struct Case {
        std::string_view key;
        bool absent;  // what an absent key reads as
        // A pointer to the member lets one loop check that each key feeds its own field and not a
        // neighbour's.
        bool PlayerSettings::*field;
    };
    const Case cases[] = {
        {kSoundSettingKey, true, &PlayerSettings::sound},
        {kMusicSettingKey, true, &PlayerSettings::music},
        {kHighContrastSettingKey, false, &PlayerSettings::highContrast},
        {kHardModeSettingKey, false, &PlayerSettings::hardMode},
        {kReduceMotionSettingKey, false, &PlayerSettings::reduceMotion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        auto prefs = MakeMemoryPrefStore();
        EXPECT_EQ(ReadSwitch(*prefs, c.key), c.absent);
        EXPECT_EQ(ReadPlayerSettings(*prefs).*c.field, c.absent);
        for (bool on : {true, false}) {
            WriteSwitch(*prefs, c.key, on);
            // The -1 tells an absent key from a stored 0.
            EXPECT_EQ(prefs->GetInt(c.key, -1), on ? 1 : 0) << "stored as 1 or 0";
            EXPECT_EQ(ReadPlayerSettings(*prefs).*c.field, on);
        }
        // A value the game never writes is not taken for a choice.
        for (int odd : {2, -1, 7}) {
            // Only 0 and 1 count as stored choices. Anything else reads as the default, so 2 gives
            // on for sound and off for hard mode.
            prefs->SetInt(c.key, odd);
            EXPECT_EQ(ReadSwitch(*prefs, c.key), c.absent) << odd;
        }
        prefs->SetString(c.key, "1");
        EXPECT_EQ(ReadSwitch(*prefs, c.key), c.absent) << "text is not a setting";
    }
}

TEST(PlayerSettings, TheThemeIsLightDarkOrAsTheSystem) {
    struct Case {
        std::optional<int> stored;
        ThemeChoice read;
    };
    // 0 is light, 1 dark and 2 the system's theme. Numbers outside that range, like an absent key,
    // also read as the system's.
    const Case cases[] = {{std::nullopt, ThemeChoice::System},
                          {0, ThemeChoice::Light},
                          {1, ThemeChoice::Dark},
                          {2, ThemeChoice::System},
                          {3, ThemeChoice::System},
                          {-1, ThemeChoice::System}};
    for (const Case& c : cases) {
        auto prefs = MakeMemoryPrefStore();
        if (c.stored) prefs->SetInt(kThemeSettingKey, *c.stored);
        // The -99 is only printed, to mark the case with no stored value.
        EXPECT_EQ(ReadPlayerSettings(*prefs).theme, c.read) << (c.stored ? *c.stored : -99);
    }
    auto prefs = MakeMemoryPrefStore();
    WriteTheme(*prefs, ThemeChoice::Dark);
    EXPECT_EQ(prefs->GetInt(kThemeSettingKey), 1);
}

TEST(PlayerSettings, WrittenSettingsReadBackWhole) {
    auto prefs = MakeMemoryPrefStore();
    EXPECT_EQ(ReadPlayerSettings(*prefs), PlayerSettings{}) << "a new store holds the defaults";
    // Every field is set away from its default, so a setting that was not written, or not read,
    // would show in the comparison.
    PlayerSettings s;
    s.sound = false;
    s.music = false;
    s.theme = ThemeChoice::Light;
    s.highContrast = true;
    s.hardMode = true;
    s.reduceMotion = true;
    WritePlayerSettings(*prefs, s);
    EXPECT_EQ(ReadPlayerSettings(*prefs), s);
    // The key names are spelled out here instead of using the constants: renaming a key would lose
    // what players have already stored, and this is where it would show.
    EXPECT_EQ(prefs->GetInt("SettingSound", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingMusic", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingTheme", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingHighContrast", -1), 1);
    EXPECT_EQ(prefs->GetInt("SettingHardMode", -1), 1);
    EXPECT_EQ(prefs->GetInt("SettingReduceMotion", -1), 1);
}

}  // namespace
