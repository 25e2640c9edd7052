/*
 * Small value types for positions, colours, rectangles and 2D placement, with the arithmetic node
 * transforms are built on. Affine2 treats points as columns: Compose makes a local placement, and
 * the product puts it inside a parent's. Apply then takes a local point outwards, and Inverse
 * gives the way back.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Color a, Color b) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner (y grows upwards)
    // Points on all four edges count as inside, so a point on the shared border of two touching
    // rectangles is in both.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// 2D affine transform: rotation/scale in a, b, c, d; translation in tx, ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then turns, then moves: with translation (10, 0), 90 degrees and scale (2, 1),
    // the point (1, 0) lands at about (10, 2).
    static Affine2 Compose(Vec2 translation, float degrees, Vec2 scale) {
        const float rad = degrees * 3.14159265358979f / 180.0f;
        // Most parts are not turned: their sine is the (signed) zero and their cosine one.
        const float cs = degrees == 0 ? 1.f : std::cos(rad),
                    sn = degrees == 0 ? rad : std::sin(rad);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x,
                translation.y};
    }
    // q acts first and p second, so a parent's matrix must stand on the left.
    friend Affine2 operator*(const Affine2& p, const Affine2& q) {
        return {p.a * q.a + p.c * q.b,           p.b * q.a + p.d * q.b,
                p.a * q.c + p.c * q.d,           p.b * q.c + p.d * q.d,
                p.a * q.tx + p.c * q.ty + p.tx,  p.b * q.tx + p.d * q.ty + p.ty};
    }
    Vec2 Apply(Vec2 v) const { return {a * v.x + c * v.y + tx, b * v.x + d * v.y + ty}; }
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis cannot be undone; the identity is returned, whose Apply
        // gives the point back unchanged.
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // These are the lengths of the two turned axes, so the sign is lost: a scale of -2 reads back
    // as 2.
    Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
