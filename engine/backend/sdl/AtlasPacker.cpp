#include "engine/backend/sdl/AtlasPacker.h"

namespace engine {

std::optional<AtlasPacker::Spot> AtlasPacker::Place(int w, int h) {
    if (w <= 0 || h <= 0 || w > side_ || h > side_) return std::nullopt;
    // The lowest shelf that holds it without wasting more than half its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_)
        if (h <= shelf.height && h * 2 >= shelf.height && side_ - shelf.used >= w &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best && side_ - top_ >= h) {
        shelves_.push_back({top_, h, 0});
        top_ += h;
        best = &shelves_.back();
    }
    // A full page still takes a small rectangle on any taller shelf with room.
    for (Shelf& shelf : shelves_)
        if (!best && h <= shelf.height && side_ - shelf.used >= w) best = &shelf;
    if (!best) return std::nullopt;
    const Spot spot{best->used, best->y};
    best->used += w;
    return spot;
}

}  // namespace engine
