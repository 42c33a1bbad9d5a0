// How labels measure, wrap and shrink their text to fit their rects, and how a small button takes the presses
// around it up to a finger's size.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;

namespace {

// A width is the sum of the advances times the font size over 1000, so "Wi" at 100 regular is (989
// + 278) / 1000 x 100 = 126.7. A line feed adds no width and starts a new sum: "W\ni" gives 98.9,
// since its second line is only 27.8.
TEST(TextWidth, AddsTheAdvancesOfTheFaceAtItsSize) {
    struct Case {
        const char* text;
        float fontSize;
        bool bold;
        float width;
    };
    // Advances of the game's faces, in thousandths of the font size: "W" 989 regular and 1103 bold, "i" 278 and
    // 343, a space 318 and 348, "9" 636 and 696.
    const Case cases[] = {
        {"W", 1000, false, 989},      {"W", 1000, true, 1103}, {"Wi", 100, false, 126.7f},  {"Wi", 100, true, 144.6f},
        {"9 9", 10, true, 17.4f},     {"", 48, false, 0},      {"W\ni", 100, false, 98.9f},  // the widest line
        {"i\nWi", 100, true, 144.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(TextWidth(c.text, c.fontSize, c.bold), c.width, 0.01f);
    }
    // The bold W is the floor even though the regular face is asked for, so an unknown character
    // is measured too wide rather than too narrow.
    EXPECT_GE(TextWidth("\u4E2D", 100, false), TextWidth("W", 100, true)) << "a character the tables lack counts wide";
    EXPECT_NEAR(TextWidth("\u2713", 100, false), 83.8f, 0.01f) << "the calendar's marks are measured";
}

// The count is one more than the line feeds, so a trailing feed opens a second, empty line; only
// the empty text has none.
TEST(TextWidth, CountsLines) {
    EXPECT_EQ(LineCount(""), 0);
    EXPECT_EQ(LineCount("one"), 1);
    EXPECT_EQ(LineCount("one\ntwo"), 2);
    EXPECT_EQ(LineCount("one\n"), 2);
}

TEST(WrapText, BreaksAtSpacesIntoLinesThatFit) {
    // The limits below are built from these two measures, so the cases sit right at the edge: 2 x
    // word + space holds two words, as an exact fit counts as fitting, and one unit less puts each
    // word on its own line. The space at a break is dropped.
    const float word = TextWidth("word", 40, false);
    const float space = TextWidth(" ", 40, false);
    struct Case {
        const char* text;
        float width;
        const char* lines;
    };
    const Case cases[] = {
        {"word word word", 3 * word + 2 * space, "word word word"},
        {"word word word", 2 * word + space, "word word\nword"},
        {"word word word", 2 * word + space - 1, "word\nword\nword"},
        {"word\nword word", 10 * word, "word\nword word"},  // its own breaks stay
        {"wordword word", word, "wordword\nword"},          // a long word stands alone
        {"", word, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapText(c.text, 40, false, c.width), c.lines);
    }
}

// Nine bold nines are 9 x 0.696 = 6.264 times the font size wide. That is 275.6 at 44, so a rect
// 150 wide needs a smaller size: 23 gives 144.1 and fits, 24 gives 150.3 and does not.
TEST(LabelFit, ATextTooWideIsDrawnAtTheLargestSizeThatFits) {
    Text label;
    label.text = "999999999";
    label.fontSize = 44;
    label.bold = true;
    const float wide = TextWidth(label.text, 44, true);
    EXPECT_EQ(label.DrawnFontSize(label.text, {wide + 1, 72}), 44) << "no shrinking is asked for";
    label.leastFontSize = 20;
    EXPECT_EQ(label.DrawnFontSize(label.text, {wide + 1, 72}), 44) << "it fits";
    const float size = label.DrawnFontSize(label.text, {150, 72});
    EXPECT_LT(size, 44);
    EXPECT_LE(TextWidth(label.text, size, true), 150);
    EXPECT_GT(TextWidth(label.text, size + 1, true), 150) << "the largest whole size";
    // At 20 the text is still 125.3 wide, so here it overflows the rect: the least size wins over
    // the fit.
    EXPECT_EQ(label.DrawnFontSize(label.text, {10, 72}), 20) << "never below the least size";
}

TEST(LabelFit, AWrappingTextTakesLinesBeforeItShrinks) {
    Text label;
    label.text = "You cannot hold any more of this booster";
    label.fontSize = 50;
    label.bold = true;
    label.wrap = true;
    label.leastFontSize = 24;
    std::string lines;
    EXPECT_EQ(label.DrawnFontSize(label.text, {880, 118}, &lines), 50) << "two lines fit at full size";
    EXPECT_EQ(LineCount(lines), 2);
    EXPECT_LE(TextWidth(lines, 50, true), 880);
    // Too low for two lines at full size: smaller, until its lines fit the height.
    const float size = label.DrawnFontSize(label.text, {880, 70}, &lines);
    EXPECT_LT(size, 50);
    // The first line takes the font size in height and each further one takes kLineHeight font
    // sizes, so a single line needs just its size.
    EXPECT_LE(size * (1 + (LineCount(lines) - 1) * kLineHeight), 70);
    EXPECT_LE(TextWidth(lines, size, true), 880);
}

TEST(LabelFit, TheDrawListDrawsTheFittedText) {
    Engine e;
    GameObject* o = Placed(e.sceneRoot(), "Message", {0.5f, 0.5f}, {400, 200});
    Text* label = AddText(o, "one two three four five six", 48, Color::Black(), false);
    label->wrap = true;
    label->leastFontSize = 20;
    GameObject* count = Placed(e.sceneRoot(), "Count", {0.5f, 0.2f}, {100, 60});
    Text* digits = AddText(count, "123456789", 44, Color::Black(), true);
    digits->leastFontSize = 10;
    e.Awaken(e.sceneRoot());
    e.Frame();
    const DrawList list = BuildDrawList(e);
    // Counts the labels met, because the checks in the loop would all pass on a draw list without
    // labels.
    int seen = 0;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Label) continue;
        ++seen;
        EXPECT_LE(TextWidth(item.text, item.fontSize, item.bold), item.size.x) << item.text;
        if (item.object == o) {
            EXPECT_GT(LineCount(item.text), 1) << "wrapped";
            // The breaks go into the draw item only; written back into the label, they would be
            // kept as its own breaks at the next fit.
            EXPECT_EQ(label->text, "one two three four five six") << "the label's own text stays as it is";
        } else {
            EXPECT_LT(item.fontSize, 44) << "shrunk";
        }
    }
    EXPECT_EQ(seen, 2);
}

using testing_support::TapAt;

// A button of `size` at `at`, with an image to catch the pointer.
Button* SmallButton(GameObject* parent, const char* name, Vec2 at, Vec2 size, int* clicks) {
    return testing_support::AddCountingButton(parent, name, at, size, clicks);
}

void Tap(Engine& e, Vec2 at) { TapAt(e, at); }

// On each axis the hit area is the larger of the button's own size and its least size, centred on
// the button. An 88 wide button ends 44 from its centre yet takes a press at 60. A least size of 0
// leaves an axis alone: the key, 94 wide, ends at 47 and misses at 55, but its least height of 132
// reaches 66 and takes the press at 63.
TEST(HitArea, ASmallButtonTakesPressesUpToAFingersSize) {
    struct Case {
        const char* what;
        Vec2 size;
        Vec2 least;
        Vec2 offset;  // from the button's centre
        bool hits;
    };
    const Case cases[] = {
        {"inside", {88, 88}, kLeastHitSize, {0, 0}, true},
        {"beside, within the least size", {88, 88}, kLeastHitSize, {60, 0}, true},
        {"above, within the least size", {88, 88}, kLeastHitSize, {0, -60}, true},
        {"beyond the least size", {88, 88}, kLeastHitSize, {70, 0}, false},
        {"a big button keeps its own rect", {300, 200}, kLeastHitSize, {140, 90}, true},
        {"and no more", {300, 200}, kLeastHitSize, {160, 0}, false},
        {"a key takes only its own width", {94, 120}, {0, 132}, {55, 0}, false},
        {"and a finger's height", {94, 120}, {0, 132}, {0, 63}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        int clicks = 0;
        Button* b = SmallButton(e.sceneRoot(), "Button", {500, 500}, c.size, &clicks);
        b->leastHitSize = c.least;
        e.Awaken(e.sceneRoot());
        const Vec2 at{500 + c.offset.x, 500 + c.offset.y};
        EXPECT_EQ(InHitArea(b->gameObject(), at), c.hits);
        Tap(e, at);
        EXPECT_EQ(clicks, c.hits ? 1 : 0);
    }
}

TEST(HitArea, TheLeastSizeIsOnTheCanvasWhateverTheScale) {
    Engine e;
    int clicks = 0;
    GameObject* page = Stretched(e.sceneRoot(), "Page");
    // At half scale the button is drawn 50 wide, and its least size must not be halved with it: a
    // press 60 from the centre, well outside the drawn 25, still counts and one at 70 does not.
    page->transform()->localScale = Vec3(0.5f);
    Button* b = SmallButton(page, "Day", {0, 0}, {100, 100}, &clicks);
    e.Awaken(e.sceneRoot());
    e.Frame();
    const Vec2 centre = WorldCenter(b->gameObject());
    const auto corners = HitCorners(b->gameObject());
    EXPECT_NEAR(corners[2].x - corners[0].x, kLeastHitSize.x, 0.01f);
    EXPECT_NEAR(corners[2].y - corners[0].y, kLeastHitSize.y, 0.01f);
    Tap(e, {centre.x + 60, centre.y});
    EXPECT_EQ(clicks, 1);
    Tap(e, {centre.x + 70, centre.y});
    EXPECT_EQ(clicks, 1);
}

// What lies on top still takes the press: a card over a small button is not pressed through.
TEST(HitArea, WhatLiesOnTopTakesThePressAroundASmallButton) {
    Engine e;
    int under = 0, over = 0;
    // The small button ends at x = 544 and the card starts at 540. So 555 is outside the small
    // one's rect, inside its widened area and on the card, while 530 is on the small one alone.
    SmallButton(e.sceneRoot(), "Small", {500, 500}, {88, 88}, &under);
    SmallButton(e.sceneRoot(), "Card", {640, 500}, {200, 200}, &over);
    e.Awaken(e.sceneRoot());
    ASSERT_TRUE(InHitArea(e.sceneRoot()->Child("Small"), {555, 500}));
    Tap(e, {555, 500});  // in the small one's hit area, on the card drawn over it
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap(e, {530, 500});  // beside the card
    EXPECT_EQ(under, 1);
}

}  // namespace
