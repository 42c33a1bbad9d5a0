#include "calendar/calendar_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "calendar/calendar.h"
#include "calendar/calendar_screen.h"
#include "core/accessible_screen.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "effects/backgrounds.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using namespace kit;

// The day cells' own shade: the progress colour tints it, so an unplayed day stands out a little from the card.
constexpr Paint kCellShade = Role::CellShade;

// ---- measures (canvas units) ----

constexpr float kCardWidth = 1000;
constexpr float kCellWidth = 130;
constexpr float kCellHeight = 124;
// The day's shade takes the presses: 120 square, the cell less these.
constexpr Vec2 kShadeInset{10, 4};
constexpr float kCellGap = 4;
constexpr float kWeekGap = 8;
constexpr float kGridWidth = 7 * kCellWidth + 6 * kCellGap;
constexpr float kGridHeight = Calendar::kWeekCount * kCellHeight + (Calendar::kWeekCount - 1) * kWeekGap;
constexpr float kGridTop = 214;  // from the top of the month card
constexpr float kMonthCardHeight = kGridTop + kGridHeight + 24;

// ---- building blocks ----

// A wide accent button with an icon on the left and a white caption.
Button* AddStartButton(GameObject* parent, std::string name, const char* icon, std::string caption) {
    // `name` is moved away here, so the sprite below takes its name from the new object. Its
    // rounding of 70 is half the height of 140, which makes the ends half circles.
    GameObject* o = BottomPart(parent, std::move(name), {700, 140}, 200);
    Button* b = AddButton(o, Rounded(o->name, 70), kAccent);
    AddIcon(o, "Icon", icon, {0, 0.5f}, {80, 80}, {60, 0}, kit::kOnAccent);
    GameObject* label = Placed(o, "Label", {0.5f, 0.5f}, {480, 100}, {40, 0});
    AddText(label, std::move(caption), 52, kit::kOnAccent, true);
    return b;
}

// ---- parts of the scene ----

void BuildTopBar(GameObject* canvas, CalendarScreen* screen) {
    GameObject* bar = TopPart(canvas, "TopBar", {kCanvasWidth, 140}, 30);
    GameObject* back = Placed(bar, "BackToMenu", {0, 0.5f}, {100, 100}, {40, 0});
    Wire(AddButton(back, Round(back->name, "back"), kSurface), screen, &CalendarScreen::BackToMenu);
    SetBackButton(back, back->GetComponent<Button>());
    AddText(Placed(bar, "Title", {0.5f, 0.5f}, {640, 100}), "Daily Challenge", 60, kInk, true);
    // The whole year at a glance, on its own screen.
    GameObject* year = Placed(bar, "YearCalendar", {1, 0.5f}, {150, 90}, {-40, 0});
    AddButton(year, Rounded(year->name, 45), kSurface)->onClick.AddListener([] {
        engine().LoadScene(kYearCalendarSceneName);
    });
    AddText(Stretched(year, "Label"), "Year", 40, kInk, true);
}

void BuildLengthCard(GameObject* canvas, CalendarScreen* screen) {
    GameObject* card = MiddlePart(canvas, "WordLength", {0.5f, 1}, {kCardWidth, 250}, {0, -190});
    AddImage(card, Rounded(card->name, 40), kSurface, true);
    AddText(Placed(card, "Caption", {0.5f, 1}, {900, 60}, {0, -24}), "Word length", 40, kMutedInk, false);

    GameObject* row = Placed(card, "Lengths", {0.5f, 0}, {940, 120}, {0, 34});
    row->AddComponent<LineLayout>()->spacing = 20;
    Ref<Button>* fields[] = {&screen->fourLetters, &screen->fiveLetters, &screen->sixLetters, &screen->sevenLetters};
    const char* names[] = {"fourLetters", "fiveLetters", "sixLetters", "sevenLetters"};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = row->CreateChild(names[i]);
        o->transform()->sizeDelta = {215, 120};
        *fields[i] = AddButton(o, Rounded(o->name, 60), kSoftSurface);
        GameObject* label = Stretched(o, "Label");
        AddText(label, std::to_string(4 + i) + " letters", 38, kInk, true);
        o->AddComponent<AccessibleLabel>()->chosen = [ref = Ref<CalendarScreen>(screen), length = 4 + i] {
            const CalendarScreen* s = ref.get();
            return s && s->lengthOfLetters == length;
        };
    }
    screen->chosenLengthColor = kAccent;
    screen->chosenLengthTextColor = kit::kOnAccent;
    screen->lengthColor = kSoftSurface;
    screen->lengthTextColor = kInk;
}

// One day cell: the background (child 0) and the selection marker (child 1) share the cell's rect; the marker
// carries an accent ring so the selected day reads whatever its progress colour; the number draws on top.
void BuildDayCell(GameObject* week, int index, Calendar* calendar, const std::shared_ptr<Sprite>& cellSprite,
                  const std::shared_ptr<Sprite>& ringSprite) {
    GameObject* cell = week->CreateChild("Day_" + std::to_string(index));
    cell->transform()->sizeDelta = {kCellWidth, kCellHeight};
    constexpr Vec2 kShade{kCellWidth - kShadeInset.x, kCellHeight - kShadeInset.y};
    GameObject* bg = Placed(cell, "bg", {0.5f, 0.5f}, kShade);
    Image* bgImage = AddImage(bg, cellSprite, Color::White(), true);
    GameObject* marker = Placed(cell, "selected", {0.5f, 0.5f}, kShade);
    AddImage(marker, cellSprite, Color::White(), true);
    GameObject* ring = Placed(marker, "Ring", {0.5f, 0.5f}, {kShade.x + 6, kShade.y + 6});
    AddImage(ring, ringSprite, kAccent);
    marker->SetActive(false);
    AddText(Stretched(cell, "Label"), "", 46, Paint(Role::DayInk), true);
    // The day's progress as a glyph in the corner, for players who do not tell the colours apart.
    AddText(Placed(cell, "Mark", {1, 1}, {40, 40}, {-16, -14}), "", 28, Paint(Role::DayMarkInk), true);
    auto* button = cell->AddComponent<Button>();
    // The cell has no image of its own: the background shows the button's states (greyed when not pressable).
    button->targetGraphic = bgImage;
    // A screen reader hears the day as the cell shows it, and which day is the chosen one.
    auto* said = cell->AddComponent<AccessibleLabel>();
    said->name = [ref = Ref<Calendar>(calendar), index] {
        const Calendar* c = ref.get();
        return c ? c->DayName(index) : std::string();
    };
    said->chosen = [ref = Ref<Calendar>(calendar), index] {
        const Calendar* c = ref.get();
        return c && c->selectedIndex == index;
    };
}

Calendar* BuildMonthCard(GameObject* canvas) {
    GameObject* card = MiddlePart(canvas, "calender", {0.5f, 1}, {kCardWidth, kMonthCardHeight}, {0, -470});
    AddImage(card, Rounded(card->name, 48), kSurface, true);
    auto* calendar = card->AddComponent<Calendar>();
    calendar->unplayed = Paint(Role::DayUnplayed);
    calendar->played = kit::kDayStarted;
    calendar->failed = kit::kDayMissed;
    calendar->completed = kit::kDaySolved;

    GameObject* title = Placed(card, "MonthAndYear", {0.5f, 1}, {640, 100}, {0, -30});
    calendar->MonthAndYear = AddText(title, "", 58, kInk, true);

    GameObject* days = Placed(card, "Weekdays", {0.5f, 1}, {kGridWidth, 60}, {0, -150});
    days->AddComponent<LineLayout>()->spacing = kCellGap;
    for (int d = 0; d < 7; ++d) {
        GameObject* o = days->CreateChild("Weekday_" + std::to_string(d));
        o->transform()->sizeDelta = {kCellWidth, 60};
        AddText(o, engine().dates().WeekdayName(d, NameForm::Short), 36, kMutedInk, true);
    }

    GameObject* grid = Placed(card, "Weeks", {0.5f, 1}, {kGridWidth, kGridHeight}, {0, -kGridTop});
    auto* column = grid->AddComponent<LineLayout>();
    column->vertical = true;
    column->spacing = kWeekGap;
    auto cellSprite = MakeRoundedRect("Day", 26);
    SetPaint(card, cellSprite, kCellShade);
    auto ringSprite = MakeRoundedRect("SelectedRing", 30, 7);
    for (int r = 0; r < Calendar::kWeekCount; ++r) {
        GameObject* week = grid->CreateChild("Week_" + std::to_string(r));
        week->transform()->sizeDelta = {kGridWidth, kCellHeight};
        week->AddComponent<LineLayout>()->spacing = kCellGap;
        for (int c = 0; c < 7; ++c) BuildDayCell(week, 7 * r + c, calendar, cellSprite, ringSprite);
        calendar->weeks.emplace_back(week);
    }
    return calendar;
}

void BuildMonthArrows(GameObject* card, CalendarScreen* screen) {
    GameObject* prev = Placed(card, "prevMonth", {0, 1}, {100, 100}, {36, -30});
    screen->prevMonth = AddButton(prev, Round(prev->name), kSoftSurface);
    prev->AddComponent<CanvasGroup>();  // dims the arrow while it cannot be pressed
    prev->AddComponent<AccessibleLabel>()->name = [] { return std::string("Previous month"); };
    AddIcon(prev, "Icon", "back", {0.5f, 0.5f}, {64, 64}, {0, 0}, kInk);

    GameObject* next = Placed(card, "nextMonth", {1, 1}, {100, 100}, {-36, -30});
    screen->nextMonth = AddButton(next, Round(next->name), kSoftSurface);
    next->AddComponent<CanvasGroup>();
    next->AddComponent<AccessibleLabel>()->name = [] { return std::string("Next month"); };
    // The back arrow turned about: pointing forward.
    AddIcon(next, "Icon", "back", {0.5f, 0.5f}, {64, 64}, {0, 0}, kInk)->transform()->localEulerAngles = {0, 0, 180};
}

}  // namespace

GameObject* AddDayLegend(GameObject* parent, float fromTop) {
    GameObject* legend = MiddlePart(parent, "Legend", {0.5f, 1}, {kCardWidth, kDayLegendHeight}, {0, -fromTop});
    legend->AddComponent<LineLayout>()->spacing = 40;
    struct Entry {
        const char* name;
        ProgressStatus status;
        float width;  // room for the dot and the words
    };
    const Entry entries[] = {
        {"Completed", ProgressStatus::Completed, 240},
        {"Unfinished", ProgressStatus::Unfinished, 240},
        {"Failed", ProgressStatus::Failed, 300},
    };
    for (const Entry& e : entries) {
        GameObject* item = legend->CreateChild(e.name);
        // The sample day is big enough for its mark to stand clear of its edges.
        item->transform()->sizeDelta = {e.width, 64};
        GameObject* dot = Placed(item, "Dot", {0, 0.5f}, {64, 64});
        Paint color = Color::White();
        Calendar::ProgressPaint(e.status, &color);
        auto dotSprite = MakeRoundedRect("Dot", 12);
        SetPaint(dot, dotSprite, kCellShade);
        AddImage(dot, dotSprite, color);
        AddText(Stretched(dot, "Mark"), Calendar::ProgressMark(e.status), 30, Paint(Role::DayMarkInk), true);
        AddText(Placed(item, "Meaning", {1, 0.5f}, {e.width - 74, 60}), DayStateName(e.status), 38, kInk, false,
                TextAlign::Left);
    }
    return legend;
}

namespace {

void BuildStartButtons(GameObject* canvas, CalendarScreen* screen) {
    Button* play = AddStartButton(canvas, "playButton", "play", "Play");
    Wire(play, screen, &CalendarScreen::PlayButton);
    screen->playButton = play;

    Button* video = AddStartButton(canvas, "playWithVideo", "video", "Watch to play");
    Wire(video, screen, &CalendarScreen::PlayWithRewardedVideo);
    // Both start buttons have the same place and size, so only one of them can be shown at a time;
    // Play is the one at first.
    video->gameObject()->SetActive(false);
    screen->playWithVideo = video;

    // Takes almost the same place as the start buttons, 800 by 150 against 700 by 140, and would
    // cover them if shown together, so it starts hidden.
    GameObject* message = BottomPart(canvas, "noWordsMessage", {800, 150}, 195);
    AddImage(message, Rounded(message->name, 40), kSurface);
    AddText(Stretched(message, "Text"), "The words for this length\ncould not be loaded", 40, kInk, true);
    message->SetActive(false);
    screen->noWordsMessage = message;
}

}  // namespace

void BuildCalendarScene(GameObject* root) {
    GameObject* canvas = Stretched(root, "CalendarCanvas");
    ads::ReachOverBannerRoom(canvas);
    AddCalmBackground(canvas);

    GameObject* screenObj = Stretched(canvas, "CalendarScreen");
    auto* screen = screenObj->AddComponent<CalendarScreen>();
    screen->monthsBack = 12;

    BuildTopBar(screenObj, screen);
    BuildLengthCard(screenObj, screen);
    Calendar* calendar = BuildMonthCard(screenObj);
    screen->calendar = calendar;
    BuildMonthArrows(calendar->gameObject(), screen);
    // The key to the day colours, under the month card.
    AddDayLegend(screenObj, kLayoutHeight - 354 - kDayLegendHeight);
    BuildStartButtons(screenObj, screen);
}

}  // namespace glimra
