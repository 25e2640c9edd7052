#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Marks the root of the interface. Interface parts are laid out in reference-canvas pixels; a
// canvas authored without a size takes the reference size so that its children's anchors have a
// rectangle to measure from.
class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";

    Vec2 referenceSize() const { return referenceSize_; }

    void Awake() override;
    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;

private:
    Vec2 referenceSize_{720, 1280};
};

}  // namespace engine
