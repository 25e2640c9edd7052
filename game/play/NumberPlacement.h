#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"

namespace tarvolin {

// Keeps the floating numbers in the air apart: a new number is drawn where its whole flight
// stays clear of the others, a little above or beside its node, and smaller when no place is
// clear. The search runs on every hit, so it works out where the others are once per number,
// marks the places a few of them surely block on a small grid, and tries only the nearest of the
// places left on all of them.
class NumberPlacement {
public:
    static constexpr float kLine = 48;  // canvas pixels between stacked numbers
    static constexpr int kLanes = 8;    // at most this many lines above the drawn flight
    static constexpr int kSides = 4;    // and this many numbers' widths to either side
    // A new number grows out of its hit for this long; only then is it in the way of others.
    static constexpr float kSettle = 0.15f;
    static constexpr float kTop = 470;  // numbers stay below the gauge at the field's top
    static constexpr float kCanvasHalfWidth = 360;  // the play field spans x -360 to 360
    static constexpr float kMargin = 8;

    // A floating number's flight as it is seen: from where it appeared up to its rise point,
    // then down to its fall point, in `seconds` from `startedAt`; and the half size of its digits.
    struct Flight {
        engine::Vec3 from, rise, fall;
        float halfWidth = 0;
        double startedAt = 0;  // on the scene's clock, which runs for weeks
        float seconds = 1;
        float halfHeight = kLine / 2;
        // The tween's own curve at even steps of the flight, when it was traced; else the
        // curve is taken as its two straight legs travelled at one even speed.
        static constexpr size_t kTrackSteps = 32;
        std::array<engine::Vec3, kTrackSteps + 1> track{};
        bool traced = false;
        // Where the number is at `time`.
        engine::Vec3 At(double time) const;
    };

    // Where a number goes: drawn `shift` from its node at `size` times its size; `cover` is how
    // much of the others it still covers there (0: clear).
    struct Place {
        engine::Vec3 shift{};
        float size = 1;
        float cover = 0;
    };

    // The place for `flight` among `others`: not moved if it is clear as drawn, else the nearest
    // clear place on a grid of lines above it (up to kLanes) and places beside it (kSides each
    // way), else the place where it covers the others least. Each of `sizes` (largest first) is
    // tried in turn until one finds a clear place; the node itself keeps its path.
    Place Find(const Flight& flight, std::span<const Flight> others, std::span<const float> sizes);

    // Moves a number of half width `halfWidth` sideways so that all of it stays on the field.
    static engine::Vec3 KeepOnCanvas(engine::Vec3 at, float halfWidth);
    // The flight seen `shift` away from its node, moved back as little as keeps it on the field.
    static Flight Shifted(Flight flight, engine::Vec3 shift);

private:
    // Another number's place relative to the new one at one moment of the new one's flight.
    struct Meeting {
        float dx, dy, halfWidth, halfHeight;
    };
    // A meeting at the size tried: the places strictly between these edges come too close.
    struct Edges {
        float left, right, bottom, top;
    };
    static Edges ReachOf(const Meeting& m, float halfWidth, float halfHeight);
    // Whether a meeting that blocks the place at `x`, `y` also adds to that place's cover.
    static bool AddsCover(const Meeting& m, float halfWidth, float halfHeight, float x, float y);
    // The grid of places tried: columns of half numbers to either side, lines above and below.
    static constexpr int kAcross = 2 * kSides, kBelow = 4, kMostUp = 40;
    static constexpr int kColumns = 2 * kAcross + 1, kRows = kBelow + kMostUp + 1;
    static_assert(kRows <= 64, "a column's rows are the bits of one word");

    // One axis of the grid: the places in order (even steps from a middle place, flattened at
    // the ends where they are kept on the field), then none but places at infinity.
    struct Axis {
        static constexpr size_t kRoom = 64;  // a power of two, more than any axis holds
        std::array<float, kRoom> at{};
        size_t count = 0;
        float step = 1, perStep = 1;
        float zero = 0;                   // the index of the place not moved
        size_t evenFrom = 0, evenTo = 0;  // the places not flattened, `evenTo` excluded
        // The flattened places at the start and at the end, and the first and last of each
        // (beyond the field when there are none).
        uint64_t flatStart = 0, flatEnd = 0;
        float startFirst = 0, startLast = 0, endFirst = 0, endLast = 0;
        // A place is well within a reach by this much, in steps and in the field's pixels.
        static constexpr float kMarginSteps = 1.f / 256;
        float margin = 0;
        // The first place past `value` (above it, or at it too when `orAt`); `count` if none.
        template <bool orAt>
        size_t FirstPast(float value) const;
        // The places strictly between `low` and `high` by a margin far past any rounding, a bit
        // for each; some of those at the margin may be left out.
        uint64_t WellWithin(float low, float high) const;
    };
    static_assert(kRows < Axis::kRoom);

    // Every this many meetings one marks the places it surely blocks before the search.
    static constexpr size_t kMarkEvery = 3;
    // Lists where the others are against the new flight at each of its moments, number by
    // number, as one number moves little from one moment to the next.
    void Meet(const Flight& flight, std::span<const Flight> others);
    // Lists the same meetings moment by moment, the order their cover is summed in.
    void ListByMoment();
    // Lays the grid of places for the flight at half size `halfWidth` by `halfHeight`.
    void Lay(const Flight& flight, float halfWidth, float halfHeight);
    // Works out the reach of every meeting at the size tried.
    void Reach(float halfWidth, float halfHeight);
    // Marks in `blocked_` and `covered_` places that some meetings surely block and add cover
    // to; the others are tried one by one as the search reaches them. Reach comes first.
    void MarkSure();
    // Whether any meeting blocks the place (adds to its cover, with `covering`). Reach comes
    // first.
    template <bool covering>
    bool Met(float halfWidth, float halfHeight, size_t column, size_t row);
    // The nearest place that no meeting blocks, after MarkSure; false when every place is
    // blocked, and then all are marked.
    bool NearestOpen(float halfWidth, float halfHeight, size_t& column, size_t& row);
    // After MarkSure, marks in `covered_` every place whose cover adds up to more than
    // nothing; true when every place has some.
    bool CoveredAll(float halfWidth, float halfHeight);
    // Marks the places that any meeting blocks and keeps the block each covers; true when
    // every place is blocked. Reach comes first.
    bool Block();
    // Sums how much of the others each place covers. Block comes first.
    void Cover(float halfWidth, float halfHeight);
    // How far a place is from the place as drawn, in steps aside.
    float Distance(size_t column, size_t row) const;
    // The nearest clear place among the few nearest the place as drawn, if one is clear.
    // Reach comes first.
    bool NearestClear(size_t& column, size_t& row) const;
    // The nearest place left unmarked in `marks`; there is one unless every place is marked.
    void NearestUnmarked(const std::array<uint64_t, kColumns>& marks, size_t& column,
                         size_t& row) const;
    // The cover of the place that covers the others least, and that place, the nearest of
    // equals. Cover comes first.
    float LeastCovering(size_t& column, size_t& row) const;
    // Tries each size with the cover of its places summed, for when no size has a clear place
    // or the numbers are too odd to tell one without; the first `noneClear` sizes are known to
    // have no clear place. Meet comes first.
    Place FindLeastCovering(const Flight& flight, std::span<const float> sizes, size_t noneClear);
    // A place's distance from the place as drawn, in quarters of a step aside: a column reads
    // well, so a step up costs three quarters of a step aside.
    static constexpr int Quarters(int column, int row) {
        return 4 * (column < 0 ? -column : column) + 3 * (row < 0 ? -row : row);
    }
    // The places tried one by one before the grid is marked: those this many quarters away.
    static constexpr int kQuickReach = 4;
    static_assert(kQuickReach < 3 * kBelow + 3, "every place that near is on the grid");
    // A place of the grid and its distance in quarters from the place as drawn.
    struct GridPlace {
        uint8_t column, row;
        int16_t quarters;
    };
    // Every place of the grid, nearest first; equal distances keep the leftmost column, then
    // the lowest line, first.
    static const std::array<GridPlace, kColumns * kRows>& PlacesByDistance();

    // The columns c0 to c1 and rows r0 to r1 (ends excluded) that a meeting covers.
    struct Reaching {
        uint8_t c0, c1, r0, r1;
        uint32_t meeting;
    };

    // Kept between numbers: no allocation once grown.
    std::vector<Meeting> meetings_;
    std::vector<Edges> reach_;                        // each meeting's at the size tried
    std::vector<std::pair<uint8_t, uint8_t>> inAir_;  // the moments each other is in the air
    size_t moments_ = 0;                              // of the new flight, once grown
    std::vector<size_t> starts_;                      // each other's first meeting, by number
    std::vector<Meeting> byMoment_;                   // the meetings listed again
    size_t lastMet_ = 0;  // the meeting that blocked the last place tried
    std::vector<Reaching> reaches_;
    // Every number has a size and lies near enough that overlapping it adds cover above zero.
    bool ordinary_ = true;
    Axis columns_, rows_;
    // A bit for each row of a column.
    std::array<uint64_t, kColumns> blocked_{}, covered_{};
    std::array<std::array<float, kRows>, kColumns> cover_{};
};

}  // namespace tarvolin
