/*
 * Turns key presses into calls on a board. Start reads each key's label once and binds the press
 * to that letter, while letters, erase and enter ask for the driven board at the moment of the
 * press, so without a board they do nothing.
 */
#include "core/keyboard.h"

#include "core/word_lists.h"
#include "platform/log.h"

namespace glimra {

Ref<Keyboard> Keyboard::instance;

void Keyboard::Awake() {
    // The first keyboard of a kind to wake holds the instance; a later one takes over only if the
    // Ref has become empty.
    if (!instance) instance = this;
}

Ref<Keyboardsecond> Keyboardsecond::instance;

void Keyboardsecond::Awake() {
    if (!instance) instance = this;
}

Ref<Keyboardthird> Keyboardthird::instance;

void Keyboardthird::Awake() {
    if (!instance) instance = this;
}

void KeyboardBase::Start() {
    for (auto& ref : letterButtons) {
        Button* b = ref.get();
        if (!b) continue;
        GameObject* o = b->gameObject();
        auto* text = o->GetComponentInChildren<Text>(true);
        auto* rich = o->GetComponentInChildren<RichText>(true);
        std::string letter;
        bool found = false;
        // A strict keyboard falls through from an empty Text to the RichText label. The others
        // take Text whenever it exists, even empty, and OnKeyPress then ignores the press.
        if (refusesEmptyLabels_) {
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
        Ref<KeyboardBase> self = this;
        b->onClick.AddListener([self, letter] {
            if (KeyboardBase* k = self.get()) k->OnKeyPress(letter);
        });
    }
}

void KeyboardBase::OnKeyPress(const std::string& letter) {
    if (letter.empty()) return;
    if (WordBoard* b = DrivenBoard()) b->HandleLetterInput(letter[0]);
}

void KeyboardBase::HandleBackspace() {
    if (WordBoard* b = DrivenBoard()) b->HandleBackspace();
}

void KeyboardBase::HandleEnter() {
    if (WordBoard* b = DrivenBoard()) b->HandleEnter();
}

}  // namespace glimra
