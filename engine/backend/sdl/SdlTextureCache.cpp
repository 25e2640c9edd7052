#include "engine/backend/sdl/SdlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/PaddedUpload.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

bool IsSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// Scales grow in steps of the square root of two, so a sprite that pops from small to large
// is rasterised a few times, not every frame.
float StepUp(float scale) {
    return std::pow(2.0f, std::ceil(std::log2(scale) * 2.0f - 1e-4f) / 2.0f);
}
// The first raster is closer to the size drawn, in steps of an eighth of an octave.
float FirstStep(float scale) {
    return std::pow(2.0f, std::ceil(std::log2(scale) * 8.0f - 1e-4f) / 8.0f);
}

// The picture's own size from the root element, as plain or pixel numbers, or from its view
// box; nothing for other units, which only rasterising tells.
std::optional<Vec2> SvgOwnSize(const std::string& text) {
    const auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    const auto end = text.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    const std::string tag = text.substr(start, end - start);
    auto attribute = [&](const char* name) -> std::optional<float> {
        const std::regex pattern(std::string("(?:^|\\s)") + name +
                                 "\\s*=\\s*[\"']\\s*([0-9]*\\.?[0-9]+)\\s*(px)?\\s*[\"']");
        std::smatch m;
        if (!std::regex_search(tag, m, pattern)) return std::nullopt;
        return std::stof(m[1].str());
    };
    auto width = attribute("width"), height = attribute("height");
    if (width && height && *width > 0 && *height > 0) return Vec2{*width, *height};
    if (std::regex_search(tag, std::regex("(?:^|\\s)(width|height)\\s*="))) return std::nullopt;
    const std::regex viewBox(
        "viewBox\\s*=\\s*[\"']\\s*[-0-9.eE]+[\\s,]+[-0-9.eE]+[\\s,]+([0-9.eE]+)[\\s,]+([0-9.eE]+)"
        "\\s*[\"']");
    std::smatch m;
    if (!std::regex_search(tag, m, viewBox)) return std::nullopt;
    const Vec2 size{std::stof(m[1].str()), std::stof(m[2].str())};
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    return size;
}

// The picture as RGBA bytes, whatever the surface's own layout.
RgbaImage ToImage(SDL_Surface* surface) {
    sdl::SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return {};
        surface = converted.get();
    }
    RgbaImage image;
    image.width = surface->w;
    image.height = surface->h;
    const size_t row = static_cast<size_t>(surface->w) * 4;
    image.pixels.resize(row * static_cast<size_t>(surface->h));
    if (SDL_LockSurface(surface) != 0) return {};
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(image.pixels.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<size_t>(surface->pitch) * static_cast<size_t>(y),
                    row);
    SDL_UnlockSurface(surface);
    return image;
}

// Swaps the red and blue bytes of every pixel: RGBA32 to ARGB8888 and back, in place.
void SwapRedAndBlue(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(surface->pixels) +
                  static_cast<size_t>(surface->pitch) * static_cast<size_t>(y);
        for (int x = 0; x < surface->w; ++x, p += 4) std::swap(p[0], p[2]);
    }
}

// Whether the surface's pixels can go to an ARGB8888 page as they are or with red and blue
// swapped, which is all a blit between the two layouts does.
bool PlainThirtyTwoBit(SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGBA32) &&
           !SDL_MUSTLOCK(surface) && !SDL_HasColorKey(surface) && surface->pitch % 4 == 0;
}

// The raster with its edge pixels repeated once around it, as an ARGB8888 surface, by SDL's
// blitter: for layouts other than the plain 32-bit ones.
sdl::SurfacePtr PaddedCopy(SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    sdl::SurfacePtr padded(
        SDL_CreateRGBSurfaceWithFormat(0, w + 2, h + 2, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!padded) return nullptr;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    const SDL_Rect pieces[][2] = {
        {{0, 0, w, h}, {1, 1, w, h}},              // the picture
        {{0, 0, w, 1}, {1, 0, w, 1}},              // top row
        {{0, h - 1, w, 1}, {1, h + 1, w, 1}},      // bottom row
        {{0, 0, 1, h}, {0, 1, 1, h}},              // left column
        {{w - 1, 0, 1, h}, {w + 1, 1, 1, h}},      // right column
        {{0, 0, 1, 1}, {0, 0, 1, 1}},              // corners
        {{w - 1, 0, 1, 1}, {w + 1, 0, 1, 1}},
        {{0, h - 1, 1, 1}, {0, h + 1, 1, 1}},
        {{w - 1, h - 1, 1, 1}, {w + 1, h + 1, 1, 1}}};
    for (const auto& piece : pieces) {
        SDL_Rect to = piece[1];
        if (SDL_BlitSurface(surface, &piece[0], padded.get(), &to) != 0) return nullptr;
    }
    return padded;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, Log* log, bool atlases)
    : renderer_(renderer), log_(log), atlases_(atlases) {
    // Another version of the rasteriser may draw the same file differently.
    const SDL_version* image = IMG_Linked_Version();
    rasteriserSeed_ =
        RasterCache::Hash("SDL_image " + std::to_string(image->major) + "." +
                          std::to_string(image->minor) + "." + std::to_string(image->patch));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTextureSide_ = std::min({info.max_texture_width, info.max_texture_height, 8192});
    pageSide_ = std::min(pageSide_, maxTextureSide_);
    growablePages_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

int SdlTextureCache::Load(const Resources* resources, std::string_view path,
                          std::string_view user) {
    if (auto it = slots_.find(std::string(path)); it != slots_.end()) return it->second;
    const int slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
    slots_.emplace(std::string(path), slot);
    Entry& entry = entries_.back();
    entry.path = std::string(path);
    if (!Open(entry, resources, user)) entry.failed = true;
    return slot;
}

void SdlTextureCache::Fail(Entry& entry, const std::string& why) {
    entry.failed = true;
    entry.texture.reset();
    entry.region = {};
    LogBackendError(log_, why);
}

bool SdlTextureCache::Open(Entry& entry, const Resources* resources, std::string_view user) {
    const std::string by = user.empty() ? "" : " (drawn by " + std::string(user) + ")";
    if (!resources) {
        Fail(entry, "image \"" + entry.path + "\"" + by + ": the renderer has no resource folders");
        return false;
    }
    try {
        entry.file = resources->Require(entry.path, {".svg", ".png", ""});
        entry.bytes = ReadFileText(entry.file);
    } catch (const ResourceError& e) {
        Fail(entry, std::string("image ") + e.what() + by);
        return false;
    }
    entry.svg = IsSvg(entry.file);
    if (entry.svg) entry.content = RasterCache::Hash(entry.bytes, rasteriserSeed_);
    // SVG art is rasterised when it is first drawn, at the size it is drawn; its own size comes
    // from the file when the file states it plainly.
    if (entry.svg) {
        if (auto size = SvgOwnSize(entry.bytes)) {
            entry.size = *size;
            entry.rasterScale = 0;
            entry.user = by;
            return true;
        }
    }
    sdl::SurfacePtr surface = Decode(entry, 0);
    if (!surface) {
        Fail(entry, "image " + entry.file.string() + by + ": " +
                        (entry.svg ? "not a readable SVG: " : "cannot decode: ") + IMG_GetError());
        return false;
    }
    entry.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    if (!entry.svg) entry.bytes.clear();
    if (!Upload(entry, std::move(surface))) {
        Fail(entry,
             "image " + entry.file.string() + by + ": cannot make a texture: " + SDL_GetError());
        return false;
    }
    return true;
}

sdl::SurfacePtr SdlTextureCache::Decode(const Entry& entry, int width) const {
    if (!entry.svg || !rasterCache_) return Rasterise(entry, width);
    const RasterCache::Key key{entry.content, width};
    // Read straight into the surface: a raster is megabytes, and each copy of it costs.
    sdl::SurfacePtr surface;
    const auto place = [&surface](int w, int h) -> std::uint8_t* {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface || surface->pitch != w * 4) return nullptr;
        return static_cast<std::uint8_t*>(surface->pixels);
    };
    if (rasterCache_->FindInto(key, place)) return surface;
    surface = Rasterise(entry, width);
    if (surface) rasterCache_->Store(key, ToImage(surface.get()));
    return surface;
}

sdl::SurfacePtr SdlTextureCache::Rasterise(const Entry& entry, int width) const {
    SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
    if (!rw) return nullptr;
    sdl::SurfacePtr surface(entry.svg && width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0)
                                                   : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    // nanosvg answers an unparsable file with an empty picture rather than an error.
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        IMG_SetError("the picture has no size");
        return nullptr;
    }
    return surface;
}

bool SdlTextureCache::Upload(Entry& entry, sdl::SurfacePtr surface) {
    ++rasters_;
    if (atlases_ && UploadToAtlas(entry, surface.get())) return true;
    sdl::TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    entry.texture = std::move(texture);
    entry.region = Region{entry.texture.get()};
    return true;
}

namespace {

// A page's texture; one that can be read back (a render target) when it is to grow.
sdl::TexturePtr PageTexture(SDL_Renderer* renderer, bool growable, int width, int height) {
    sdl::TexturePtr texture(SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ARGB8888,
        growable ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

// A new texture costs a software GPU milliseconds per megabyte, all of it zeroed, so a page
// starts at half its side across: that holds a first screen's art, a backdrop and a few pieces.
SdlTextureCache::Page* SdlTextureCache::NewPage() {
    const int width = growablePages_ ? pageSide_ / 2 : pageSide_;
    sdl::TexturePtr texture = PageTexture(renderer_, growablePages_, width, pageSide_);
    if (!texture) return nullptr;
    pages_.push_back({std::move(texture), AtlasPacker(pageSide_), width, pageSide_});
    return &pages_.back();
}

// Makes the page's texture reach `right` and `bottom`, in sizes that double, with what it holds
// copied over. The sides only double, so the regions already handed out keep their exact
// coordinates, halved; the old texture stays until the frame's queued drawing has gone out.
bool SdlTextureCache::Cover(Page& page, int right, int bottom) {
    if (right <= page.width && bottom <= page.height) return true;
    if (!growablePages_) return false;
    int width = page.width, height = page.height;
    while (width < right) width *= 2;
    while (height < bottom) height *= 2;
    sdl::TexturePtr grown = PageTexture(renderer_, true, width, height);
    if (!grown) return false;
    std::vector<Uint32> pixels(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    bool read = SDL_SetRenderTarget(renderer_, page.texture.get()) == 0 &&
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                     page.width * 4) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    const SDL_Rect all{0, 0, page.width, page.height};
    if (!read || SDL_UpdateTexture(grown.get(), &all, pixels.data(), page.width * 4) != 0)
        return false;
    const float across = static_cast<float>(page.width) / static_cast<float>(width);
    const float down = static_cast<float>(page.height) / static_cast<float>(height);
    for (Entry& entry : entries_)
        if (entry.region.texture == page.texture.get()) {
            entry.region.texture = grown.get();
            entry.region.u0 *= across;
            entry.region.u1 *= across;
            entry.region.v0 *= down;
            entry.region.v1 *= down;
        }
    replaced_.push_back(std::move(page.texture));
    page.texture = std::move(grown);
    page.width = width;
    page.height = height;
    return true;
}

// The raster goes in with its edge pixels repeated once around it, so filtering at the edge of
// its region reads its own colours, as it would at the edge of a texture of its own. A larger
// raster of the same art takes a new region; the old one stays unused.
bool SdlTextureCache::UploadToAtlas(Entry& entry, SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    if (w + 2 > pageSide_ / 2 || h + 2 > pageSide_ / 2) return false;
    const bool plain = PlainThirtyTwoBit(surface);
    sdl::SurfacePtr padded;
    if (!plain && !(padded = PaddedCopy(surface))) return false;
    std::optional<AtlasPacker::Spot> spot;
    Page* page = nullptr;
    for (Page& p : pages_)
        if ((spot = p.packer.Place(w + 2, h + 2))) {
            page = &p;
            break;
        }
    if (!page && (page = NewPage())) spot = page->packer.Place(w + 2, h + 2);
    if (!page || !spot || !Cover(*page, spot->x + w + 2, spot->y + h + 2)) return false;
    if (plain) {
        // The surface is the caller's: it is given back as it came if the page takes nothing.
        const bool swapped = surface->format->format == SDL_PIXELFORMAT_RGBA32;
        if (swapped) SwapRedAndBlue(surface);
        const bool updated = UpdatePadded(page->texture.get(), spot->x, spot->y, surface);
        if (swapped && !updated) SwapRedAndBlue(surface);
        if (!updated) return false;
    } else {
        const SDL_Rect at{spot->x, spot->y, w + 2, h + 2};
        if (SDL_UpdateTexture(page->texture.get(), &at, padded->pixels, padded->pitch) != 0)
            return false;
    }
    const float across = static_cast<float>(page->width), down = static_cast<float>(page->height);
    entry.texture.reset();
    entry.region = {page->texture.get(), (spot->x + 1) / across, (spot->y + 1) / down,
                    (spot->x + 1 + w) / across, (spot->y + 1 + h) / down};
    return true;
}

void SdlTextureCache::Grow(Entry& entry, float drawnScale) {
    const bool first = !entry.region.texture;
    float scale = first ? FirstStep(std::max(drawnScale, 1.0f / 64)) : StepUp(drawnScale);
    const float side = std::max(entry.size.x, entry.size.y);
    if (side * scale > static_cast<float>(maxTextureSide_)) {
        scale = static_cast<float>(maxTextureSide_) / side;
        entry.atLimit = true;
    }
    if (scale <= entry.rasterScale) return;
    sdl::SurfacePtr surface =
        Decode(entry, std::max(1, static_cast<int>(std::ceil(entry.size.x * scale))));
    if (!surface && first) {
        Fail(entry, "image " + entry.file.string() + entry.user +
                        ": not a readable SVG: " + IMG_GetError());
        return;
    }
    // A larger raster that fails keeps the smaller one; the sprite is only less sharp.
    if (!surface) {
        entry.atLimit = true;
        return;
    }
    sdl::TexturePtr previous = std::move(entry.texture);
    const Region previousRegion = entry.region;
    if (Upload(entry, std::move(surface))) {
        entry.rasterScale = scale;
        if (previous) replaced_.push_back(std::move(previous));
    } else {
        entry.texture = std::move(previous);
        entry.region = previousRegion;
        entry.atLimit = true;
    }
}

SdlTextureCache::Region SdlTextureCache::GetRegion(int slot, float drawnScale) {
    if (slot < 0 || slot >= static_cast<int>(entries_.size())) return {};
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (entry.failed) return {};
    if (entry.svg && !entry.atLimit &&
        (!entry.region.texture || drawnScale > entry.rasterScale * 1.001f))
        Grow(entry, drawnScale);
    return entry.failed ? Region{} : entry.region;
}

Vec2 SdlTextureCache::Size(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(entries_.size())) return {0, 0};
    const Entry& entry = entries_[static_cast<size_t>(slot)];
    return entry.failed ? Vec2{0, 0} : entry.size;
}


}  // namespace engine
