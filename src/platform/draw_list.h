#pragma once
// The draw list: everything the screen shows this frame, flattened from the object tree in drawing order
// (later items on top). The engine builds it without knowing any backend; the window draws it, and compares
// its hash with the last one it showed to skip frames in which nothing visible changed.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/space.h"
#include "platform/widgets.h"

namespace glimra {

class Engine;

/// The material of an image, resolved to the properties the drawing uses.
struct DrawMaterial {
    /// The shader's name ("UI/Default", "UI/AnimatedGradient", "UI/Aura"); empty when the image has no material.
    std::string shader;
    /// "_Color": multiplied into everything the material draws (white when absent).
    Color color = Color::White();
    /// True when "_GradientTop" or "_GradientBottom" is set (as a colour or a vector; a missing one takes the
    /// other's value). The gradient runs from `gradientBottom` at the bottom edge to `gradientTop` at the top.
    bool hasGradient = false;
    Color gradientTop = Color::White();
    Color gradientBottom = Color::White();
    /// "_CustomTime": seconds that drive the animated gradient.
    float customTime = 0;
    /// "_AuraPos": the aura's centre, 0..1 across and up the rect (the middle when absent).
    Vec2 auraPos{0.5f, 0.5f};
};

/// One image or label to draw.
struct DrawItem {
    enum class Kind : uint8_t { Image, Label };
    Kind kind = Kind::Image;
    /// The map from the object's own space (origin at its rect's lower-left corner) to the canvas
    /// (canvas units, y up): scale and rotation about the pivot included.
    Affine world;
    /// Width and height of the rect in its own space.
    Vec2 size;
    /// The rect's corners on the canvas: lower-left, lower-right, upper-right, upper-left.
    std::array<Vec2, 4> corners;
    /// Graphic colour x tint x the canvas groups' alpha; 0..1 each.
    Color color;

    // Images.
    /// False: a plain rectangle. True: the sprite's shape below.
    bool hasSprite = false;
    Sprite::Shape shape = Sprite::Shape::RoundedRect;
    float radius = 0;        // corner radius in own units
    float outlineWidth = 0;  // 0: filled
    std::string icon;        // empty: none
    bool preserveAspect = false;
    float fillAmount = 1;  // 0..1
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    DrawMaterial material;

    // Labels.
    std::string text;
    float fontSize = 0;  // canvas units
    bool bold = false;
    TextAlign align = TextAlign::Center;

    /// When set, only the part inside clipMin..clipMax (canvas units, y up) is drawn: the intersection of the
    /// rects of every RectMask above the object (each taken as its bounding box on the canvas).
    bool clipped = false;
    Vec2 clipMin, clipMax;

    /// The object the item was drawn for; valid only until the tree changes. Not part of the hash: it says
    /// where a picture came from, not what it shows (layout checks use it to tell a control from what covers it).
    const GameObject* object = nullptr;
};

struct DrawList {
    std::vector<DrawItem> items;
    /// 64-bit FNV-1a over every field of every item, colours as their 8-bit levels (the backend draws from those)
    /// and places to a 64th of a canvas unit: equal hashes mean the same picture.
    uint64_t hash = 0;
};

/// Every active, alive, enabled Image and Label (Text and RichText) under the scene root, then under the
/// persistent root, in hierarchy order; fully transparent ones are left out.
DrawList BuildDrawList(Engine& engine);
/// The same into `out`, reusing its storage (no allocation per frame once the list has reached its size).
void BuildDrawList(Engine& engine, DrawList& out);

/// The hash of a run of items, as BuildDrawList computes it for the whole list.
uint64_t HashDrawItems(std::span<const DrawItem> items);

}  // namespace glimra
