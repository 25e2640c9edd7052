#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/BackendLog.h"

namespace engine {

namespace {

using sdl::ToSdl;

// Labels are rendered for node scales up to 4 in a few steps, so a popping number is not
// rendered again on every frame of its animation and a shrunken one is not blurred upwards.
float LabelScaleStep(float scale) {
    for (float step : {1.0f, 1.5f, 2.0f, 3.0f})
        if (scale <= step * 1.001f) return step;
    return 4.0f;
}

// A point of a picture, 0..1 across it, in the coordinates of the texture holding it.
SDL_FPoint InRegion(const SdlTextureCache::Region& region, Vec2 uv) {
    return {region.u0 + uv.x * (region.u1 - region.u0), region.v0 + uv.y * (region.v1 - region.v0)};
}

bool WholeTexture(const SpriteFan& fan) {
    return fan[0].uv == Vec2{0, 0} && fan[2].uv == Vec2{1, 1};
}

// The area of a convex outline, in the pixels it is drawn at.
double FanArea(const Affine2& m, const SpriteFan& fan) {
    double twice = 0;
    Vec2 previous = m.Apply(fan.back().local);
    for (const auto& v : fan) {
        const Vec2 p = m.Apply(v.local);
        twice += static_cast<double>(previous.x) * p.y - static_cast<double>(p.x) * previous.y;
        previous = p;
    }
    return std::fabs(twice) / 2;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontFiles fonts, Log* log, Vec2 reference,
                         bool batching)
    : renderer_(renderer),
      log_(log),
      reference_(reference),
      textures_(renderer, log, batching),
      texts_(renderer, std::move(fonts), log, batching),
      batching_(batching) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::BeginCanvas(Vec2 pixelSize) {
    pixelSize_ = pixelSize;
    const Vec2 scale{pixelSize.x / reference_.x, pixelSize.y / reference_.y};
    if (!(scale == pixelScale_)) ++metricsRevision_;
    pixelScale_ = scale;
    drawsThisFrame_ = 0;
    pixelsThisFrame_ = 0;
    paintingBackground_ = false;
    DropClips();
}

void SdlRenderer::EndCanvas() {
    Flush();
    textures_.ReleaseReplaced();
    paintedBackground_ = paintingBackground_;
    pixelsLastFrame_ = pixelsThisFrame_;
    DropClips();
    // Labels of destroyed components give their textures and atlas places back now and then,
    // not every frame.
    if (++frames_ % 30 == 0) texts_.Sweep();
    texts_.EndFrame();
}

void SdlRenderer::Flush() {
    if (vertices_.empty()) return;
    ++batches_;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::DropClips() {
    Flush();
    ResetClips();
    clippedAway_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// SDL's own batching queues a clip change in order with the draws around it, so nothing has to
// be flushed here. The clip rectangle is in canvas pixels: SDL measures it from the viewport,
// which is the letterboxed canvas area when drawing straight into the window.
void SdlRenderer::ApplyClip(const Rect* world) {
    Flush();
    if (!world) {
        clippedAway_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float originX = reference_.x * 0.5f, originY = reference_.y * 0.5f;
    const int left = static_cast<int>(std::lround((world->x + originX) * pixelScale_.x));
    const int right =
        static_cast<int>(std::lround((world->x + world->w + originX) * pixelScale_.x));
    const int top = static_cast<int>(std::lround((originY - world->y - world->h) * pixelScale_.y));
    const int bottom = static_cast<int>(std::lround((originY - world->y) * pixelScale_.y));
    // An empty rectangle would switch SDL's clipping off rather than hide everything.
    clippedAway_ = right <= left || bottom <= top;
    if (clippedAway_) return;
    const SDL_Rect pixels{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

Affine2 SdlRenderer::ToPixels(const Affine2& world) const {
    const Affine2 toPixels{pixelScale_.x,
                           0,
                           0,
                           -pixelScale_.y,
                           reference_.x * 0.5f * pixelScale_.x,
                           reference_.y * 0.5f * pixelScale_.y};
    return toPixels * world;
}

int SdlRenderer::LoadTexture(std::string_view resourcePath, std::string_view user) {
    return textures_.Load(resources(), resourcePath, user);
}

Vec2 SdlRenderer::TextureSize(int slot) const { return textures_.Size(slot); }

void SdlRenderer::DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) {
    if (sprite.size.x <= 0 || sprite.size.y <= 0) return;
    ++drawsThisFrame_;
    const Affine2 pixels = ToPixels(world);
    SdlTextureCache::Region region{};
    if (slot >= 0) {
        const Vec2 own = textures_.Size(slot);
        if (own.x <= 0 || own.y <= 0) return;
        const Vec2 scale = pixels.Scale();
        const float drawn =
            std::max(sprite.size.x * scale.x / own.x, sprite.size.y * scale.y / own.y);
        region = textures_.GetRegion(slot, drawn);
        if (!region.texture) return;
    }
    Vec2 lo, hi;
    LayoutCorners(sprite.size, sprite.pivot, lo, hi);
    DrawFan(region, pixels, FillOutline(lo, hi, sprite.fill, sprite.fillAmount), sprite.tint,
            false);
}

void SdlRenderer::DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                           const Affine2& world) {
    if (text.text.empty()) return;
    ++drawsThisFrame_;
    const Affine2 pixels = ToPixels(world);
    const float step = LabelScaleStep(world.Scale().y);
    const SdlTextCache::Picture* picture = texts_.Get(slot, owner, text, pixelScale_.y * step);
    if (!picture) return;
    Vec2 lo, hi;
    LayoutCorners(text.size, text.pivot, lo, hi);
    const Vec2 size = picture->size;
    float x = (lo.x + hi.x - size.x) * 0.5f;
    if (text.align == TextAlign::Left) x = lo.x;
    if (text.align == TextAlign::Right) x = hi.x - size.x;
    const float y = (lo.y + hi.y - size.y) * 0.5f;
    DrawFan(picture->region, pixels,
            FillOutline({x, y}, {x + size.x, y + size.y}, SpriteFill::Horizontal, 1),
            Color::White(), step == 1.0f);
}

Vec2 SdlRenderer::MeasureText(std::string_view text, int fontSize, bool bold, float wrapWidth) {
    return texts_.Measure(text, fontSize, bold, wrapWidth, pixelScale_.y);
}

void SdlRenderer::DrawBackground(Color color) {
    if (drawsThisFrame_ > 0 && !warnedLateBackground_) {
        warnedLateBackground_ = true;
        LogBackendError(log_,
                        "the camera is drawn after other nodes and paints over them; "
                        "put the camera first in the scene");
    }
    if (drawsThisFrame_ == 0) paintingBackground_ = true;
    Flush();
    pixelsThisFrame_ += static_cast<double>(pixelSize_.x) * pixelSize_.y;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    // A canvas that covers its whole target is cleared: a clear writes the same pixels as an
    // opaque rectangle, and a software GPU has a fast path for it where a rectangle costs it a
    // shader compiled at its first use.
    if (CanvasFillsTarget()) {
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_FRect all{0, 0, pixelSize_.x, pixelSize_.y};
    SDL_RenderFillRectF(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL_RenderClear ignores the viewport and the clip, so it stands for the canvas only when the
// canvas is the whole target, drawn unclipped and unscaled.
bool SdlRenderer::CanvasFillsTarget() const {
    if (SDL_RenderIsClipEnabled(renderer_)) return false;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    int w = 0, h = 0;
    return scaleX == 1 && scaleY == 1 && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 &&
           viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h &&
           static_cast<float>(w) == pixelSize_.x && static_cast<float>(h) == pixelSize_.y;
}

bool SdlRenderer::DrawAligned(SDL_Texture* texture, const Affine2& m, const SpriteFan& fan,
                              SDL_Color tint, bool snap) {
    if (fan.size() != 4 || (texture && !WholeTexture(fan))) return false;
    // A rectangle whose sides stay at right angles is a rectangle copy, turned and flipped as
    // needed; only sheared ones and partial sprites need triangles.
    const Vec2 scale = m.Scale();
    if (scale.x <= 0 || scale.y <= 0 ||
        std::fabs(m.a * m.c + m.b * m.d) > 1e-4f * scale.x * scale.y)
        return false;
    const float degrees = m.RotationDegrees();
    // The texture's downward axis must follow the node's downward axis, or it is mirrored; with
    // the sides at right angles, that is the sign of the determinant.
    const bool flip = m.a * m.d - m.b * m.c > 0;
    const bool turned = std::fabs(degrees) > 1e-3f || flip;
    const Vec2 localSize = fan[1].local - fan[3].local;
    const Vec2 centre = m.Apply((fan[1].local + fan[3].local) * 0.5f);
    const float w = localSize.x * scale.x, h = localSize.y * scale.y;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (snap && !turned) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    if (!texture) {
        if (turned) return false;
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (turned)
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr,
                          flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

void SdlRenderer::DrawFan(const SdlTextureCache::Region& region, const Affine2& pixels,
                          const SpriteFan& fan, Color tint, bool snap) {
    if (fan.size() < 3 || clippedAway_) return;
    ++drawCalls_;
    pixelsThisFrame_ += FanArea(pixels, fan);
    const SDL_Color colour = ToSdl(tint);
    if (batching_) {
        Queue(region, pixels, fan, colour, snap);
        return;
    }
    SDL_Texture* texture = region.texture;
    if (region.whole() && DrawAligned(texture, pixels, fan, colour, snap)) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    vertices_.clear();
    indices_.clear();
    for (const auto& v : fan) {
        const Vec2 p = pixels.Apply(v.local);
        vertices_.push_back(SDL_Vertex{{p.x, p.y}, colour, InRegion(region, v.uv)});
    }
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// Adds the sprite's triangles to the batch of its texture; another texture sends the batch.
void SdlRenderer::Queue(const SdlTextureCache::Region& region, const Affine2& pixels,
                        const SpriteFan& fan, SDL_Color tint, bool snap) {
    if (region.texture != batchTexture_) {
        Flush();
        batchTexture_ = region.texture;
    }
    // A label at its rendered size lands on whole pixels, or its glyphs would be smeared.
    Vec2 shift{0, 0};
    if (snap && std::fabs(pixels.b) < 1e-6f && std::fabs(pixels.c) < 1e-6f) {
        const Vec2 a = pixels.Apply(fan[0].local), b = pixels.Apply(fan[2].local);
        const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        shift = {std::round(left) - left, std::round(top) - top};
    }
    const int first = static_cast<int>(vertices_.size());
    for (const auto& v : fan) {
        const Vec2 p = pixels.Apply(v.local) + shift;
        vertices_.push_back(SDL_Vertex{{p.x, p.y}, tint, InRegion(region, v.uv)});
    }
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i)
        indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

RenderStats SdlRenderer::stats() const {
    RenderStats stats;
    stats.textRenders = texts_.renderCount();
    stats.textureRasters = textures_.rasterCount();
    stats.drawCalls = drawCalls_;
    stats.batches = batches_;
    stats.atlasPages = textures_.atlasPages();
    stats.textAtlasPages = texts_.atlasPages();
    stats.textAtlasLabels = texts_.atlasLabels();
    stats.pixelsLastFrame = pixelsLastFrame_;
    return stats;
}

}  // namespace engine
