#pragma once
// The month pager: a horizontal scroll area whose pages are the months of the year (one child of `content` per
// month, January first). It opens on the current month, snaps to the page in view once the pointer is lifted,
// enlarges that page and shrinks the others, and never lets the player page or drag past the current month. A drag
// selects the page it leaves in view, so the buttons page on from there.

#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class SnapScrolling : public Behaviour {
public:
    /// The object carrying the scroll area's scrollbar; its value 0..1 is the scroll position.
    Ref<GameObject> scrollbar;
    /// The scroll position the pager works with, 0..1; taken from the scrollbar only while the pointer is held.
    float scroll_pos = 0;
    /// The scrollbar value of each page: page i at i / (n - 1) for n pages.
    std::vector<float> pos;
    /// The container whose children are the pages, in order; it must hold at least two.
    Ref<GameObject> content;
    /// The selected page, 0 = January: set by the buttons, and by a drag to the page it leaves in view.
    int currentMonthIndex = 0;
    Ref<Button> nextButton, previousButton;

    /// Puts the scrollbar and `scroll_pos` on the position of page `currentMonthIndex`.
    void ScrollToCurrentMonth();
    /// One page later (earlier), when there is one; then updates the buttons.
    void SnapToNext();
    void SnapToPrevious();
    /// Next is interactable below December and off the current month's page; previous above January.
    void UpdateButtonStates();

    const char* TypeName() const override { return "SnapScrolling"; }

protected:
    void Start() override;
    void Update() override;

private:
    Scrollbar* Bar() const;
    int PageCount() const;
    /// Half the spacing of two pages: page i is in view strictly within pos[i] -/+ it.
    float Half() const;
    bool InView(int page) const;
    /// The page nearest to `scroll_pos`: the page in view, wherever one is.
    int NearestPage() const;
    /// Selects the page nearest to `scroll_pos` and updates the buttons when that changes the selection.
    void FollowPageInView();
};

}  // namespace glimra
