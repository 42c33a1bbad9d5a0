#include "endless/rows_in_view.h"

namespace glimra {

void RowsInView::Update() {
    auto* scroll = gameObject()->GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    // Measured down from the content's top edge: the view shows from `scrolled` to `scrolled + height`.
    const float scrolled = content->anchoredPosition.y;
    const float from = scrolled - margin;
    const float to = scrolled + transform()->Size().y + margin;
    for (auto& child : content->gameObject()->children()) {
        if (!child->IsAlive()) continue;
        const RectTransform* row = child->transform();
        const float top = -row->anchoredPosition.y;
        const float bottom = top + row->Size().y;
        const bool near = bottom >= from && top <= to;
        if (child->activeSelf() != near) child->SetActive(near);
    }
}

}  // namespace glimra
