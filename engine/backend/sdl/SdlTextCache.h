#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/FontFiles.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/TextAtlas.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"

namespace engine {

class Log;

// Rendered labels, one per slot, drawn with Nanum Gothic through SDL2_ttf (anti-aliased). A
// label is rendered again only when its revision, its style (its font size among them) or the
// pixel scale it is drawn at changes; slots of components that no longer exist are freed by
// Sweep. Measures use the fonts and the line breaking of the rendering, so they agree with it.
// With the atlas on, labels are drawn from atlas pages of their own, those too large for a page
// from textures of their own.
class SdlTextCache {
public:
    SdlTextCache(SDL_Renderer* renderer, FontFiles fonts, Log* log, bool atlas = false);

    struct Picture {
        SdlTextureCache::Region region;
        Vec2 size{0, 0};  // canvas pixels
    };

    // Null when the label renders to nothing (only spaces, or a rendering error, reported once).
    const Picture* Get(int& slot, const Lifetime& owner, const TextDraw& text, float pixelScale);
    // Renderer::MeasureText for a label rendered at `pixelScale` pixels per canvas pixel.
    Vec2 Measure(std::string_view text, int fontSize, bool bold, float wrapWidth, float pixelScale);
    void Sweep();
    // Called once the frame's queued drawing has gone out.
    void EndFrame();

    long renderCount() const { return renders_; }
    int atlasPages() const { return atlas_ ? atlas_->pages() : 0; }
    int atlasLabels() const { return atlas_ ? atlas_->labels() : 0; }

private:
    struct Entry {
        std::weak_ptr<char> owner;
        bool inUse = false;
        bool rendered = false;
        std::string text;
        unsigned revision = 0;
        int fontSize = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        Color color, outline;
        float outlineWidth = 0;
        bool wrap = false;
        float width = 0;
        float pixelScale = 0;
        sdl::TexturePtr texture;  // own texture, when not on the atlas
        TextAtlas::Place place;
        sdl::SurfacePtr waiting;  // the picture of a label not yet on the atlas: too early, or full
        long retryFrame = 0;      // when it tries again
        long drawnFrame = -1;
        Picture picture;
    };

    // How a text is broken into lines: wrapped rendering at `wrapPixels`, or a single line.
    struct Lines {
        bool wrapped = false;
        int wrapPixels = 0;
    };

    int Claim(int slot, const Lifetime& owner);
    // May break `utf8` into lines of its own, written into it.
    static Lines LayOut(TTF_Font* font, std::string& utf8, bool wraps, int wrapPixels);
    static bool Current(const Entry& entry, const TextDraw& text, float pixelScale);
    void Render(Entry& entry, const TextDraw& text, float pixelScale);
    SdlTextureCache::Region PutOnAtlas(Entry& entry, SDL_Surface* surface);
    void MoveToAtlas(Entry& entry);
    bool EvictUnseen();
    sdl::SurfacePtr RenderSurface(const TextDraw& text, float pixelScale);
    TTF_Font* Font(bool bold, int pixels, int outline);
    sdl::SurfacePtr CutToLimit(sdl::SurfacePtr surface, TextAlign align) const;

    SDL_Renderer* renderer_;
    FontFiles files_;
    Log* log_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::map<std::tuple<bool, int, int>, sdl::FontPtr> fonts_;
    std::string measured_;  // the text being measured, kept for its capacity
    std::pair<int, int> maxTextureSide_{8192, 8192};  // the renderer's, width and height
    std::optional<TextAtlas> atlas_;
    long frame_ = 0;
    long renders_ = 0;
    bool reported_ = false;
};

}  // namespace engine
