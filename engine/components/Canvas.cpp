#include "engine/components/Canvas.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void Canvas::Awake() {
    RectLayout& rect = node().rect();
    if (rect.size.x <= 0 && rect.size.y <= 0) rect.size = referenceSize_;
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
