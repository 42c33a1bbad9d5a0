#pragma once
// Where objects stand on the canvas: the affine map of each object's rect into canvas units (y up).

#include <array>

#include "platform/math.h"

namespace glimra {

class GameObject;

/// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// The inverse map; the identity when this one is singular (a zero scale).
    Affine Inverse() const;
    bool Singular() const;
};

/// The map from `obj`'s own space (origin at its rect's lower-left corner) into its parent's space:
/// scale and rotation about the pivot.
Affine LocalMatrix(const GameObject* obj);
/// The map from `obj`'s own space into canvas space.
Affine WorldMatrix(const GameObject* obj);
/// The four corners of `obj`'s rect on the canvas: lower-left, lower-right, upper-right, upper-left.
std::array<Vec2, 4> WorldCorners(const GameObject* obj);
/// The centre of `obj`'s rect on the canvas.
Vec2 WorldCenter(const GameObject* obj);
/// True when the canvas point lies inside `obj`'s (possibly rotated and scaled) rect.
bool ContainsPoint(const GameObject* obj, Vec2 canvasPoint);

}  // namespace glimra
