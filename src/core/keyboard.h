#pragma once
// The on-screen keyboards: letter keys, erase and submit, driving one board's entry operations.

#include <string>
#include <vector>

#include "core/word_board.h"

namespace glimra {

/// What the three keyboards share; each kind differs only in its board and in how strictly it reads labels.
class KeyboardBase : public Behaviour {
public:
    /// The letter keys, set with the scene; also the keys boards colour and boosters paint.
    std::vector<Ref<Button>> letterButtons;

    /// Types the first character of `letter` on the driven board; empty is ignored.
    void OnKeyPress(const std::string& letter);
    void HandleBackspace();
    void HandleEnter();

protected:
    /// `refusesEmptyLabels`: a key whose labels are empty is not bound (otherwise its first label is read as it is).
    explicit KeyboardBase(bool refusesEmptyLabels = false) : refusesEmptyLabels_(refusesEmptyLabels) {}
    /// The board this keyboard drives (empty: presses do nothing).
    virtual WordBoard* DrivenBoard() const = 0;
    /// Binds every letter key to OnKeyPress with its own letter, read once.
    void Start() override;

private:
    const bool refusesEmptyLabels_;
};

/// The daily board's keyboard.
class Keyboard : public KeyboardBase {
public:
    static Ref<Keyboard> instance;
    Ref<WordBoard> board;
    const char* TypeName() const override { return "Keyboard"; }

protected:
    void Awake() override;
    WordBoard* DrivenBoard() const override { return board.get(); }
};

/// The endless board's keyboard: it refuses keys whose label is empty.
class Keyboardsecond : public KeyboardBase {
public:
    Keyboardsecond() : KeyboardBase(true) {}
    static Ref<Keyboardsecond> instance;
    /// The endless board to drive; set with the scene.
    Ref<WordBoard> board2;
    const char* TypeName() const override { return "Keyboardsecond"; }

protected:
    void Awake() override;
    WordBoard* DrivenBoard() const override { return board2.get(); }
};

/// The level board's keyboard.
class Keyboardthird : public KeyboardBase {
public:
    static Ref<Keyboardthird> instance;
    /// The level board to drive; set with the scene.
    Ref<WordBoard> board;
    const char* TypeName() const override { return "Keyboardthird"; }

protected:
    void Awake() override;
    WordBoard* DrivenBoard() const override { return board.get(); }
};

}  // namespace glimra
