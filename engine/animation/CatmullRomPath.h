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
    // One segment as a cubic in its parameter u: (a + b u + c u^2 + d u^3) / 2.
    struct Cubic {
        Vec3 a, b, c, d;
    };
    Vec3 Segment(size_t segment, float u) const;
    Vec3 Control(long i) const;

    std::vector<Vec3> knots_;
    std::vector<Cubic> segments_;  // worked out once by Build, one for each pair of knots
    std::vector<float>
        cumulative_;  // length from the start at each sample, kSamplesPerSegment per segment
    // The sample interval At found last: a part moving along the curve asks for points in order,
    // so the next one is mostly in the same interval or the one after.
    mutable size_t lastInterval_ = 0;
};

}  // namespace engine
