#include "platform/widgets.h"

#include <algorithm>
#include <cmath>

namespace glimra {

std::shared_ptr<Sprite> MakeRoundedRect(std::string name, float radius, float outlineWidth, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = Sprite::Shape::RoundedRect;
    s->radius = radius;
    s->outlineWidth = outlineWidth;
    s->color = color;
    return s;
}

std::shared_ptr<Sprite> MakeCircle(std::string name, float outlineWidth, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = Sprite::Shape::Circle;
    s->outlineWidth = outlineWidth;
    s->color = color;
    return s;
}

Color Material::GetColor(const std::string& prop, Color def) const {
    auto it = colors.find(prop);
    return it == colors.end() ? def : it->second;
}
bool Material::ReadColorish(const std::string& prop, Color* out) const {
    if (auto it = colors.find(prop); it != colors.end()) {
        *out = it->second;
        return true;
    }
    if (auto it = vectors.find(prop); it != vectors.end()) {
        *out = {it->second.x, it->second.y, it->second.z, 1};
        return true;
    }
    return false;
}
Vec3 Material::GetVector(const std::string& prop, Vec3 def) const {
    auto it = vectors.find(prop);
    return it == vectors.end() ? def : it->second;
}
float Material::GetFloat(const std::string& prop, float def) const {
    auto it = floats.find(prop);
    return it == floats.end() ? def : it->second;
}
bool Material::HasProperty(const std::string& prop) const {
    return colors.count(prop) || vectors.count(prop) || floats.count(prop) || textures.count(prop);
}

std::shared_ptr<Material> FindShaderMaterial(const std::string& shaderName) {
    // The shaders the backend draws: the vertical gradient, the animated background and the aura.
    static const char* const kShaders[] = {"UI/Default", "UI/AnimatedGradient", "UI/Aura"};
    for (const char* s : kShaders)
        if (shaderName == s) return std::make_shared<Material>(shaderName);
    return nullptr;
}

// ---- canvas groups ----

float EffectiveGroupAlpha(const GameObject* obj) {
    float a = 1;
    for (const GameObject* o = obj; o; o = o->parent())
        if (o->MayHave(kKindCanvasGroup))
            if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}
namespace {
// The object's first live canvas group, found by its kind rather than a cast.
const CanvasGroup* GroupOn(const GameObject* o) {
    if (!o->MayHave(kKindCanvasGroup)) return nullptr;
    for (auto& c : o->components())
        if ((c->Kinds() & kKindCanvasGroup) && c->IsAlive()) return static_cast<const CanvasGroup*>(c.get());
    return nullptr;
}
}  // namespace

bool GroupsInteractable(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (const CanvasGroup* g = GroupOn(o); g && !g->interactable) return false;
    return true;
}

// ---- Button ----

void Button::ClickEvent::Invoke() const {
    // A listener may add or remove listeners; run the ones present when the click happened.
    auto copy = listeners_;
    for (auto& fn : copy)
        if (fn) fn();
}

bool Button::IsInteractable() const {
    return interactable && IsAlive() && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::Update() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable())
        g->tint = colors.disabled;
    else if (pressed_)
        g->tint = colors.pressed;
    else if (hovered_)
        g->tint = colors.highlighted;
    else
        g->tint = colors.normal;
}

// ---- Scrollbar ----

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    for (auto& fn : onValueChanged) fn(value);
}

void Scrollbar::Update() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float start = std::clamp(value, 0.0f, 1.0f) * (1 - size);
    if (direction == Direction::LeftToRight) {
        h->anchorMin = {start, 0};
        h->anchorMax = {start + size, 1};
    } else {
        h->anchorMin = {0, start};
        h->anchorMax = {1, start + size};
    }
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
}

// ---- ScrollRect ----

namespace {
// How far the content can move along each axis.
Vec2 ScrollRange(const ScrollRect& s, const RectTransform& content) {
    Vec2 view = s.transform()->Size();
    Vec2 size = content.Size();
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    Vec2 range = ScrollRange(*this, *c);
    return {range.x > 0 ? std::clamp(-c->anchoredPosition.x / range.x, 0.0f, 1.0f) : 0,
            range.y > 0 ? std::clamp(c->anchoredPosition.y / range.y, 0.0f, 1.0f) : 0};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    // The content hangs from the viewport's upper-left corner.
    c->anchorMin = c->anchorMax = {0, 1};
    c->pivot = {0, 1};
    Vec2 range = ScrollRange(*this, *c);
    if (horizontal) c->anchoredPosition.x = -std::clamp(p.x, 0.0f, 1.0f) * range.x;
    if (vertical) c->anchoredPosition.y = std::clamp(p.y, 0.0f, 1.0f) * range.y;
    Vec2 n = normalizedPosition();
    if (auto* hs = horizontalScrollbar.get()) hs->SetValue(n.x);
    if (auto* vs = verticalScrollbar.get()) vs->SetValue(1 - n.y);
    lastH_ = horizontalScrollbar ? horizontalScrollbar->value : -1;
    lastV_ = verticalScrollbar ? verticalScrollbar->value : -1;
}

void ScrollRect::Drag(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 range = ScrollRange(*this, *c);
    Vec2 n = normalizedPosition();
    if (horizontal && range.x > 0) n.x -= delta.x / range.x;
    if (vertical && range.y > 0) n.y += delta.y / range.y;
    SetNormalizedPosition(n);
}

void ScrollRect::Update() {
    // A scrollbar moved by code moves the content with it.
    Vec2 n = normalizedPosition();
    bool changed = false;
    if (auto* hs = horizontalScrollbar.get(); hs && hs->value != lastH_) {
        n.x = hs->value;
        changed = true;
    }
    if (auto* vs = verticalScrollbar.get(); vs && vs->value != lastV_) {
        n.y = 1 - vs->value;
        changed = true;
    }
    if (changed) SetNormalizedPosition(n);
}

// ---- layouts ----

namespace {
bool LaidOut(const std::unique_ptr<GameObject>& child) { return child->IsAlive() && child->activeSelf(); }
}  // namespace

void GridLayout::Apply() {
    // Two passes over the children rather than a list of them: a layout runs every frame, and allocates nothing.
    const auto& children = gameObject()->children();
    const int count = static_cast<int>(std::count_if(children.begin(), children.end(), LaidOut));
    if (count == 0 || columns < 1) return;
    Vec2 area = transform()->Size();
    int rows = (count + columns - 1) / columns;
    int cols = std::min<int>(columns, count);
    float totalW = cols * cellSize.x + (cols - 1) * spacing.x;
    float totalH = rows * cellSize.y + (rows - 1) * spacing.y;
    float startX = centerRows ? (area.x - totalW) / 2 : paddingLeft;
    float startY = centerRows ? (area.y - totalH) / 2 : paddingTop;
    int i = 0;
    for (auto& child : children) {
        if (!LaidOut(child)) continue;
        int col = i % columns, row = i / columns;
        ++i;
        RectTransform* t = child->transform();
        // Cells stand with their pivot in the middle, so scale animations grow from the centre.
        t->anchorMin = t->anchorMax = {0, 1};
        t->pivot = {0.5f, 0.5f};
        t->sizeDelta = cellSize;
        t->anchoredPosition = {startX + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                               -(startY + row * (cellSize.y + spacing.y) + cellSize.y / 2)};
    }
}

void LineLayout::Apply() {
    const auto& children = gameObject()->children();
    const size_t count = static_cast<size_t>(std::count_if(children.begin(), children.end(), LaidOut));
    if (count == 0) return;
    float total = spacing * (count - 1);
    for (auto& child : children)
        if (LaidOut(child)) total += vertical ? child->transform()->sizeDelta.y : child->transform()->sizeDelta.x;
    // Left to right, or top to bottom, the whole line centred in the rect.
    float done = 0;
    for (auto& child : children) {
        if (!LaidOut(child)) continue;
        RectTransform* t = child->transform();
        t->anchorMin = t->anchorMax = {0.5f, 0.5f};
        Vec2 size = t->sizeDelta;
        if (vertical) {
            float top = total / 2 - done;
            t->anchoredPosition = {(t->pivot.x - 0.5f) * size.x, top - size.y + t->pivot.y * size.y};
            done += size.y + spacing;
        } else {
            float left = -total / 2 + done;
            t->anchoredPosition = {left + t->pivot.x * size.x, (t->pivot.y - 0.5f) * size.y};
            done += size.x + spacing;
        }
    }
}

void ApplyLayouts(GameObject* root) {
    if (!root->SubtreeMayHave(kKindLayout) || !root->IsAlive() || !root->activeSelf()) return;
    if (root->MayHave(kKindLayout))
        for (auto& c : root->components())
            if ((c->Kinds() & kKindLayout) && c->IsAlive()) static_cast<Layout*>(c.get())->Apply();
    for (auto& ch : root->children()) ApplyLayouts(ch.get());
}

GameObject* Placed(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject* o = parent->CreateChild(std::move(name));
    o->transform()->Place(anchor, size, offset);
    return o;
}

GameObject* Stretched(GameObject* parent, std::string name) {
    GameObject* o = parent->CreateChild(std::move(name));
    o->transform()->Stretch();
    return o;
}

Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Color color, bool catchesHits) {
    auto* image = obj->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = catchesHits;
    return image;
}

}  // namespace glimra
