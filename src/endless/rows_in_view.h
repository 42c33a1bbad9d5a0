#pragma once
// Keeps only the rows near a scrolling view active, so a grid of any length draws about one screen of rows.

#include "platform/widgets.h"

namespace glimra {

/// On the object of a ScrollRect whose content holds rows hung from its top edge (anchored at the top, pivot
/// at the top). Every frame each row that overlaps the view, widened by `margin` above and below, is active
/// and every other row inactive; an inactive row keeps its letters and looks and is simply not drawn.
class RowsInView : public Behaviour {
public:
    /// Canvas units beyond each edge of the view in which rows stay active (covers a frame of scrolling).
    float margin = 160;

    const char* TypeName() const override { return "RowsInView"; }

protected:
    void Update() override;
};

}  // namespace glimra
