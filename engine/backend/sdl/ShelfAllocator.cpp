#include "engine/backend/sdl/ShelfAllocator.h"

#include <algorithm>

namespace engine {

std::optional<ShelfAllocator::Spot> ShelfAllocator::TakeFrom(Shelf& shelf, int w) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->w < w) continue;
        const Spot spot{span->x, shelf.y, w, shelf.height};
        span->x += w;
        span->w -= w;
        if (span->w == 0) shelf.free.erase(span);
        ++shelf.spots;
        return spot;
    }
    return std::nullopt;
}

std::optional<ShelfAllocator::Spot> ShelfAllocator::Allocate(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    w = RoundUp(w);
    h = RoundUp(h);
    if (w > side_ || h > side_) return std::nullopt;
    std::optional<Spot> spot;
    // A shelf of the same height with a wide enough gap first, then the smallest empty shelf
    // that is tall enough, then a new shelf on the page's free part.
    for (Shelf& shelf : shelves_)
        if (shelf.spots > 0 && shelf.height == h && (spot = TakeFrom(shelf, w))) break;
    if (!spot) {
        size_t best = shelves_.size();
        for (size_t i = 0; i < shelves_.size(); ++i)
            if (shelves_[i].spots == 0 && shelves_[i].height >= h &&
                (best == shelves_.size() || shelves_[i].height < shelves_[best].height))
                best = i;
        if (best < shelves_.size()) {
            Split(best, h);
            spot = TakeFrom(shelves_[best], w);
        }
    }
    if (!spot && side_ - top_ >= h) {
        shelves_.push_back({top_, h, 0, {{0, side_}}});
        top_ += h;
        spot = TakeFrom(shelves_.back(), w);
    }
    if (spot) ++inUse_;
    return spot;
}

// Leaves the empty shelf `shelf` `height` tall, the rest of it an empty shelf below.
void ShelfAllocator::Split(size_t shelf, int height) {
    Shelf& s = shelves_[shelf];
    if (s.height == height) return;
    const Shelf rest{s.y + height, s.height - height, 0, {{0, side_}}};
    s.height = height;
    shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(shelf) + 1, rest);
}

void ShelfAllocator::Free(const Spot& spot) {
    const auto at = std::lower_bound(shelves_.begin(), shelves_.end(), spot.y,
                                     [](const Shelf& s, int y) { return s.y < y; });
    if (at == shelves_.end() || at->y != spot.y || at->spots == 0) return;
    Shelf& shelf = *at;
    --inUse_;
    if (--shelf.spots == 0) {
        shelf.free.assign(1, Span{0, side_});
        MergeEmpty(static_cast<size_t>(at - shelves_.begin()));
        return;
    }
    auto next = std::lower_bound(shelf.free.begin(), shelf.free.end(), spot.x,
                                 [](const Span& s, int x) { return s.x < x; });
    next = shelf.free.insert(next, Span{spot.x, spot.w});
    if (next + 1 != shelf.free.end() && next->x + next->w == (next + 1)->x) {
        next->w += (next + 1)->w;
        shelf.free.erase(next + 1);
    }
    if (next != shelf.free.begin() && (next - 1)->x + (next - 1)->w == next->x) {
        (next - 1)->w += next->w;
        shelf.free.erase(next);
    }
}

// Joins an emptied shelf with the empty shelves beside it; the last shelf, once empty, goes
// back to the page's free part.
void ShelfAllocator::MergeEmpty(size_t shelf) {
    if (shelf + 1 < shelves_.size() && shelves_[shelf + 1].spots == 0) {
        shelves_[shelf].height += shelves_[shelf + 1].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(shelf) + 1);
    }
    if (shelf > 0 && shelves_[shelf - 1].spots == 0) {
        shelves_[shelf - 1].height += shelves_[shelf].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(shelf));
        --shelf;
    }
    if (shelf + 1 == shelves_.size()) {
        top_ = shelves_[shelf].y;
        shelves_.pop_back();
    }
}

}  // namespace engine
