#pragma once
// One marker shown for a row of buttons: the marker of the button pressed last (the second button's at first).

#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class ButtonManager : public Behaviour {
public:
    /// The row of buttons.
    std::vector<Ref<Button>> specificButtons;
    /// The markers, one per button in the same order; the row needs at least two.
    std::vector<Ref<GameObject>> specificButtonsSprite;

    /// Hides every marker, then shows marker `index` (0-based, within the markers).
    void ShowOnly(int index);

    const char* TypeName() const override { return "ButtonManager"; }

protected:
    void Start() override;
};

}  // namespace glimra
