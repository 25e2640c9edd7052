#pragma once

#include "engine/scene/Component.h"

namespace tarvolin {

// Spins its node about z by direction × speed degrees every frame (per frame, not per second).
class RotationLoop : public engine::Behaviour<RotationLoop> {
public:
    static constexpr const char* kTypeName = "RotationLoop";

    void Update(float dt) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    float direction = 1.0f;
    float speed = 10.0f;
};

}  // namespace tarvolin
