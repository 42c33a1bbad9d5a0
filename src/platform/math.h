#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimra {

/// `v` rounded to the nearest whole number, halves away from zero: what std::llround gives, without a call into the
/// maths library (the painter rounds every coordinate and colour level of a frame).
inline int64_t RoundHalfAway(double v) {
    if (!(std::fabs(v) < 0x1p52)) return std::llround(v);  // not a number, infinite, or whole already
    const auto whole = static_cast<int64_t>(v);            // towards zero
    const double rest = v - static_cast<double>(whole);    // exact
    return whole + (rest >= 0.5) - (rest <= -0.5);
}
/// The same as an int: a pixel's coordinate, a size, a level.
inline int RoundToInt(double v) { return static_cast<int>(RoundHalfAway(v)); }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison per component: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// A uniform vector: Vec3(1.2f) is (1.2, 1.2, 1.2).
    constexpr explicit Vec3(float s) : x(s), y(s), z(s) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

/// RGBA colour, four floats in 0..1.
struct Color {
    // A default colour is opaque white, whereas the vectors default to zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB and an alpha in 0..1.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        // Each byte is shifted down, masked and scaled: 0xFF8000 gives r = 1, g = 128/255 (about
        // 0.502) and b = 0. Bits above the lowest 24 are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// `t` may lie outside 0..1 and then extrapolates: Lerp(10, 20, 1.5) gives 25. The overloads below
// apply this to each component.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// Axis-aligned rectangle in canvas units (y grows downwards on the canvas).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Half-open on both axes: with x = 0 and w = 10, 0 is inside and 10 is not, so neighbours
    // sharing an edge do not both claim a point. A zero or negative size contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

}  // namespace glimra
