#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "game/core/Singleton.h"

namespace engine {
class Node;
}

namespace tarvolin {

// The play field's tap receiver: at most one accepted tap per `touchInterval`, each passed to
// the play controller and marked with a short touch effect where the finger went down.
//
// Time is read from the runtime's monotonic clock: a wall clock set back by the player would
// freeze the filter, and the very first press needs no "long ago" date to compare with.
class TouchPanel : public Singleton<TouchPanel>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "TouchPanel";
    static constexpr int kEffectPoolSize = 10;

    TouchPanel() = default;
    TouchPanel(const TouchPanel& other);  // authored settings only

    void Awake() override;
    void Start() override;
    void OnPointerDown(engine::Vec2 screenPosition) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    void TouchEffect(engine::Vec2 pos);
    engine::Routine WaitClose(engine::Handle<engine::Node> obj);

    engine::Node* touchEffect =
        nullptr;  // the child named by the authored field, a hidden template
    float touchInterval = 0.075f;
    std::optional<double> prev;  // monotonic seconds of the last accepted press; none yet
    double now = 0;
    std::vector<engine::Node*> effects;

private:
    engine::Node& MakeEffect();
    std::string touchEffectName_ = "TouchEffect";
};

}  // namespace tarvolin
