/*
 * Gives an unsized canvas node its reference size on Awake, after Deserialize has checked that
 * size.
 */
#include "engine/components/Canvas.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void Canvas::Awake() {
    const Vec2 authored = std::as_const(node()).rect().size;
    // Both sides must be unset: 0 by 0 becomes 720 by 1280 by default, but 300 by 0 stays.
    if (authored.x <= 0 && authored.y <= 0) node().rect().size = referenceSize_;
}

void Canvas::Deserialize(const nlohmann::json& json, LoadContext& context) {
    Fields fields(json, context);
    fields.Read("referenceSize", referenceSize_);
    fields.Done();
    if (referenceSize_.x <= 0 || referenceSize_.y <= 0) {
        fields.Fail("referenceSize", "a reference size must be above 0 in both directions");
    }
}

}  // namespace engine
