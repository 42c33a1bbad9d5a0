#include "core/look.h"

#include <algorithm>

#include "core/player_settings.h"
#include "core/scene_kit.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace glimra {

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

Color ColorOf(Role role, Look look) { return kit::PaletteOf(look)[static_cast<size_t>(role)]; }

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
    state.look = to;

    Engine& e = engine();
    std::vector<Themed*> all;
    Collect(e.sceneRoot(), all);
    Collect(e.persistentRoot(), all);
    // Every role first, then the components that colour themselves: they may paint over a role (a key's mark over
    // its resting colour).
    for (Themed* t : all) {
        auto& graphics = t->graphics;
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
    Themed* t = paint.themed() ? ThemedOf(obj) : obj->GetComponent<Themed>();
    if (!t) return;
    auto& list = t->graphics;
    auto it = std::find_if(list.begin(), list.end(), [graphic](const auto& p) { return p.graphic.get() == graphic; });
    if (!paint.themed()) {
        if (it != list.end()) list.erase(it);
    } else if (it != list.end()) {
        it->role = paint.role;
    } else {
        list.push_back({graphic, paint.role});
    }
}

Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Paint paint, bool catchesHits) {
    Image* image = AddImage(obj, std::move(sprite), paint.Get(), catchesHits);
    SetPaint(image, paint);
    return image;
}

void SetPaint(GameObject* owner, const std::shared_ptr<Material>& material, const std::string& property, Paint paint) {
    if (!material) return;
    material->SetColor(property, paint.Get());
    if (!owner || !paint.themed()) return;
    auto& list = ThemedOf(owner)->materials;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& p) { return p.material == material && p.property == property; });
    if (it != list.end())
        it->role = paint.role;
    else
        list.push_back({material, property, paint.role});
}

void MovePaints(GameObject* owner, const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to) {
    if (!owner || !from || !to) return;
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
    if (owner && restyle) ThemedOf(owner)->restylers.push_back(std::move(restyle));
}

}  // namespace glimra
