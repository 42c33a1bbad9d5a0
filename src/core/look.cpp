#include "core/look.h"

#include <algorithm>

#include "core/player_settings.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace glimra {

// ---- palette ----

namespace {

using Palette = std::array<Color, static_cast<size_t>(Role::Count)>;

void Put(Palette& p, Role role, Color c) { p[static_cast<size_t>(role)] = c; }

Palette LightPalette() {
    Palette p{};
    Put(p, Role::Ink, Color::Hex(0x1F2430));
    Put(p, Role::MutedInk, Color::Hex(0x5C6473));
    Put(p, Role::SkyTop, Color::Hex(0xF3F5FB));
    Put(p, Role::SkyBottom, Color::Hex(0xD9E1F0));
    Put(p, Role::MenuSkyBottom, Color::Hex(0xD6DEF5));
    Put(p, Role::Surface, Color::Hex(0xFFFFFF));
    Put(p, Role::SoftSurface, Color::Hex(0xEDF0F6));
    Put(p, Role::CellShade, Color::Hex(0xF1F3F8));
    Put(p, Role::Track, Color::Hex(0xC9D1E0));
    // Deep enough for white captions at 4.5:1.
    Put(p, Role::Accent, Color::Hex(0x4263EB));
    Put(p, Role::AccentInk, Color::Hex(0x4263EB));
    Put(p, Role::OnAccent, Color::White());
    Put(p, Role::IconWell, Color(1, 1, 1, 0.22f));
    Put(p, Role::CoinGold, Color::Hex(0xF0B429));
    Put(p, Role::RemoveRed, Color::Hex(0xE0605A));
    Put(p, Role::ModeGreen, Color::Hex(0x25803F));
    Put(p, Role::ModeAmber, Color::Hex(0xF2C037));
    Put(p, Role::InkOnBright, Color::Hex(0x1F2430));
    Put(p, Role::Pill, Color::Hex(0x262B36));
    Put(p, Role::Veil, Color::Hex(0x1F2430, 0.45f));
    Put(p, Role::ConsentVeil, Color::Hex(0x0B0E14, 0.6f));
    // Nearly opaque and nearly black, so that even the red of an error reads on it at 4.5:1 over a white screen.
    Put(p, Role::ToastCard, Color::Hex(0x0B0D12, 0.98f));
    Put(p, Role::AuraGlow, Color(1, 1, 1, 0.35f));
    Put(p, Role::EmptyOutline, Color::Hex(0xB4BBC8));
    Put(p, Role::OccupiedOutline, Color::Hex(0x7D8596));
    Put(p, Role::OccupiedKey, Color::Hex(0xE4E8EF));
    Put(p, Role::InputKey, Color::Hex(0xDCE3FD));
    Put(p, Role::Correct, Color::Hex(0x237A40));
    Put(p, Role::CorrectInk, Color::Hex(0x237A40));
    Put(p, Role::WrongSpot, Color::Hex(0xF2C037));
    Put(p, Role::WrongSpotKey, Color::Hex(0xE2A62A));
    Put(p, Role::Incorrect, Color::Hex(0x4A4F59));
    Put(p, Role::IncorrectKey, Color::Hex(0x4A4F59));
    Put(p, Role::KeyFace, Color::Hex(0xFFFFFF));
    Put(p, Role::TileInkOnCorrect, Color::White());
    Put(p, Role::TileInkOnWrongSpot, Color::Hex(0x1F2430));
    Put(p, Role::MarkBorder, Color::Clear());
    Put(p, Role::DaySolved, Color::Hex(0x5CB87A));
    Put(p, Role::DayStarted, Color::Hex(0xF2C037));
    Put(p, Role::DayMissed, Color::Hex(0xE8756E));  // light enough for its dark cross at 4.5:1
    Put(p, Role::DayUnplayed, Color(1, 1, 1, 1));
    Put(p, Role::DayInk, Color::Black());
    Put(p, Role::DayMarkInk, Color::Hex(0x1F2430));
    Put(p, Role::DayFutureInk, Color(0.5f, 0.5f, 0.5f, 1));
    return p;
}

// Dark surfaces under light ink; the marks keep their lightness order, and every text keeps 4.5:1 on what it sits on.
Palette DarkPalette() {
    Palette p = LightPalette();
    Put(p, Role::Ink, Color::Hex(0xE8EBF2));
    Put(p, Role::MutedInk, Color::Hex(0xA3ABBA));
    Put(p, Role::SkyTop, Color::Hex(0x1A1F29));
    Put(p, Role::SkyBottom, Color::Hex(0x0F1218));
    Put(p, Role::MenuSkyBottom, Color::Hex(0x11151C));
    Put(p, Role::Surface, Color::Hex(0x262C38));
    Put(p, Role::SoftSurface, Color::Hex(0x323947));
    Put(p, Role::Track, Color::Hex(0x3A4252));
    Put(p, Role::Accent, Color::Hex(0x3A58D6));
    Put(p, Role::AccentInk, Color::Hex(0x8FA6FF));
    Put(p, Role::IconWell, Color(1, 1, 1, 0.16f));
    Put(p, Role::ModeGreen, Color::Hex(0x1F6E3A));
    Put(p, Role::Pill, Color::Hex(0x3A4254));
    Put(p, Role::Veil, Color::Hex(0x000000, 0.6f));
    Put(p, Role::ConsentVeil, Color::Hex(0x000000, 0.7f));
    Put(p, Role::ToastCard, Color::Hex(0x050608, 0.96f));
    Put(p, Role::AuraGlow, Color(0.55f, 0.65f, 1, 0.12f));
    Put(p, Role::EmptyOutline, Color::Hex(0x4A5263));
    Put(p, Role::OccupiedOutline, Color::Hex(0x8A93A6));
    Put(p, Role::OccupiedKey, Color::Hex(0x3A4252));
    Put(p, Role::InputKey, Color::Hex(0x2E3C6E));
    Put(p, Role::CorrectInk, Color::Hex(0x5CB87A));
    Put(p, Role::Incorrect, Color::Hex(0x3A3F48));
    // Keys at rest are lighter than the surfaces, so that an absent letter's key can recede below them.
    Put(p, Role::KeyFace, Color::Hex(0x3A4150));
    Put(p, Role::IncorrectKey, Color::Hex(0x1A1D23));
    Put(p, Role::DaySolved, Color::Hex(0x2A7446));
    Put(p, Role::DayStarted, Color::Hex(0x8A6410));
    Put(p, Role::DayMissed, Color::Hex(0xA3393A));
    // The shade a day's colour tints is light here, so the dark days keep their own colours.
    Put(p, Role::CellShade, Color::Hex(0xF4F6FA));
    Put(p, Role::DayUnplayed, Color::Hex(0x363E4E));
    Put(p, Role::DayInk, Color::White());
    Put(p, Role::DayMarkInk, Color::White());
    Put(p, Role::DayFutureInk, Color::Hex(0x7D8596));
    return p;
}

// High-contrast marks: right place orange, wrong place blue, told apart by lightness too, and the right-place tile
// ringed so that the board reads without its colours.
void HighContrastMarks(Palette& p, bool dark) {
    Put(p, Role::Correct, Color::Hex(0xB5500F));
    Put(p, Role::CorrectInk, dark ? Color::Hex(0xF08A4B) : Color::Hex(0xA94A0C));
    Put(p, Role::WrongSpot, Color::Hex(0x85C0F9));
    Put(p, Role::WrongSpotKey, Color::Hex(0x85C0F9));
    Put(p, Role::TileInkOnWrongSpot, Color::Hex(0x1F2430));
    Put(p, Role::MarkBorder, dark ? Color::Hex(0xF4F6FA) : Color::Hex(0x1F2430));
    Put(p, Role::DaySolved, dark ? Color::Hex(0xB4530F) : Color::Hex(0xF7A35C));
    Put(p, Role::DayStarted, dark ? Color::Hex(0x2F6DB5) : Color::Hex(0x85C0F9));
}

}  // namespace

const std::array<Color, static_cast<size_t>(Role::Count)>& PaletteOf(Look look) {
    static const Palette palettes[4] = {
        LightPalette(),
        DarkPalette(),
        [] {
            Palette p = LightPalette();
            HighContrastMarks(p, false);
            return p;
        }(),
        [] {
            Palette p = DarkPalette();
            HighContrastMarks(p, true);
            return p;
        }(),
    };
    return palettes[(look.dark ? 1 : 0) + (look.highContrast ? 2 : 0)];
}

std::function<void(Look)> onLookApplied;

namespace {

// The look of the engine whose persistent root this is: a new engine (each test has its own) starts light again.
struct CurrentState {
    Ref<GameObject> owner;
    Look look;
};
CurrentState& State() {
    static CurrentState state;
    GameObject* root = Engine::Current().persistentRoot();
    if (state.owner.get() != root) {
        state.owner = root;
        state.look = Look{};
    }
    return state;
}

// `now` (what the graphic shows, perhaps mid-fade) moved from role colour `from` to `to`: the new colour, with the
// share of its alpha that a fade has taken kept.
Color Moved(Color now, Color from, Color to) {
    // A role alpha of 0.8 caught mid-fade at 0.4 and moving to 0.6 gives 0.4 * 0.6 / 0.8 = 0.3. A
    // `from` alpha of 0 has no share to keep and cannot be divided by, so the new colour is taken
    // whole.
    if (from.a > 0) to.a = std::clamp(now.a * to.a / from.a, 0.0f, 1.0f);
    return to;
}

void Collect(GameObject* root, std::vector<Themed*>& all) {
    if (!root) return;
    for (Themed* t : root->GetComponentsInChildren<Themed>(true)) all.push_back(t);
}

}  // namespace

Color Paint::Get() const { return themed() ? ColorOf(role) : fixed; }

Look CurrentLook() { return State().look; }

Color ColorOf(Role role, Look look) { return PaletteOf(look)[static_cast<size_t>(role)]; }

Look StoredLook() {
    // The stored theme (player_settings.h) resolved: as the system asks, unless the player chose.
    const PlayerSettings settings = ReadPlayerSettings(engine().prefs(), DeviceSystemPreferences());
    Look look;
    look.dark =
        settings.theme == ThemeChoice::System ? engine().app().PrefersDarkTheme() : settings.theme == ThemeChoice::Dark;
    look.highContrast = settings.highContrast;
    return look;
}

void ApplyStoredLook() { ApplyLook(StoredLook()); }

void ApplyLook(Look to) {
    CurrentState& state = State();
    const Look from = state.look;
    if (from == to) return;
    // Set before any colouring, so that a restyler asking for the current look, or painting with a
    // role, gets the new one.
    state.look = to;

    Engine& e = engine();
    std::vector<Themed*> all;
    Collect(e.sceneRoot(), all);
    Collect(e.persistentRoot(), all);
    // Every role first, then the components that colour themselves: they may paint over a role (a key's mark over
    // its resting colour).
    for (Themed* t : all) {
        auto& graphics = t->graphics;
        // Entries whose graphic is gone are dropped first, because the loop below dereferences
        // each one unchecked.
        graphics.erase(std::remove_if(graphics.begin(), graphics.end(), [](const auto& p) { return !p.graphic; }),
                       graphics.end());
        for (const auto& p : graphics) {
            Graphic* g = p.graphic.get();
            g->color = Moved(g->color, ColorOf(p.role, from), ColorOf(p.role, to));
        }
        for (const auto& p : t->materials)
            p.material->SetColor(p.property,
                                 Moved(p.material->GetColor(p.property), ColorOf(p.role, from), ColorOf(p.role, to)));
        for (const auto& p : t->sprites)
            p.sprite->color = Moved(p.sprite->color, ColorOf(p.role, from), ColorOf(p.role, to));
    }
    for (Themed* t : all) {
        const auto restylers = t->restylers;  // a restyler may add another
        for (const auto& restyle : restylers) restyle(from, to);
    }
    if (onLookApplied) onLookApplied(to);
}

Themed* ThemedOf(GameObject* obj) {
    if (Themed* t = obj->GetComponent<Themed>()) return t;
    return obj->AddComponent<Themed>();
}

void SetPaint(Graphic* graphic, Paint paint) {
    if (!graphic) return;
    graphic->color = paint.Get();
    GameObject* obj = graphic->gameObject();
    // A fixed paint only looks for an existing Themed, so plain colours add no component.
    Themed* t = paint.themed() ? ThemedOf(obj) : obj->GetComponent<Themed>();
    if (!t) return;
    auto& list = t->graphics;
    auto it = std::find_if(list.begin(), list.end(), [graphic](const auto& p) { return p.graphic.get() == graphic; });
    if (!paint.themed()) {
        // If the entry stayed, the next change of look would overwrite the fixed colour.
        if (it != list.end()) list.erase(it);
    } else if (it != list.end()) {
        // One entry per graphic: with a second, a single change of look would move the same colour
        // twice.
        it->role = paint.role;
    } else {
        list.push_back({graphic, paint.role});
    }
}

Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Paint paint, bool catchesHits) {
    // Passing a Color picks the engine's AddImage instead of calling this overload again; the
    // SetPaint after it records the role.
    Image* image = AddImage(obj, std::move(sprite), paint.Get(), catchesHits);
    SetPaint(image, paint);
    return image;
}

void SetPaint(GameObject* owner, const std::shared_ptr<Material>& material, const std::string& property, Paint paint) {
    if (!material) return;
    material->SetColor(property, paint.Get());
    if (!owner || !paint.themed()) return;
    auto& list = ThemedOf(owner)->materials;
    // Matched by material and property together, since one material can carry several painted
    // colours.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.material == material && p.property == property; });
    if (it != list.end())
        it->role = paint.role;
    else
        list.push_back({material, property, paint.role});
}

void MovePaints(GameObject* owner, const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to) {
    if (!owner || !from || !to) return;
    // Only the entries are redirected and no colour is written, so `to` must already show the
    // current look; the next change starts from the colours it holds.
    if (Themed* t = owner->GetComponent<Themed>())
        for (auto& p : t->materials)
            if (p.material == from) p.material = to;
}

void SetPaint(GameObject* owner, const std::shared_ptr<Sprite>& sprite, Paint paint) {
    if (!sprite) return;
    sprite->color = paint.Get();
    if (!owner || !paint.themed()) return;
    auto& list = ThemedOf(owner)->sprites;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.sprite == sprite; });
    if (it != list.end())
        it->role = paint.role;
    else
        list.push_back({sprite, paint.role});
}

void OnLookChange(GameObject* owner, std::function<void(Look from, Look to)> restyle) {
    // An empty function is turned away here because ApplyLook calls each restyler without a check.
    if (owner && restyle) ThemedOf(owner)->restylers.push_back(std::move(restyle));
}

}  // namespace glimra
