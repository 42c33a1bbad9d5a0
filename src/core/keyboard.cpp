/*
 * Connects the on-screen letter keys to one WordBoard. Start reads each key's label once and binds
 * that letter to the key, so a label changed later does not alter what the key types. The board is
 * looked up at each press, so it may be set after Start.
 */
#include "core/keyboard.h"

#include "core/word_lists.h"
#include "platform/log.h"

namespace glimra {

const char* Keyboard::TypeName() const {
    switch (kind_) {
        case KeyboardKind::Endless:
            return "Keyboardsecond";
        case KeyboardKind::Levels:
            return "Keyboardthird";
        default:
            return "Keyboard";
    }
}

void Keyboard::Start() {
    for (auto& ref : letterButtons) {
        Button* b = ref.get();
        if (!b) continue;
        GameObject* o = b->gameObject();
        auto* text = o->GetComponentInChildren<Text>(true);
        auto* rich = o->GetComponentInChildren<RichText>(true);
        std::string letter;
        bool found = false;
        // In the strict case an empty Text falls through to the RichText, and a key with both
        // empty stays unbound. Otherwise a Text wins even when empty, and the key is bound to an
        // empty letter that OnKeyPress ignores.
        if (RefusesEmptyLabels()) {
            if (text && !text->text.empty()) {
                letter = Lower(text->text);
                found = true;
            } else if (rich) {
                letter = Lower(rich->text);
                found = true;
            }
            found = found && !letter.empty();
        } else if (text) {
            letter = Lower(text->text);
            found = true;
        } else if (rich) {
            letter = Lower(rich->text);
            found = true;
        }
        if (!found) {
            engine().log().Error("Button " + o->name + " has no Text or RichText label");
            continue;
        }
        // The listener holds a Ref, so a press after the keyboard is gone does nothing.
        Ref<Keyboard> self = this;
        b->onClick.AddListener([self, letter] {
            if (Keyboard* k = self.get()) k->OnKeyPress(letter);
        });
    }
}

void Keyboard::OnKeyPress(const std::string& letter) {
    if (letter.empty()) return;
    if (WordBoard* b = board.get()) b->HandleLetterInput(letter[0]);
}

void Keyboard::HandleBackspace() {
    if (WordBoard* b = board.get()) b->HandleBackspace();
}

void Keyboard::HandleEnter() {
    if (WordBoard* b = board.get()) b->HandleEnter();
}

}  // namespace glimra
