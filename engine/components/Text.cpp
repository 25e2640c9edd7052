/*
 * Loads a label's style, works out the font size it is drawn at, and hands the finished
 * description to the renderer. Deserialize checks the sizes and drops an earlier fit. Draw calls
 * Refit before it fills in the label, because the font size and outline width it passes on depend
 * on drawnFontSize_. Refit measures through Fits and remembers what it measured for, so an
 * unchanged label skips the search.
 */
#include "engine/components/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/backend/Renderer.h"
#include "engine/components/ChoiceField.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// The default smallest size, as a share of fontSize: still readable, yet enough room to shrink.
constexpr float kDefaultMinShare = 0.4f;
// Measures and rectangles are floats; a label exactly as wide as its box fits.
constexpr float kFitSlack = 0.01f;

}  // namespace

void Text::Deserialize(const nlohmann::json& json, LoadContext& context) {
    Fields fields(json, context);
    fields.Read("text", text_);
    fields.Read("color", color_);
    fields.Read("fontSize", fontSize_);
    if (fontSize_ <= 0) {
        fields.Fail("fontSize", "a font size must be above 0, found " + std::to_string(fontSize_));
    }
    fields.Read("bold", bold_);
    align_ =
        ReadChoice(fields, "align", align_,
                   {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
    fields.Read("outline", outline_);
    fields.Read("outlineWidth", outlineWidth_);
    fields.Read("wrap", wrap_);
    fields.Read("bestFit", bestFit_);
    // INT_MIN marks a field that was not given. An authored 0 is thus refused, while minFontSize_
    // keeps 0 as its own sign for the derived share.
    int authoredMin = INT_MIN;
    fields.Read("minFontSize", authoredMin);
    if (authoredMin != INT_MIN) {
        if (authoredMin <= 0) {
            fields.Fail("minFontSize",
                        "a font size must be above 0, found " + std::to_string(authoredMin));
        }
        minFontSize_ = authoredMin;
    }
    if (minFontSize_ > fontSize_) {
        fields.Fail("minFontSize", "minFontSize " + std::to_string(minFontSize_) +
                                       " is above fontSize " + std::to_string(fontSize_));
    }
    fields.Done();
    // Both counters move and the fit is dropped, since any field that shapes the text may have
    // changed.
    ++revision_;
    ++shapeRevision_;
    drawnFontSize_ = fontSize_;
    hasFit_ = false;
}

int Text::minFontSize() const {
    if (minFontSize_ > 0) return minFontSize_;
    // A fontSize of 32 gives 12.8, rounded to 13; a fontSize of 1 would round to 0, so 1 is the
    // floor.
    return std::max(
        1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * kDefaultMinShare)));
}

float Text::OutlineWidthAt(int fontSize) const {
    if (fontSize == fontSize_) return outlineWidth_;
    // The outline shrinks with the letters: width 2 at fontSize 32 becomes 1 at size 16.
    return outlineWidth_ * static_cast<float>(fontSize) / static_cast<float>(fontSize_);
}

bool Text::Fits(Renderer& renderer, int fontSize, Vec2 box) const {
    const float outline = outline_.a > 0 ? OutlineWidthAt(fontSize) : 0;
    // The same wrap width the renderer lays a drawn label out with.
    const float wrapWidth = wrap_ ? box.x - 2 * outline : 0;
    const Vec2 size = renderer.MeasureText(text_, fontSize, bold_, wrapWidth);
    return size.x + 2 * outline <= box.x + kFitSlack && size.y + 2 * outline <= box.y + kFitSlack;
}

void Text::Refit(Renderer& renderer, Vec2 box) {
    if (!bestFit_) {
        drawnFontSize_ = fontSize_;
        return;
    }
    // Colour is not part of the key, as SetColor leaves shapeRevision_ alone: recolouring a label
    // does not measure it again.
    const FitKey key{shapeRevision_, box, renderer.textMetricsRevision(), &renderer};
    if (hasFit_ && key == fitted_) return;
    fitted_ = key;
    hasFit_ = true;
    if (Fits(renderer, fontSize_, box)) {
        drawnFontSize_ = fontSize_;
        return;
    }
    // The largest fitting size lies below fontSize; the smallest one is taken even if it overflows.
    int lo = minFontSize(), hi = fontSize_ - 1;
    while (lo < hi) {
        // The middle is rounded up so that the search ends: with lo 21 and hi 22 it tries 22,
        // whereas rounding down would try 21 and, if that fits, leave lo where it was for ever.
        // From 13 to 31 the first try is 22.
        const int mid = lo + (hi - lo + 1) / 2;
        if (Fits(renderer, mid, box))
            lo = mid;
        else
            hi = mid - 1;
    }
    drawnFontSize_ = lo;
}

void Text::Draw(Renderer& renderer) {
    // A label with nothing to show returns before Refit, so drawnFontSize_ keeps its earlier
    // value.
    if (text_.empty() || (color_.a <= 0 && outline_.a <= 0)) return;
    const RectLayout& rect = std::as_const(node()).rect();
    Refit(renderer, rect.size);
    TextDraw label;
    label.text = text_;
    label.fontSize = drawnFontSize_;
    label.bold = bold_;
    label.align = align_;
    label.color = color_;
    label.outline = outline_;
    label.outlineWidth = OutlineWidthAt(drawnFontSize_);
    label.wrap = wrap_;
    label.size = rect.size;
    label.pivot = rect.pivot;
    label.revision = revision_;
    renderer.DrawText(cacheSlot_, life(), label, node().WorldMatrix());
}

}  // namespace engine
