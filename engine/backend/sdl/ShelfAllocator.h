#pragma once

#include <optional>
#include <vector>

namespace engine {

// Hands out rectangles of a square page in shelves and takes them back. Sizes are rounded up
// to a grain, so a shelf holds one height and a rectangle can take a slightly wider picture
// later. A freed rectangle joins the free spans beside it; an emptied shelf joins the empty
// shelves beside it and can be split again for any height, so a page that is emptied is whole
// again and a page with many rectangles coming and going stays usable without a repack.
class ShelfAllocator {
public:
    static constexpr int kGrain = 8;

    struct Spot {
        int x = 0, y = 0, w = 0, h = 0;  // as handed out: rounded up to the grain
    };

    explicit ShelfAllocator(int side) : side_(side) {}

    // A place for a w x h rectangle, or nothing when the page has no room for it.
    std::optional<Spot> Allocate(int w, int h);
    // Takes back a spot that Allocate handed out.
    void Free(const Spot& spot);
    // Whether a w x h rectangle can go where `spot` is, in its stead.
    static bool Fits(const Spot& spot, int w, int h) { return w <= spot.w && RoundUp(h) == spot.h; }

    int side() const { return side_; }
    int spotsInUse() const { return inUse_; }

private:
    struct Span {
        int x = 0, w = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        int spots = 0;           // handed out and not yet freed; an empty shelf takes any height
        std::vector<Span> free;  // in x order, never touching each other
    };

    static int RoundUp(int v) { return (v + kGrain - 1) / kGrain * kGrain; }
    static std::optional<Spot> TakeFrom(Shelf& shelf, int w);
    void Split(size_t shelf, int height);
    void MergeEmpty(size_t shelf);

    int side_;
    std::vector<Shelf> shelves_;  // in y order, covering the page from the top to top_
    int top_ = 0;
    int inUse_ = 0;
};

}  // namespace engine
