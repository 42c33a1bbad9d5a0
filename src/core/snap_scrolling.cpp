/*
 * Runs a pager whose scroll range of 0 to 1 is divided evenly among the pages. Start lays out the
 * page positions that the other methods index, so it has to come first. The buttons jump straight
 * to a page, while Update follows a held pointer and, after release, eases the bar towards the
 * page where scroll_pos was left. The bar's value moves during that easing; scroll_pos stays put
 * as the target.
 */
#include "core/snap_scrolling.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/dates.h"

namespace glimra {

namespace {

constexpr float kEase = 0.1f;  // share of the remaining way covered per frame
constexpr float kPageInView = 1.0f;
constexpr float kPageAside = 0.8f;

// Months count from 1 and pages from 0, so March is page 2.
int CurrentMonthPage() { return engine().dates().Today().month - 1; }

}  // namespace

Scrollbar* SnapScrolling::Bar() const {
    GameObject* obj = scrollbar.get();
    return obj ? obj->GetComponent<Scrollbar>() : nullptr;
}

int SnapScrolling::PageCount() const { return static_cast<int>(pos.size()); }

// Half the distance between neighbouring pages: 0.125 with five pages. A single page would divide
// by zero, hence the minimum of two in Start and Update.
float SnapScrolling::Half() const { return 0.5f * (1.0f / static_cast<float>(PageCount() - 1)); }

bool SnapScrolling::InView(int page) const {
    const float half = Half();
    return scroll_pos < pos[page] + half && scroll_pos > pos[page] - half;
}

// With five pages, 0.6 * 4 = 2.4 rounds to page 2. The clamp keeps a position dragged past either
// end on the first or last page.
int SnapScrolling::NearestPage() const {
    const long page = std::lround(scroll_pos * static_cast<float>(PageCount() - 1));
    return static_cast<int>(std::clamp(page, 0L, static_cast<long>(PageCount() - 1)));
}

void SnapScrolling::FollowPageInView() {
    // The buttons page on from where the finger left the pager, and their limits are that page's.
    const int page = NearestPage();
    if (page == currentMonthIndex) return;
    currentMonthIndex = page;
    UpdateButtonStates();
}

void SnapScrolling::Start() {
    GameObject* pages = content.get();
    assert(pages && "the pager needs its content");
    int n = 0;
    // Counts living children only, as Update does when it gathers the page transforms, so index i
    // means the same page in both.
    for (auto& child : pages->children())
        if (child->IsAlive()) ++n;
    assert(n >= 2 && "the pager needs at least two pages");
    pos.assign(n, 0);
    const float distance = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) pos[i] = static_cast<float>(i) * distance;

    currentMonthIndex = CurrentMonthPage();
    ScrollToCurrentMonth();

    const Ref<SnapScrolling> self(this);
    if (Button* next = nextButton.get())
        next->onClick.AddListener([self] {
            if (self) self->SnapToNext();
        });
    if (Button* previous = previousButton.get())
        previous->onClick.AddListener([self] {
            if (self) self->SnapToPrevious();
        });
    UpdateButtonStates();
}

void SnapScrolling::ScrollToCurrentMonth() {
    assert(currentMonthIndex >= 0 && currentMonthIndex < PageCount());
    // Bar and scroll_pos are set together; with the bar alone, the next Update would ease it back
    // towards the old page.
    if (Scrollbar* bar = Bar()) bar->SetValue(pos[currentMonthIndex]);
    scroll_pos = pos[currentMonthIndex];
}

void SnapScrolling::SnapToNext() {
    if (currentMonthIndex >= PageCount() - 1) return;
    ++currentMonthIndex;
    ScrollToCurrentMonth();
    UpdateButtonStates();
}

void SnapScrolling::SnapToPrevious() {
    if (currentMonthIndex <= 0) return;
    --currentMonthIndex;
    ScrollToCurrentMonth();
    UpdateButtonStates();
}

void SnapScrolling::UpdateButtonStates() {
    // The year's months are always 0..11, whatever the number of pages.
    if (Button* next = nextButton.get())
        next->interactable = currentMonthIndex < 11 && currentMonthIndex != CurrentMonthPage();
    if (Button* previous = previousButton.get()) previous->interactable = currentMonthIndex > 0;
}

void SnapScrolling::Update() {
    Scrollbar* bar = Bar();
    GameObject* pages = content.get();
    if (!bar || !pages || PageCount() < 2) return;

    if (engine().input().PointerHeld()) {
        scroll_pos = bar->value;
        const int current = CurrentMonthPage();
        // Whichever page the buttons chose last, no drag reaches a month after the current one.
        const bool stopped = current < PageCount() && scroll_pos > pos[current];
        if (stopped) {
            scroll_pos = pos[current];
            bar->SetValue(scroll_pos);
        }
        FollowPageInView();
        if (stopped) return;
    } else {
        // scroll_pos keeps the value it had when the pointer was lifted: that page is the snap target.
        for (int i = 0; i < PageCount(); ++i)
            if (InView(i)) bar->SetValue(bar->value + (pos[i] - bar->value) * kEase);
    }

    std::vector<RectTransform*> pageRects;
    for (auto& child : pages->children())
        if (child->IsAlive()) pageRects.push_back(child->transform());
    // Children may have come or gone since Start sized pos, so both counts bound the loop.
    for (int i = 0; i < PageCount() && i < static_cast<int>(pageRects.size()); ++i) {
        if (!InView(i)) continue;
        for (int j = 0; j < static_cast<int>(pageRects.size()); ++j) {
            Vec3& s = pageRects[j]->localScale;
            const float target = j == i ? kPageInView : kPageAside;
            s = {Lerp(s.x, target, kEase), Lerp(s.y, target, kEase), 0};
        }
    }
}

}  // namespace glimra
