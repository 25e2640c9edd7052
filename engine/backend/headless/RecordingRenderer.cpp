/*
 * Stands in for a real renderer by keeping lists instead of pixels. LoadTexture and DrawText hand
 * out slots that are indices into textures_ and labels_; these lists outlive ClearDraws, so slots
 * stay valid from frame to frame while the draws are emptied. Each draw passes through Record,
 * which adds the clip in force. MeasureText works apart from the draws, from fixed advances alone.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Advances in tenths of the font size, so that sums stay exact.
constexpr int kNarrow = 6;           // a code point
constexpr int kWide = 10;            // a Hangul syllable
constexpr float kLineHeight = 1.2f;  // in font sizes

// The advance of `utf8` in tenths of the font size, code point by code point.
int Advance(std::string_view utf8) {
    int advance = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = lead;
        // Hangul syllables take three bytes in UTF-8, so only that length is decoded. Other
        // sequences keep their lead byte as the code, which is far below 0xAC00 and so counts as
        // narrow; a three-byte sequence cut off by the end of the text does too.
        if (length == 3 && i + 2 < utf8.size())
            code = (static_cast<char32_t>(lead & 0x0F) << 12) |
                   (static_cast<char32_t>(utf8[i + 1] & 0x3F) << 6) |
                   static_cast<char32_t>(utf8[i + 2] & 0x3F);
        advance += code >= 0xAC00 && code <= 0xD7A3 ? kWide : kNarrow;
        i += length;
    }
    return advance;
}

// The pieces of `text` between `separator`s (the whole text for a separator it lacks).
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one, so an
        // empty label still measures one line high. The pieces are views into `text` and must not
        // outlive it.
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

int RecordingRenderer::LoadTexture(std::string_view resourcePath, std::string_view user) {
    loads_.push_back(std::string(resourcePath) + " <- " + std::string(user));
    auto it = std::find(textures_.begin(), textures_.end(), resourcePath);
    if (it == textures_.end()) it = textures_.insert(textures_.end(), std::string(resourcePath));
    return static_cast<int>(it - textures_.begin());
}

Vec2 RecordingRenderer::TextureSize(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(textures_.size())) return {0, 0};
    // Sizes are kept by path, not by slot, so SetTextureSize works before or after the texture is
    // loaded.
    auto it = sizes_.find(textures_[static_cast<size_t>(slot)]);
    return it == sizes_.end() ? Vec2{0, 0} : it->second;
}

void RecordingRenderer::DrawTexture(int slot, const Affine2& world, const SpriteDraw& sprite) {
    Draw draw{.kind = Kind::Sprite, .slot = slot, .world = world, .spriteDraw = sprite};
    if (slot >= 0 && slot < static_cast<int>(textures_.size()))
        draw.sprite = textures_[static_cast<size_t>(slot)];
    Record(std::move(draw));
}

void RecordingRenderer::DrawText(int& slot, const Lifetime& owner, const TextDraw& text,
                                 const Affine2& world) {
    // The slot number alone is not enough: a copied component carries the same number, but its own
    // Lifetime does not own that label, so it gets a new one at the end of the list.
    const bool mine = slot >= 0 && slot < static_cast<int>(labels_.size()) &&
                      owner.Owns(labels_[static_cast<size_t>(slot)].owner);
    if (!mine) {
        slot = static_cast<int>(labels_.size());
        labels_.push_back({owner.Token(), {}, 0, 0});
        ++labelRenders_;
    } else if (labels_[static_cast<size_t>(slot)].revision != text.revision ||
               labels_[static_cast<size_t>(slot)].text != text.text ||
               labels_[static_cast<size_t>(slot)].fontSize != text.fontSize) {
        ++labelRenders_;
    }
    Label& label = labels_[static_cast<size_t>(slot)];
    label.text = std::string(text.text);
    label.revision = text.revision;
    label.fontSize = text.fontSize;
    Draw draw{.kind = Kind::Text, .slot = slot, .world = world, .text = label.text, .style = text};
    // The view points at the caller's text, which may be gone when a test reads the draw;
    // draw.text holds a copy.
    draw.style.text = {};
    Record(std::move(draw));
}

Vec2 RecordingRenderer::MeasureText(std::string_view text, int fontSize, bool /*bold*/,
                                    float wrapWidth) {
    ++measures_;
    const auto pixels = [fontSize](int tenths) {
        return static_cast<float>(tenths * fontSize) / 10.0f;
    };
    // Like the real renderer: a text wraps at its spaces, a number without spaces after its
    // separators; '\n' always breaks the line.
    const bool spaced = text.find(' ') != std::string_view::npos;
    // A text with neither spaces nor commas stays on one line per paragraph, however narrow
    // wrapWidth is.
    const bool wraps = wrapWidth > 0 && (spaced || text.find(',') != std::string_view::npos);
    const char breakAt = spaced ? ' ' : ',';
    int widest = 0, lines = 0;
    for (std::string_view paragraph : SplitAt(text, '\n')) {
        ++lines;
        if (!wraps) {
            widest = std::max(widest, Advance(paragraph));
            continue;
        }
        const std::vector<std::string_view> pieces = SplitAt(paragraph, breakAt);
        // Not 0, because an empty first piece, as from a leading space, already gives a line of
        // width 0.
        int line = -1;  // nothing on the line yet
        for (size_t i = 0; i < pieces.size(); ++i) {
            // A separator stays at the end of its group; a space goes where the line breaks.
            const bool last = i + 1 == pieces.size();
            const int piece = Advance(pieces[i]) + (spaced || last ? 0 : Advance(","));
            const int joined = line < 0 ? piece : line + (spaced ? kNarrow : 0) + piece;
            // For "ab cd" at font size 10 and wrapWidth 20, each word is 12 tenths, or 12 pixels;
            // joined with the space they make 30, so the line breaks and the result is 12 wide and
            // 24 high. A line exactly wrapWidth wide stays whole, and a single piece that is too
            // wide gets a line of its own and overflows.
            if (line >= 0 && pixels(joined) > wrapWidth) {
                widest = std::max(widest, line);
                ++lines;
                line = piece;
            } else {
                line = joined;
            }
        }
        widest = std::max(widest, line);
    }
    return {pixels(widest), static_cast<float>(lines) * kLineHeight * static_cast<float>(fontSize)};
}

void RecordingRenderer::DrawBackground(Color color) {
    Record({.kind = Kind::Background, .color = color});
}

void RecordingRenderer::Record(Draw draw) {
    // The rectangle is copied, since clip() points into a stack that later pushes and pops change.
    if (const Rect* in = clip()) draw.clip = *in;
    draws_.push_back(std::move(draw));
}

}  // namespace engine
