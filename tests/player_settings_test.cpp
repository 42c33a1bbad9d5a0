// The player's settings: each in a key of its own, with its own default, read back as stored.
#include "core/player_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/look.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/prefs.h"

using namespace glimra;

namespace {

TEST(PlayerSettings, EachSwitchReadsItsStoredValueAndItsOwnDefault) {
    struct Case {
        std::string_view key;
        bool absent;  // what an absent key reads as
        // A pointer to the member that belongs to the key, so one loop can check the key and its
        // field together; a read that mixed up two fields would fail here.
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
        // A new store for each case, so the key is absent at the first read.
        auto prefs = MakeMemoryPrefStore();
        EXPECT_EQ(ReadSwitch(*prefs, c.key), c.absent);
        EXPECT_EQ(ReadPlayerSettings(*prefs).*c.field, c.absent);
        for (bool on : {true, false}) {
            WriteSwitch(*prefs, c.key, on);
            // -1 as the default tells a stored 0 from a key that was not written.
            EXPECT_EQ(prefs->GetInt(c.key, -1), on ? 1 : 0) << "stored as 1 or 0";
            EXPECT_EQ(ReadPlayerSettings(*prefs).*c.field, on);
        }
        // A value the game never writes is not taken for a choice.
        for (int odd : {2, -1, 7}) {
            // Reads as the absent value: 2 under the sound key gives true, under the hard mode key
            // false.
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
    // 0, 1 and 2 are light, dark and system; a missing key and numbers outside that range, such as
    // 3 or -1, also read as system.
    const Case cases[] = {{std::nullopt, ThemeChoice::System},
                          {0, ThemeChoice::Light},
                          {1, ThemeChoice::Dark},
                          {2, ThemeChoice::System},
                          {3, ThemeChoice::System},
                          {-1, ThemeChoice::System}};
    for (const Case& c : cases) {
        auto prefs = MakeMemoryPrefStore();
        if (c.stored) prefs->SetInt(kThemeSettingKey, *c.stored);
        // -99 in the failure message means that no value was stored.
        EXPECT_EQ(ReadPlayerSettings(*prefs).theme, c.read) << (c.stored ? *c.stored : -99);
    }
    auto prefs = MakeMemoryPrefStore();
    WriteTheme(*prefs, ThemeChoice::Dark);
    EXPECT_EQ(prefs->GetInt(kThemeSettingKey), 1);
}

TEST(PlayerSettings, WrittenSettingsReadBackWhole) {
    auto prefs = MakeMemoryPrefStore();
    EXPECT_EQ(ReadPlayerSettings(*prefs), PlayerSettings{}) << "a new store holds the defaults";
    // Each field gets a value other than its default, so a field that writing or reading left out
    // would show up in the comparison.
    PlayerSettings s;
    s.sound = false;
    s.music = false;
    s.theme = ThemeChoice::Light;
    s.highContrast = true;
    s.hardMode = true;
    s.reduceMotion = true;
    WritePlayerSettings(*prefs, s);
    EXPECT_EQ(ReadPlayerSettings(*prefs), s);
    // The key names are spelled out here instead of using the constants: a renamed key would lose
    // the settings that players already have stored.
    EXPECT_EQ(prefs->GetInt("SettingSound", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingMusic", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingTheme", -1), 0);
    EXPECT_EQ(prefs->GetInt("SettingHighContrast", -1), 1);
    EXPECT_EQ(prefs->GetInt("SettingHardMode", -1), 1);
    EXPECT_EQ(prefs->GetInt("SettingReduceMotion", -1), 1);
}

TEST(PlayerSettings, WhatTheSystemAsksStandsUntilThePlayerChooses) {
    struct Case {
        std::string_view key;
        SystemPreferences system;
        std::optional<int> stored;
        bool read;
    };
    // The first flag asks for less motion, the second for more contrast.
    const SystemPreferences none{}, less{true, false}, more{false, true};
    // The order of precedence is a stored value, then the system's wish, then the key's default.
    // With the system asking for less motion, an absent key reads true, but a stored 0 reads
    // false.
    const Case cases[] = {
        {kReduceMotionSettingKey, none, std::nullopt, false},
        {kReduceMotionSettingKey, less, std::nullopt, true},
        {kReduceMotionSettingKey, less, 0, false},  // the player turned it off: that stands
        {kReduceMotionSettingKey, more, std::nullopt, false},
        {kHighContrastSettingKey, more, std::nullopt, true},
        {kHighContrastSettingKey, more, 0, false},
        {kHighContrastSettingKey, less, std::nullopt, false},
        {kHighContrastSettingKey, none, 1, true},
        {kSoundSettingKey, less, std::nullopt, true},  // the others keep their own defaults
        {kHardModeSettingKey, {true, true}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.stored ? " stored " + std::to_string(*c.stored) : " absent"));
        auto prefs = MakeMemoryPrefStore();
        if (c.stored) prefs->SetInt(c.key, *c.stored);
        EXPECT_EQ(ReadSwitch(*prefs, c.key, c.system), c.read);
    }
    auto prefs = MakeMemoryPrefStore();
    const PlayerSettings s = ReadPlayerSettings(*prefs, {true, true});
    EXPECT_TRUE(s.reduceMotion);
    EXPECT_TRUE(s.highContrast);
    EXPECT_TRUE(prefs->All().empty()) << "reading stores nothing";
}

TEST(PlayerSettings, TheDevicesPreferencesApplyAtOnceWithoutBeingStored) {
    Engine engine;
    EXPECT_FALSE(MotionReduced());
    EXPECT_FALSE(CurrentLook().highContrast);
    // Both flags act with nothing written to the engine's store, as the HasKey checks below show.
    ApplySystemPreferences({true, true});
    EXPECT_TRUE(MotionReduced());
    EXPECT_TRUE(SettingOn(kHighContrastSettingKey));
    EXPECT_TRUE(CurrentLook().highContrast) << "the look follows at once";
    EXPECT_FALSE(engine.prefs().HasKey(kReduceMotionSettingKey));
    EXPECT_FALSE(engine.prefs().HasKey(kHighContrastSettingKey));
    // The system still asks for less motion at this point, so false can come only from the stored
    // 0.
    WriteSwitch(engine.prefs(), kReduceMotionSettingKey, false);
    EXPECT_FALSE(MotionReduced()) << "a stored choice wins";
    // High contrast was never stored, so it falls back to its default of off once the system stops
    // asking.
    ApplySystemPreferences({false, false});
    EXPECT_FALSE(CurrentLook().highContrast);
}

}  // namespace
