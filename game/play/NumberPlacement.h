#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/Math.h"

namespace tarvolin {

// Keeps the floating numbers in the air apart: a new number is drawn where its whole flight
// stays clear of the others, a little above or beside its node, and smaller when no place is
// clear. The search runs on every hit, so it works out where the others are once per number and
// marks the places they block on a small grid instead of tracing every place it tries.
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
        float startedAt = 0;
        float seconds = 1;
        float halfHeight = kLine / 2;
        // The tween's own curve at even steps of the flight, when it was traced; else the
        // curve is taken as its two straight legs travelled at one even speed.
        static constexpr size_t kTrackSteps = 32;
        std::array<engine::Vec3, kTrackSteps + 1> track{};
        bool traced = false;
        // Where the number is at `time`.
        engine::Vec3 At(float time) const;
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
    // The grid of places tried: columns of half numbers to either side, lines above and below.
    static constexpr int kAcross = 2 * kSides, kBelow = 4, kMostUp = 40;
    static constexpr int kColumns = 2 * kAcross + 1, kRows = kBelow + kMostUp + 1;
    static_assert(kRows <= 64, "a column's rows are the bits of one word");

    // One axis of the grid: even steps from a middle place, flattened at the ends where the
    // places are kept on the field, so the places are in order.
    struct Axis {
        std::array<float, kRows> at{};
        size_t count = 0;
        size_t zero = 0;  // the place not moved
        float step = 1, perStep = 1;
        static constexpr size_t kGuessOffset = kRows;  // keeps a guess positive until it is cut
        float guessBias = 0, guessLow = 0, guessHigh = 0;
        size_t low = 0, high = 0;  // the last place of the flat start, the first of the flat end
        // Finds the flat ends once the places are laid.
        void Settle();
        // The first place past `value` (above it, or at it too when `orAt`).
        template <bool orAt>
        size_t FirstPast(float value) const;
    };

    // Lays the grid of places for the flight at half size `halfWidth` by `halfHeight`.
    void Lay(const Flight& flight, float halfWidth, float halfHeight);
    // Finds the block of places that each meeting covers.
    void Reach(float halfWidth, float halfHeight);
    // Marks the places that cover any other; true when every place does.
    bool Block();
    // Sums how much of the others each place covers.
    void Cover(float halfWidth, float halfHeight);
    // How far a place is from the place as drawn, in steps aside.
    float Distance(size_t column, size_t row) const;
    // The nearest clear place among the few nearest the place as drawn, if one is clear.
    bool NearestClear(float halfWidth, float halfHeight, size_t& column, size_t& row) const;
    // A place's distance from the place as drawn, in quarters of a step aside: a column reads
    // well, so a step up costs three quarters of a step aside.
    static constexpr int Quarters(int column, int row) {
        return 4 * (column < 0 ? -column : column) + 3 * (row < 0 ? -row : row);
    }
    // The places tried one by one before the grid is marked: those this many quarters away.
    static constexpr int kQuickReach = 4;
    static_assert(kQuickReach < 3 * kBelow + 3, "every place that near is on the grid");
    static constexpr size_t QuickPlaces() {
        size_t n = 0;
        for (int c = -kAcross; c <= kAcross; ++c)
            for (int r = -kBelow; r <= kBelow; ++r) n += Quarters(c, r) <= kQuickReach;
        return n;
    }

    // The columns c0 to c1 and rows r0 to r1 (ends excluded) that a meeting covers.
    struct Reaching {
        uint8_t c0, c1, r0, r1;
        uint32_t meeting;
    };

    // Kept between numbers: no allocation once grown.
    std::vector<Meeting> meetings_;
    std::vector<Reaching> reaches_;
    Axis columns_, rows_;
    std::array<uint64_t, kColumns> blocked_{};  // a bit for each row of a column
    std::array<std::array<float, kRows>, kColumns> cover_{};
};

}  // namespace tarvolin
