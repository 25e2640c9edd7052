#pragma once

#include <optional>
#include <vector>

namespace engine {

// Places rectangles on a square page in shelves: rows as tall as the first rectangle that opened
// them, filled left to right. Art of a screen comes in a few similar sizes, so shelves waste
// little, and a placement never moves.
class AtlasPacker {
public:
    struct Spot {
        int x = 0, y = 0;
    };

    explicit AtlasPacker(int side) : side_(side) {}

    // Where a w x h rectangle goes, or nothing when the page has no room left for it.
    std::optional<Spot> Place(int w, int h);
    int side() const { return side_; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    int side_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // the height taken by the shelves so far
};

}  // namespace engine
