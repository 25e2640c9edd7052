#pragma once

#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/SpriteGeometry.h"

namespace engine {

class Log;

// The engine's renderer on an SDL_Renderer: draws the canvas into a target of `pixelSize`
// (the canvas scaled to the window), mapping world units (canvas centre at 0, 0, y up).
// With batching on (a GPU), sprites come from atlas pages and consecutive draws from one texture
// leave as one SDL_RenderGeometry call, their turn, scale, tint and fill on the vertices; in
// software SDL blits each rectangle anyway, so each sprite is drawn as it comes.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontFiles fonts, Log* log, Vec2 reference,
                bool batching = false);

    // Starts a frame on the current render target, whose canvas area is `pixelSize` pixels.
    void BeginCanvas(Vec2 pixelSize);
    void EndCanvas();
    // Sends the draws queued so far to SDL (before reading pixels back).
    void Flush();
    // Counts pixels written outside the drawing calls (the bars around the canvas).
    void CountPixels(double pixels) { pixelsThisFrame_ += pixels; }

    // SVG rasters are read from and kept in `cache` (null for none), which must outlive this.
    void SetRasterCache(RasterCache* cache) { textures_.SetRasterCache(cache); }

    int LoadTexture(std::string_view resourcePath, std::string_view user) override;
    Vec2 TextureSize(int slot) const override;
    void DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) override;
    void DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                  const Affine2& world) override;
    // Measured with SDL_ttf at the window's pixel scale, as DrawText renders.
    Vec2 MeasureText(std::string_view text, int fontSize, bool bold, float wrapWidth) override;
    unsigned textMetricsRevision() const override { return metricsRevision_; }
    void DrawBackground(Color color) override;

    RenderStats stats() const;
    // Whether the last frame began with DrawBackground.
    bool paintedBackground() const { return paintedBackground_; }

protected:
    void ApplyClip(const Rect* world) override;

private:
    void DropClips();
    bool CanvasFillsTarget() const;
    Affine2 ToPixels(const Affine2& world) const;
    void DrawFan(const SdlTextureCache::Region& region, const Affine2& pixels, const SpriteFan& fan,
                 Color tint, bool snap);
    void Queue(const SdlTextureCache::Region& region, const Affine2& pixels, const SpriteFan& fan,
               SDL_Color tint, bool snap);
    bool DrawAligned(SDL_Texture* texture, const Affine2& pixels, const SpriteFan& fan,
                     SDL_Color tint, bool snap);

    SDL_Renderer* renderer_;
    Log* log_;
    Vec2 reference_;
    Vec2 pixelSize_{0, 0};
    Vec2 pixelScale_{1, 1};
    SdlTextureCache textures_;
    SdlTextCache texts_;
    unsigned metricsRevision_ = 0;  // changes with the pixel scale that text is measured at
    bool batching_;
    SDL_Texture* batchTexture_ = nullptr;  // of the vertices queued in vertices_
    long drawCalls_ = 0;
    long batches_ = 0;
    double pixelsThisFrame_ = 0;
    double pixelsLastFrame_ = 0;
    long drawsThisFrame_ = 0;
    long frames_ = 0;
    bool warnedLateBackground_ = false;
    bool paintedBackground_ = false;
    bool paintingBackground_ = false;
    bool clippedAway_ = false;          // the clip in force leaves no pixel to draw
    std::vector<SDL_Vertex> vertices_;  // reused by every geometry draw
    std::vector<int> indices_;
};

}  // namespace engine
