/*
 * Builds an object's affine map from its rect, pivot, z rotation and scale, then chains it through
 * its parents up to the root. Corners, centre and hit test each recompute that chain, so they
 * follow the current transforms. The hit test runs it backwards, through the inverse.
 */
#include "platform/space.h"

#include <cmath>
#include <numbers>

#include "platform/object.h"

namespace glimra {

bool Affine::Singular() const { return std::fabs(a * d - b * c) < 1e-12f; }

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine LocalMatrix(const GameObject* obj) {
    const RectTransform* t = obj->transform();
    Rect r = t->LocalRect();
    Vec2 pivotLocal{t->pivot.x * r.w, t->pivot.y * r.h};
    Vec2 pivotParent{r.x + pivotLocal.x, r.y + pivotLocal.y};
    float rad = t->localEulerAngles.z * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = t->localScale.x, sy = t->localScale.y;
    // T(pivotParent) * R * S * T(-pivotLocal)
    Affine m{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
    // With tx and ty still 0 this only rotates and scales, so the pivot lands on pivotParent:
    // pivot 50, scale 2, pivotParent 50 give tx -50, and 2 * 50 - 50 = 50.
    Vec2 off = m.Apply({-pivotLocal.x, -pivotLocal.y});
    m.tx = off.x + pivotParent.x;
    m.ty = off.y + pivotParent.y;
    return m;
}

Affine WorldMatrix(const GameObject* obj) {
    Affine local = LocalMatrix(obj);
    return obj->parent() ? WorldMatrix(obj->parent()) * local : local;
}

std::array<Vec2, 4> WorldCorners(const GameObject* obj) {
    Affine m = WorldMatrix(obj);
    Vec2 s = obj->transform()->Size();
    return {m.Apply({0, 0}), m.Apply({s.x, 0}), m.Apply({s.x, s.y}), m.Apply({0, s.y})};
}

Vec2 WorldCenter(const GameObject* obj) {
    Vec2 s = obj->transform()->Size();
    return WorldMatrix(obj).Apply({s.x / 2, s.y / 2});
}

bool ContainsPoint(const GameObject* obj, Vec2 p) {
    Affine m = WorldMatrix(obj);
    // Inverse() would return the identity here, and `p` would be tested untransformed.
    if (m.Singular()) return false;
    Vec2 local = m.Inverse().Apply(p);
    Vec2 s = obj->transform()->Size();
    return local.x >= 0 && local.y >= 0 && local.x < s.x && local.y < s.y;
}

}  // namespace glimra
