/*
 * Draws a sprite, or a plain box when the path is empty, over the node's rectangle. Draw finds the
 * texture slot when it is first needed: texture_ holds the current one, which SetSprite resets
 * when the path changes, and known_ remembers recent ones.
 */
#include "engine/components/Image.h"

#include <utility>

#include "engine/backend/Renderer.h"
#include "engine/components/ChoiceField.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

// Shrinks the rectangle to the texture's proportions; keeping the pivot keeps the picture at
// the place inside the rectangle that the pivot names.
Vec2 FitAspect(Vec2 rect, Vec2 texture) {
    // Without a usable texture size there is no ratio to divide by, so the rectangle stays whole.
    if (texture.x <= 0 || texture.y <= 0) return rect;
    const float textureRatio = texture.x / texture.y;
    // A 200 by 100 rectangle with a square texture is too wide and becomes 100 by 100.
    if (rect.x / rect.y > textureRatio) return {rect.y * textureRatio, rect.y};
    return {rect.x, rect.x / textureRatio};
}

}  // namespace

void Image::Deserialize(const nlohmann::json& json, LoadContext& context) {
    Fields fields(json, context);
    std::string sprite = sprite_;
    fields.Read("sprite", sprite);
    // Goes through the setter so that a changed path also drops the old slot.
    SetSprite(std::move(sprite));
    fields.Read("color", color_);
    float fill = fillAmount_;
    fields.Read("fillAmount", fill);
    SetFillAmount(fill);
    fillMethod_ = ReadChoice(fields, "fillMethod", fillMethod_,
                             {{"horizontal", FillMethod::Horizontal},
                              {"vertical", FillMethod::Vertical},
                              {"radial", FillMethod::Radial}});
    fields.Read("raycastTarget", raycastTarget_);
    fields.Read("preserveAspect", preserveAspect_);
    fields.Done();
}

int Image::KnownSlot(Renderer& renderer) {
    for (const auto& known : known_)
        if (known.sprite == sprite_) return known.slot;
    const int slot = renderer.LoadTexture(sprite_, node().Path());
    if (known_.size() < kKnownTextures) {
        known_.push_back({sprite_, slot});
    } else {
        // With four sprites remembered, entries are replaced in turn.
        known_[nextKnown_] = {sprite_, slot};
        nextKnown_ = (nextKnown_ + 1) % kKnownTextures;
    }
    return slot;
}

void Image::Draw(Renderer& renderer) {
    const RectLayout& rect = std::as_const(node()).rect();
    // Besides saving work, this keeps a zero height out of FitAspect's division.
    if (rect.size.x <= 0 || rect.size.y <= 0 || color_.a <= 0 || fillAmount_ <= 0) return;
    SpriteDraw sprite{rect.size, rect.pivot, color_, fillAmount_, fillMethod_};
    int slot = -1;
    if (!sprite_.empty()) {
        // Slots mean something only to the renderer that gave them, so another renderer starts
        // with none.
        if (textureRenderer_ != &renderer) {
            known_.clear();
            texture_ = -1;
            textureRenderer_ = &renderer;
        }
        if (texture_ < 0) texture_ = KnownSlot(renderer);
        slot = texture_;
        if (preserveAspect_) sprite.size = FitAspect(sprite.size, renderer.TextureSize(slot));
    }
    renderer.DrawTexture(slot, node().WorldMatrix(), sprite);
}

}  // namespace engine
