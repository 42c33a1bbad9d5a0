// The month pager and the one-marker button row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/button_manager.h"
#include "core/snap_scrolling.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

constexpr int kPages = 12;
constexpr float kPageWidth = 1080;
constexpr float kHalf = 1 / 22.0f;

// A full-width pager of twelve pages under a clear, hit-catching viewport, its scrollbar and the two paging
// buttons, as the year calendar has it. Each Build starts a fresh engine whose today is in `todayMonth`.
class PagerTest : public ::testing::Test {
protected:
    void Build(int todayMonth) {
        engine_.reset();  // one engine at a time
        engine_ = std::make_unique<Engine>();
        Engine& e = *engine_;
        e.dates().SetToday(Date{2025, todayMonth, 15});
        GameObject* root = e.sceneRoot();
        GameObject* view = root->CreateChild("Pager");
        view->transform()->Place({0.5f, 0.5f}, {kPageWidth, 1000});
        view->AddComponent<Image>()->color = Color::Clear();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = view->CreateChild("content");
        content->transform()->sizeDelta = {kPages * kPageWidth, 1000};
        content->AddComponent<LineLayout>();
        for (int i = 0; i < kPages; ++i)
            content->CreateChild("Page_" + std::to_string(i))->transform()->sizeDelta = {kPageWidth, 1000};
        scroll->content = content->transform();
        GameObject* track = root->CreateChild("scrollbar");
        track->transform()->Place({0.5f, 0}, {500, 10});
        bar = track->AddComponent<Scrollbar>();
        scroll->horizontalScrollbar = bar;
        auto makeButton = [&](const char* name) {
            GameObject* o = root->CreateChild(name);
            o->transform()->Place({0.5f, 1}, {100, 100});
            o->AddComponent<Image>();
            return o->AddComponent<Button>();
        };
        next = makeButton("nextButton");
        previous = makeButton("previousButton");
        pager = view->AddComponent<SnapScrolling>();
        pager->scrollbar = track;
        pager->content = content;
        pager->nextButton = next;
        pager->previousButton = previous;
        pages = content;
        e.Awaken(root);
        e.Frame();  // Start
    }
    Engine& engine() { return *engine_; }
    Vec3 PageScale(int i) const { return pages->children()[i]->transform()->localScale; }
    // Holds the pointer for one frame with the scrollbar where a drag would have left it.
    void HoldAt(float value) {
        engine().input().PointerDown({5, 5});
        bar->SetValue(value);
        engine().Frame();
    }
    // A player's press: it does nothing on a button that is not interactable.
    static void Click(Button* b) {
        if (b->IsInteractable()) b->onClick.Invoke();
    }
    void Release() {
        engine().input().PointerUp({5, 5});
        engine().Frame();
    }
    // A finger's drag across the viewport: down at `fromX`, moved 40 units a frame to `toX`, lifted, and the
    // pager left to settle. Moving right pulls earlier months in; the drag reads the bar's highest value on the way.
    float Drag(float fromX, float toX) {
        constexpr float kY = 960;  // the middle of the viewport
        float highest = bar->value;
        engine().input().PointerDown({fromX, kY});
        engine().Frame();
        const float step = toX > fromX ? 40 : -40;
        for (float x = fromX + step; step > 0 ? x <= toX : x >= toX; x += step) {
            engine().input().PointerMove({x, kY});
            engine().Frame();
            highest = std::max(highest, bar->value);
        }
        engine().input().PointerUp({toX, kY});
        engine().Frame();
        engine().RunFrames(200);
        return highest;
    }

    std::unique_ptr<Engine> engine_;
    Scrollbar* bar = nullptr;
    Button* next = nullptr;
    Button* previous = nullptr;
    SnapScrolling* pager = nullptr;
    GameObject* pages = nullptr;
};

TEST_F(PagerTest, TwelvePagesStandAtMultiplesOfOneEleventhAndOpenOnTheCurrentMonth) {
    Build(5);
    ASSERT_EQ(pager->pos.size(), 12u);
    for (int i = 0; i < kPages; ++i) EXPECT_FLOAT_EQ(pager->pos[i], i / 11.0f) << "page " << i;
    EXPECT_EQ(pager->currentMonthIndex, 4);
    EXPECT_FLOAT_EQ(bar->value, 4 / 11.0f);
    EXPECT_FLOAT_EQ(pager->scroll_pos, 4 / 11.0f);
}

// Let go at `released`: the bar eases to the page whose half-page window (1/22 either side) held the position when
// the pointer was lifted, 10% of the way per frame; that page grows to full size, the others shrink to 0.8.
TEST_F(PagerTest, ReleasedPagerSnapsToThePageInViewAndEnlargesIt) {
    struct Case {
        float released;
        int page;
    };
    const Case cases[] = {{3 / 11.0f + kHalf - 0.003f, 3},
                          {3 / 11.0f + kHalf + 0.003f, 4},
                          {7 / 11.0f - 0.02f, 7},
                          {0.01f, 0},
                          {1.0f - kHalf + 0.003f, 11}};
    Build(12);  // December: the whole year can be dragged through
    for (const Case& c : cases) {
        SCOPED_TRACE(c.released);
        HoldAt(c.released);
        EXPECT_FLOAT_EQ(pager->scroll_pos, c.released);
        Release();
        const float target = c.page / 11.0f;
        EXPECT_NEAR(bar->value, c.released + (target - c.released) * 0.1f, 1e-5f);
        EXPECT_FLOAT_EQ(pager->scroll_pos, c.released) << "the snap target stays the page in view at release";
        engine().RunFrames(200);
        EXPECT_NEAR(bar->value, target, 1e-4f);
        EXPECT_NEAR(PageScale(c.page).x, 1.0f, 1e-3f);
        EXPECT_NEAR(PageScale(c.page).y, 1.0f, 1e-3f);
        for (int j = 0; j < kPages; ++j) {
            if (j == c.page) continue;
            EXPECT_NEAR(PageScale(j).x, 0.8f, 1e-3f) << "page " << j;
            EXPECT_NEAR(PageScale(j).y, 0.8f, 1e-3f) << "page " << j;
            EXPECT_EQ(PageScale(j).z, 0.0f) << "page " << j;
        }
    }
}

TEST_F(PagerTest, ButtonsStopAtTheEndsOfTheYearAndAtTheCurrentMonth) {
    struct Case {
        int todayMonth;
        bool nextAtStart, previousAtStart;
        bool nextAfterPrevious, previousAfterPrevious;  // once previous was pressed (when it could be)
    };
    const Case cases[] = {{1, false, false, false, false}, {6, false, true, true, true}, {12, false, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.todayMonth);
        Build(c.todayMonth);
        EXPECT_EQ(next->interactable, c.nextAtStart);
        EXPECT_EQ(previous->interactable, c.previousAtStart);
        Click(previous);
        EXPECT_EQ(pager->currentMonthIndex, std::max(0, c.todayMonth - 2));
        EXPECT_EQ(next->interactable, c.nextAfterPrevious);
        EXPECT_EQ(previous->interactable, c.previousAfterPrevious);
        EXPECT_FLOAT_EQ(bar->value, pager->pos[pager->currentMonthIndex]);
        Click(next);
        EXPECT_EQ(pager->currentMonthIndex, c.todayMonth - 1) << "back on the current month, never past it";
        EXPECT_FALSE(next->interactable);
    }
}

TEST_F(PagerTest, NextWalksToDecemberWhenTheIndexIsBeforeTheCurrentMonthPage) {
    Build(12);
    for (int i = 0; i < 11; ++i) pager->SnapToPrevious();
    EXPECT_EQ(pager->currentMonthIndex, 0);
    EXPECT_FALSE(previous->interactable);
    for (int i = 1; i <= 11; ++i) {
        Click(next);
        EXPECT_EQ(pager->currentMonthIndex, i);
    }
    EXPECT_FALSE(next->interactable) << "never beyond December";
    pager->SnapToNext();
    EXPECT_EQ(pager->currentMonthIndex, 11);
}

TEST_F(PagerTest, DraggingPastTheCurrentMonthIsStoppedThere) {
    Build(3);  // March: page 2
    const float march = 2 / 11.0f;
    // A real drag to the left over the viewport pulls later months in.
    engine().input().PointerDown({900, 960});
    engine().Frame();
    for (int x = 860; x >= 100; x -= 40) {
        engine().input().PointerMove({static_cast<float>(x), 960});
        engine().Frame();
        EXPECT_LE(bar->value, march + 1e-6f);
    }
    EXPECT_FLOAT_EQ(bar->value, march);
    EXPECT_FLOAT_EQ(pager->scroll_pos, march);

    // Back toward January is allowed.
    HoldAt(1 / 11.0f);
    EXPECT_FLOAT_EQ(bar->value, 1 / 11.0f);
    EXPECT_FLOAT_EQ(pager->scroll_pos, 1 / 11.0f);
    Release();
    engine().RunFrames(200);
    EXPECT_NEAR(bar->value, 1 / 11.0f, 1e-4f);

    // Whichever page the buttons chose last, no drag passes March.
    pager->SnapToPrevious();
    HoldAt(5 / 11.0f);
    EXPECT_FLOAT_EQ(bar->value, march);
}

// After each drag the buttons page on from the page in view, and their limits are that page's.
TEST_F(PagerTest, AfterADragTheButtonsPageOnFromThePageInView) {
    Build(6);  // June: page 5
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;  // in view and selected afterwards
        bool next, previous;
    };
    const Step steps[] = {
        {"drag toward May", [&] { Drag(100, 1000); }, 4, true, true},
        {"next", [&] { Click(next); }, 5, false, true},
        {"drag back two pages", [&] { Drag(100, 1000), Drag(100, 1000); }, 3, true, true},
        {"previous", [&] { Click(previous); }, 2, true, true},
        {"a short drag snaps back", [&] { Drag(500, 700); }, 2, true, true},
        {"drag to January", [&] { Drag(100, 1000), Drag(100, 1000); }, 0, true, false},
        {"previous stays", [&] { Click(previous); }, 0, true, false},
        {"drag toward February", [&] { Drag(1000, 100); }, 1, true, true},
        {"next", [&] { Click(next); }, 2, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_NEAR(bar->value, s.page / 11.0f, 1e-4f);
        EXPECT_EQ(pager->currentMonthIndex, s.page);
        EXPECT_EQ(next->interactable, s.next);
        EXPECT_EQ(previous->interactable, s.previous);
    }
}

// Back from the current month by buttons or by drags, a drag forward still stops at the current month, and there
// the next button is closed.
TEST_F(PagerTest, NoDragReachesAMonthLaterThanTheCurrentOne) {
    struct Case {
        const char* what;
        int previousPresses;
        int dragsBack;
    };
    const Case cases[] = {{"from the current month", 0, 0},
                          {"after previous", 1, 0},
                          {"after previous twice", 2, 0},
                          {"after a drag back", 0, 1},
                          {"after previous and a drag back", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(6);
        const float june = 5 / 11.0f;
        for (int i = 0; i < c.previousPresses; ++i) Click(previous);
        for (int i = 0; i < c.dragsBack; ++i) Drag(100, 1000);
        float highest = 0;
        for (int i = 0; i < 4; ++i) highest = std::max(highest, Drag(1000, 100));
        EXPECT_LE(highest, june + 1e-6f);
        EXPECT_NEAR(bar->value, june, 1e-4f);
        EXPECT_EQ(pager->currentMonthIndex, 5);
        EXPECT_FALSE(next->interactable);
        EXPECT_TRUE(previous->interactable);
    }
}

// Four length buttons, each with its marker.
class ButtonManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* row = engine.sceneRoot()->CreateChild("Row");
        manager = row->AddComponent<ButtonManager>();
        for (int i = 0; i < 4; ++i) {
            GameObject* b = row->CreateChild("Button_" + std::to_string(i));
            b->AddComponent<Image>();
            buttons.push_back(b->AddComponent<Button>());
            GameObject* marker = b->CreateChild("Marker");
            markers.push_back(marker);
            manager->specificButtons.emplace_back(buttons.back());
            manager->specificButtonsSprite.emplace_back(marker);
        }
        engine.Awaken(row);
        engine.Frame();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (GameObject* m : markers) out.push_back(m->activeSelf());
        return out;
    }

    Engine engine;
    ButtonManager* manager = nullptr;
    std::vector<Button*> buttons;
    std::vector<GameObject*> markers;
};

TEST_F(ButtonManagerTest, ShowsTheSecondMarkerFirstThenOnlyTheLastPressed) {
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    const std::pair<int, std::vector<bool>> presses[] = {{3, {false, false, false, true}},
                                                         {0, {true, false, false, false}},
                                                         {0, {true, false, false, false}},
                                                         {2, {false, false, true, false}}};
    for (const auto& [press, shown] : presses) {
        SCOPED_TRACE(press);
        buttons[press]->onClick.Invoke();
        EXPECT_EQ(Shown(), shown);
    }
}

}  // namespace
