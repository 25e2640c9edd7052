#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The main camera: it paints the canvas in its background colour before anything else is drawn
// (put it first in the scene) and converts screen points to world points.
class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // A screen point in reference-canvas pixels (origin lower left, y up, z a depth in front of
    // the camera) to the world point under it: the same x and y as Scene::ScreenToWorld, and z
    // the camera's own depth plus the point's.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    void Draw(Renderer& renderer) override;

private:
    Color background_{0, 0, 0, 1};
};

}  // namespace engine
