/*
 * Keeps one marker lit for a row of buttons: Start lights the second marker and binds each button
 * to its own index, and every press then goes through ShowOnly.
 */
#include "core/button_manager.h"

#include <cassert>

namespace glimra {

void ButtonManager::ShowOnly(int index) {
    assert(index >= 0 && index < static_cast<int>(specificButtonsSprite.size()));
    for (auto& marker : specificButtonsSprite)
        if (GameObject* m = marker.get()) m->SetActive(false);
    if (GameObject* m = specificButtonsSprite[index].get()) m->SetActive(true);
}

void ButtonManager::Start() {
    assert(specificButtonsSprite.size() >= 2 && specificButtonsSprite.size() >= specificButtons.size());
    ShowOnly(1);
    // The listeners hold a Ref, not a bare this, so a press after the manager is gone does
    // nothing.
    const Ref<ButtonManager> self(this);
    for (size_t i = 0; i < specificButtons.size(); ++i) {
        Button* button = specificButtons[i].get();
        if (!button) continue;
        button->onClick.AddListener([self, index = static_cast<int>(i)] {
            if (self) self->ShowOnly(index);
        });
    }
}

}  // namespace glimra
