#include "engine/backend/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/BackendLog.h"

namespace engine {

namespace {

constexpr int kMaxFontPixels = 512;
constexpr size_t kMaxOpenFonts = 48;
// How often a label that a full atlas refused tries again.
constexpr long kAtlasRetryFrames = 30;
// The first frames' labels (the start-up splash, the first screen's first frame) keep textures
// of their own and move to the atlas afterwards, so the program's first frame does not wait for
// an atlas page to be made.
constexpr long kFirstAtlasFrame = 2;

using sdl::ToSdl;

int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

int FontPixels(int fontSize, float pixelScale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)), 1,
                      kMaxFontPixels);
}

int WrapPixels(float width, float pixelScale) {
    return std::max(1, static_cast<int>(width * pixelScale));
}

bool HasSpace(const std::string& utf8) { return utf8.find(' ') != std::string::npos; }

// Where a wrapping label may break: at its spaces, or after the group separators of a number.
bool CanBreak(const std::string& utf8) {
    return HasSpace(utf8) || utf8.find(',') != std::string::npos;
}

// A long number has no spaces to wrap at, so it breaks after its separators instead, with as
// many groups on a line as fit in `wrapPixels`.
std::string BreakAfterSeparators(TTF_Font* font, const std::string& utf8, int wrapPixels) {
    std::string broken, line, tried;
    for (size_t start = 0; start < utf8.size();) {
        const size_t comma = utf8.find(',', start);
        const size_t end = comma == std::string::npos ? utf8.size() : comma + 1;
        tried.assign(line).append(utf8, start, end - start);
        int width = 0;
        if (!line.empty() && TTF_SizeUTF8(font, tried.c_str(), &width, nullptr) == 0 &&
            width > wrapPixels) {
            broken.append(line).push_back('\n');
            line.assign(utf8, start, end - start);
        } else {
            line.swap(tried);
        }
        start = end;
    }
    return broken.append(line);
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, FontFiles fonts, Log* log, bool atlas)
    : renderer_(renderer), files_(std::move(fonts)), log_(log) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTextureSide_ = {info.max_texture_width, info.max_texture_height};
    if (atlas) atlas_.emplace(renderer_, std::min(maxTextureSide_.first, maxTextureSide_.second));
}

// A label larger than the biggest texture the GPU takes keeps the part its alignment shows
// first (the start of a left-aligned one, the middle of a centred one), rather than nothing.
sdl::SurfacePtr SdlTextCache::CutToLimit(sdl::SurfacePtr surface, TextAlign align) const {
    const int w = std::min(surface->w, maxTextureSide_.first);
    const int h = std::min(surface->h, maxTextureSide_.second);
    if (w == surface->w && h == surface->h) return surface;
    int x = (surface->w - w) / 2;
    if (align == TextAlign::Left) x = 0;
    if (align == TextAlign::Right) x = surface->w - w;
    const SDL_Rect kept{x, (surface->h - h) / 2, w, h};
    sdl::SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!cut) return nullptr;
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface.get(), &kept, cut.get(), nullptr);
    return cut;
}

TTF_Font* SdlTextCache::Font(bool bold, int pixels, int outline) {
    const auto key = std::make_tuple(bold, pixels, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // Sizes come and go with the window; past a few dozen the old ones are not worth keeping.
    if (fonts_.size() >= kMaxOpenFonts) fonts_.clear();
    const auto& file = bold ? files_.bold : files_.regular;
    sdl::FontPtr font(TTF_OpenFont(file.string().c_str(), pixels));
    if (!font) {
        if (!reported_) LogBackendError(log_, "font " + file.string() + ": " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font.get(), outline);
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

int SdlTextCache::Claim(int slot, const Lifetime& owner) {
    if (slot >= 0 && slot < static_cast<int>(entries_.size())) {
        const Entry& entry = entries_[static_cast<size_t>(slot)];
        if (entry.inUse && owner.Owns(entry.owner)) return slot;
    }
    if (free_.empty()) {
        entries_.emplace_back();
        slot = static_cast<int>(entries_.size()) - 1;
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Entry& entry = entries_[static_cast<size_t>(slot)];
    entry = Entry{};
    entry.owner = owner.Token();
    entry.inUse = true;
    return slot;
}

bool SdlTextCache::Current(const Entry& e, const TextDraw& t, float pixelScale) {
    return e.rendered && e.revision == t.revision && e.text == t.text && e.fontSize == t.fontSize &&
           e.bold == t.bold && e.align == t.align && e.color == t.color && e.outline == t.outline &&
           e.outlineWidth == t.outlineWidth && e.wrap == t.wrap && e.width == t.size.x &&
           e.pixelScale == pixelScale;
}

const SdlTextCache::Picture* SdlTextCache::Get(int& slot, const Lifetime& owner,
                                               const TextDraw& text, float pixelScale) {
    slot = Claim(slot, owner);
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (!Current(entry, text, pixelScale))
        Render(entry, text, pixelScale);
    else if (entry.waiting && frame_ >= entry.retryFrame && entry.drawnFrame != frame_)
        MoveToAtlas(entry);
    entry.drawnFrame = frame_;
    return entry.picture.region.texture ? &entry.picture : nullptr;
}

SdlTextCache::Lines SdlTextCache::LayOut(TTF_Font* font, std::string& utf8, bool wraps,
                                         int wrapPixels) {
    bool hasBreaks = utf8.find('\n') != std::string::npos;
    // Wrapped rendering costs more; a line that fits is rendered as it is.
    int width = 0;
    if (wraps && !hasBreaks && TTF_SizeUTF8(font, utf8.c_str(), &width, nullptr) == 0 &&
        width <= wrapPixels)
        wraps = false;
    if (wraps && HasSpace(utf8)) return {true, wrapPixels};
    if (wraps) {
        utf8 = BreakAfterSeparators(font, utf8, wrapPixels);
        hasBreaks = true;
    }
    // Width 0: the lines break only where the text says.
    return {hasBreaks, 0};
}

Vec2 SdlTextCache::Measure(std::string_view text, int fontSize, bool bold, float wrapWidth,
                           float pixelScale) {
    if (text.empty() || pixelScale <= 0) return {0, 0};
    TTF_Font* font = Font(bold, FontPixels(fontSize, pixelScale), 0);
    if (!font) return {0, 0};
    measured_.assign(text);
    const bool wraps = wrapWidth > 0 && CanBreak(measured_);
    const Lines lines =
        LayOut(font, measured_, wraps, wraps ? WrapPixels(wrapWidth, pixelScale) : 0);
    int w = 0, h = 0;
    if (!lines.wrapped) {
        if (TTF_SizeUTF8(font, measured_.c_str(), &w, &h) != 0) return {0, 0};
    } else {
        // SDL_ttf has no wrapped measure; its cheapest wrapped rendering lays out the same lines.
        sdl::SurfacePtr block(TTF_RenderUTF8_Solid_Wrapped(font, measured_.c_str(),
                                                           SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(lines.wrapPixels)));
        if (!block) return {0, 0};
        w = block->w;
        h = block->h;
    }
    return {static_cast<float>(w) / pixelScale, static_cast<float>(h) / pixelScale};
}

sdl::SurfacePtr SdlTextCache::RenderSurface(const TextDraw& text, float pixelScale) {
    const int pixels = FontPixels(text.fontSize, pixelScale);
    const bool outlined = text.outline.a > 0 && text.outlineWidth > 0;
    const int outline =
        outlined ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelScale))) : 0;
    std::string utf8(text.text);
    // Text is wrapped at its spaces, a long number after its separators, never inside a word or
    // a group of digits. The lines break where a measure with the same width breaks them.
    const bool wraps = text.wrap && text.size.x > 0 && CanBreak(utf8);
    const float wrapWidth = text.size.x - (outlined ? 2 * text.outlineWidth : 0);
    TTF_Font* regular = Font(text.bold, pixels, 0);
    if (!regular) return nullptr;
    const Lines lines = LayOut(regular, utf8, wraps, wraps ? WrapPixels(wrapWidth, pixelScale) : 0);
    auto render = [&](TTF_Font* font, Color color) -> sdl::SurfacePtr {
        if (!font) return nullptr;
        TTF_SetFontWrappedAlign(font, WrapAlign(text.align));
        if (lines.wrapped)
            return sdl::SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(
                font, utf8.c_str(), ToSdl(color), static_cast<Uint32>(lines.wrapPixels)));
        return sdl::SurfacePtr(TTF_RenderUTF8_Blended(font, utf8.c_str(), ToSdl(color)));
    };
    sdl::SurfacePtr fill = render(regular, text.color);
    if (!fill || outline == 0) return fill;
    sdl::SurfacePtr rim = render(Font(text.bold, pixels, outline), text.outline);
    if (!rim) return fill;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_BlitSurface(fill.get(), nullptr, rim.get(), &at);
    return rim;
}

void SdlTextCache::Render(Entry& entry, const TextDraw& text, float pixelScale) {
    ++renders_;
    entry.rendered = true;
    entry.text = std::string(text.text);
    entry.revision = text.revision;
    entry.fontSize = text.fontSize;
    entry.bold = text.bold;
    entry.align = text.align;
    entry.color = text.color;
    entry.outline = text.outline;
    entry.outlineWidth = text.outlineWidth;
    entry.wrap = text.wrap;
    entry.width = text.size.x;
    entry.pixelScale = pixelScale;
    entry.texture.reset();
    entry.waiting.reset();
    entry.picture = {};
    sdl::SurfacePtr surface = RenderSurface(text, pixelScale);
    if (surface && surface->w > 0 && surface->h > 0)
        surface = CutToLimit(std::move(surface), text.align);
    else
        surface.reset();
    if (!surface) {
        if (atlas_) atlas_->Release(entry.place);
        return;
    }
    entry.picture.size = {surface->w / pixelScale, surface->h / pixelScale};
    if (atlas_ && frame_ >= kFirstAtlasFrame) {
        entry.picture.region = PutOnAtlas(entry, surface.get());
        if (entry.picture.region.texture) return;
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!entry.texture) {
        if (!reported_) LogBackendError(log_, std::string("text texture: ") + SDL_GetError());
        reported_ = true;
        return;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    entry.picture.region = SdlTextureCache::Region{entry.texture.get()};
    // Too early for the atlas, or it was full: the label tries again later with the picture
    // kept here.
    if (atlas_ && atlas_->Takes(surface->w, surface->h)) {
        entry.waiting = std::move(surface);
        entry.retryFrame =
            frame_ < kFirstAtlasFrame ? kFirstAtlasFrame : frame_ + kAtlasRetryFrames;
    }
}

// A label on a full atlas first makes room by taking the places of labels that were not drawn
// in this frame or the one before (those of screens no longer shown), which are rendered again
// if they are shown again. Labels still shown keep theirs, so a screen with more labels than
// the atlas holds does not make them take each other's places frame after frame.
SdlTextureCache::Region SdlTextCache::PutOnAtlas(Entry& entry, SDL_Surface* surface) {
    const bool rewrite = entry.drawnFrame != frame_;  // no draw queued this frame reads it
    SdlTextureCache::Region region = atlas_->Put(entry.place, surface, rewrite);
    if (!region.texture && atlas_->Takes(surface->w, surface->h) && EvictUnseen())
        region = atlas_->Put(entry.place, surface, rewrite);
    return region;
}

void SdlTextCache::MoveToAtlas(Entry& entry) {
    const SdlTextureCache::Region region = PutOnAtlas(entry, entry.waiting.get());
    if (!region.texture) {
        entry.retryFrame = frame_ + kAtlasRetryFrames;
        return;
    }
    // Not drawn yet this frame, so no queued draw names its own texture.
    entry.texture.reset();
    entry.waiting.reset();
    entry.picture.region = region;
}

bool SdlTextCache::EvictUnseen() {
    bool evicted = false;
    for (Entry& entry : entries_)
        if (entry.place.placed() && entry.drawnFrame < frame_ - 1) {
            atlas_->ReleaseNow(entry.place);
            entry.rendered = false;
            entry.picture = {};
            evicted = true;
        }
    return evicted;
}

void SdlTextCache::Sweep() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.inUse && entry.owner.expired()) {
            if (atlas_) atlas_->Release(entry.place);
            entry = Entry{};
            free_.push_back(static_cast<int>(i));
        }
    }
}

void SdlTextCache::EndFrame() {
    if (atlas_) atlas_->EndFrame();
    ++frame_;
}

}  // namespace engine
