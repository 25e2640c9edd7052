#include "game/play/NumberPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tarvolin {

namespace {

float Length(engine::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Moments of a flight compared, from when it has grown out of its hit: numbers that appear
// together at one hit cannot be apart at once, only from there on. The last moment is a frame
// past the end: a landed number is hidden on the frame after it lands.
constexpr int kSamples = 24;
constexpr float kLanded = 0.05f;
// Between the samples, and in the frame a new tween may wait, a number moves a little.
constexpr float kGap = 6;

// The lowest `n` bits of a word.
uint64_t Bits(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

float MomentOf(const NumberPlacement::Flight& flight, int k) {
    return flight.startedAt + (k > kSamples ? flight.seconds + kLanded
                                            : flight.seconds * static_cast<float>(k) / kSamples);
}

bool InAir(const NumberPlacement::Flight& flight, float time) {
    return time >= flight.startedAt + NumberPlacement::kSettle &&
           time <= flight.startedAt + flight.seconds + kLanded;
}

// The box that the flight's path spans, before its number's own size.
struct Span {
    float left, right, top;
};

Span SpanOf(const NumberPlacement::Flight& flight) {
    Span span{std::min({flight.from.x, flight.rise.x, flight.fall.x}),
              std::max({flight.from.x, flight.rise.x, flight.fall.x}),
              std::max({flight.from.y, flight.rise.y, flight.fall.y})};
    if (flight.traced)  // the curve swings a little past its points
        for (const engine::Vec3 at : flight.track) {
            span.left = std::min(span.left, at.x);
            span.right = std::max(span.right, at.x);
            span.top = std::max(span.top, at.y);
        }
    return span;
}

// The move asked for, cut back as little as keeps the flight on the field and under the top.
engine::Vec3 Kept(const Span& span, float halfWidth, float halfHeight, engine::Vec3 shift) {
    const float middle = (span.left + span.right) / 2;
    shift.x = NumberPlacement::KeepOnCanvas({middle + shift.x, 0, 0},
                                            (span.right - span.left) / 2 + halfWidth)
                  .x -
              middle;
    shift.y = std::min(shift.y, NumberPlacement::kTop - halfHeight - span.top);
    return shift;
}

}  // namespace

engine::Vec3 NumberPlacement::Flight::At(float time) const {
    const float u = std::clamp((time - startedAt) / seconds, 0.f, 1.f);
    if (traced) {
        const float step = u * kTrackSteps;
        const size_t i = std::min(static_cast<size_t>(step), kTrackSteps - 1);
        return track[i] + (track[i + 1] - track[i]) * (step - static_cast<float>(i));
    }
    // The tween keeps one speed along its curve, so the rise takes its share of the length.
    const float up = Length(rise - from), down = Length(fall - rise);
    const float atRise = up + down > 0 ? up / (up + down) : 1;
    if (u < atRise) return from + (rise - from) * (u / atRise);
    return rise + (fall - rise) * ((u - atRise) / std::max(1e-6f, 1 - atRise));
}

engine::Vec3 NumberPlacement::KeepOnCanvas(engine::Vec3 at, float halfWidth) {
    const float reach = std::max(0.f, kCanvasHalfWidth - halfWidth - kMargin);
    at.x = std::clamp(at.x, -reach, reach);
    return at;
}

NumberPlacement::Flight NumberPlacement::Shifted(Flight flight, engine::Vec3 shift) {
    shift = Kept(SpanOf(flight), flight.halfWidth, flight.halfHeight, shift);
    flight.from = flight.from + shift;
    flight.rise = flight.rise + shift;
    flight.fall = flight.fall + shift;
    for (engine::Vec3& at : flight.track) at = at + shift;
    return flight;
}

void NumberPlacement::Axis::Settle() {
    perStep = 1 / step;
    low = 0;
    high = count - 1;
    while (low < high && at[low + 1] == at[0]) ++low;
    while (high > low && at[high - 1] == at[count - 1]) --high;
    guessBias = static_cast<float>(zero + 1 + kGuessOffset);
    guessLow = static_cast<float>(low + 1 + kGuessOffset);
    guessHigh = static_cast<float>(high + kGuessOffset);
}

template <bool orAt>
size_t NumberPlacement::Axis::FirstPast(float value) const {
    const auto past = [value](float x) { return orAt ? x >= value : x > value; };
    // Between the flat ends the steps are even: the place is where they have it, give or take
    // the rounding of one step. The guess is cut to that stretch before it becomes an index.
    float guess = value * perStep + guessBias;
    guess = guess >= guessLow ? guess : guessLow;  // a lost value (not a number) goes low
    guess = guess <= guessHigh ? guess : guessHigh;
    size_t i = static_cast<size_t>(guess) - kGuessOffset;
    i -= static_cast<size_t>((i > low + 1) & past(at[i - 1]));
    i += static_cast<size_t>((i < high) & !past(at[i]));
    // The flat ends hold one value each.
    const size_t inside = past(at[high]) ? i : count;
    return past(at[low]) ? 0 : inside;
}

void NumberPlacement::Lay(const Flight& flight, float halfWidth, float halfHeight) {
    // Places on a grid of half numbers; the lines above reach kLanes stacked numbers high.
    columns_.step = halfWidth + kGap;
    rows_.step = halfHeight + kGap / 2;
    columns_.count = kColumns;
    columns_.zero = kAcross;
    rows_.count =
        kBelow + 1 +
        static_cast<size_t>(std::clamp(static_cast<int>(kLine * kLanes / rows_.step), 0, kMostUp));
    rows_.zero = kBelow;
    // Every place is kept on the field on its own axis, so a column has one x and a row one y,
    // both in order: the places a meeting blocks are a block of columns by a block of rows.
    const Span span = SpanOf(flight);
    for (size_t c = 0; c < columns_.count; ++c)
        columns_.at[c] = Kept(span, halfWidth, halfHeight,
                              {(static_cast<float>(c) - kAcross) * columns_.step, 0, 0})
                             .x;
    for (size_t r = 0; r < rows_.count; ++r)
        rows_.at[r] =
            Kept(span, halfWidth, halfHeight, {0, (static_cast<float>(r) - kBelow) * rows_.step, 0})
                .y;
    columns_.Settle();
    rows_.Settle();
}

void NumberPlacement::Reach(float halfWidth, float halfHeight) {
    reaches_.clear();
    for (size_t i = 0; i < meetings_.size(); ++i) {
        const Meeting& m = meetings_[i];
        // The places strictly within a meeting's reach.
        const float wide = m.halfWidth + halfWidth + kGap;
        const float high = m.halfHeight + halfHeight + kGap;
        const size_t c0 = columns_.FirstPast<false>(m.dx - wide);
        const size_t c1 = columns_.FirstPast<true>(m.dx + wide);
        if (c0 >= c1) continue;
        const size_t r0 = rows_.FirstPast<false>(m.dy - high);
        const size_t r1 = rows_.FirstPast<true>(m.dy + high);
        if (r0 >= r1) continue;
        reaches_.push_back({static_cast<uint8_t>(c0), static_cast<uint8_t>(c1),
                            static_cast<uint8_t>(r0), static_cast<uint8_t>(r1),
                            static_cast<uint32_t>(i)});
    }
}

bool NumberPlacement::Block() {
    blocked_.fill(0);
    for (const Reaching& reach : reaches_) {
        const uint64_t lines = Bits(reach.r1) & ~Bits(reach.r0);
        for (size_t c = reach.c0; c < reach.c1; ++c) blocked_[c] |= lines;
    }
    const uint64_t all = Bits(rows_.count);
    return std::all_of(blocked_.begin(), blocked_.end(),
                       [all](uint64_t lines) { return (lines & all) == all; });
}

void NumberPlacement::Cover(float halfWidth, float halfHeight) {
    for (auto& column : cover_) std::fill_n(column.begin(), rows_.count, 0.f);
    for (const Reaching& reach : reaches_) {
        const Meeting& m = meetings_[reach.meeting];
        const float wide = m.halfWidth + halfWidth + kGap;
        const float high = m.halfHeight + halfHeight + kGap;
        const float share = 4 * std::min(m.halfWidth * m.halfHeight, halfWidth * halfHeight);
        for (size_t c = reach.c0; c < reach.c1; ++c) {
            const float w = std::max(0.f, wide - std::abs(m.dx - columns_.at[c]));
            for (size_t r = reach.r0; r < reach.r1; ++r) {
                const float h = std::max(0.f, high - std::abs(m.dy - rows_.at[r]));
                cover_[c][r] += w * h / share;
            }
        }
    }
}

float NumberPlacement::Distance(size_t c, size_t r) const {
    // As the places were measured when they were sorted: equal distances in quarters may come
    // out a rounding apart.
    const float across = columns_.step, up = rows_.step;
    return std::abs((static_cast<float>(c) - kAcross) * across) / across +
           0.75f * std::abs((static_cast<float>(r) - kBelow) * up) / up;
}

bool NumberPlacement::NearestClear(float halfWidth, float halfHeight, size_t& column,
                                   size_t& row) const {
    // The places within kQuickReach quarters, nearest first: all of them below four lines up.
    static const auto kNearest = [] {
        std::array<std::pair<int, int>, QuickPlaces()> near{};
        size_t n = 0;
        for (int c = -kAcross; c <= kAcross; ++c)
            for (int r = -kBelow; r <= kBelow; ++r)
                if (Quarters(c, r) <= kQuickReach) near[n++] = {c, r};
        std::stable_sort(near.begin(), near.end(), [](auto p, auto q) {
            return Quarters(p.first, p.second) < Quarters(q.first, q.second);
        });
        return near;
    }();
    float nearest = std::numeric_limits<float>::infinity();
    int group = -1;
    for (const auto& [dc, dr] : kNearest) {
        const int quarters = Quarters(dc, dr);
        if (quarters != group && nearest < std::numeric_limits<float>::infinity()) break;
        group = quarters;
        const auto c = static_cast<size_t>(dc + kAcross), r = static_cast<size_t>(dr + kBelow);
        if (r >= rows_.count) continue;
        const float x = columns_.at[c], y = rows_.at[r];
        const bool clear = std::none_of(meetings_.begin(), meetings_.end(), [&](const Meeting& m) {
            const float wide = m.halfWidth + halfWidth + kGap;
            const float high = m.halfHeight + halfHeight + kGap;
            return x > m.dx - wide && x < m.dx + wide && y > m.dy - high && y < m.dy + high;
        });
        if (!clear) continue;
        // Equal distances go to the leftmost column, then the lowest line.
        const float d = Distance(c, r);
        if (d < nearest || (d == nearest && std::pair(c, r) < std::pair(column, row))) {
            nearest = d;
            column = c;
            row = r;
        }
    }
    return nearest < std::numeric_limits<float>::infinity();
}

NumberPlacement::Place NumberPlacement::Find(const Flight& flight, std::span<const Flight> others,
                                             std::span<const float> sizes) {
    // Where the others are against the new flight at each moment, worked out once for every
    // place and size tried: moving the new flight moves it against all of them alike.
    meetings_.clear();
    for (int k = 0; k <= kSamples + 1; ++k) {
        const float time = MomentOf(flight, k);
        if (time < flight.startedAt + kSettle) continue;
        const engine::Vec3 at = flight.At(time);
        for (const Flight& other : others) {
            if (!InAir(other, time)) continue;
            const engine::Vec3 there = other.At(time);
            meetings_.push_back(
                {there.x - at.x, there.y - at.y, other.halfWidth, other.halfHeight});
        }
    }
    Place best{{}, sizes.empty() ? 1 : sizes.front(), std::numeric_limits<float>::infinity()};
    for (const float size : sizes) {
        const float halfWidth = flight.halfWidth * size, halfHeight = flight.halfHeight * size;
        Lay(flight, halfWidth, halfHeight);
        size_t atColumn = kAcross, atRow = kBelow;
        float least = 0;
        // Most numbers find a clear place near the one as drawn; else every place is marked,
        // and only when none is left is the cover of each summed.
        if (!NearestClear(halfWidth, halfHeight, atColumn, atRow)) {
            Reach(halfWidth, halfHeight);
            const bool full = Block();
            if (full) Cover(halfWidth, halfHeight);
            const auto coverAt = [&](size_t c, size_t r) {
                if (!full) return (blocked_[c] >> r & 1) ? 1.f : 0.f;
                return cover_[c][r];
            };
            if (full) {
                least = std::numeric_limits<float>::infinity();
                for (const auto& column : cover_)
                    least = std::min(
                        least, *std::min_element(column.begin(), column.begin() + rows_.count));
            }
            // The nearest of the places that cover the others least. In quarters the distance
            // is exact; it is measured as the places were sorted only among the nearest.
            int fewest = std::numeric_limits<int>::max();
            for (size_t c = 0; c < columns_.count; ++c)
                for (size_t r = 0; r < rows_.count; ++r)
                    if (coverAt(c, r) == least)
                        fewest = std::min(fewest, Quarters(static_cast<int>(c) - kAcross,
                                                           static_cast<int>(r) - kBelow));
            float nearest = std::numeric_limits<float>::infinity();
            for (size_t c = 0; c < columns_.count; ++c)
                for (size_t r = 0; r < rows_.count; ++r)
                    if (Quarters(static_cast<int>(c) - kAcross, static_cast<int>(r) - kBelow) ==
                            fewest &&
                        coverAt(c, r) == least) {
                        // Equal distances go to the leftmost column, then the lowest line.
                        const float d = Distance(c, r);
                        if (d < nearest) {
                            nearest = d;
                            atColumn = c;
                            atRow = r;
                        }
                    }
        }
        if (least < best.cover) best = {{columns_.at[atColumn], rows_.at[atRow], 0}, size, least};
        if (least == 0) break;
    }
    return best;
}

}  // namespace tarvolin
