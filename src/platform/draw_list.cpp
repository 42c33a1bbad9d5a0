/*
 * Turns the live object tree into a flat list of draw items and a hash of how that list looks. A
 * depth-first walk carries the world map, the group opacity and the clip rectangle down the tree,
 * and adds one item for each image or label that can show. Items come out parent before child, so
 * later ones belong on top. The list passed in is also the storage: its old items are overwritten
 * in place, the surplus is cut off once both roots are walked, and only then is the hash taken.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/shading.h"

namespace glimra {

namespace {

// Passed down the walk by value, so a mask narrows the clip for its own subtree and leaves its
// siblings' clip alone. The bounds count only while `on` is set.
struct Clip {
    bool on = false;
    Vec2 min, max;
};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Starts from a blank record, since `out` may still hold the material of the item's previous use;
// a null material leaves it blank.
void ResolveMaterial(const Material* m, DrawMaterial& out) {
    out = DrawMaterial{};
    if (!m) return;
    out.shader = m->shader;
    m->ReadColorish("_Color", &out.color);
    bool top = m->ReadColorish("_GradientTop", &out.gradientTop);
    bool bottom = m->ReadColorish("_GradientBottom", &out.gradientBottom);
    out.hasGradient = top || bottom;
    // With one end given, the other copies it, so the gradient is one flat colour instead of
    // fading to a default.
    if (top && !bottom) out.gradientBottom = out.gradientTop;
    if (bottom && !top) out.gradientTop = out.gradientBottom;
    out.customTime = m->GetFloat("_CustomTime", 0);
    // The position may be stored as a vector or as a colour; the vector wins, and a colour gives
    // its red and green as x and y.
    if (auto it = m->vectors.find("_AuraPos"); it != m->vectors.end()) {
        out.auraPos = {it->second.x, it->second.y};
    } else if (auto c = m->colors.find("_AuraPos"); c != m->colors.end()) {
        out.auraPos = {c->second.r, c->second.g};
    }
}

class Builder {
public:
    explicit Builder(DrawList& out) : out_(out) {}

    void Walk(const GameObject* obj, const Affine& parentWorld, bool hasParent, float parentAlpha, Clip clip) {
        if (!obj->IsAlive() || !obj->activeSelf()) return;
        const Affine local = LocalMatrix(obj);
        const Affine world = hasParent ? parentWorld * local : local;
        float alpha = parentAlpha;
        if (obj->MayHave(kKindCanvasGroup))
            if (auto* g = obj->GetComponent<CanvasGroup>()) alpha *= g->alpha;

        // A fully transparent group hides its whole subtree, whatever the children's own colours.
        if (alpha > 0 && !world.Singular()) {
            for (auto& c : obj->components()) {
                if (!c->IsAlive()) continue;
                if (auto* img = dynamic_cast<const Image*>(c.get())) {
                    if (img->enabled()) EmitImage(*obj, *img, world, alpha, clip);
                } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
                    if (label->enabled()) EmitLabel(*obj, *label, world, alpha, clip);
                }
            }
        }
        if (alpha <= 0) return;

        if (obj->MayHave(kKindRectMask) && obj->GetComponent<RectMask>()) {
            Vec2 s = obj->transform()->Size();
            // The clip is the upright box around the mask's four mapped corners, so a turned mask
            // clips loosely: a 100 by 100 square at 45 degrees gives a box about 141 wide. The
            // object's own graphics were emitted above and keep the outer clip.
            std::array<Vec2, 4> c{world.Apply({0, 0}), world.Apply({s.x, 0}), world.Apply(s), world.Apply({0, s.y})};
            Vec2 lo = c[0], hi = c[0];
            for (Vec2 p : c) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            // Nested masks intersect: an outer x range of 0..100 and an inner one of 60..150 leave
            // 60..100.
            if (clip.on) {
                clip.min = {std::max(clip.min.x, lo.x), std::max(clip.min.y, lo.y)};
                clip.max = {std::min(clip.max.x, hi.x), std::min(clip.max.y, hi.y)};
            } else {
                clip = {true, lo, hi};
            }
            // Nothing of the subtree can show through an empty mask.
            if (clip.max.x <= clip.min.x || clip.max.y <= clip.min.y) return;
        }
        for (auto& ch : obj->children()) Walk(ch.get(), world, true, alpha, clip);
    }

    // Cuts the items left over from a longer previous build: after 10 items then and 7 now, the
    // last 3 go. Must follow the last Walk, or stale items would be drawn and hashed.
    void Finish() { out_.items.resize(count_); }

private:
    // Reuses an item left from the previous build so its strings keep their buffers.
    DrawItem& Next(const GameObject& obj, const Graphic& g, const Affine& world, float alpha, const Clip& clip) {
        // Growing the vector can move its items, so the returned reference holds only until the
        // next call. Fields not set here keep their old values, so both Emit methods must set all
        // the rest.
        if (count_ == out_.items.size()) out_.items.emplace_back();
        DrawItem& it = out_.items[count_++];
        it.object = &obj;
        it.world = world;
        it.size = obj.transform()->Size();
        it.corners = {world.Apply({0, 0}), world.Apply({it.size.x, 0}), world.Apply(it.size),
                      world.Apply({0, it.size.y})};
        it.color = Multiply(g.color, g.tint);
        it.color.a *= alpha;
        it.clipped = clip.on;
        it.clipMin = clip.on ? clip.min : Vec2{};
        it.clipMax = clip.on ? clip.max : Vec2{};
        return it;
    }

    void EmitImage(const GameObject& obj, const Image& img, const Affine& world, float alpha, const Clip& clip) {
        // Checked before Next, because taking a slot already adds an item to the list.
        if (img.color.a * img.tint.a * alpha <= 0) return;
        DrawItem& it = Next(obj, img, world, alpha, clip);
        it.kind = DrawItem::Kind::Image;
        const Sprite* s = img.sprite.get();
        if (s) it.color = Multiply(it.color, s->color);
        it.hasSprite = s != nullptr;
        it.shape = s ? s->shape : Sprite::Shape::RoundedRect;
        it.radius = s ? s->radius : 0;
        it.outlineWidth = s ? s->outlineWidth : 0;
        if (s)
            it.icon = s->icon;
        else
            it.icon.clear();
        it.preserveAspect = img.preserveAspect;
        it.fillAmount = std::clamp(img.fillAmount, 0.0f, 1.0f);
        it.fillMethod = img.fillMethod;
        ResolveMaterial(img.material.get(), it.material);
        it.text.clear();
        it.fontSize = 0;
        it.bold = false;
        it.align = TextAlign::Center;
    }

    // Image-only fields get fixed values here: they are hashed for labels too, and leftovers from
    // an earlier image would make the same label hash differently.
    void EmitLabel(const GameObject& obj, const Label& label, const Affine& world, float alpha, const Clip& clip) {
        if (label.color.a * label.tint.a * alpha <= 0 || label.text.empty()) return;
        DrawItem& it = Next(obj, label, world, alpha, clip);
        it.kind = DrawItem::Kind::Label;
        it.hasSprite = false;
        it.shape = Sprite::Shape::RoundedRect;
        it.radius = it.outlineWidth = 0;
        it.icon.clear();
        it.preserveAspect = false;
        it.fillAmount = 1;
        it.fillMethod = Image::FillMethod::Horizontal;
        it.material = DrawMaterial{};
        it.text = label.text;
        // Only ASCII a..z change ('a' 97 becomes 'A' 65); the bytes of other UTF-8 letters pass
        // through. This comes before the font size is worked out, so the size is found for the
        // capitals.
        if (label.allCaps)
            for (char& c : it.text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        if (label.wrap) {
            // The lines go to a separate string because `it.text` is being read as the input
            // during the call.
            std::string lines;
            it.fontSize = label.DrawnFontSize(it.text, it.size, &lines);
            it.text = std::move(lines);
        } else {
            it.fontSize = label.DrawnFontSize(it.text, it.size);
        }
        it.bold = label.bold;
        it.align = label.align;
    }

    DrawList& out_;
    size_t count_ = 0;
};

// 64-bit FNV-1a: each byte is xored in, then multiplied, so the order of the calls is part of the
// result.
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void F(float f) {
        // -0 and +0 draw the same.
        if (f == 0) f = 0;
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void V(Vec2 v) {
        F(v.x);
        F(v.y);
    }
    // Colours count as the 8-bit levels they are drawn with: a change the screen cannot show is no change.
    void C(Color c) {
        const unsigned char levels[4] = {shading::Level(c.r), shading::Level(c.g), shading::Level(c.b),
                                         shading::Level(c.a)};
        Bytes(levels, sizeof levels);
    }
    void U(uint32_t u) { Bytes(&u, sizeof u); }
    // A place on the canvas, to a 64th of a unit.
    void P(Vec2 v) {
        for (float f : {v.x, v.y}) {
            // Steps are 1/64, about 0.0156: 10.004 gives 640.256 and rounds to 640, the same as
            // 10, while 10.01 gives 640.64 and becomes 641.
            const auto q = RoundHalfAway(static_cast<double>(f) * 64);
            Bytes(&q, sizeof q);
        }
    }
    void S(const std::string& s) {
        // The length goes first so that neighbouring strings cannot run together: "ab", "c" and
        // "a", "bc" hash differently.
        U(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

// The `object` pointer is left out, so the same look built from other objects hashes the same. A
// new item field that affects drawing has to be added here, or its changes would leave the hash as
// it was.
uint64_t HashDrawItems(std::span<const DrawItem> items) {
    Fnv h;
    h.U(static_cast<uint32_t>(items.size()));
    for (const DrawItem& it : items) {
        h.U(static_cast<uint32_t>(it.kind));
        // The corners and the size pin down the world map; they count to a 64th of a canvas unit, so an ease
        // creeping towards its end does not make every frame a new picture long after the motion stopped showing.
        h.P(it.size);
        for (Vec2 p : it.corners) h.P(p);
        h.C(it.color);
        h.U(it.hasSprite);
        h.U(static_cast<uint32_t>(it.shape));
        h.F(it.radius);
        h.F(it.outlineWidth);
        h.S(it.icon);
        h.U(it.preserveAspect);
        h.F(it.fillAmount);
        h.U(static_cast<uint32_t>(it.fillMethod));
        const DrawMaterial& m = it.material;
        h.S(m.shader);
        h.C(m.color);
        h.U(m.hasGradient);
        h.C(m.gradientTop);
        h.C(m.gradientBottom);
        h.F(m.customTime);
        h.V(m.auraPos);
        h.S(it.text);
        h.F(it.fontSize);
        h.U(it.bold);
        h.U(static_cast<uint32_t>(it.align));
        h.U(it.clipped);
        h.P(it.clipMin);
        h.P(it.clipMax);
    }
    return h.value();
}

void BuildDrawList(Engine& engine, DrawList& out) {
    Builder b(out);
    // The persistent root comes second, which puts its objects above the scene's. Each root starts
    // with no parent map, full opacity and no clip.
    for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
        if (root) b.Walk(root, Affine{}, false, 1, Clip{});
    b.Finish();
    out.hash = HashDrawItems(out.items);
}

// Starts from an empty list each time, so nothing is reused; repeated builds save allocations by
// passing the same list to the overload above.
DrawList BuildDrawList(Engine& engine) {
    DrawList list;
    BuildDrawList(engine, list);
    return list;
}

}  // namespace glimra
