#include "engine/backend/sdl/TextAtlas.h"

#include <algorithm>

#include "engine/backend/sdl/PaddedUpload.h"

namespace engine {

TextAtlas::TextAtlas(SDL_Renderer* renderer, int maxTextureSide)
    : renderer_(renderer), side_(std::min(kPageSide, maxTextureSide)) {}

// A picture goes in with its edge pixels repeated once around it: filtering at the edge of its
// region then reads what it read at the edge of a texture of its own, which SDL clamps, so
// labels look exactly as they did there and no neighbour on the page bleeds in. Paragraphs
// taller than half a page would crowd out the rest.
bool TextAtlas::Takes(int w, int h) const {
    return w > 0 && h > 0 && w + 2 <= side_ && h + 2 <= side_ / 2;
}

int TextAtlas::labels() const {
    int n = 0;
    for (const Page& page : pages_) n += page.space.spotsInUse();
    return n;
}

SdlTextureCache::Region TextAtlas::Put(Place& place, SDL_Surface* picture, bool rewrite) {
    const int w = picture->w, h = picture->h;
    if (!Takes(w, h) || picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
        Release(place);
        return {};
    }
    if (!(place.placed() && rewrite && ShelfAllocator::Fits(place.spot, w + 2, h + 2))) {
        Release(place);
        if (!Allocate(place, w + 2, h + 2)) return {};
    }
    if (!Write(place, picture)) {
        Release(place);
        return {};
    }
    const float side = static_cast<float>(side_);
    const ShelfAllocator::Spot& at = place.spot;
    return {pages_[static_cast<size_t>(place.page)].texture.get(), (at.x + 1) / side,
            (at.y + 1) / side, (at.x + 1 + w) / side, (at.y + 1 + h) / side};
}

bool TextAtlas::Allocate(Place& place, int w, int h) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (auto spot = pages_[i].space.Allocate(w, h)) {
            place = {static_cast<int>(i), *spot};
            return true;
        }
    if (pages_.size() >= kMaxPages) return false;
    sdl::TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, side_, side_));
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    pages_.push_back({std::move(texture), ShelfAllocator(side_)});
    auto spot = pages_.back().space.Allocate(w, h);
    if (!spot) return false;
    place = {static_cast<int>(pages_.size()) - 1, *spot};
    return true;
}

bool TextAtlas::Write(const Place& place, SDL_Surface* picture) {
    return UpdatePadded(pages_[static_cast<size_t>(place.page)].texture.get(), place.spot.x,
                        place.spot.y, picture);
}

void TextAtlas::Release(Place& place) {
    if (place.placed()) released_.push_back(place);
    place = {};
}

void TextAtlas::ReleaseNow(Place& place) {
    if (place.placed()) pages_[static_cast<size_t>(place.page)].space.Free(place.spot);
    place = {};
}

void TextAtlas::EndFrame() {
    for (Place& place : released_) ReleaseNow(place);
    released_.clear();
}

}  // namespace engine
