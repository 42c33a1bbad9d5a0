#include "calendar/year_calendar_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "calendar/calendar_generator.h"
#include "calendar/calendar_scene.h"
#include "calendar/date_button_setup.h"
#include "core/accessible_screen.h"
#include "core/button_manager.h"
#include "core/scene_kit.h"
#include "core/snap_scrolling.h"
#include "effects/backgrounds.h"
#include "platform/back.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using namespace kit;

constexpr Paint kTrack = Role::Track;

// The registered template the year calendar copies once per date.
constexpr const char* kDateButtonTemplateName = "YearDateButton";

// ---- measures (canvas units) ----

constexpr int kMonths = 12;
constexpr float kPageWidth = 1080;  // one page fills the viewport, so page i is in view at i / 11
constexpr float kPagerHeight = 1060;
constexpr float kPagerTop = 400;  // from the top of the 1920-high canvas; the pager keeps to the middle
constexpr float kCardWidth = 960;
constexpr float kCardHeight = 1030;
constexpr float kCellWidth = 124;
constexpr float kCellHeight = 120;
constexpr float kCellGap = 8;
constexpr float kRowGap = 12;
constexpr float kGridWidth = 7 * kCellWidth + 6 * kCellGap;
constexpr float kTitleHeight = 120;
constexpr float kWeekdayHeight = 70;

// ---- building blocks ----

// A sprite painted with `color`, kept by role for as long as `owner` lives.
std::shared_ptr<Sprite> Rounded(const std::string& name, float radius, const char* icon = "", float outline = 0,
                                Paint color = Color::White(), GameObject* owner = nullptr) {
    auto s = MakeRoundedRect(name, radius, outline);
    s->icon = icon;
    SetPaint(owner, s, color);
    return s;
}

// ---- the date button ----

// Dims the day number of a date that cannot be picked yet; the calendar settles that before the copy's first frame.
class DateLabelShade : public Behaviour {
public:
    const char* TypeName() const override { return "DateLabelShade"; }

protected:
    void Start() override {
        auto* button = gameObject()->GetComponent<Button>();
        auto* label = gameObject()->GetComponentInChildren<Text>(true);
        if (button && label && !button->interactable) {
            SetPaint(label, kMutedInk);
            label->color.a = 0.6f;
        }
    }
};

// Every copy shows the same `sprite`. The pick mark is the accent ring the month calendar puts around its selected
// day, with a thin light line inside it so that it also reads on today's accent fill; the number draws on top.
GameObject* BuildDateButton(GameObject* parent, const std::shared_ptr<Sprite>& sprite,
                            const std::shared_ptr<Sprite>& ring, const std::shared_ptr<Sprite>& innerLine) {
    GameObject* cell = parent->CreateChild("DateButton");
    cell->transform()->sizeDelta = {kCellWidth, kCellHeight};
    AddButton(cell, sprite, Color::White())->leastHitSize = kit::kDayLeastHitSize;
    // The day's progress fills the button inside its edge, so today's own fill still rings it.
    GameObject* state =
        Placed(cell, CalendarGenerator::kDayStateName, {0.5f, 0.5f}, {kCellWidth - 12, kCellHeight - 12});
    AddImage(state, Rounded("DayState", 22), Color::White());
    state->SetActive(false);
    GameObject* mark = Stretched(cell, CalendarGenerator::kPickMarkName);
    AddImage(Placed(mark, "Ring", {0.5f, 0.5f}, {kCellWidth, kCellHeight}), ring, kAccent);
    AddImage(Placed(mark, "InnerLine", {0.5f, 0.5f}, {kCellWidth - 14, kCellHeight - 14}), innerLine, kSurface);
    mark->SetActive(false);
    AddText(Stretched(cell, "Label"), "", 46, kInk, true);
    // The progress as a glyph in the corner, for players who do not tell the colours apart.
    AddText(Placed(cell, CalendarGenerator::kDayMarkName, {1, 1}, {34, 34}, {-18, -20}), "", 24,
            Paint(Role::DayMarkInk), true);
    cell->AddComponent<DateButtonSetup>();
    cell->AddComponent<DateLabelShade>();
    return cell;
}

// ---- parts of the scene ----

void BuildTopBar(GameObject* canvas) {
    GameObject* bar = TopPart(canvas, "TopBar", {kCanvasWidth, 150}, 30);
    GameObject* back = Placed(bar, "BackToCalendar", {0, 1}, {100, 100}, {40, -10});
    AddButton(back, Round(back->name, "back"), kSurface)->onClick.AddListener([] {
        engine().LoadScene(kCalendarSceneName);
    });
    SetBackButton(back, back->GetComponent<Button>());
    AddText(Placed(bar, "Title", {0.5f, 1}, {640, 100}, {0, -10}), "Your Year", 56, kInk, true);
}

// The four length pills; the marker behind the chosen one is an accent outline.
void BuildLengthButtons(GameObject* canvas, CalendarGenerator* generator, ButtonManager* markers) {
    GameObject* row = MiddlePart(canvas, "LengthButtons", {0.5f, 1}, {1000, 110}, {0, -186});
    row->AddComponent<LineLayout>()->spacing = 16;
    const std::pair<const char*, Ref<Button>*> lengths[] = {
        {"fourLetterWordButton", &generator->fourLetterWordButton},
        {"fiveLetterWordButton", &generator->fiveLetterWordButton},
        {"sixLetterWordButton", &generator->sixLetterWordButton},
        {"sevenLetterWordButton", &generator->sevenLetterWordButton}};
    int letters = 4;
    for (auto [name, field] : lengths) {
        GameObject* pill = row->CreateChild(name);
        pill->transform()->sizeDelta = {232, 100};
        Button* button = AddButton(pill, Rounded(name, 50), kSurface);
        GameObject* marker = Stretched(pill, "Marker");
        AddImage(marker, Rounded("Marker", 50, "", 6, kAccent, marker), Color::White());
        Text* label = AddText(Stretched(pill, "Label"), std::to_string(letters) + " letters", 40, kInk, true);
        label->gameObject()->transform()->sizeDelta = {-2 * kit::kCaptionInset, 0};
        label->leastFontSize = kit::kLeastCaptionFontSize;
        // The marker shows the chosen length: a screen reader hears that one as chosen.
        pill->AddComponent<AccessibleLabel>()->chosen = [shown = Ref<GameObject>(marker)] {
            return shown && shown->activeSelf();
        };
        *field = button;
        markers->specificButtons.emplace_back(button);
        markers->specificButtonsSprite.emplace_back(marker);
        ++letters;
    }
}

// One page of the pager: a card with the month container (title on itself, date buttons as its children, laid
// out in weeks below the title) and the weekday headers.
GameObject* BuildMonthPage(GameObject* content, int month) {
    GameObject* page = content->CreateChild("Page_" + std::to_string(month));
    page->transform()->sizeDelta = {kPageWidth, kPagerHeight};
    GameObject* card = Placed(page, "Card", {0.5f, 0.5f}, {kCardWidth, kCardHeight});
    AddImage(card, Rounded("Card", 48), kSurface);

    GameObject* days =
        Placed(card, "monthParents_" + std::to_string(month), {0.5f, 1}, {kGridWidth, kTitleHeight}, {0, -20});
    AddText(days, "", 60, kInk, true);
    auto* grid = days->AddComponent<GridLayout>();
    grid->columns = 7;
    grid->cellSize = {kCellWidth, kCellHeight};
    grid->spacing = {kCellGap, kRowGap};
    grid->centerRows = false;
    // The weeks hang below the container's own rect, which holds only the title.
    grid->paddingTop = kTitleHeight + kWeekdayHeight;

    GameObject* weekdays = Placed(card, "Weekdays", {0.5f, 1}, {kGridWidth, kWeekdayHeight}, {0, -20 - kTitleHeight});
    weekdays->AddComponent<LineLayout>()->spacing = kCellGap;
    for (int d = 0; d < 7; ++d) {
        GameObject* name = weekdays->CreateChild("Weekday_" + std::to_string(d));
        name->transform()->sizeDelta = {kCellWidth, kWeekdayHeight};
        AddText(name, engine().dates().WeekdayName(d, NameForm::Short), 34, kMutedInk, true);
    }
    return days;
}

void BuildPager(GameObject* canvas, CalendarGenerator* generator) {
    GameObject* view = MiddlePart(canvas, "allMonthsParent", {0.5f, 1}, {kPageWidth, kPagerHeight}, {0, -kPagerTop});
    // Transparent, but it catches the presses that start a drag between the cards.
    AddImage(view, nullptr, Color::Clear(), true);
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;

    GameObject* content = view->CreateChild("content");
    content->transform()->sizeDelta = {kMonths * kPageWidth, kPagerHeight};
    content->AddComponent<LineLayout>();
    scroll->content = content->transform();
    generator->allMonthsParent = view;
    for (int m = 0; m < kMonths; ++m) generator->monthParents.emplace_back(BuildMonthPage(content, m));

    // Under the pager: previous, a thin track that shows where in the year the pager stands, next.
    GameObject* nav = MiddlePart(canvas, "MonthNavigation", {0.5f, 1}, {960, 100}, {0, -kPagerTop - kPagerHeight - 10});
    GameObject* previous = Placed(nav, "previousButton", {0, 0.5f}, {100, 100});
    Button* previousButton = AddButton(previous, Round(previous->name), kSurface);
    AddIcon(previous, "Icon", "back", {0.5f, 0.5f}, {64, 64}, {0, 0}, kInk);
    previous->AddComponent<AccessibleLabel>()->name = [] { return std::string("Previous month"); };
    GameObject* next = Placed(nav, "nextButton", {1, 0.5f}, {100, 100});
    Button* nextButton = AddButton(next, Round(next->name), kSurface);
    // The back arrow turned about, as on the month calendar: pointing forward.
    AddIcon(next, "Icon", "back", {0.5f, 0.5f}, {64, 64}, {0, 0}, kInk)->transform()->localEulerAngles = {0, 0, 180};
    next->AddComponent<AccessibleLabel>()->name = [] { return std::string("Next month"); };

    GameObject* track = Placed(nav, "scrollbar", {0.5f, 0.5f}, {560, 16});
    AddImage(track, Rounded("Track", 8), kTrack, true);
    auto* bar = track->AddComponent<Scrollbar>();
    bar->size = 1.0f / kMonths;
    GameObject* handle = track->CreateChild("Handle");
    AddImage(handle, Rounded("Handle", 8), kAccent);
    bar->handleRect = handle->transform();
    scroll->horizontalScrollbar = bar;

    auto* pager = view->AddComponent<SnapScrolling>();
    pager->scrollbar = track;
    pager->content = content;
    pager->nextButton = nextButton;
    pager->previousButton = previousButton;
}

void BuildPlayButton(GameObject* canvas, CalendarGenerator* generator) {
    GameObject* play = BottomPart(canvas, "playButton", {560, 130}, 230);
    Button* button = AddButton(play, Rounded(play->name, 65), kAccent);
    GameObject* icon = Placed(play, "PlayIcon", {0, 0.5f}, {72, 72}, {60, 0});
    AddImage(icon, Rounded("PlayIcon", 0, "play"), kit::kOnAccent);
    AddText(Stretched(play, "Label"), "Play", 52, kit::kOnAccent, true);
    generator->playButton = button;
}

}  // namespace

void BuildYearCalendarScene(GameObject* root) {
    GameObject* canvas = Stretched(root, "yearCanvas");
    ads::ReachOverBannerRoom(canvas);
    engine().RegisterTemplate(
        kDateButtonTemplateName,
        [sprite = Rounded("DateButton", 22, "", 0, kSoftSurface, canvas), ring = MakeRoundedRect("PickRing", 25, 7),
         innerLine = MakeRoundedRect("PickInnerLine", 18, 3)](GameObject* parent) {
            return BuildDateButton(parent, sprite, ring, innerLine);
        });
    AddCalmBackground(canvas);

    GameObject* screen = Stretched(canvas, "CalendarGenerator");
    auto* generator = screen->AddComponent<CalendarGenerator>();
    generator->dateButtonTemplate = kDateButtonTemplateName;
    generator->currentYear = engine().dates().Today().year;
    generator->selectedSprite = Rounded("SelectedSprite", 22, "", 0, kAccent, canvas);
    auto* markers = screen->AddComponent<ButtonManager>();

    BuildTopBar(canvas);
    BuildLengthButtons(canvas, generator, markers);
    BuildPager(canvas, generator);
    // The key to the day colours, as the month calendar shows it, between the lengths and the months.
    AddDayLegend(canvas, 318);
    BuildPlayButton(canvas, generator);
}

}  // namespace glimra
