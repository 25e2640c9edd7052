#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// A Catmull-Rom curve through a start point and the given points, in order, travelled at an even
// speed: At(f) is the point a fraction f of the curve's length from the start. Rebuilding reuses
// the storage, so a pooled path costs no allocation once it has held as many points.
class CatmullRomPath {
public:
    static constexpr int kSamplesPerSegment = 16;

    void Build(Vec3 start, std::span<const Vec3> points);

    Vec3 At(float fraction) const;
    float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    // Knot 0 is the start, knot i the i-th given point.
    size_t KnotCount() const { return knots_.size(); }
    Vec3 Knot(size_t i) const { return knots_[i]; }
    float KnotFraction(size_t i) const;

private:
    Vec3 Segment(size_t segment, float u) const;
    Vec3 Control(long i) const;

    std::vector<Vec3> knots_;
    std::vector<float>
        cumulative_;  // length from the start at each sample, kSamplesPerSegment per segment
};

}  // namespace engine
