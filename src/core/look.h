#pragma once
// The game's look: a light or a dark palette, with the marks in green and amber or, for players who need more
// contrast, in orange and blue. Colours are given by the role they play (ink, surface, accent, a mark...); the
// current palette says what each role looks like. A graphic painted with a role keeps it, and a change of look
// re-colours every live screen at once, with nothing rebuilt.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_settings.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace glimra {

/// A look, resolved: which palette and which marks.
struct Look {
    bool dark = false;
    bool highContrast = false;
    bool operator==(const Look&) const = default;
};

/// The part a colour plays on screen. Each palette gives every role one colour.
enum class Role : uint8_t {
    Ink,                 ///< text on surfaces and on the sky
    MutedInk,            ///< secondary text
    SkyTop,              ///< the background gradient
    SkyBottom,           ///<
    MenuSkyBottom,       ///< the lower end of the menu's and the splash's sky
    Surface,             ///< cards, top-bar buttons, keys at rest, unplayed days
    SoftSurface,         ///< close buttons, icon wells, the ad slot
    KeyFace,             ///< a letter key at rest, and the erase key
    CellShade,           ///< the cells behind the month's days
    Track,               ///< the year calendar's bars
    Accent,              ///< the input position, ENTER, the main buttons
    AccentInk,           ///< text in the accent colour (titles, links) on the sky and on cards
    OnAccent,            ///< captions and icons on the accent and the marks' buttons
    IconWell,            ///< the soft disc behind an icon on a coloured button
    CoinGold,            ///<
    RemoveRed,           ///<
    ModeGreen,           ///< the endless mode's button
    ModeAmber,           ///< the level mode's button
    InkOnBright,         ///< text that stays dark on bright fills (the level mode's button) in every look
    Pill,                ///< the invalid-word message
    Veil,                ///< behind a card over a screen
    ConsentVeil,         ///< behind the consent card
    ToastCard,           ///< the toast's card (its text colours are fixed by kind)
    AuraGlow,            ///< the menu's wandering light
    EmptyOutline,        ///< an empty tile
    OccupiedOutline,     ///< a typed tile
    OccupiedKey,         ///< a key's colour for a typed tile (never shown on a key)
    InputKey,            ///< a key's colour for the input position (never shown on a key)
    Correct,             ///< the right letter in the right place: tiles, keys, the fail panel's letters
    CorrectInk,          ///< text in the right-place colour on a card (the answer of a won game)
    WrongSpot,           ///< a letter of the word in another place: tiles
    WrongSpotKey,        ///< the same on keys, whose labels are white
    Incorrect,           ///< a letter not in the word
    IncorrectKey,        ///< the same on keys
    TileInkOnCorrect,    ///< the letter on a right-place tile
    TileInkOnWrongSpot,  ///< the letter on a wrong-place tile
    MarkBorder,          ///< the ring that tells a right-place tile apart without its colour (high contrast)
    DaySolved,           ///< the calendar's days by their progress
    DayStarted,          ///<
    DayMissed,           ///<
    DayUnplayed,         ///< a day not played yet (it tints the cell's shade)
    DayInk,              ///< the number of a day that can be chosen
    DayMarkInk,          ///< the glyph of a day's progress
    DayFutureInk,        ///< the number of a day still to come
    Count
};

/// A colour by its role, or a fixed colour that no look changes.
struct Paint {
    constexpr Paint(Role r) : role(r) {}
    constexpr Paint(Color c) : fixed(c) {}
    /// What the paint looks like in the current look.
    Color Get() const;
    operator Color() const { return Get(); }
    bool themed() const { return role != Role::Count; }

    Role role = Role::Count;
    Color fixed;
};

/// The look every screen builds in now (light, normal marks until ApplyStoredLook says otherwise). Each engine
/// starts with its own.
Look CurrentLook();
/// The colour of `role` in `look`.
Color ColorOf(Role role, Look look);
/// The colour of every role in `look`: the light palette, the dark one, and their high-contrast marks.
const std::array<Color, static_cast<size_t>(Role::Count)>& PaletteOf(Look look);
inline Color ColorOf(Role role) { return ColorOf(role, CurrentLook()); }

/// What the store asks for, "as the system" answered by the device.
Look StoredLook();
/// Reads the stored theme and high-contrast setting, resolves "as the system", and re-colours every live screen,
/// panel, toast and ad frame at once. Call it at start-up before the first scene and whenever the settings change.
void ApplyStoredLook();
/// Makes `look` current and re-colours everything painted with a role (nothing when the look is unchanged).
void ApplyLook(Look look);

/// What carries roles on one object: the paints of its graphics, of its materials' colours and of sprites, and the
/// restylers of components that colour themselves (a board's tiles and keys, a background's gradients), run after
/// every role has its new colour.
class Themed : public Component {
public:
    const char* TypeName() const override { return "Themed"; }

    struct GraphicPaint {
        Ref<Graphic> graphic;
        Role role;
    };
    struct MaterialPaint {
        std::shared_ptr<Material> material;
        std::string property;
        Role role;
    };
    struct SpritePaint {
        std::shared_ptr<Sprite> sprite;
        Role role;
    };
    std::vector<GraphicPaint> graphics;
    std::vector<MaterialPaint> materials;
    std::vector<SpritePaint> sprites;
    /// Called with the look left and the look taken.
    std::vector<std::function<void(Look from, Look to)>> restylers;
};

/// The Themed component of `obj`, added when it has none.
Themed* ThemedOf(GameObject* obj);
/// Colours `graphic` with `paint` now and, for a role, again on every change of look; a fixed paint ends the
/// role it had. Every colour a screen gives a graphic that may have a role goes through here.
void SetPaint(Graphic* graphic, Paint paint);
/// Sets the colour property `property` of `material` (on `owner`'s object) to `paint`, kept by role.
void SetPaint(GameObject* owner, const std::shared_ptr<Material>& material, const std::string& property, Paint paint);
/// `owner` now draws with `to`, a copy of `from`: its colours painted by role follow the look there.
void MovePaints(GameObject* owner, const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to);
/// Colours `sprite` (shown by `owner`'s object) with `paint`, kept by role.
void SetPaint(GameObject* owner, const std::shared_ptr<Sprite>& sprite, Paint paint);
// The engine's builders (platform/widgets.h), for a paint: they keep its role.
Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Paint paint, bool catchesHits = false);
template <class L>
L* AddLabel(GameObject* obj, std::string text, float fontSize, Paint paint, bool bold,
            TextAlign align = TextAlign::Center) {
    L* label = AddLabel<L>(obj, std::move(text), fontSize, paint.Get(), bold, align);
    SetPaint(label, paint);
    return label;
}
inline Text* AddText(GameObject* obj, std::string text, float fontSize, Paint paint, bool bold,
                     TextAlign align = TextAlign::Center) {
    return AddLabel<Text>(obj, std::move(text), fontSize, paint, bold, align);
}

/// Runs `restyle` on every change of look for as long as `owner` lives.
void OnLookChange(GameObject* owner, std::function<void(Look from, Look to)> restyle);
/// Called after every change of look, with the look taken: for what lives outside the object tree's game side (the
/// simulated ad network's frames).
extern std::function<void(Look)> onLookApplied;

}  // namespace glimra
