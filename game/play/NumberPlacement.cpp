#include "game/play/NumberPlacement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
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
// The sizes and places of numbers on the field, well inside what a float sums exactly enough.
constexpr float kFarthest = 1e4f;
bool Ordinary(float half) { return half >= 1e-3f && half <= kFarthest; }

// The lowest `n` bits of a word.
uint64_t Bits(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

double MomentOf(const NumberPlacement::Flight& flight, int k) {
    return flight.startedAt + (k > kSamples ? flight.seconds + kLanded
                                            : flight.seconds * static_cast<float>(k) / kSamples);
}

// How far a flight is at `time`, 0 to 1; the difference is taken in double, as a flight's times
// lie hours into the run.
float FractionAt(const NumberPlacement::Flight& flight, double time) {
    return std::clamp(static_cast<float>((time - flight.startedAt) / flight.seconds), 0.f, 1.f);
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

// Where a traced flight is a fraction `u` of the way, between the two traced points around it:
// across and up only, or in full.
template <typename Point>
Point TracedAt(const NumberPlacement::Flight& flight, float u) {
    constexpr size_t kSteps = NumberPlacement::Flight::kTrackSteps;
    const float step = u * kSteps;
    const auto i = std::min(static_cast<size_t>(static_cast<int>(step)), kSteps - 1);
    const float within = step - static_cast<float>(i);
    const engine::Vec3 a = flight.track[i], b = flight.track[i + 1];
    if constexpr (std::is_same_v<Point, engine::Vec2>)
        return {a.x + (b.x - a.x) * within, a.y + (b.y - a.y) * within};
    else
        return a + (b - a) * within;
}

}  // namespace

engine::Vec3 NumberPlacement::Flight::At(double time) const {
    const float u = FractionAt(*this, time);
    if (traced) return TracedAt<engine::Vec3>(*this, u);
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

template <bool orAt>
size_t NumberPlacement::Axis::FirstPast(float value) const {
    // The places not past the value come first: their count is found a halving at a time,
    // without a branch. A lost value (not a number) is past none of them.
    size_t before = 0;
    const auto halve = [&](size_t half) {
        const float x = at[before + half - 1];
        const bool past = orAt ? x >= value : x > value;
        before += half & (size_t{0} - static_cast<size_t>(!past));
    };
    static_assert(kRoom == 64);
    halve(32);
    halve(16);
    halve(8);
    halve(4);
    halve(2);
    halve(1);
    return std::min(before, count);
}

inline uint64_t NumberPlacement::Axis::WellWithin(float low, float high) const {
    // On the even steps by their index: measured in steps from the middle place, the places
    // lie within a rounding of whole steps, and the values and their places are all too small
    // to be rounded by more than a sliver of the margin.
    const auto floorOf = [this](float value, float margin) {
        const float steps = std::clamp(value * perStep + zero + margin, -1.f, float{kRoom});
        return static_cast<size_t>(static_cast<int>(steps + 1));  // the floor, plus one
    };
    const size_t first = std::max(evenFrom, floorOf(low, kMarginSteps));
    const size_t end = std::min(evenTo, floorOf(high, -kMarginSteps));
    const uint64_t even = first < end ? (uint64_t{1} << end) - (uint64_t{1} << first) : 0;
    // The flattened places at either end, in order: well within if both of their ends are.
    const float above = low + margin, below = high - margin;
    const auto all = [](bool inside) { return uint64_t{0} - static_cast<uint64_t>(inside); };
    return even | (flatStart & all(startFirst > above && startLast < below)) |
           (flatEnd & all(endFirst > above && endLast < below));
}

NumberPlacement::Edges NumberPlacement::ReachOf(const Meeting& m, float halfWidth,
                                                float halfHeight) {
    const float wide = m.halfWidth + halfWidth + kGap;
    const float high = m.halfHeight + halfHeight + kGap;
    return {m.dx - wide, m.dx + wide, m.dy - high, m.dy + high};
}

bool NumberPlacement::AddsCover(const Meeting& m, float halfWidth, float halfHeight, float x,
                                float y) {
    // Its share of a place's cover is above zero where it overlaps both across and up.
    const float wide = m.halfWidth + halfWidth + kGap;
    const float high = m.halfHeight + halfHeight + kGap;
    return std::max(0.f, wide - std::abs(m.dx - x)) > 0 &&
           std::max(0.f, high - std::abs(m.dy - y)) > 0;
}

void NumberPlacement::Meet(const Flight& flight, std::span<const Flight> others) {
    // Worked out once for every place and size tried: moving the new flight moves it against
    // all of them alike.
    std::array<engine::Vec3, kSamples + 2> at{};
    std::array<double, kSamples + 2> times{};
    size_t moments = 0;
    for (int k = 0; k <= kSamples + 1; ++k) {
        const double time = MomentOf(flight, k);
        if (time < flight.startedAt + kSettle) continue;
        times[moments] = time;
        at[moments++] = flight.At(time);
    }
    // The moments come in order, so each other is in the air at a run of them. Where their
    // times rise (always, unless the flight's numbers are lost) the run's ends are found by
    // halving.
    bool rising = true;
    for (size_t k = 1; k < moments; ++k) rising &= times[k - 1] <= times[k];
    const double* const begin = times.data();
    const double* const last = begin + moments;
    inAir_.clear();
    ordinary_ = true;
    size_t count = 0;
    for (const Flight& other : others) {
        // In the air from when it has grown until the frame after it lands.
        const double from = other.startedAt + kSettle;
        const double until = other.startedAt + (other.seconds + kLanded);  // as MomentOf sums it
        size_t first = 0, end = 0;
        if (rising) {
            first = static_cast<size_t>(
                std::partition_point(begin, last, [from](double t) { return !(t >= from); }) -
                begin);
            end =
                static_cast<size_t>(std::partition_point(begin + first, last,
                                                         [until](double t) { return t <= until; }) -
                                    begin);
        } else {
            const auto inAir = [&](size_t k) { return times[k] >= from && times[k] <= until; };
            while (first < moments && !inAir(first)) ++first;
            end = first;
            while (end < moments && inAir(end)) ++end;
        }
        count += end - first;
        inAir_.emplace_back(static_cast<uint8_t>(first), static_cast<uint8_t>(end));
        // Only where every number has a size and a place on the field does a place that
        // overlaps none of them tell that its cover adds up to nothing.
        ordinary_ = ordinary_ &&
                    (first == end || (Ordinary(other.halfWidth) && Ordinary(other.halfHeight)));
    }
    bool near = true;
    const auto meeting = [&](const Flight& other, size_t k) -> Meeting {
        const engine::Vec2 there = other.traced
                                       ? TracedAt<engine::Vec2>(other, FractionAt(other, times[k]))
                                       : other.At(times[k]).xy();
        const Meeting m{there.x - at[k].x, there.y - at[k].y, other.halfWidth, other.halfHeight};
        near &= std::abs(m.dx) < kFarthest && std::abs(m.dy) < kFarthest;
        return m;
    };
    meetings_.resize(count);
    Meeting* next = meetings_.data();
    for (size_t j = 0; j < others.size(); ++j)
        for (size_t k = inAir_[j].first; k < inAir_[j].second; ++k) *next++ = meeting(others[j], k);
    ordinary_ = ordinary_ && near;
    moments_ = moments;
    lastMet_ = 0;
}

void NumberPlacement::ListByMoment() {
    // Each number's meetings start where the ones before it end.
    starts_.clear();
    size_t start = 0;
    for (const auto& [first, end] : inAir_) {
        starts_.push_back(start);
        start += static_cast<size_t>(end - first);
    }
    byMoment_.clear();
    for (size_t k = 0; k < moments_; ++k)
        for (size_t j = 0; j < inAir_.size(); ++j)
            if (k >= inAir_[j].first && k < inAir_[j].second)
                byMoment_.push_back(meetings_[starts_[j] + k - inAir_[j].first]);
    meetings_.swap(byMoment_);
    lastMet_ = 0;
}

void NumberPlacement::Lay(const Flight& flight, float halfWidth, float halfHeight) {
    // Places on a grid of half numbers; the lines above reach kLanes stacked numbers high.
    columns_.step = halfWidth + kGap;
    rows_.step = halfHeight + kGap / 2;
    columns_.count = kColumns;
    rows_.count =
        kBelow + 1 +
        static_cast<size_t>(std::clamp(static_cast<int>(kLine * kLanes / rows_.step), 0, kMostUp));
    // Every place is kept on the field on its own axis, so a column has one x and a row one y,
    // both in order: the places a meeting blocks are a block of columns by a block of rows.
    // Each place is the move that Kept makes of it, with the bounds worked out once.
    const Span span = SpanOf(flight);
    const float middle = (span.left + span.right) / 2;
    const float wide = (span.right - span.left) / 2 + halfWidth;
    const float reach = std::max(0.f, kCanvasHalfWidth - wide - kMargin);
    const float top = kTop - halfHeight - span.top;
    for (size_t c = 0; c < columns_.count; ++c)
        columns_.at[c] =
            std::clamp(middle + (static_cast<float>(c) - kAcross) * columns_.step, -reach, reach) -
            middle;
    for (size_t r = 0; r < rows_.count; ++r)
        rows_.at[r] = std::min((static_cast<float>(r) - kBelow) * rows_.step, top);
    columns_.zero = kAcross;
    rows_.zero = kBelow;
    for (Axis* axis : {&columns_, &rows_}) {
        std::fill(axis->at.begin() + static_cast<std::ptrdiff_t>(axis->count), axis->at.end(),
                  std::numeric_limits<float>::infinity());
        axis->perStep = 1 / axis->step;
        // The run of places on their even steps, within a rounding: past its ends they are
        // flattened to keep the number on the field.
        const auto even = [axis](size_t i) {
            const float steps = static_cast<float>(i) - axis->zero;
            return std::abs(axis->at[i] - steps * axis->step) <= axis->step / 4096;
        };
        axis->evenFrom = 0;
        while (axis->evenFrom < axis->count && !even(axis->evenFrom)) ++axis->evenFrom;
        axis->evenTo = axis->evenFrom;
        while (axis->evenTo < axis->count && even(axis->evenTo)) ++axis->evenTo;
        constexpr float kNone = std::numeric_limits<float>::infinity();
        axis->margin = axis->step * Axis::kMarginSteps;
        axis->flatStart = Bits(axis->evenFrom);
        axis->startFirst = axis->at[0];
        axis->startLast = axis->evenFrom > 0 ? axis->at[axis->evenFrom - 1] : kNone;
        axis->flatEnd = Bits(axis->count) & ~Bits(axis->evenTo);
        axis->endFirst = axis->evenTo < axis->count ? axis->at[axis->evenTo] : -kNone;
        axis->endLast = axis->at[axis->count - 1];
    }
}

void NumberPlacement::Reach(float halfWidth, float halfHeight) {
    reach_.resize(meetings_.size());
    for (size_t i = 0; i < meetings_.size(); ++i)
        reach_[i] = ReachOf(meetings_[i], halfWidth, halfHeight);
}

void NumberPlacement::MarkSure() {
    // The places well within a meeting's reach are blocked by it and take a share of cover
    // above zero from it. One meeting in a few marks its places, as the others lie close by.
    blocked_.fill(0);
    for (size_t i = 0; i < reach_.size(); i += kMarkEvery) {
        const Edges& reach = reach_[i];
        const uint64_t lines = rows_.WellWithin(reach.bottom, reach.top);
        if (lines == 0) continue;
        for (uint64_t columns = columns_.WellWithin(reach.left, reach.right); columns != 0;
             columns &= columns - 1)
            blocked_[static_cast<size_t>(std::countr_zero(columns))] |= lines;
    }
    covered_ = blocked_;
}

template <bool covering>
bool NumberPlacement::Met(float halfWidth, float halfHeight, size_t column, size_t row) {
    // Tried from the one that met the last place: places tried one after another lie close.
    const float x = columns_.at[column], y = rows_.at[row];
    const auto meets = [&](size_t i) {
        const Edges& reach = reach_[i];
        // One test for all four edges: most meetings pass some and miss another.
        if (!((x > reach.left) & (x < reach.right) & (y > reach.bottom) & (y < reach.top)))
            return false;
        return !covering || AddsCover(meetings_[i], halfWidth, halfHeight, x, y);
    };
    const auto from = [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            if (meets(i)) {
                lastMet_ = i;
                return true;
            }
        return false;
    };
    return from(lastMet_, reach_.size()) || from(0, lastMet_);
}

bool NumberPlacement::NearestOpen(float halfWidth, float halfHeight, size_t& column, size_t& row) {
    const uint64_t all = Bits(rows_.count);
    for (;;) {
        // The places left open nearest the place as drawn: in each column the open line
        // nearest the drawn one, above or below.
        int group = std::numeric_limits<int>::max();
        for (int c = 0; c < kColumns; ++c) {
            const uint64_t open = ~blocked_[static_cast<size_t>(c)] & all;
            if (open == 0) continue;
            const uint64_t above = open >> kBelow, below = open & Bits(kBelow);
            const int up = above ? std::countr_zero(above) : kRows;
            const int down = below ? std::countl_zero(below) - (64 - kBelow) + 1 : kRows;
            group = std::min(group, Quarters(c - kAcross, std::min(up, down)));
        }
        if (group == std::numeric_limits<int>::max()) return false;
        // Those as near as the nearest, tried on every meeting; the nearest open to all of them
        // is the place, else the next nearest are tried.
        float nearest = std::numeric_limits<float>::infinity();
        bool found = false;
        for (int c = 0; c < kColumns; ++c) {
            const int aside = Quarters(c - kAcross, 0);
            if (aside > group || (group - aside) % 3 != 0) continue;
            const int lines = (group - aside) / 3;
            // Equal distances go to the leftmost column, then the lowest line: those come first.
            for (int r = kBelow - lines; r <= kBelow + lines; r += std::max(1, 2 * lines)) {
                if (r < 0 || r >= static_cast<int>(rows_.count)) continue;
                const auto cu = static_cast<size_t>(c), ru = static_cast<size_t>(r);
                if (blocked_[cu] >> ru & 1) continue;
                if (Met<false>(halfWidth, halfHeight, cu, ru)) {
                    blocked_[cu] |= uint64_t{1} << ru;
                    continue;
                }
                const float d = Distance(cu, ru);
                if (!found || d < nearest) {
                    nearest = d;
                    column = cu;
                    row = ru;
                }
                found = true;
            }
        }
        if (found) return true;
    }
}

bool NumberPlacement::CoveredAll(float halfWidth, float halfHeight) {
    bool all = true;
    for (size_t c = 0; c < columns_.count; ++c)
        for (size_t r = 0; r < rows_.count; ++r)
            if (!(covered_[c] >> r & 1)) {
                if (Met<true>(halfWidth, halfHeight, c, r))
                    covered_[c] |= uint64_t{1} << r;
                else
                    all = false;
            }
    return all;
}

bool NumberPlacement::Block() {
    blocked_.fill(0);
    reaches_.clear();
    for (size_t i = 0; i < reach_.size(); ++i) {
        // The places strictly within a meeting's reach.
        const Edges& reach = reach_[i];
        const size_t c0 = columns_.FirstPast<false>(reach.left);
        const size_t c1 = columns_.FirstPast<true>(reach.right);
        if (c0 >= c1) continue;
        const size_t r0 = rows_.FirstPast<false>(reach.bottom);
        const size_t r1 = rows_.FirstPast<true>(reach.top);
        if (r0 >= r1) continue;
        reaches_.push_back({static_cast<uint8_t>(c0), static_cast<uint8_t>(c1),
                            static_cast<uint8_t>(r0), static_cast<uint8_t>(r1),
                            static_cast<uint32_t>(i)});
        const uint64_t lines = Bits(r1) & ~Bits(r0);
        for (size_t c = c0; c < c1; ++c) blocked_[c] |= lines;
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
        // How far the meeting overlaps each line it reaches, the same in every column.
        std::array<float, kRows> h;
        for (size_t r = reach.r0; r < reach.r1; ++r)
            h[r] = std::max(0.f, high - std::abs(m.dy - rows_.at[r]));
        for (size_t c = reach.c0; c < reach.c1; ++c) {
            const float w = std::max(0.f, wide - std::abs(m.dx - columns_.at[c]));
            for (size_t r = reach.r0; r < reach.r1; ++r) cover_[c][r] += w * h[r] / share;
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

const std::array<NumberPlacement::GridPlace, NumberPlacement::kColumns * NumberPlacement::kRows>&
NumberPlacement::PlacesByDistance() {
    static const auto kPlaces = [] {
        std::array<GridPlace, kColumns * kRows> places{};
        size_t n = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                places[n++] = {static_cast<uint8_t>(c), static_cast<uint8_t>(r),
                               static_cast<int16_t>(Quarters(c - kAcross, r - kBelow))};
        std::stable_sort(places.begin(), places.end(),
                         [](GridPlace p, GridPlace q) { return p.quarters < q.quarters; });
        return places;
    }();
    return kPlaces;
}

bool NumberPlacement::NearestClear(size_t& column, size_t& row) const {
    // The places within kQuickReach quarters, nearest first: all of them below four lines up.
    float nearest = std::numeric_limits<float>::infinity();
    int group = -1;
    for (const GridPlace& place : PlacesByDistance()) {
        if (place.quarters > kQuickReach) break;
        if (place.quarters != group && nearest < std::numeric_limits<float>::infinity()) break;
        group = place.quarters;
        if (place.row >= rows_.count) continue;
        const float x = columns_.at[place.column], y = rows_.at[place.row];
        const bool clear = std::none_of(reach_.begin(), reach_.end(), [&](const Edges& reach) {
            return (x > reach.left) & (x < reach.right) & (y > reach.bottom) & (y < reach.top);
        });
        if (!clear) continue;
        // Equal distances go to the leftmost column, then the lowest line: those come first.
        const float d = Distance(place.column, place.row);
        if (d < nearest) {
            nearest = d;
            column = place.column;
            row = place.row;
        }
    }
    return nearest < std::numeric_limits<float>::infinity();
}

void NumberPlacement::NearestUnmarked(const std::array<uint64_t, kColumns>& marks, size_t& column,
                                      size_t& row) const {
    // In quarters the distance is exact; it is measured as the places were sorted only among
    // the nearest.
    float nearest = std::numeric_limits<float>::infinity();
    int group = -1;
    for (const GridPlace& place : PlacesByDistance()) {
        if (group >= 0 && place.quarters != group) break;
        if (place.row >= rows_.count || (marks[place.column] >> place.row & 1)) continue;
        // Equal distances go to the leftmost column, then the lowest line: those come first.
        const float d = Distance(place.column, place.row);
        if (group < 0 || d < nearest) {
            nearest = d;
            column = place.column;
            row = place.row;
        }
        group = place.quarters;
    }
}

float NumberPlacement::LeastCovering(size_t& atColumn, size_t& atRow) const {
    float least = std::numeric_limits<float>::infinity();
    for (const auto& column : cover_)
        least = std::min(least, *std::min_element(column.begin(), column.begin() + rows_.count));
    // The nearest of the places that cover the others least. In quarters the distance is exact;
    // it is measured as the places were sorted only among the nearest.
    int fewest = std::numeric_limits<int>::max();
    for (size_t c = 0; c < columns_.count; ++c)
        for (size_t r = 0; r < rows_.count; ++r)
            if (cover_[c][r] == least)
                fewest = std::min(
                    fewest, Quarters(static_cast<int>(c) - kAcross, static_cast<int>(r) - kBelow));
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t c = 0; c < columns_.count; ++c)
        for (size_t r = 0; r < rows_.count; ++r)
            if (Quarters(static_cast<int>(c) - kAcross, static_cast<int>(r) - kBelow) == fewest &&
                cover_[c][r] == least) {
                // Equal distances go to the leftmost column, then the lowest line.
                const float d = Distance(c, r);
                if (d < nearest) {
                    nearest = d;
                    atColumn = c;
                    atRow = r;
                }
            }
    return least;
}

NumberPlacement::Place NumberPlacement::FindLeastCovering(const Flight& flight,
                                                          std::span<const float> sizes,
                                                          size_t noneClear) {
    ListByMoment();
    Place best{{}, sizes.empty() ? 1 : sizes.front(), std::numeric_limits<float>::infinity()};
    for (size_t tried = 0; tried < sizes.size(); ++tried) {
        const float size = sizes[tried];
        const float halfWidth = flight.halfWidth * size, halfHeight = flight.halfHeight * size;
        Lay(flight, halfWidth, halfHeight);
        size_t atColumn = kAcross, atRow = kBelow;
        float least = 0;
        Reach(halfWidth, halfHeight);
        // The order of the meetings changes no place's being clear: a size already searched
        // has none.
        if (tried < noneClear || !NearestClear(atColumn, atRow)) {
            if (Block()) {
                Cover(halfWidth, halfHeight);
                least = LeastCovering(atColumn, atRow);
            } else {
                NearestUnmarked(blocked_, atColumn, atRow);
            }
        }
        if (least < best.cover) best = {{columns_.at[atColumn], rows_.at[atRow], 0}, size, least};
        if (least == 0) break;
    }
    return best;
}

NumberPlacement::Place NumberPlacement::Find(const Flight& flight, std::span<const Flight> others,
                                             std::span<const float> sizes) {
    Meet(flight, others);
    // Most numbers find a clear place near the one as drawn; else a few meetings mark the
    // places they surely block, and the nearest places left are tried on every meeting until
    // one is clear. When every place is blocked, a place may still add up no cover (it meets
    // another only by a rounding); only when none does is the cover of each place summed, and
    // with it which size covers the others least. That takes the same place as summing the
    // cover of every place at every size would.
    size_t noneClear = 0;  // the sizes searched so far, none with a clear place
    for (const float size : sizes) {
        const float halfWidth = flight.halfWidth * size, halfHeight = flight.halfHeight * size;
        if (!ordinary_ || !Ordinary(halfWidth) || !Ordinary(halfHeight)) break;
        Lay(flight, halfWidth, halfHeight);
        size_t atColumn = kAcross, atRow = kBelow;
        Reach(halfWidth, halfHeight);
        if (!NearestClear(atColumn, atRow)) {
            MarkSure();
            if (!NearestOpen(halfWidth, halfHeight, atColumn, atRow)) {
                if (CoveredAll(halfWidth, halfHeight)) {
                    ++noneClear;
                    continue;
                }
                NearestUnmarked(covered_, atColumn, atRow);
            }
        }
        return {{columns_.at[atColumn], rows_.at[atRow], 0}, size, 0};
    }
    return FindLeastCovering(flight, sizes, noneClear);
}

}  // namespace tarvolin
