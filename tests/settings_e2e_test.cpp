// End to end: the real program opens the settings on the menu, turns the music off and hard mode on, and plays a
// day in hard mode to a win; and the daily title keeps clear of the coin balance on screens of three sizes.
#include <algorithm>

#include "png_pixels.h"
#include "program_fixture.h"

using namespace program_support;
using nlohmann::json;
using png_pixels::Picture;

namespace {

// Adds two readers of the program's state dump. Both look objects up by name, so a test can check
// what the running program shows and plays without reaching into it.
class SettingsProgram : public ProgramTest {
protected:
    // Searches only under the first root and returns the text of the first direct child that has a
    // Text component. A missing object or label gives an empty string, so a comparison fails
    // instead of crashing.
    static std::string LabelOf(const json& dump, const std::string& object) {
        const json* o = FindNode(dump["objects"][0], object);
        if (!o) return {};
        for (const auto& ch : (*o)["children"])
            if (ch["components"].contains("Text")) return ch["components"]["Text"].value("text", "");
        return {};
    }
    // Goes through all the roots, since the sound object need not be under the first one. If it is
    // found nowhere, the recorded failure fails the test whatever the caller expects.
    static bool MusicPlaying(const json& dump) {
        for (const auto& root : dump["objects"])
            if (const json* s = FindNode(root, "soundManager"))
                return (*s)["components"]["soundManager"]["musicPlaying"];
        ADD_FAILURE() << "no sound service";
        return true;
    }
};

TEST_F(SettingsProgram, MusicOffAndHardModeOnFromTheMenuThenAHardDayWon) {
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "ads always fill" : "default ads");
        // The menu run and the daily run of one pass share this directory, which is how the
        // settings carry over. Removing it keeps the first pass's settings and finished day out of
        // the second.
        fs::remove_all(Path("data"));
        std::vector<std::string> ads = {"--consent", "not-applies"};
        if (fill) ads.insert(ads.end(), {"--ads", "always-fill"});

        std::vector<std::string> menu = {"--scene", "MainMenu"};
        menu.insert(menu.end(), ads.begin(), ads.end());
        // The first dump comes before any click and the second while the panel is still open, so
        // the music must stop at the switch itself, not when the panel closes.
        Outcome o =
            RunScript(Lines({"wait 1", "dump " + Path("before.json"), "click SettingsButton", "click SettingMusic",
                             "click SettingHardMode", "frames 2", "screenshot " + Path("menu_panel.png"),
                             "dump " + Path("panel.json"), "click CloseSettings", "frames 2", "quit"}),
                      menu);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(MusicPlaying(ReadJson(Path("before.json")))) << "the music plays until it is turned off";
        const json panel = ReadJson(Path("panel.json"));
        EXPECT_EQ(panel["prefs"]["SettingMusic"], 0);
        EXPECT_EQ(panel["prefs"]["SettingHardMode"], 1);
        EXPECT_FALSE(MusicPlaying(panel)) << "off at once";

        // The fixed date and length form the suffix of the saved keys, 20250314_5, and the fixed
        // word makes the outcome of each guess known.
        std::vector<std::string> daily = {"--scene",  "DailyGame", "--word",  "crane",
                                          "--length", "5",         "--today", "2025-03-14"};
        daily.insert(daily.end(), ads.begin(), ads.end());
        // Against "crane", "react" reveals R, E, A and C, with A in its place. "beach" has E, A
        // and C, with A in the same place, but no R, so hard mode refuses it. The refused letters
        // stay on the row, hence five backspaces before the winning word. The first dump comes 20
        // frames after the refusal, while the message still shows.
        o = RunScript(Lines({"wait 1",
                             "type react",
                             "key return",
                             "wait 1.2",
                             "type beach",
                             "key return",
                             "frames 20",
                             "dump " + Path("refused.json"),
                             "screenshot " + Path("refused.png"),
                             "wait 1.5",
                             "key backspace",
                             "key backspace",
                             "key backspace",
                             "key backspace",
                             "key backspace",
                             "type crane",
                             "key return",
                             "wait 2.5",
                             "dump " + Path("won.json"),
                             "screenshot " + Path("won.png"),
                             "quit"}),
                      daily);
        ASSERT_EQ(o.status, 0) << o.err;
        const json refused = ReadJson(Path("refused.json"));
        EXPECT_EQ(LabelOf(refused, "invalidWordText"), "Guess must contain R");
        const json* message = FindNode(refused["objects"][0], "invalidWordText");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ((*message)["active"], true);
        // A refused guess must not end the day, so no result is saved yet.
        EXPECT_FALSE(refused["prefs"].contains("result_20250314_5"));

        const json won = ReadJson(Path("won.json"));
        EXPECT_EQ(won["prefs"]["progress_20250314_5"], 3);
        EXPECT_EQ(won["prefs"]["SettingMusic"], 0) << "kept from the menu's run";
        EXPECT_EQ(won["prefs"]["SettingHardMode"], 1);
        EXPECT_FALSE(MusicPlaying(won)) << "and the music stays off in a new run";
        // The result is stored as JSON text inside a preference, so it has to be parsed a second
        // time.
        const json result = json::parse(won["prefs"].value("result_20250314_5", ""), nullptr, false);
        ASSERT_FALSE(result.is_discarded());
        EXPECT_EQ(result["hardMode"], true);
        EXPECT_EQ(result["rows"], json({"react", "crane"})) << "the refused guess is not a row";
    }
}

// The longest English title on three window sizes: on the screenshot, the title's last inked pixel stands at
// least 24 units clear of the coin balance.
TEST_F(SettingsProgram, TheDailyTitleKeepsClearOfTheCoinsOnScreen) {
    // The widths are a third, a half and all of the 1080 units. The first two windows have the
    // same shape; the third is shorter for its width.
    for (const char* window : {"360x780", "540x1170", "1080x1920"}) {
        SCOPED_TRACE(window);
        const Outcome o =
            RunScript(Lines({"wait 1", "dump " + Path("title.json"), "screenshot " + Path("title.png"), "quit"}),
                      {"--scene", "DailyGame", "--word", "example", "--length", "7", "--today", "2025-09-28",
                       "--window", window, "--consent", "not-applies"});
        ASSERT_EQ(o.status, 0) << o.err;
        const json dump = ReadJson(Path("title.json"));
        const json* title = FindNode(dump["objects"][0], "Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ((*title)["components"]["Text"]["text"], "28 September \u00B7 7 letters");
        Picture shot;
        std::string error;
        ASSERT_TRUE(png_pixels::ReadPng(Path("title.png"), &shot, &error)) << error;
        // Screenshots show the canvas at one pixel a unit; the title's band lies 40 to 140 under the top edge,
        // the coin pill starts 810 across.
        const float perUnit = shot.width / 1080.0f;
        // On a picture 360 pixels wide a unit is a third of a pixel, so the pill starts at pixel
        // 270.
        const int coinsLeft = static_cast<int>(810 * perUnit);
        // Both start outside the picture's useful range: if no ink is found, rightmost stays -1
        // and the assertion after the loop stops the test before the margins are compared.
        int rightmost = -1, leftmost = shot.width;
        // The scan runs past both limits, from 270 to 850 units, so a title that reaches into the
        // pill or the settings button's margin is measured and not cut off at the edge.
        for (int y = static_cast<int>(40 * perUnit); y < static_cast<int>(140 * perUnit); ++y)
            for (int x = static_cast<int>(270 * perUnit); x < static_cast<int>(850 * perUnit); ++x) {
                const auto p = shot.At(x, y);
                if (p.r < 0x70 && p.g < 0x70 && p.b < 0x80) {  // the title's ink, not the light pill or the sky
                    rightmost = std::max(rightmost, x);
                    leftmost = std::min(leftmost, x);
                }
            }
        ASSERT_GE(rightmost, 0) << "the title is drawn";
        // At 360 pixels wide the gap must be 8 pixels, so the ink may end at pixel 262 at the
        // latest.
        EXPECT_GE(coinsLeft - rightmost, static_cast<int>(24 * perUnit)) << "ink ends at " << rightmost;
        EXPECT_GE(leftmost, static_cast<int>(284 * perUnit)) << "clear of the settings button too";
    }
}

}  // namespace
