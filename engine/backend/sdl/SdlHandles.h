/*
 * Ties SDL objects to unique_ptr types that free them with the matching SDL call, and turns engine
 * colours into SDL bytes. Owners must release a texture before its renderer, and each object
 * before the library that made it shuts down.
 */
#pragma once

// Owning pointers for SDL objects; only the SDL backend's own sources include this.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/Math.h"

namespace engine::sdl {

// A 0..1 level as a byte (colour channels, panning).
inline Uint8 ToByte(float v) {
    // Clamping comes first, or a level above 1 would wrap around in the byte: 1.7 gives 255, and
    // 0.5 gives 127.5, rounded to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
inline SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Overloads pick the call by pointer type; unique_ptr skips it when empty.
struct Deleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
    void operator()(Mix_Music* p) const { Mix_FreeMusic(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, Deleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter>;
using FontPtr = std::unique_ptr<TTF_Font, Deleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, Deleter>;
using MusicPtr = std::unique_ptr<Mix_Music, Deleter>;

}  // namespace engine::sdl
