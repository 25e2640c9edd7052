#pragma once

namespace engine {

// Counters of the SDL renderer, for tests and benchmarks.
struct RenderStats {
    long textRenders = 0;        // labels rendered by SDL2_ttf
    long textureRasters = 0;     // textures made from image files (SVG rasterisations included)
    long drawCalls = 0;          // sprites, boxes and labels drawn
    long batches = 0;            // geometry calls that carried the batched draws
    int atlasPages = 0;          // atlas textures holding sprite art
    int textAtlasPages = 0;      // atlas textures holding labels
    int textAtlasLabels = 0;     // labels holding a place on those
    double pixelsLastFrame = 0;  // pixels written by the last frame, from the drawn areas
};

}  // namespace engine
