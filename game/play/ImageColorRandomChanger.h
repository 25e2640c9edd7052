#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace tarvolin {

// Flashes the image on its node in random opaque colours; a critical bullet wears one in flight.
class ImageColorRandomChanger : public engine::Behaviour<ImageColorRandomChanger> {
public:
    static constexpr const char* kTypeName = "ImageColorRandomChanger";

    ImageColorRandomChanger() = default;
    ImageColorRandomChanger(const ImageColorRandomChanger& other);

    void Awake() override;
    void Update(float dt) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    float interval = 0.1f;
    engine::Image* image = nullptr;
    float cTime = 0;
};

}  // namespace tarvolin
