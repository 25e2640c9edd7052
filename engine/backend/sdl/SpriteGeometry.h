#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "engine/backend/Renderer.h"
#include "engine/scene/Math.h"

namespace engine {

// A point of a sprite's outline in the node's space and the texture coordinate drawn there
// (u to the right, v downwards, both 0..1 over the whole rectangle).
struct SpriteVertex {
    Vec2 local;
    Vec2 uv;
};

// A sprite's outline: at most seven points (a radial fill's centre, its start, four corners
// and its end), kept inline so that drawing a sprite allocates nothing.
class SpriteFan {
public:
    static constexpr std::size_t kCapacity = 8;

    SpriteFan() = default;
    SpriteFan(std::initializer_list<SpriteVertex> points) {
        for (const auto& p : points) push_back(p);
    }
    void push_back(const SpriteVertex& p) {
        if (count_ < kCapacity) points_[count_++] = p;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const SpriteVertex& operator[](std::size_t i) const { return points_[i]; }
    const SpriteVertex& front() const { return points_[0]; }
    const SpriteVertex& back() const { return points_[count_ - 1]; }
    const SpriteVertex* begin() const { return points_.data(); }
    const SpriteVertex* end() const { return points_.data() + count_; }

private:
    std::array<SpriteVertex, kCapacity> points_{};
    std::size_t count_ = 0;
};

// The outline of the part of the rectangle lo..hi that a fill keeps, as a convex fan: the first
// point joins every following pair. Horizontal keeps the left part, vertical the bottom part,
// radial a clockwise sweep from twelve o'clock around the centre. Empty when nothing is kept.
SpriteFan FillOutline(Vec2 lo, Vec2 hi, SpriteFill fill, float amount);

// The rectangle lo..hi of a layout of `size` and `pivot` in the node's space.
inline void LayoutCorners(Vec2 size, Vec2 pivot, Vec2& lo, Vec2& hi) {
    lo = Vec2{0, 0} - size * pivot;
    hi = lo + size;
}

}  // namespace engine
