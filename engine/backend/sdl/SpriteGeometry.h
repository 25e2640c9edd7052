#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// A point of a sprite's outline in the node's space and the texture coordinate drawn there
// (u to the right, v downwards, both 0..1 over the whole rectangle).
struct SpriteVertex {
    Vec2 local;
    Vec2 uv;
};

// The outline of the part of the rectangle lo..hi that a fill keeps, as a convex fan: the first
// point joins every following pair. Horizontal keeps the left part, vertical the bottom part,
// radial a clockwise sweep from twelve o'clock around the centre. Empty when nothing is kept.
std::vector<SpriteVertex> FillOutline(Vec2 lo, Vec2 hi, SpriteFill fill, float amount);

// The rectangle lo..hi of a layout of `size` and `pivot` in the node's space.
inline void LayoutCorners(Vec2 size, Vec2 pivot, Vec2& lo, Vec2& hi) {
    lo = Vec2{0, 0} - size * pivot;
    hi = lo + size;
}

}  // namespace engine
