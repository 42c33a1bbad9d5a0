#pragma once
// UI widgets: images, the two label kinds, buttons, canvas groups, scroll bars and areas, layouts.
// Procedural sprites and materials with named properties.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/object.h"

namespace glimra {

/// A procedural shape the backend draws: a rounded rectangle (radius 0 is a plain rectangle), or a circle,
/// with an optional outline. Shared by reference: two images may show the same sprite.
struct Sprite {
    enum class Shape { RoundedRect, Circle };
    std::string name;
    Shape shape = Shape::RoundedRect;
    float radius = 0;        // canvas units, corner radius of a rounded rectangle
    float outlineWidth = 0;  // 0: filled shape; > 0: only an outline of that width
    /// An icon drawn on top of the shape (a name the backend knows: "play", "video", "back", ...); empty: none.
    std::string icon;
    /// The sprite's own colour, as an image's picture would have it; the image colour tints it.
    Color color = Color::White();
};
std::shared_ptr<Sprite> MakeRoundedRect(std::string name, float radius, float outlineWidth = 0,
                                        Color color = Color::White());
std::shared_ptr<Sprite> MakeCircle(std::string name, float outlineWidth = 0, Color color = Color::White());

/// A material: a shader name and named properties. Shared by reference.
class Material {
public:
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    /// A copy with the same shader and properties (so other users of the original are not affected).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string shader;
    void SetColor(const std::string& prop, Color c) { colors[prop] = c; }
    void SetVector(const std::string& prop, Vec3 v) { vectors[prop] = v; }
    void SetFloat(const std::string& prop, float f) { floats[prop] = f; }
    void SetTexture(const std::string& prop, std::string textureName) { textures[prop] = std::move(textureName); }
    Color GetColor(const std::string& prop, Color def = {}) const;
    Vec3 GetVector(const std::string& prop, Vec3 def = {}) const;
    float GetFloat(const std::string& prop, float def = 0) const;
    bool HasProperty(const std::string& prop) const;
    /// A 4-vector property, stored as a colour (with alpha) or as a vector (alpha 1), into `out`; false (and
    /// `out` untouched) when it is neither.
    bool ReadColorish(const std::string& prop, Color* out) const;

    std::map<std::string, Color> colors;
    std::map<std::string, Vec3> vectors;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> textures;
};
/// A new material for a shader the backend knows ("UI/Default" is the vertical gradient); nullptr when
/// there is no such shader.
std::shared_ptr<Material> FindShaderMaterial(const std::string& shaderName);

/// Something drawn: a colour and whether it catches pointer hits.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Multiplied into the drawn colour; buttons set it for their tints.
    Color tint = Color::White();
    const char* TypeName() const override { return "Graphic"; }
};

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
    /// 0..1: the share of the image drawn, along `fillMethod` from `fillOrigin` (left / bottom / top).
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    const char* TypeName() const override { return "Image"; }
};

enum class TextAlign { Left, Center, Right };

/// The base of both label kinds. Game rules tell the two kinds apart, so find them by their own types.
class Label : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // canvas units
    bool bold = false;
    TextAlign align = TextAlign::Center;
    /// Shows the text in capitals (the text itself stays as it is).
    bool allCaps = false;
    /// Breaks the text at spaces into lines as wide as the label's rect (a line break in the text stays one).
    bool wrap = false;
    /// Above 0: a text too big for the label's rect (too wide, or with `wrap` too many lines to fit its height) is
    /// drawn smaller, at the largest whole size down to this one at which it fits (a count that grows, a message of
    /// any length); 0: always at `fontSize`.
    float leastFontSize = 0;
    Label() { raycastTarget = false; }
    /// The size the text is drawn at in a rect `rect` big (see leastFontSize); `shown` is ShownText(). With `wrap`,
    /// `wrapped` (when given) receives the lines drawn.
    float DrawnFontSize(std::string_view shown, Vec2 rect, std::string* wrapped = nullptr) const;
    /// The text as it is drawn (in capitals with allCaps).
    std::string ShownText() const;
    const char* TypeName() const override { return "Label"; }
};
/// The width, in canvas units, of the widest line of `text` (UTF-8, lines split at "\n") in the game's regular or
/// bold face at `fontSize`: the sum of its glyphs' advances, a character the tables lack counted as a wide letter.
float TextWidth(std::string_view text, float fontSize, bool bold);
/// The number of lines of `text` (one more than its "\n"s; 0 for an empty text).
int LineCount(std::string_view text);
/// `text` broken at spaces into lines at most `width` wide in the face and size given (a word wider than that
/// stands alone on its line); its own line breaks stay.
std::string WrapText(std::string_view text, float fontSize, bool bold, float width);
/// The height, in units of the font size, of one line of the game's faces as the backend sets them.
inline constexpr float kLineHeight = 1.164f;
/// The height, in canvas units, of the lines of `text` (split at "\n") set at `fontSize`.
inline float TextHeight(std::string_view text, float fontSize) {
    return fontSize * (1 + static_cast<float>(LineCount(text) - 1) * kLineHeight);
}

/// The basic label.
class Text : public Label {
public:
    const char* TypeName() const override { return "Text"; }
};
/// The advanced label.
class RichText : public Label {
public:
    const char* TypeName() const override { return "RichText"; }
};

/// Tints of a button's target image in each state; multiplied into the image colour.
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color(0.96f, 0.96f, 0.96f);
    Color pressed = Color(0.78f, 0.78f, 0.78f);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

/// The least area a finger can aim at, in canvas units: 44 CSS px on a phone 360 px wide.
inline constexpr Vec2 kLeastHitSize{132, 132};

class Button : public Behaviour {
public:
    /// A list of click callbacks, run in the order added.
    class ClickEvent {
    public:
        void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
        void RemoveAllListeners() { listeners_.clear(); }
        size_t ListenerCount() const { return listeners_.size(); }
        void Invoke() const;

    private:
        std::vector<std::function<void()>> listeners_;
    };

    bool interactable = true;
    ClickEvent onClick;
    ColorBlock colors;
    /// The image tinted by the button's state; set to the image on the same object when it wakes, if unset.
    Ref<Graphic> targetGraphic;
    /// The least size, in canvas units, of the area that takes the button's presses: a smaller drawn rect takes
    /// them around it too, up to this size about its centre. 0 on an axis keeps the rect's own extent there.
    Vec2 leastHitSize = kLeastHitSize;

    /// True when a click would reach it: interactable, and every canvas group above it interactable.
    bool IsInteractable() const;
    const char* TypeName() const override { return "Button"; }

protected:
    void Awake() override;
    void Update() override;  // applies the state tint

private:
    friend class InputRouter;
    bool pressed_ = false;
    bool hovered_ = false;
};

/// The corners of the area that takes presses on `obj` (lower-left, lower-right, upper-right, upper-left, on the
/// canvas): its rect, grown about its centre to the least hit size of a button on it.
std::array<Vec2, 4> HitCorners(const GameObject* obj);
/// True when the canvas point lies in the area that takes presses on `obj` (see HitCorners).
bool InHitArea(const GameObject* obj, Vec2 canvasPoint);

/// Alpha and interactable for a whole subtree; both inherited (alpha multiplies, interactable ANDs).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    /// When false the subtree lets pointer hits through to what lies below.
    bool blocksRaycasts = true;
    const char* TypeName() const override { return "CanvasGroup"; }
    unsigned Kinds() const override { return kKindCanvasGroup; }
};

/// Product of the alphas of every canvas group from `obj` up to the root.
float EffectiveGroupAlpha(const GameObject* obj);
/// False when some canvas group from `obj` up to the root is not interactable.
bool GroupsInteractable(const GameObject* obj);

/// A bar whose value 0..1 is a scroll position. Dragging its handle or the scroll area changes it.
class Scrollbar : public Behaviour {
public:
    enum class Direction { LeftToRight, BottomToTop };
    float value = 0;
    float size = 0.2f;  // share of the track the handle covers
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;
    void SetValue(float v);
    const char* TypeName() const override { return "Scrollbar"; }

protected:
    void Update() override;  // places the handle
};

/// A scroll area: `content` moves inside this object's rect; children outside it are clipped.
class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// 0..1 along each axis: 0 shows the start (left / top) of the content.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    /// Applies a pointer drag of `delta` canvas units.
    void Drag(Vec2 delta);
    const char* TypeName() const override { return "ScrollRect"; }

protected:
    void Update() override;  // follows the scrollbars

private:
    float lastH_ = -1, lastV_ = -1;
};

/// Marks an object whose children are clipped to its rect when drawn.
class RectMask : public Component {
public:
    const char* TypeName() const override { return "RectMask"; }
    unsigned Kinds() const override { return kKindRectMask; }
};

/// Lays out the active children in a grid of fixed cells, row by row from the top left.
/// What lays out an object's children each frame (GridLayout, LineLayout).
class Layout : public Component {
public:
    virtual void Apply() = 0;
    unsigned Kinds() const override { return kKindLayout; }
};

class GridLayout : public Layout {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 1;  // cells per row
    float paddingLeft = 0, paddingTop = 0;
    bool centerRows = true;  // centre the block of cells in the rect
    void Apply() override;
    const char* TypeName() const override { return "GridLayout"; }
};

/// Lays out the active children in one horizontal or vertical line, centred, with the given spacing.
/// Children keep their own sizes.
class LineLayout : public Layout {
public:
    bool vertical = false;
    float spacing = 0;
    void Apply() override;
    const char* TypeName() const override { return "LineLayout"; }
};

/// Runs every layout component below `root`, parents before children.
void ApplyLayouts(GameObject* root);

// ---- building objects in code, the way a scene file would ----

/// A child of `parent` anchored at one point (0..1 of the parent), with that size and offset.
GameObject* Placed(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
/// A child of `parent` stretched over it.
GameObject* Stretched(GameObject* parent, std::string name);
/// An image on `obj`; with `catchesHits` false (decoration) pointer hits pass through it to what lies below.
Image* AddImage(GameObject* obj, std::shared_ptr<Sprite> sprite, Color color, bool catchesHits = false);

/// A label of kind `L` (Text or RichText) on `obj`.
template <class L>
L* AddLabel(GameObject* obj, std::string text, float fontSize, Color color, bool bold,
            TextAlign align = TextAlign::Center) {
    auto* label = obj->AddComponent<L>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->align = align;
    return label;
}
/// A basic label on `obj`.
inline Text* AddText(GameObject* obj, std::string text, float fontSize, Color color, bool bold,
                     TextAlign align = TextAlign::Center) {
    return AddLabel<Text>(obj, std::move(text), fontSize, color, bold, align);
}

}  // namespace glimra
