/*
 * Measures and wraps text, sizes press areas, tints buttons, keeps scroll areas and their bars in
 * step, and lays out children. Text runs through NextCodePoint and Advance into TextWidth, and
 * both WrapText and the size search in DrawnFontSize build on that, so a changed table entry
 * shifts line breaks and shrunken sizes together. A scroll position is stored in the content's
 * anchoredPosition; the bars carry a copy, and the values last seen there tell an outside move
 * from the area's own. Layouts and scrollbars overwrite the anchors and positions of the
 * transforms they manage whenever they run.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/space.h"

namespace glimra {

namespace {

// Advances of the game's faces (resources/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf) in thousandths of the font
// size, for the characters 32 to 126.
constexpr int16_t kRegularAscii[95] = {
    318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,  //
    636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,  //
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,  //
    603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,  //
    500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,  //
    635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,
};
constexpr int16_t kBoldAscii[95] = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,  //
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,  //
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,  //
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,  //
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,  //
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838,
};
// Characters beyond ASCII that the game's texts use.
struct Wide {
    char32_t c;
    int16_t regular, bold;
};
constexpr Wide kOthers[] = {{0xB7, 318, 380},   {0xD7, 838, 838},     {0xE4, 613, 675},     {0xE7, 550, 593},
                            {0xE9, 615, 678},   {0xFB, 634, 712},     {0x144, 634, 712},    {0x15B, 521, 595},
                            {0x17A, 525, 582},  {0x2013, 500, 500},   {0x2014, 1000, 1000}, {0x2019, 318, 380},
                            {0x2022, 590, 639}, {0x2026, 1000, 1000}, {0x2699, 896, 896},   {0x2713, 838, 838},
                            {0x2717, 838, 838}};
// What a character the tables lack is counted as: a wide letter, so that a measure never comes out short.
constexpr int kUnknown = 1103;

// The next code point of `text` from `i` (which moves past it); a malformed byte counts as one unknown character.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    // Needs `i` below text.size(). At least one byte is consumed per call, so a loop over
    // malformed text still ends.
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes.
    // For C3 A9, 0xC3 gives 3, and 3 << 6 joined with 0x29 gives 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // `i` stays on the byte that does not belong, so it is read next as a character of its
        // own; a line break after a cut sequence still counts.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

int Advance(char32_t c, bool bold) {
    // The tables start at the space, hence c - 32, and end at 126. Control characters such as a
    // tab fall through to kUnknown.
    if (c >= 32 && c < 127) return (bold ? kBoldAscii : kRegularAscii)[c - 32];
    for (const Wide& w : kOthers)
        if (w.c == c) return bold ? w.bold : w.regular;
    return kUnknown;
}

}  // namespace

// Adds up whole thousandths and scales once at the end. "AB" in the regular face at size 50 is
// (684 + 686) * 50 / 1000 = 68.5.
float TextWidth(std::string_view text, float fontSize, bool bold) {
    long widest = 0, line = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c == '\n') {
            line = 0;
            continue;
        }
        line += Advance(c, bold);
        widest = std::max(widest, line);
    }
    return static_cast<float>(widest) * fontSize / 1000.0f;
}

int LineCount(std::string_view text) {
    if (text.empty()) return 0;
    // Counting bytes is enough, as UTF-8 never uses the value of '\n' inside a longer character. A
    // trailing break counts as one more, empty line.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Changes ASCII letters only. The bytes of longer UTF-8 characters lie outside a to z, so they
// stay whole and an é keeps its lower case.
std::string Label::ShownText() const {
    std::string shown = text;
    if (allCaps)
        for (char& c : shown) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return shown;
}

// Greedy: each word joins the current line if the joined line still fits, else it starts a new
// one. In the regular face at size 10, "aa bb" measures 28.14, so a width of 28 puts "bb" on a
// second line.
std::string WrapText(std::string_view text, float fontSize, bool bold, float width) {
    std::string out, line;
    size_t at = 0;
    // `at` may equal the size: a text that is empty or ends in a separator gets one last empty
    // word, which leads to the flush and the break below.
    while (at <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // An empty line takes its word without measuring, so a word wider than `width` cannot
        // cause endless breaks.
        if (!line.empty() && TextWidth(line + ' ' + std::string(word), fontSize, bold) > width) {
            out += line + '\n';
            line.clear();
        } else if (!line.empty()) {
            line += ' ';
        }
        line += word;
        // A line break in the text, or its end, flushes the line whatever its width. The break
        // itself is written only when more text may follow.
        if (end == text.size() || text[end] == '\n') {
            out += line;
            if (end == text.size()) break;
            out += '\n';
            line.clear();
        }
        at = end + 1;
    }
    return out;
}

float Label::DrawnFontSize(std::string_view shown, Vec2 rect, std::string* wrapped) const {
    // Nothing to search for here. `wrapped` is left untouched on this path, so the caller cannot
    // count on it being written for an empty text.
    if (shown.empty() || (leastFontSize <= 0 && !wrap)) return fontSize;
    // Capped at fontSize, so a larger least size never enlarges the text. With wrapping alone it
    // equals fontSize, and the loop below ends after one pass.
    const float least = leastFontSize > 0 ? std::min(leastFontSize, fontSize) : fontSize;
    float size = leastFontSize > 0 ? std::floor(fontSize) : fontSize;
    std::string lines;
    for (;; size -= 1) {
        lines = wrap ? WrapText(shown, size, bold, rect.x) : std::string();
        const std::string_view drawn = wrap ? std::string_view(lines) : shown;
        const float height = TextHeight(drawn, size);
        // The last size allowed is accepted whether it fits or not: from 40 down to a least of 30,
        // the search stops at 30 because 29 is below it. Text is wrapped anew for each size, since
        // smaller letters change the breaks. The width still matters with wrapping, as a single
        // long word can overhang.
        if (size - 1 < least || (TextWidth(drawn, size, bold) <= rect.x && (!wrap || height <= rect.y))) break;
    }
    if (wrapped && wrap) *wrapped = std::move(lines);
    return size;
}

std::array<Vec2, 4> HitCorners(const GameObject* obj) {
    const Affine m = WorldMatrix(obj);
    const Vec2 size = obj->transform()->Size();
    Vec2 lo{0, 0}, hi = size;
    if (const Button* b = obj->GetComponent<Button>()) {
        // The least size is on the canvas; the rect's own units may be scaled.
        const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        // Skips a collapsed axis, which would divide by zero. At scale 0.5 a least size of 132 is
        // 264 local units; a rect 100 wide grows by 82 on each side, from -82 to 182.
        if (sx > 0 && b->leastHitSize.x / sx > size.x) {
            const float grow = (b->leastHitSize.x / sx - size.x) / 2;
            lo.x -= grow;
            hi.x += grow;
        }
        if (sy > 0 && b->leastHitSize.y / sy > size.y) {
            const float grow = (b->leastHitSize.y / sy - size.y) / 2;
            lo.y -= grow;
            hi.y += grow;
        }
    }
    // InHitArea takes entries 0 and 2 as the low and high corners, so the order must stay.
    return {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
}

bool InHitArea(const GameObject* obj, Vec2 p) {
    const Button* b = obj->GetComponent<Button>();
    if (!b) return ContainsPoint(obj, p);
    const Affine m = WorldMatrix(obj);
    // A matrix without an inverse cannot map the point back, so such an object takes no presses.
    if (m.Singular()) return false;
    const std::array<Vec2, 4> c = HitCorners(obj);
    const Affine inverse = m.Inverse();
    // Back in local space the area is an upright rectangle again, even on a rotated object, and
    // two comparisons per axis decide.
    const Vec2 lo = inverse.Apply(c[0]), hi = inverse.Apply(c[2]), local = inverse.Apply(p);
    // The low edges are inside and the high edges outside, so a point on an edge shared by two
    // abutting areas belongs to one of them.
    return local.x >= lo.x && local.y >= lo.y && local.x < hi.x && local.y < hi.y;
}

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

// Looks among the colours only; a property stored as a vector yields `def` here, while
// ReadColorish finds it.
Color Material::GetColor(const std::string& prop, Color def) const {
    auto it = colors.find(prop);
    return it == colors.end() ? def : it->second;
}
bool Material::ReadColorish(const std::string& prop, Color* out) const {
    // A colour wins over a vector stored under the same name.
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

// The name must match exactly. Each call makes a separate material with no properties set, so
// callers do not share changes.
std::shared_ptr<Material> FindShaderMaterial(const std::string& shaderName) {
    // The shaders the backend draws: the vertical gradient, the animated background and the aura.
    static const char* const kShaders[] = {"UI/Default", "UI/AnimatedGradient", "UI/Aura"};
    for (const char* s : kShaders)
        if (shaderName == s) return std::make_shared<Material>(shaderName);
    return nullptr;
}

// ---- canvas groups ----

float EffectiveGroupAlpha(const GameObject* obj) {
    // 1 is the neutral factor: an object under no group is opaque, and groups of 0.5 and 0.8 give
    // 0.4.
    float a = 1;
    for (const GameObject* o = obj; o; o = o->parent())
        if (o->MayHave(kKindCanvasGroup))
            if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}
namespace {
// The object's first live canvas group, found by its kind rather than a cast.
const CanvasGroup* GroupOn(const GameObject* o) {
    // Only a quick way out: a yes from MayHave still needs the scan below, which can end in
    // nullptr.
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
    // Empty functions are skipped, since calling one throws std::bad_function_call.
    for (auto& fn : copy)
        if (fn) fn();
}

bool Button::IsInteractable() const {
    return interactable && IsAlive() && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Button::Awake() {
    // A graphic assigned before waking is kept. Without any graphic the target stays null and
    // Update does nothing.
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::Update() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The order sets the precedence: disabled beats pressed, and pressed beats hovered. Only
    // `tint` is written, so the graphic's own colour survives, but a tint set elsewhere lasts just
    // until the next update.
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
    // Clamped before the comparison, so setting 1.5 on a bar already at 1 notifies nobody.
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    // Stored before the callbacks run, so one that reads `value` sees the new number, and one that
    // sets the same number again returns at once.
    value = v;
    for (auto& fn : onValueChanged) fn(value);
}

void Scrollbar::Update() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    // The handle travels over what it does not cover. With size 0.2, value 0.5 spans 0.4 to 0.6
    // and value 1 spans 0.8 to 1.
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
    // Content smaller than the view gets a range of 0, not a negative one; content 1000 wide in a
    // view of 400 can move 600.
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    Vec2 range = ScrollRange(*this, *c);
    // Scrolling on moves the content left (negative x) or up (positive y), hence the differing
    // signs. With a range of 600, an x of -150 reads as 0.25. An axis with no range reads 0, which
    // also avoids dividing by zero.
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
    // An axis that is switched off keeps its present offset.
    if (horizontal) c->anchoredPosition.x = -std::clamp(p.x, 0.0f, 1.0f) * range.x;
    if (vertical) c->anchoredPosition.y = std::clamp(p.y, 0.0f, 1.0f) * range.y;
    // Read back instead of using `p`, so the bars show where the content really is after clamping
    // and with an axis switched off.
    Vec2 n = normalizedPosition();
    if (auto* hs = horizontalScrollbar.get()) hs->SetValue(n.x);
    // The vertical bar runs the other way: the top of the content, n.y 0, is bar value 1.
    if (auto* vs = verticalScrollbar.get()) vs->SetValue(1 - n.y);
    // Taken after the bars are set, so the next Update does not mistake this push for an outside
    // move. -1 lies outside a bar's range, so a bar attached later counts as moved and is
    // followed.
    lastH_ = horizontalScrollbar ? horizontalScrollbar->value : -1;
    lastV_ = verticalScrollbar ? verticalScrollbar->value : -1;
}

void ScrollRect::Drag(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 range = ScrollRange(*this, *c);
    Vec2 n = normalizedPosition();
    // Turns canvas units into a share of the range: with a range of 600, a drag of -60 advances x
    // by 0.1. SetNormalizedPosition clamps any overshoot.
    if (horizontal && range.x > 0) n.x -= delta.x / range.x;
    if (vertical && range.y > 0) n.y += delta.y / range.y;
    SetNormalizedPosition(n);
}

void ScrollRect::Update() {
    // A scrollbar moved by code moves the content with it.
    Vec2 n = normalizedPosition();
    bool changed = false;
    // Compares values instead of listening to the bar, so a direct write to `value` is noticed
    // too. Both bars are read before the single call below; applying one first would overwrite the
    // other's move.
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
// Counting and placing must use this same test, or the centring would not match the children
// placed. A hidden child leaves no gap.
bool LaidOut(const std::unique_ptr<GameObject>& child) { return child->IsAlive() && child->activeSelf(); }
}  // namespace

void GridLayout::Apply() {
    // Two passes over the children rather than a list of them: a layout runs every frame, and allocates nothing.
    const auto& children = gameObject()->children();
    const int count = static_cast<int>(std::count_if(children.begin(), children.end(), LaidOut));
    // With fewer than one column the divisions below have no meaning, so the children stay where
    // they are.
    if (count == 0 || columns < 1) return;
    Vec2 area = transform()->Size();
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    int rows = (count + columns - 1) / columns;
    // Two children in a grid of five columns are centred as a block two cells wide.
    int cols = std::min<int>(columns, count);
    float totalW = cols * cellSize.x + (cols - 1) * spacing.x;
    float totalH = rows * cellSize.y + (rows - 1) * spacing.y;
    // centerRows governs both axes; the paddings count only when it is off.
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
        // y is negative because the cells hang from the top edge. With cells of 100, spacing 10
        // and a start of 0, column 1 has its centre at x 160 and row 1 at y -160. A short last row
        // starts at column 0 and is not centred by itself.
        t->anchoredPosition = {startX + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                               -(startY + row * (cellSize.y + spacing.y) + cellSize.y / 2)};
    }
}

void LineLayout::Apply() {
    const auto& children = gameObject()->children();
    const size_t count = static_cast<size_t>(std::count_if(children.begin(), children.end(), LaidOut));
    if (count == 0) return;
    // n children have n - 1 gaps; the early return for 0 keeps the unsigned subtraction from
    // wrapping.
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
            // Finds the bottom edge and adds the pivot's share, so any pivot works and is left as
            // it is. Heights 100 and 50 with spacing 10 total 160: the first spans 80 to -20, the
            // second -30 to -80.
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
    // A dead or inactive object ends the walk for its whole subtree, as does a subtree that cannot
    // hold a layout.
    if (!root->SubtreeMayHave(kKindLayout) || !root->IsAlive() || !root->activeSelf()) return;
    if (root->MayHave(kKindLayout))
        for (auto& c : root->components())
            if ((c->Kinds() & kKindLayout) && c->IsAlive()) static_cast<Layout*>(c.get())->Apply();
    // The children come after the object's own layouts, because a grid sets the size of its cells
    // and a layout inside a cell measures that size.
    for (auto& ch : root->children()) ApplyLayouts(ch.get());
}

// The parent owns the new object; the pointer returned is only for further setup.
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
    // Set explicitly because a Graphic catches hits by default, and a decoration would then take
    // presses meant for what lies below.
    image->raycastTarget = catchesHits;
    return image;
}

}  // namespace glimra
