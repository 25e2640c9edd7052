#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/AtlasPacker.h"
#include "engine/backend/sdl/RasterCache.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/scene/Math.h"

namespace engine {

class Log;
class Resources;

// Sprite textures by resource path. PNG files are loaded once; SVG art is rasterised by
// SDL2_image at its own size first and again, larger, when it is drawn bigger than that, so it
// stays sharp in a large window. A file that cannot be loaded is reported once and its slot
// draws nothing from then on. With atlases on, rasters up to a quarter of a page share a few
// large textures, so sprites of different art can be drawn in one batch. With a raster cache,
// an SVG raster made in an earlier run is read back instead of rasterised again.
class SdlTextureCache {
public:
    // Where a sprite's picture lies: its texture and the part of it, in 0..1 coordinates.
    struct Region {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool whole() const { return u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1; }
    };

    SdlTextureCache(SDL_Renderer* renderer, Log* log, bool atlases);

    // Null for none; the cache must outlive this one.
    void SetRasterCache(RasterCache* cache) { rasterCache_ = cache; }

    int Load(const Resources* resources, std::string_view path, std::string_view user);
    Vec2 Size(int slot) const;
    // The texture of `slot` for drawing at `drawnScale` window pixels per pixel of its own
    // size; null for a slot that failed.
    SDL_Texture* Get(int slot, float drawnScale) { return GetRegion(slot, drawnScale).texture; }
    Region GetRegion(int slot, float drawnScale);

    // Frees the textures that larger rasters replaced: called once the frame's queued drawing
    // has gone out, since a batch may still name a replaced texture until then.
    void ReleaseReplaced() { replaced_.clear(); }

    long rasterCount() const { return rasters_; }
    int atlasPages() const { return static_cast<int>(pages_.size()); }

private:
    struct Entry {
        std::string path;
        std::filesystem::path file;
        bool svg = false;
        bool failed = false;
        bool atLimit = false;   // no larger raster possible
        std::string bytes;      // SVG source, kept to rasterise again
        std::string user;       // " (drawn by ...)" for a message at the first rasterisation
        Vec2 size{0, 0};        // own size
        float rasterScale = 1;  // 0 until an SVG is first drawn
        sdl::TexturePtr texture;  // own texture, for art too large for a page
        Region region;
        std::uint64_t content = 0;  // of the SVG source, the raster cache's key
    };
    // Places are laid out on the whole page side; the texture may cover only the top left of
    // it until art is placed beyond, and is then made larger with what it holds copied over.
    struct Page {
        sdl::TexturePtr texture;
        AtlasPacker packer;
        int width = 0, height = 0;  // of the texture
    };

    bool Open(Entry& entry, const Resources* resources, std::string_view user);
    sdl::SurfacePtr Decode(const Entry& entry, int width) const;
    sdl::SurfacePtr Rasterise(const Entry& entry, int width) const;
    bool Upload(Entry& entry, sdl::SurfacePtr surface);
    bool UploadToAtlas(Entry& entry, SDL_Surface* surface);
    Page* NewPage();
    bool Cover(Page& page, int right, int bottom);
    void Grow(Entry& entry, float drawnScale);
    void Fail(Entry& entry, const std::string& why);

    SDL_Renderer* renderer_;
    Log* log_;
    RasterCache* rasterCache_ = nullptr;
    std::uint64_t rasteriserSeed_ = RasterCache::kHashSeed;
    int maxTextureSide_ = 4096;
    bool atlases_;
    int pageSide_ = 2048;
    bool growablePages_ = false;  // the renderer can read a page back to copy it
    std::vector<Page> pages_;
    std::vector<Entry> entries_;
    std::vector<sdl::TexturePtr> replaced_;
    std::unordered_map<std::string, int> slots_;
    long rasters_ = 0;
};

}  // namespace engine
