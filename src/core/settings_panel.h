#pragma once
// The settings panel every scene can add: sound effects, music, theme, high-contrast marks, hard mode and reduced
// motion, one row each, stored as the player changes them (core/player_settings.h) and applied at once.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_settings.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

/// What recolours the game after the theme or the high-contrast marks changed; ApplyStoredLook unless replaced
/// (tests count the calls).
std::function<void()>& LookApplier();

class SettingsPanel : public Behaviour {
public:
    /// Told of each change after it is stored: the key that changed.
    std::function<void(std::string_view key)> changed;
    /// What the panel covers: it takes no presses while the panel shows (none: nothing to block).
    Ref<CanvasGroup> behind;

    /// The on/off buttons, each named after its key, and the three theme buttons (Light, Dark, System).
    std::vector<Ref<Button>> switches;
    Ref<Button> themeButtons[3];

    /// Shows the panel above everything else of its parent, its rows as stored.
    void Open();
    void Close();
    /// Turns the on/off setting of `key` over, stores it and applies it.
    void Toggle(std::string_view key);
    /// Stores and applies `theme`.
    void ChooseTheme(ThemeChoice theme);
    /// Makes every row show the stored value.
    void Refresh();

    const char* TypeName() const override { return "SettingsPanel"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    /// However the panel comes to show, what it covers stops taking presses, and takes them again once it hides.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(std::string_view key);
    /// Whether `behind` took presses when the panel opened; empty while it is closed.
    std::optional<bool> behindTook_;
};

/// Where a row of the settings list stands: in the upper group, `index` rows from the top, or in the lower group,
/// `index` rows from the bottom of the list.
class SettingsRowPlace : public Component {
public:
    struct Place {
        bool top = true;
        int index = 0;
    };
    Place place;
    const char* TypeName() const override { return "SettingsRowPlace"; }
};

namespace kit {

/// The hidden panel "SettingsPanel" over the whole of `parent` (an object stretched over the canvas): a veil that
/// takes every press and a card listing the settings, one row each, a row's explanation under its switch. Its close
/// button is "CloseSettings"; back closes it. While it shows, `behind` (the screen it covers, when given) takes no
/// presses.
SettingsPanel* AddSettingsPanel(GameObject* parent, CanvasGroup* behind = nullptr,
                                std::function<void(std::string_view key)> changed = {});
/// A round button "SettingsButton" (`size` across) that opens `panel`.
Button* AddSettingsButton(GameObject* parent, SettingsPanel* panel, Vec2 anchor, float size, Vec2 offset);

}  // namespace kit

}  // namespace glimra
