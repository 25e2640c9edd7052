#pragma once

#include "engine/scene/Component.h"

namespace tarvolin {

// The authors' screenshot key: in the development environment, releasing A saves the screen as
// a "QZV_" picture in the data folder. Outside it the object removes itself.
class ScreenShot : public engine::Behaviour<ScreenShot> {
public:
    static constexpr const char* kTypeName = "ScreenShot";
    void Awake() override;
    void Update(float dt) override;
};

}  // namespace tarvolin
