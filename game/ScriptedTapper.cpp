#include "game/ScriptedTapper.h"

#include "engine/Input.h"
#include "engine/Runtime.h"

namespace tarvolin {

void ScriptedTapper::Update(float dt) {
    due_ += static_cast<double>(tapsPerSecond_) * dt;
    engine::Input& input = runtime().input;
    // Alternate fingers a little around the field's centre, as a real thumb would.
    while (due_ >= 1.0) {
        due_ -= 1.0;
        const engine::Vec2 at = runtime().referenceSize * 0.5f + engine::Vec2{(taps_ % 3 - 1) * 40.0f, 60.0f};
        input.PushPointer({engine::PointerEvent::Type::Down, 1, at});
        input.PushPointer({engine::PointerEvent::Type::Up, 1, at});
        ++taps_;
    }
}

}  // namespace tarvolin
