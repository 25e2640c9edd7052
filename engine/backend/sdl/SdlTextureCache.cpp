#include "engine/backend/sdl/SdlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

#include "engine/Resources.h"
#include "engine/backend/sdl/BackendLog.h"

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

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, Log* log)
    : renderer_(renderer), log_(log) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTextureSide_ = std::min({info.max_texture_width, info.max_texture_height, 8192});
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
    sdl::TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    entry.texture = std::move(texture);
    return true;
}

void SdlTextureCache::Grow(Entry& entry, float drawnScale) {
    const bool first = !entry.texture;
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
    if (Upload(entry, std::move(surface))) {
        entry.rasterScale = scale;
    } else {
        entry.texture = std::move(previous);
        entry.atLimit = true;
    }
}

SDL_Texture* SdlTextureCache::Get(int slot, float drawnScale) {
    if (slot < 0 || slot >= static_cast<int>(entries_.size())) return nullptr;
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (entry.failed) return nullptr;
    if (entry.svg && !entry.atLimit && (!entry.texture || drawnScale > entry.rasterScale * 1.001f))
        Grow(entry, drawnScale);
    return entry.failed ? nullptr : entry.texture.get();
}

Vec2 SdlTextureCache::Size(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(entries_.size())) return {0, 0};
    const Entry& entry = entries_[static_cast<size_t>(slot)];
    return entry.failed ? Vec2{0, 0} : entry.size;
}


}  // namespace engine
