#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

// A renderer for tests that draws nothing and records each draw with its parameters. Labels get
// cache slots under the same rules as the real renderer, and `labelRenders` counts how often a
// real renderer would have had to render a label again. Text is measured by a fixed rule, so
// tests know sizes exactly: each code point is 0.6 of the font size wide, a Hangul syllable a
// full font size, and a line is 1.2 font sizes high.
class RecordingRenderer final : public Renderer {
public:
    enum class Kind { Sprite, Text, Background };

    struct Draw {
        Kind kind = Kind::Sprite;
        int slot = -1;         // texture slot (sprites) or cache slot (labels)
        std::string sprite{};  // resource path of the texture, empty for a plain box
        Affine2 world{};
        SpriteDraw spriteDraw{};  // sprites
        std::string text{};       // labels
        TextDraw style{};         // labels; its text view is left empty, see `text`
        Color color{};            // background
        // The clip in force when the draw was made; none when drawing was not clipped.
        std::optional<Rect> clip{};
    };

    int LoadTexture(std::string_view resourcePath, std::string_view user) override;
    Vec2 TextureSize(int slot) const override;
    void DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) override;
    void DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                  const Affine2& world) override;
    Vec2 MeasureText(std::string_view text, int fontSize, bool bold, float wrapWidth) override;
    void DrawBackground(Color color) override;

    // The size TextureSize reports for a resource path (zero until set).
    void SetTextureSize(const std::string& resourcePath, Vec2 size) { sizes_[resourcePath] = size; }

    const std::vector<Draw>& draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }
    // Every LoadTexture call as "path <- user".
    const std::vector<std::string>& loads() const { return loads_; }
    long labelRenders() const { return labelRenders_; }
    long measureCount() const { return measures_; }

protected:
    // Draws read the clip in force as they are recorded.
    void ApplyClip(const Rect* /*world*/) override {}

private:
    void Record(Draw draw);

    struct Label {
        std::weak_ptr<char> owner;
        std::string text;
        unsigned revision = 0;
        int fontSize = 0;
    };

    std::vector<std::string> textures_;
    std::map<std::string, Vec2> sizes_;
    std::vector<std::string> loads_;
    std::vector<Label> labels_;
    std::vector<Draw> draws_;
    long labelRenders_ = 0;
    long measures_ = 0;
};

}  // namespace engine
