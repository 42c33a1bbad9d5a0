#pragma once
// The on-screen keyboard: letter keys, erase and submit, driving one board's entry operations.

#include <string>
#include <vector>

#include "core/word_board.h"

namespace glimra {

/// Which board a keyboard serves; it names the keyboard in dumps and decides how strictly its labels are read.
enum class KeyboardKind { Daily, Endless, Levels };

class Keyboard : public Behaviour {
public:
    explicit Keyboard(KeyboardKind kind = KeyboardKind::Daily) : kind_(kind) {}

    /// The letter keys, set with the scene; also the keys boards colour and boosters paint.
    std::vector<Ref<Button>> letterButtons;
    /// The board this keyboard drives (empty: presses do nothing); set with the scene.
    Ref<WordBoard> board;
    /// The erase key (empty: the scene has none); hidden with the submit key on a board that takes no entry.
    Ref<GameObject> eraseKey;

    KeyboardKind kind() const { return kind_; }
    /// Types the first character of `letter` on the driven board; empty is ignored.
    void OnKeyPress(const std::string& letter);
    void HandleBackspace();
    void HandleEnter();

    /// "Keyboard", "Keyboardsecond" or "Keyboardthird", as dumps have always named the three.
    const char* TypeName() const override;

protected:
    /// Binds every letter key to OnKeyPress with its own letter, read once.
    void Start() override;

private:
    /// The endless keyboard does not bind a key whose labels are empty (the others read its first label as it is).
    bool RefusesEmptyLabels() const { return kind_ == KeyboardKind::Endless; }

    KeyboardKind kind_;
};

}  // namespace glimra
