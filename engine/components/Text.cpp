#include "engine/components/Text.h"

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SceneLoader.h"
#include "engine/components/ChoiceField.h"

namespace engine {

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
    fields.Done();
    ++revision_;
}

void Text::Draw(Renderer& renderer) {
    if (text_.empty() || (color_.a <= 0 && outline_.a <= 0)) return;
    const RectLayout& rect = node().rect();
    TextDraw label;
    label.text = text_;
    label.fontSize = fontSize_;
    label.bold = bold_;
    label.align = align_;
    label.color = color_;
    label.outline = outline_;
    label.outlineWidth = outlineWidth_;
    label.wrap = wrap_;
    label.size = rect.size;
    label.pivot = rect.pivot;
    label.revision = revision_;
    renderer.DrawText(cacheSlot_, life(), label, node().WorldMatrix());
}

}  // namespace engine
