/*
 * Turns the live object tree, clocks and stored preferences into one JSON value and writes it out
 * as text. WriteDump asks DumpEngine for the whole state, DumpEngine hands each root to
 * DumpObject, and that recurses through the children, passing components to DumpComponent. Numbers
 * taken from the tree and colours go through the small helpers at the top, which fix their
 * precision and form. No state is kept between calls, so each dump walks the tree afresh.
 */
#include "platform/dump.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using nlohmann::json;

// Rounded so that float noise (0.1f printed as 0.10000000149) does not make equal states dump differently.
double Round(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // A tiny negative such as -0.0004 rounds to -0.0, which compares equal to 0 and is replaced by
    // plain 0.0.
    return r == 0 ? 0.0 : r;  // no "-0.0"
}
json Pair(Vec2 v) { return json::array({Round(v.x), Round(v.y)}); }
json Triple(Vec3 v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }

std::string Hex(Color c) {
    // Clamping keeps each channel to two hex digits: 1.2 gives FF rather than a third digit.
    // Halves round away from zero, so 0.5 becomes 127.5, then 128, printed as 80.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

json DumpMaterial(const Material& m) {
    json out = {{"shader", m.shader}};
    // Properties sit beside "shader" in one flat object, so if two maps share a name, the later
    // loop's value replaces the earlier one.
    for (const auto& [k, v] : m.colors) out[k] = Hex(v);
    for (const auto& [k, v] : m.vectors) out[k] = Triple(v);
    for (const auto& [k, v] : m.floats) out[k] = Round(v);
    for (const auto& [k, v] : m.textures) out[k] = v;
    return out;
}

// The casts are independent tests, not alternatives: a component gathers the fields of every type
// it matches.
json DumpComponent(const Component& c) {
    json out = json::object();
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) out["enabled"] = b->enabled();
    if (auto* g = dynamic_cast<const Graphic*>(&c)) {
        out["color"] = Hex(g->color);
        out["raycastTarget"] = g->raycastTarget;
    }
    if (auto* img = dynamic_cast<const Image*>(&c)) {
        // Both arms are wrapped in json because the conditional needs a common type; a missing
        // sprite shows as null, so the key is present either way.
        out["sprite"] = img->sprite ? json(img->sprite->name) : json(nullptr);
        out["fillAmount"] = Round(img->fillAmount);
        out["material"] = img->material ? DumpMaterial(*img->material) : json(nullptr);
    }
    if (auto* label = dynamic_cast<const Label*>(&c)) {
        out["text"] = label->text;
        out["fontSize"] = Round(label->fontSize);
    }
    if (auto* button = dynamic_cast<const Button*>(&c)) {
        out["interactable"] = button->interactable;
        out["isInteractable"] = button->IsInteractable();
    }
    if (auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
        out["alpha"] = Round(group->alpha);
        out["interactable"] = group->interactable;
        out["blocksRaycasts"] = group->blocksRaycasts;
    }
    // Runs last, so it receives the object with the common fields already filled in.
    c.DumpFields(out);
    return out;
}

}  // namespace

json DumpObject(const GameObject& obj) {
    const RectTransform& rt = *obj.transform();
    json out = {
        {"name", obj.name},
        {"path", obj.Path()},
        {"active", obj.activeSelf()},
        {"activeInHierarchy", obj.activeInHierarchy()},
        {"anchoredPosition", Pair(rt.anchoredPosition)},
        {"size", Pair(rt.Size())},
        {"scale", Triple(rt.localScale)},
        {"rotation", Round(rt.localEulerAngles.z)},
        {"worldCenter", Pair(WorldCenter(&obj))},
    };
    json components = json::object();
    for (const auto& c : obj.components()) {
        // The rect transform is always there; its values are the object's own fields above.
        if (!c->IsAlive() || c.get() == obj.transform()) continue;
        std::string key = c->TypeName();
        // Probes for the first free suffix: three components of one type named Image become
        // "Image", "Image#2" and "Image#3", in component order.
        for (int n = 2; components.contains(key); ++n) key = fmt::format("{}#{}", c->TypeName(), n);
        components[key] = DumpComponent(*c);
    }
    out["components"] = std::move(components);
    json children = json::array();
    // Destroyed children stay in the list until the engine releases them at the end of the frame,
    // so they are filtered here; inactive ones are kept.
    for (const auto& ch : obj.children())
        if (ch->IsAlive()) children.push_back(DumpObject(*ch));
    out["children"] = std::move(children);
    return out;
}

json DumpEngine(Engine& engine) {
    const Clock& clock = engine.time();
    json prefs = json::object();
    // The visitor stores each value under its own type, so numbers and strings remain distinct in
    // the JSON.
    for (const auto& [key, value] : engine.prefs().All())
        std::visit([&, &k = key](const auto& v) { prefs[k] = v; }, value);
    json objects = json::array();
    for (const GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
        if (root) objects.push_back(DumpObject(*root));
    return {
        {"scene", engine.activeScene()},
        {"time",
         {{"time", Round(clock.time)},
          {"unscaledTime", Round(clock.unscaledTime)},
          {"timeScale", Round(clock.timeScale)},
          {"frameCount", clock.frameCount}}},
        {"objects", std::move(objects)},
        {"prefs", std::move(prefs)},
    };
}

bool WriteDump(Engine& engine, const std::string& path, std::string* error) {
    // The text is complete before the file is opened, since opening with "wb" empties an existing
    // one.
    const std::string text = DumpJson(DumpEngine(engine), 2) + '\n';
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        if (error) *error = fmt::format("cannot write the file: {}", std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace glimra
