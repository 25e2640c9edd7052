/*
 * Turns a rectangle and a fill into the outline to draw, pairing each point with its texture
 * coordinate. FillOutline clamps the amount, rejects empty rectangles and cuts straight fills
 * itself. Only a partial radial fill goes through Radial; a full one is the plain four corners.
 */
#include "engine/backend/sdl/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Divides by both sides of the box, so hi must exceed lo; FillOutline's early return ensures it.
SpriteVertex At(Vec2 lo, Vec2 hi, Vec2 p) {
    return {p, {(p.x - lo.x) / (hi.x - lo.x), (hi.y - p.y) / (hi.y - lo.y)}};
}

// Where a ray from the centre at `degrees` (counter-clockwise from the right) leaves the box.
Vec2 Boundary(Vec2 centre, Vec2 half, float degrees) {
    const float rad = degrees * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // A ray parallel to a pair of sides never meets them; the huge distance makes the other pair
    // win.
    const float tx = std::fabs(cs) > 1e-6f ? half.x / std::fabs(cs) : 1e30f;
    const float ty = std::fabs(sn) > 1e-6f ? half.y / std::fabs(sn) : 1e30f;
    const float t = std::min(tx, ty);
    return {centre.x + cs * t, centre.y + sn * t};
}

SpriteFan Radial(Vec2 lo, Vec2 hi, float amount) {
    const Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 half = (hi - lo) * 0.5f;
    const float corner = std::atan2(half.y, half.x) * 180.0f / kPi;
    // Clockwise means falling angles: 0.25 ends at 0 degrees, 0.5 at -90.
    const float end = 90.0f - 360.0f * amount;
    // The corners in clockwise order from twelve o'clock, with their angles.
    const struct {
        float degrees;
        Vec2 point;
    } corners[] = {{corner, hi},
                   {-corner, {hi.x, lo.y}},
                   {corner - 180.0f, lo},
                   {-180.0f - corner, {lo.x, hi.y}}};
    SpriteFan fan{At(lo, hi, centre), At(lo, hi, {centre.x, hi.y})};
    // In a square the corners lie at 45, -45, -135 and -225, so half a sweep keeps two. The strict
    // comparison avoids doubling a corner the end lands on.
    for (const auto& c : corners)
        if (c.degrees > end) fan.push_back(At(lo, hi, c.point));
    fan.push_back(At(lo, hi, Boundary(centre, half, end)));
    return fan;
}

}  // namespace

SpriteFan FillOutline(Vec2 lo, Vec2 hi, SpriteFill fill, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || hi.x <= lo.x || hi.y <= lo.y) return {};
    if (fill == SpriteFill::Radial && amount < 1) return Radial(lo, hi, amount);
    Vec2 top = hi;
    if (fill == SpriteFill::Horizontal) top.x = lo.x + (hi.x - lo.x) * amount;
    if (fill == SpriteFill::Vertical) top.y = lo.y + (hi.y - lo.y) * amount;
    return {At(lo, hi, {lo.x, top.y}), At(lo, hi, top), At(lo, hi, {top.x, lo.y}), At(lo, hi, lo)};
}

}  // namespace engine
