#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"

namespace engine {

class Resources;

// Which part of a sprite a fill amount below 1 keeps: from the left, from the bottom, or a
// clockwise sweep starting at twelve o'clock.
enum class SpriteFill { Horizontal, Vertical, Radial };

// A sprite or plain box drawn over a layout rectangle: the rectangle spans -size * pivot to
// size * (1 - pivot) in the node's space and goes through the node's world matrix.
struct SpriteDraw {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Color tint = Color::White();
    float fillAmount = 1;
    SpriteFill fill = SpriteFill::Horizontal;
};

enum class TextAlign { Left, Center, Right };

// A label laid out in its node's rectangle: aligned horizontally, centred vertically, wrapped
// at the rectangle's width when it holds spaces. `revision` changes whenever the text or its
// colour does, so the renderer knows when its cached picture is stale.
struct TextDraw {
    std::string_view text;
    int fontSize = 32;  // canvas pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Color color{0, 0, 0, 1};
    Color outline{0, 0, 0, 0};  // alpha 0 draws no outline
    float outlineWidth = 2;     // canvas pixels
    bool wrap = true;
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    unsigned revision = 0;
};

// What components draw with. World units are reference-canvas pixels with (0, 0) at the canvas
// centre and y up; the backend maps the canvas into its window. Textures are looked up by
// resource path once and then drawn by slot, so a frame does no string look-ups.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Where sprite resource paths are resolved ("Art/Logo/0" -> assets/Art/Logo/0.svg).
    void SetResources(const Resources* resources) { resources_ = resources; }
    const Resources* resources() const { return resources_; }

    // The slot of the texture at `resourcePath`, loading it on first use. A file that is missing
    // or unreadable is reported once, naming the file and `user` (the node that draws it), and
    // its slot then draws nothing. The slot is never below 0.
    virtual int LoadTexture(std::string_view resourcePath, std::string_view user) = 0;
    // The texture's own size in canvas pixels; zero for a slot that failed to load.
    virtual Vec2 TextureSize(int slot) const = 0;
    // A slot below 0 draws a plain box in the tint colour.
    virtual void DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) = 0;
    // Draws a label through a cache slot kept by the caller (-1 at first). The slot belongs to
    // `owner`: a copied component gets its own slot, and a slot whose owner has died is reused.
    // The label is rendered again only when its revision, style or the drawn scale changes.
    virtual void DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                          const Affine2& world) = 0;
    // The size in canvas pixels that `text` takes when DrawText draws it at `fontSize` without an
    // outline: its widest line by the height of its lines. Lines break at '\n'; with `wrapWidth`
    // above 0 a text holding spaces also breaks at them to stay within that width, as a wrapping
    // label does in a rectangle of that width.
    virtual Vec2 MeasureText(std::string_view text, int fontSize, bool bold, float wrapWidth) = 0;
    // Changes whenever MeasureText may answer differently than before (a renderer that measures
    // in window pixels does after a resize), so sizes worked out from it are known to be stale.
    virtual unsigned textMetricsRevision() const { return 0; }
    // Paints the whole canvas; the main camera calls it first thing in the frame.
    virtual void DrawBackground(Color color) = 0;

    // Limits the draws that follow to `world`, an axis-aligned rectangle in world units, within
    // the clip already in force, so masks inside masks intersect. Answers false when nothing is
    // left to see; every push is matched by a PopClip all the same.
    bool PushClip(const Rect& world) {
        Rect next = world;
        if (!clips_.empty()) next = Intersection(clips_.back(), world);
        clips_.push_back(next);
        ApplyClip(&clips_.back());
        return next.w > 0 && next.h > 0;
    }
    void PopClip() {
        if (clips_.empty()) return;
        clips_.pop_back();
        ApplyClip(clip());
    }
    // The clip in force, or null while drawing is not clipped.
    const Rect* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }

protected:
    // The backend makes `world` (null: no clip) the clip of the draws that follow.
    virtual void ApplyClip(const Rect* world) = 0;
    // Forgets the clips of a frame that did not pop them all.
    void ResetClips() {
        if (clips_.empty()) return;
        clips_.clear();
        ApplyClip(nullptr);
    }

private:
    static Rect Intersection(const Rect& a, const Rect& b) {
        const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        const float right = std::min(a.x + a.w, b.x + b.w), top = std::min(a.y + a.h, b.y + b.h);
        return {x, y, std::max(0.0f, right - x), std::max(0.0f, top - y)};
    }

    const Resources* resources_ = nullptr;
    std::vector<Rect> clips_;
};

}  // namespace engine
