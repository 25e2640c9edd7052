#pragma once

#include <string>
#include <string_view>

#include "engine/backend/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// A line (or a few lines) of text drawn in its node's layout rectangle. The rendered texture is
// kept until the text, size or colour changes, so a still label costs nothing to redraw.
//
// With "bestFit" the label is drawn at the largest whole size from "fontSize" down to
// "minFontSize" (by default 40% of fontSize) at which it fits the rectangle, outline included:
// a wrapping label's block of lines, a non-wrapping label's single line. At minFontSize it is
// drawn even if it still overflows. The size is worked out again only when the text, the style
// or the rectangle's size changes, with a few measures of the renderer.
class Text : public Behaviour<Text> {
public:
    static constexpr const char* kTypeName = "Text";
    using Align = TextAlign;

    const std::string& text() const { return text_; }
    // Copies into the label's own buffer, which keeps its capacity between changes.
    void SetText(std::string_view text) {
        if (text != text_) {
            text_.assign(text);
            ++revision_;
            ++shapeRevision_;
        }
    }
    Color color() const { return color_; }
    void SetColor(Color color) {
        if (!(color == color_)) {
            color_ = color;
            ++revision_;
        }
    }
    int fontSize() const { return fontSize_; }
    bool bold() const { return bold_; }
    Align align() const { return align_; }
    Color outline() const { return outline_; }
    bool wrap() const { return wrap_; }
    bool bestFit() const { return bestFit_; }
    int minFontSize() const;
    // The font size the label was last drawn at: fontSize unless best fit shrank it.
    int drawnFontSize() const { return drawnFontSize_; }
    unsigned revision() const { return revision_; }

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void Draw(Renderer& renderer) override;

private:
    // What a fitted size was worked out for; any difference means measuring again.
    struct FitKey {
        unsigned shapeRevision = 0;
        Vec2 box{0, 0};
        unsigned metricsRevision = 0;
        const Renderer* renderer = nullptr;
        friend bool operator==(const FitKey&, const FitKey&) = default;
    };

    void Refit(Renderer& renderer, Vec2 box);
    bool Fits(Renderer& renderer, int fontSize, Vec2 box) const;
    float OutlineWidthAt(int fontSize) const;

    std::string text_;
    Color color_{0, 0, 0, 1};
    int fontSize_ = 32;
    bool bold_ = false;
    Align align_ = Align::Center;
    Color outline_{0, 0, 0, 0};  // outline colour; alpha 0 draws none
    float outlineWidth_ = 2;     // canvas pixels
    bool wrap_ = true;  // break lines at spaces (a number after its separators) to fit the width
    bool bestFit_ = false;
    int minFontSize_ = 0;  // 0: a share of fontSize, so an override of fontSize carries it along
    unsigned revision_ = 0;
    unsigned shapeRevision_ = 0;  // the text or a field that changes its measure
    int drawnFontSize_ = 32;
    FitKey fitted_{};
    bool hasFit_ = false;
    int cacheSlot_ = -1;  // the renderer's cache slot for this label
};

}  // namespace engine
