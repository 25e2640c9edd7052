#pragma once

#include <vector>

#include "engine/Renderer.h"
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
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, FontFiles fonts, Log* log, Vec2 reference);

    // Starts a frame on the current render target, whose canvas area is `pixelSize` pixels.
    void BeginCanvas(Vec2 pixelSize);
    void EndCanvas();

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
    Affine2 ToPixels(const Affine2& world) const;
    void DrawFan(SDL_Texture* texture, const Affine2& pixels, const SpriteFan& fan,
                 Color tint, bool snap);
    bool DrawAligned(SDL_Texture* texture, const Affine2& pixels,
                     const SpriteFan& fan, SDL_Color tint, bool snap);

    SDL_Renderer* renderer_;
    Log* log_;
    Vec2 reference_;
    Vec2 pixelSize_{0, 0};
    Vec2 pixelScale_{1, 1};
    SdlTextureCache textures_;
    SdlTextCache texts_;
    unsigned metricsRevision_ = 0;  // changes with the pixel scale that text is measured at
    long drawCalls_ = 0;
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
