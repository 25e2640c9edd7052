#pragma once

#include <vector>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/ShelfAllocator.h"

namespace engine {

// Rendered labels on a few atlas pages of their own, so that consecutive labels are drawn in
// one batch. A label keeps its place while its new pictures fit there (a ticking counter is
// written over itself); otherwise the place is freed and another taken, so the pages hold only
// the labels that exist and never more than kMaxPages of them. When no page has room the
// caller keeps the label in a texture of its own.
class TextAtlas {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kMaxPages = 8;

    struct Place {
        int page = -1;  // none
        ShelfAllocator::Spot spot;
        bool placed() const { return page >= 0; }
    };

    TextAtlas(SDL_Renderer* renderer, int maxTextureSide);

    // Whether a picture this large ever goes on a page.
    bool Takes(int w, int h) const;
    // Writes the picture into `place`, over what it held when `rewrite` allows and it fits
    // there, else into a new place (the old one is freed at the frame's end). The region to
    // draw it from; a null texture when no page has room, `place` then left empty.
    SdlTextureCache::Region Put(Place& place, SDL_Surface* picture, bool rewrite);
    // Frees the place once the frame's queued drawing, which may still read it, has gone out.
    void Release(Place& place);
    // Frees it at once: for a label that has not been drawn in this frame.
    void ReleaseNow(Place& place);
    // Called when the frame's drawing has gone out.
    void EndFrame();

    int pages() const { return static_cast<int>(pages_.size()); }
    int labels() const;

private:
    struct Page {
        sdl::TexturePtr texture;
        ShelfAllocator space;
    };

    bool Allocate(Place& place, int w, int h);
    bool Write(const Place& place, SDL_Surface* picture);

    SDL_Renderer* renderer_;
    int side_;
    std::vector<Page> pages_;
    std::vector<Place> released_;  // freed when the frame ends
};

}  // namespace engine
