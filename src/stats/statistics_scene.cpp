/*
 * Builds the statistics screen's object tree in code and gives its StatisticsScreen component
 * references to the widgets it has to fill. BuildStatisticsScene makes the canvas and the
 * component first; each Build function then adds one part and stores its labels, bars or buttons
 * in the component's public fields. The figures set here are only placeholders: ShowLength writes
 * the real ones, first from Start and then at each press of a length button. Spoken names are
 * worked out when they are asked for, from the same labels and state, so they follow what
 * ShowLength last wrote.
 */
#include "stats/statistics_scene.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "core/accessible_screen.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "stats/statistics_screen.h"

namespace glimra {

namespace {

using namespace kit;

constexpr float kCardWidth = 1000;
// Also sets the room for a bar's count: 116 less 20 at either side leaves 76 units.
constexpr float kShortestBar = 116;

// A caption broken over lines, as one line of speech.
std::string OneLine(std::string text) {
    // The text came in by value, so the caption on screen keeps its break while "Current\nstreak"
    // is spoken as "Current streak".
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void BuildTopBar(GameObject* canvas, StatisticsScreen* screen) {
    GameObject* bar = TopPart(canvas, "TopBar", {1080, 140}, 30);
    GameObject* back = Placed(bar, "BackButton", {0, 0.5f}, {100, 100}, {40, 0});
    Wire(AddButton(back, Round(back->name, "back"), kSurface), screen, &StatisticsScreen::Back);
    // GetComponent finds the Button that AddButton put on this object in the line above, so the
    // two steps can't change places.
    SetBackButton(back, back->GetComponent<Button>());
    AddLabel<Text>(Placed(bar, "Title", {0.5f, 0.5f}, {640, 100}), "Statistics", 60, kInk, true);
}

// The order in which the buttons are added is a contract with ShowLength, which works out a
// button's length from its index in lengthButtons by the same formula as here.
void BuildLengths(GameObject* canvas, StatisticsScreen* screen) {
    // In reach of the thumb, over the room kept for the banner (on the bottom edge where no banner shows).
    GameObject* row = BottomPart(canvas, "Lengths", {kCardWidth, 100}, 230);
    row->AddComponent<LineLayout>()->spacing = 12;
    // One round more than there are lengths, for "All". With 4 to 7 letters i runs from 0 to 4: 0
    // is all lengths, 1 gives 4 letters and 4 gives 7.
    for (int i = 0; i <= kLongestDailyWord - kShortestDailyWord + 1; ++i) {
        const int length = i == 0 ? kAllLengths : kShortestDailyWord + i - 1;
        GameObject* o = row->CreateChild(i == 0 ? std::string("AllLengths") : "Length_" + std::to_string(length));
        // The five buttons and their gaps take 140 + 4 * 200 + 4 * 12 = 988 units of the row's
        // 1000, so a further length would need narrower buttons.
        o->transform()->sizeDelta = {i == 0 ? 140.0f : 200.0f, 100};
        Button* b = AddButton(o, Rounded(o->name, 50), kSoftSurface);
        Text* label =
            AddTextChild(o, "Label", i == 0 ? std::string("All") : std::to_string(length) + " letters", 36, kInk, true);
        // The inset comes off twice, once for each side of the caption.
        label->gameObject()->transform()->sizeDelta = {-2 * kit::kCaptionInset, 0};
        label->leastFontSize = kit::kLeastCaptionFontSize;
        // The length is captured by value because it changes with each round of the loop, and the
        // screen through a Ref that is tested at the press.
        b->onClick.AddListener([ref = Ref<StatisticsScreen>(screen), length] {
            if (StatisticsScreen* s = ref.get()) s->ShowLength(length);
        });
        // Compares with the screen's length at the time of asking, so ShowLength has no flag to
        // update here.
        o->AddComponent<AccessibleLabel>()->chosen = [ref = Ref<StatisticsScreen>(screen), length] {
            const StatisticsScreen* s = ref.get();
            return s && s->length() == length;
        };
        screen->lengthButtons.emplace_back(b);
    }
    // ShowLength paints from these four fields. Left at their black and white defaults, they would
    // replace the colours given to the buttons above.
    screen->chosenColor = kAccent;
    screen->chosenTextColor = kOnAccent;
    screen->otherColor = kSoftSurface;
    screen->otherTextColor = kInk;
}

// Played, win percentage and the two streaks side by side: each a large number over its caption.
void BuildNumbers(GameObject* canvas, StatisticsScreen* screen) {
    GameObject* card = MiddlePart(canvas, "Numbers", {0.5f, 0.5f}, {kCardWidth, 260}, {0, 430});
    AddImage(card, Rounded(card->name, 44), kSurface);
    struct Column {
        const char* name;
        const char* caption;
        // A pointer to member says which field of the screen takes the column's label, so one loop
        // can fill four different fields.
        Ref<Text> StatisticsScreen::*field;
    };
    const Column columns[] = {{"Played", "Played", &StatisticsScreen::Played},
                              {"WinPercent", "Win %", &StatisticsScreen::WinPercent},
                              {"CurrentStreak", "Current\nstreak", &StatisticsScreen::CurrentStreak},
                              {"BestStreak", "Best\nstreak", &StatisticsScreen::BestStreak}};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -375, -125, 125 and 375, an even split of the 1000 wide card; labels
        // 240 wide leave 10 units between neighbours.
        const float x = -375.0f + 250.0f * i;
        Text* figure =
            AddLabel<Text>(Placed(card, columns[i].name, {0.5f, 1}, {240, 110}, {x, -30}), "0", 84, kInk, true);
        screen->*columns[i].field = figure;
        Text* caption =
            AddLabel<Text>(Placed(card, std::string(columns[i].name) + "Caption", {0.5f, 1}, {240, 90}, {x, -145}),
                           columns[i].caption, 32, kMutedInk, false);
        // Said as one: the caption, then its figure ("Played: 3"); the caption is not read again on its own.
        figure->gameObject()->AddComponent<AccessibleLabel>()->name = [figure = Ref<Text>(figure),
                                                                       caption = Ref<Text>(caption)] {
            // Reads both labels when asked, so the figure spoken is the one shown; if either label
            // is gone the name is empty.
            return figure && caption ? OneLine(caption->text) + ": " + figure->text : std::string();
        };
        caption->gameObject()->AddComponent<AccessibleLabel>()->name = [] { return std::string(); };
    }
}

// One bar a row count, 1 to 6: its length the games won in that many rows; below them one bar of the games won
// after a revive, whatever their rows. The latest game's bar is in its own colour.
void BuildDistribution(GameObject* canvas, StatisticsScreen* screen) {
    GameObject* card = MiddlePart(canvas, "Distribution", {0.5f, 0.5f}, {kCardWidth, 640}, {0, -40});
    AddImage(card, Rounded(card->name, 44), kSurface);
    AddLabel<Text>(Placed(card, "Title", {0.5f, 1}, {900, 70}, {0, -28}), "Guess distribution", 44, kInk, true);
    // One sprite serves all the bars; they differ only in width and paint.
    auto barSprite = MakeRoundedRect("Bar", 14);
    // The row counts stand right-aligned beside their bars, where "Revived" fits too.
    auto addBar = [&](const std::string& rowName, const std::string& caption, const std::string& barName, int i,
                      Ref<Image>& bar, Ref<Text>& count) {
        // Rows step by 74 units, 66 of bar and 8 of gap. The seventh, i = 6, starts 552 below the
        // card's top and ends at 618, within its 640.
        GameObject* row = Placed(card, rowName, {0.5f, 1}, {900, 66}, {0, -108 - 74.0f * i});
        // The digits are set at 44, the longer "Revived" at 34 to fit the same 150 units.
        AddLabel<Text>(Placed(row, "Rows", {0, 0.5f}, {150, 66}), caption, i < kDailyRows ? 44 : 34, kInk, true,
                       TextAlign::Right);
        // The bar starts 20 units after the caption's 150. At its longest it reaches 170 + 720 =
        // 890 of the row's 900.
        GameObject* barObj = Placed(row, barName, {0, 0.5f}, {kShortestBar, 66}, {170, 0});
        // `bar` and `count` are references to the screen's own fields, so assigning them is what
        // connects this row to ShowLength.
        bar = AddImage(barObj, barSprite, kIncorrect);
        // The count stands at the bar's end, clear of it; the shortest bar holds three digits, more are drawn
        // smaller.
        count = AddLabel<Text>(Placed(barObj, "Count", {1, 0.5f}, {kShortestBar - 2 * 20, 66}, {-20, 0}), "0", 34,
                               kOnAccent, true, TextAlign::Right);
        count->leastFontSize = 20;
        // A bar is heard as its caption and the wins it counts, and as the latest game's when it is drawn so.
        row->AddComponent<AccessibleLabel>()->name = [ref = Ref<StatisticsScreen>(screen),
                                                      shown = Ref<Text>(count.get()), caption, rows = i + 1] {
            const StatisticsScreen* s = ref.get();
            const Text* counted = shown.get();
            if (!s || !counted) return std::string();
            // `rows` is i + 1, so the revived bar carries 7, more than kDailyRows, and is named by
            // its caption alone, as in "Revived: 2 wins".
            const bool byRows = rows <= kDailyRows;
            std::string said = byRows ? "In " + caption + (rows == 1 ? " row: " : " rows: ") : caption + ": ";
            said += counted->text + (counted->text == "1" ? " win" : " wins");
            // The same test that ShowLength uses for the bar's colour; the two must stay alike or
            // speech and picture would name different games.
            const bool latest =
                byRows ? !s->shown().latestRevived && s->shown().latestRows == rows : s->shown().latestRevived;
            if (latest) said += ", latest game";
            return said;
        };
    };
    for (int i = 0; i < kDailyRows; ++i)
        addBar("Row_" + std::to_string(i + 1), std::to_string(i + 1), "Distribution_" + std::to_string(i + 1), i,
               screen->bars[i], screen->barCounts[i]);
    // Passing kDailyRows as the index puts this bar in the slot under the last row count.
    addBar("Row_Revived", "Revived", "Distribution_Revived", kDailyRows, screen->revivedBar, screen->revivedCount);
    // ShowLength takes paints and widths from these fields; shortestBar has to equal the width the
    // count labels were sized for.
    screen->barColor = kIncorrect;
    screen->latestBarColor = kCorrect;
    screen->shortestBar = kShortestBar;
    screen->longestBar = 720;
}

void BuildModes(GameObject* canvas, StatisticsScreen* screen) {
    GameObject* card = MiddlePart(canvas, "Modes", {0.5f, 0.5f}, {kCardWidth, 200}, {0, -480});
    AddImage(card, Rounded(card->name, 44), kSurface);
    struct Line {
        const char* caption;
        const char* name;
        Ref<Text> StatisticsScreen::*field;
    };
    const Line lines[] = {{"Endless", "EndlessWords", &StatisticsScreen::EndlessWords},
                          {"Levels", "LevelReached", &StatisticsScreen::LevelReached}};
    for (int i = 0; i < 2; ++i) {
        // The lines start 28 and 104 units below the top; the second ends at 174 of the card's
        // 200.
        const float y = -28.0f - 76.0f * i;
        AddLabel<Text>(Placed(card, std::string(lines[i].name) + "Caption", {0, 1}, {200, 70}, {40, y}),
                       lines[i].caption, 38, kInk, true, TextAlign::Left);
        // Caption, figure and the two margins fill the card exactly: 40 + 200 + 720 + 40 = 1000.
        // The text stays empty until ShowLength writes it.
        screen->*lines[i].field = AddLabel<Text>(Placed(card, lines[i].name, {1, 1}, {720, 70}, {-40, y}), "", 34,
                                                 kMutedInk, false, TextAlign::Right);
    }
}

}  // namespace

void BuildStatisticsScene(GameObject* root) {
    GameObject* canvas = Stretched(root, "StatisticsCanvas");
    ads::ReachOverBannerRoom(canvas);
    AddBoardBackground(canvas);
    GameObject* screenObj = Stretched(canvas, "StatisticsScreen");
    // The component has to exist before the parts are built, since each of them stores its widgets
    // in it.
    auto* screen = screenObj->AddComponent<StatisticsScreen>();
    // The pointer form of any_cast gives null for an empty argument or one of another type, and
    // returnTo then keeps its initial value.
    if (const auto* from = std::any_cast<SceneReturn>(&engine().sceneArgument())) screen->returnTo = *from;
    BuildTopBar(screenObj, screen);
    BuildLengths(screenObj, screen);
    BuildNumbers(screenObj, screen);
    BuildDistribution(screenObj, screen);
    BuildModes(screenObj, screen);
}

}  // namespace glimra
