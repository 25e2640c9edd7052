#pragma once

#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Math.h"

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
    // Paints the whole canvas; the main camera calls it first thing in the frame.
    virtual void DrawBackground(Color color) = 0;

private:
    const Resources* resources_ = nullptr;
};

}  // namespace engine
