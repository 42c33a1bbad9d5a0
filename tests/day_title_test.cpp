// The daily board's title: the day and length played, in the device's language, kept clear of the coin balance.
#include "daily/day_title.h"
#include "core/open_daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "calendar/calendar_screen.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/scene_kit.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "platform/engine.h"
#include "platform/space.h"

using namespace glimra;

namespace {

std::string ShippedNames() {
    std::ifstream in(std::string(GLIMRA_SOURCE_DIR) + "/resources/locale/names.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DayTitle, NamesTheDayAndTheLengthInTheDevicesLanguage) {
    Dates dates;
    ASSERT_TRUE(dates.LoadNames(ShippedNames()));
    struct Case {
        const char* language;
        Date day;
        int length;
        const char* title;
    };
    const Case cases[] = {
        {"en", {2025, 3, 14}, 6, "14 March \u00B7 6 letters"},
        {"en", {2025, 9, 4}, 4, "4 September \u00B7 4 letters"},
        {"de", {2025, 3, 14}, 5, "14 M\u00E4rz \u00B7 5 letters"},
        {"pl", {2025, 10, 27}, 7, "27 pa\u017Adziernika \u00B7 7 letters"},
    };
    for (const Case& c : cases) {
        dates.SetLanguage(c.language);
        EXPECT_EQ(DayTitle(dates, c.day, c.length), c.title);
    }
}

TEST(DayTitle, WidthAddsTheGlyphsAdvances) {
    EXPECT_FLOAT_EQ(BoldTextWidth("", 56), 0);
    EXPECT_FLOAT_EQ(BoldTextWidth("a", 1000), 675);
    EXPECT_FLOAT_EQ(BoldTextWidth("ab", 100), 67.5f + 71.6f);
    EXPECT_FLOAT_EQ(BoldTextWidth("\u00E4", 1000), 675) << "two bytes, one letter";
    EXPECT_GT(BoldTextWidth("\u4E2D", 100), BoldTextWidth("W", 100) - 1) << "an unknown letter counts wide";
    EXPECT_FLOAT_EQ(BoldTextWidth(std::string("\xC3"), 1000), 1103) << "a cut letter counts as one wide letter";
    // Fitting: the largest whole size whose width fits.
    const float size = FitBoldFontSize("14 September \u00B7 7 letters", 56, 492);
    EXPECT_LE(BoldTextWidth("14 September \u00B7 7 letters", size), 492);
    EXPECT_GT(BoldTextWidth("14 September \u00B7 7 letters", size + 1), 492);
    EXPECT_EQ(FitBoldFontSize("Daily", 56, 492), 56) << "a short title keeps its size";
}

// The longest title of every shipped language, laid out in the real daily scene: its text keeps the least gap to
// the coin balance, and stays readable.
TEST(DayTitle, TheLongestTitleOfEachLanguageKeepsClearOfTheCoins) {
    Engine engine;
    ASSERT_TRUE(engine.dates().LoadNames(ShippedNames()));
    const auto languages = nlohmann::json::parse(ShippedNames());
    for (const auto& [language, names] : languages.items()) {
        SCOPED_TRACE(language);
        engine.dates().SetLanguage(language);
        // The longest month name as the title writes it (after a day number: "of the month" where a language has it).
        Date longest{2025, 1, 28};
        for (int m = 1; m <= 12; ++m) {
            const Date d{2025, m, 28};
            if (BoldTextWidth(DayTitle(engine.dates(), d, 7), 56) >
                BoldTextWidth(DayTitle(engine.dates(), longest, 7), 56))
                longest = d;
        }
        engine.prefs().SetInt(kWordLengthKey, 7);
        engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(longest));
        engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
        engine.LoadScene(kDailyGameSceneName, DailyPick{longest, 7, "example"});
        engine.RunFrames(3);
        GameObject* bar = engine.sceneRoot()->Find("TopBar");
        ASSERT_NE(bar, nullptr);
        GameObject* title = bar->Child("Title");
        GameObject* coins = bar->Child("Coins");
        ASSERT_TRUE(title && coins);
        const Text* text = title->GetComponent<Text>();
        EXPECT_EQ(text->text, DayTitle(engine.dates(), longest, 7));
        const float width = BoldTextWidth(text->text, text->fontSize);
        const float right = WorldCenter(title).x + width / 2;  // centred in its box
        float coinsLeft = WorldCenter(coins).x;
        for (Vec2 c : WorldCorners(coins)) coinsLeft = std::min(coinsLeft, c.x);
        EXPECT_GE(coinsLeft - right, kit::kBoardTitleGap) << text->text << " at " << text->fontSize;
        EXPECT_GE(text->fontSize, 30) << "still readable";
    }
}

}  // namespace
