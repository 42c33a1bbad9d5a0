#pragma once
// The accessible description of the shown screen: what a screen reader offers a player who cannot see it. Every
// control a press could reach now and every text in sight, named as a player would say them, with its role, its
// state and its place on the canvas; the board's cells with their letters and marks; the keys with their best
// marks. What a panel, a card or an ad covers is left out, as a sighted player cannot see it either. Read from the
// object tree alone, so any front end (the web page's layer, a phone's screen reader) can show it.

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace glimra {

class Engine;
class GameObject;

/// What a scene tells a screen reader about one of its objects when its drawn parts do not say it on their own:
/// a name made from what the object shows now (a calendar day: "14 March, solved, today"; a figure under its
/// caption: "Played: 3"), and, on one option of a set, whether it is the chosen one. Both are asked each time the
/// screen is described, so they say what is shown then.
class AccessibleLabel : public Component {
public:
    /// What the object says instead of the texts it holds, which are not read on their own then; an empty text
    /// leaves the object and what it holds out. Unset: the description names it as ever.
    std::function<std::string()> name;
    /// Set on one option of a set a player picks one of: true while it is the chosen one.
    std::function<bool()> chosen;

    const char* TypeName() const override { return "AccessibleLabel"; }
};

enum class AccessibleRole { Button, Switch, Key, Cell, Text };

/// The role's name as page elements know it ("button", "switch", "key", "cell", "text").
const char* AccessibleRoleName(AccessibleRole role);

struct AccessibleElement {
    AccessibleRole role = AccessibleRole::Text;
    /// The object's path from the top of the tree ("Scene/Canvas/TopBar/SettingsButton"): stable from frame to frame
    /// while the object stays, and unique in one description.
    std::string id;
    /// What a screen reader says: "Settings", "C, right place", "Reveal a letter, 70 coins", "Sound effects".
    std::string name;
    /// The drawn place, canvas units (y up): the lower-left corner and the size.
    struct Bounds {
        float x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    } bounds;
    /// A control a press would reach now (false: shown but not pressable).
    bool enabled = true;
    /// A switch that is on.
    bool checked = false;
    /// One option of a set a player picks one of (a length tab, a theme, a calendar day), and whether it is the
    /// one picked now.
    bool choice = false;
    bool selected = false;
    /// A board cell's row and column, from 0 (-1 for anything else).
    int row = -1;
    int column = -1;
    friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

struct AccessibleScreen {
    /// The scene shown.
    std::string scene;
    /// In screen order: top to bottom, and left to right within a line.
    std::vector<AccessibleElement> elements;
    /// One entry a board row: what a sighted player reads off it once every tile is scored ("Row 2: C right place,
    /// R absent, ..."); empty while it is not.
    std::vector<std::string> scoredRows;
    /// The player's coins as the screen shows them; -1 when it shows none.
    int coins = -1;
    friend bool operator==(const AccessibleScreen&, const AccessibleScreen&) = default;
};

/// Describes what `engine` shows now (the scene and the objects that survive scene loads, in drawing order).
AccessibleScreen DescribeScreen(Engine& engine);
/// The same, written over `screen` (what a caller that describes frame after frame reuses).
void DescribeScreen(Engine& engine, AccessibleScreen& screen);

/// The object an element of the last description stands for: the element `id` names in `engine`'s tree now, or
/// nullptr when there is no such active object.
GameObject* FindAccessibleObject(Engine& engine, const std::string& id);

/// Presses the control `id` names the way a tap at its centre would, through the input of the next frame, so the
/// game's own button acts once (with its sound and tint). False when the id names no control that a press at its
/// centre would reach.
bool ActivateAccessible(Engine& engine, const std::string& id);

/// What a sighted player sees change from `before` to `after`, as sentences for a live region, oldest first: each
/// row scored since, each text that came into sight (a toast, a result card, its answer), and the coins paid or
/// earned. Nothing when the scene changed: the new screen is read as a whole.
std::vector<std::string> Announcements(const AccessibleScreen& before, const AccessibleScreen& after);

/// The description as compact JSON: {"scene", "elements": [{"role", "id", "name", "x", "y", "w", "h", "enabled",
/// "checked", "selected", "row", "column"}], "announcements": [...]} (canvas units, y up; checked only for
/// switches, selected only for choices, row and column only for cells).
std::string AccessibleScreenJson(const AccessibleScreen& screen, const std::vector<std::string>& announcements);

/// What a front end that shows `before` needs to show `after`: when both list the same elements in the same order
/// (ids and roles), only the elements that changed, {"scene", "changed": [elements as above], "announcements"};
/// otherwise the whole of `after` as AccessibleScreenJson.
std::string AccessibleChangesJson(const AccessibleScreen& before, const AccessibleScreen& after,
                                  const std::vector<std::string>& announcements);

/// Follows the shown screen frame after frame for a front end: Update describes the screen and answers whether the
/// description changed since the last call, and with it what to announce.
class AccessibleScreenTracker {
public:
    /// Describes `engine`'s screen; true when it differs from the last description (the first always does).
    bool Update(Engine& engine);
    const AccessibleScreen& screen() const { return screen_; }
    /// What changed with the last Update that returned true.
    const std::vector<std::string>& announcements() const { return announcements_; }
    /// What to hand the front end after the last Update that returned true: the first description whole, and then
    /// what changed since the one before (AccessibleChangesJson).
    const std::string& Json() const { return message_; }

private:
    AccessibleScreen screen_;
    AccessibleScreen next_;  // the description being made, kept for its room
    std::vector<std::string> announcements_;
    std::string message_;
    bool described_ = false;
};

}  // namespace glimra
