#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// A line (or a few lines) of text drawn in its node's layout rectangle. The rendered texture is
// kept until the text, size or colour changes, so a still label costs nothing to redraw.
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
    unsigned revision() const { return revision_; }

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void Draw(Renderer& renderer) override;

private:
    std::string text_;
    Color color_{0, 0, 0, 1};
    int fontSize_ = 32;
    bool bold_ = false;
    Align align_ = Align::Center;
    Color outline_{0, 0, 0, 0};  // outline colour; alpha 0 draws none
    float outlineWidth_ = 2;     // canvas pixels
    bool wrap_ = true;           // break lines at spaces to fit the rectangle's width
    unsigned revision_ = 0;
    int cacheSlot_ = -1;  // the renderer's cache slot for this label
};

}  // namespace engine
