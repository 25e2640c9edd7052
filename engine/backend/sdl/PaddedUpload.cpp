/*
 * Uploads a picture and then its border in separate strips: the picture itself, a row above and
 * below that includes the corners, and a column on each side. Together they cover w + 2 by h + 2
 * pixels of the page from x, y, and the first upload that fails ends the work with the earlier
 * strips already written.
 */
#include "engine/backend/sdl/PaddedUpload.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// Straight from the picture's own pixels: no padded copy is made.
bool UpdatePadded(SDL_Texture* page, int x, int y, SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    // The pitch is in bytes and may exceed w * 4, so rows are found by byte offset.
    const auto row = [surface](int r) {
        return reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                               static_cast<size_t>(surface->pitch) *
                                                   static_cast<size_t>(r));
    };
    const SDL_Rect picture{x + 1, y + 1, w, h};
    if (SDL_UpdateTexture(page, &picture, surface->pixels, surface->pitch) != 0) return false;
    // One buffer serves both the rows of w + 2 pixels and the columns of h.
    std::vector<Uint32> edge(static_cast<size_t>(std::max(w + 2, h)));
    for (const int r : {0, h - 1}) {
        edge[0] = row(r)[0];
        std::copy(row(r), row(r) + w, edge.begin() + 1);
        edge[static_cast<size_t>(w) + 1] = row(r)[w - 1];
        const SDL_Rect line{x, r == 0 ? y : y + h + 1, w + 2, 1};
        if (SDL_UpdateTexture(page, &line, edge.data(), (w + 2) * 4) != 0) return false;
        // With one row, 0 and h - 1 are the same, so the bottom border is written here and the
        // loop ends.
        if (h == 1) {
            const SDL_Rect below{x, y + 2, w + 2, 1};
            if (SDL_UpdateTexture(page, &below, edge.data(), (w + 2) * 4) != 0) return false;
            break;
        }
    }
    for (const int c : {0, w - 1}) {
        for (int r = 0; r < h; ++r) edge[static_cast<size_t>(r)] = row(r)[c];
        const SDL_Rect column{c == 0 ? x : x + w + 1, y + 1, 1, h};
        if (SDL_UpdateTexture(page, &column, edge.data(), 4) != 0) return false;
        if (w == 1) {
            const SDL_Rect right{x + 2, y + 1, 1, h};
            if (SDL_UpdateTexture(page, &right, edge.data(), 4) != 0) return false;
            break;
        }
    }
    return true;
}

}  // namespace engine
