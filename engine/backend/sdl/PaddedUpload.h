#pragma once

#include "engine/backend/sdl/SdlHandles.h"

namespace engine {

// Writes an ARGB8888 picture into an atlas page with its top left corner at x + 1, y + 1 and its
// edge pixels repeated once around it, so that filtering at the edge of its region reads its own
// colours, as at the edge of a texture of its own. The picture needs no lock (not RLE).
bool UpdatePadded(SDL_Texture* page, int x, int y, SDL_Surface* surface);

}  // namespace engine
