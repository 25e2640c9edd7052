#include "engine/animation/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The first of the sorted, non-empty `values` above `d` (std::upper_bound's answer), halving the
// range without a branch: every moving part looks up its own curve, and the comparisons would
// mostly be mispredicted.
size_t FirstAbove(std::span<const float> values, float d) {
    const float* base = values.data();
    for (size_t n = values.size(); n > 1;) {
        const size_t half = n / 2;
        base = d < base[half] ? base : base + half;
        n -= half;
    }
    return static_cast<size_t>(base - values.data()) + (d < *base ? 0 : 1);
}

}  // namespace

void CatmullRomPath::Build(Vec3 start, std::span<const Vec3> points) {
    knots_.clear();
    knots_.push_back(start);
    knots_.insert(knots_.end(), points.begin(), points.end());
    lastInterval_ = 0;
    segments_.clear();
    for (size_t s = 0; s + 1 < knots_.size(); ++s) {
        const long i = static_cast<long>(s);
        const Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
        segments_.push_back(
            {p1 * 2, p2 - p0, p0 * 2 - p1 * 5 + p2 * 4 - p3, p1 * 3 - p0 - p2 * 3 + p3});
    }
    cumulative_.clear();
    cumulative_.push_back(0);
    for (size_t s = 0; s + 1 < knots_.size(); ++s) {
        Vec3 previous = knots_[s];
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = k == kSamplesPerSegment
                               ? knots_[s + 1]
                               : Segment(s, static_cast<float>(k) / kSamplesPerSegment);
            cumulative_.push_back(cumulative_.back() + Distance(previous, p));
            previous = p;
        }
    }
}

// Beyond the ends the curve continues in a straight line, mirrored about the end knot, so it
// leaves the start and reaches the end heading towards its neighbour.
Vec3 CatmullRomPath::Control(long i) const {
    const long last = static_cast<long>(knots_.size()) - 1;
    if (i < 0) return knots_[0] * 2 - knots_[std::min(1L, last)];
    if (i > last) return knots_[last] * 2 - knots_[std::max(0L, last - 1)];
    return knots_[i];
}

Vec3 CatmullRomPath::Segment(size_t segment, float u) const {
    const Cubic& k = segments_[segment];
    const float u2 = u * u, u3 = u2 * u;
    return (k.a + k.b * u + k.c * u2 + k.d * u3) * 0.5f;
}

Vec3 CatmullRomPath::At(float fraction) const {
    if (knots_.empty()) return {};
    const float length = Length();
    if (knots_.size() == 1 || !(fraction > 0)) return knots_.front();
    if (fraction >= 1 || length <= 0) return fraction >= 1 ? knots_.back() : knots_.front();
    const float d = fraction * length;
    // The sample interval holding d, then the curve parameter inside it by linear interpolation.
    const auto holds = [&](size_t k) {
        return k + 1 < cumulative_.size() && !(d < cumulative_[k]) && d < cumulative_[k + 1];
    };
    size_t k = lastInterval_;
    if (!holds(k) && !holds(++k))
        k = std::min<size_t>(FirstAbove(cumulative_, d), cumulative_.size() - 1) - 1;
    lastInterval_ = k;
    const float span = cumulative_[k + 1] - cumulative_[k];
    const float within = span > 0 ? (d - cumulative_[k]) / span : 0;
    const size_t segment = k / kSamplesPerSegment;
    const float u = (static_cast<float>(k % kSamplesPerSegment) + within) / kSamplesPerSegment;
    return Segment(segment, u);
}

float CatmullRomPath::KnotFraction(size_t i) const {
    const float length = Length();
    if (length <= 0) return i == 0 ? 0.f : 1.f;
    return cumulative_[i * kSamplesPerSegment] / length;
}

}  // namespace engine
