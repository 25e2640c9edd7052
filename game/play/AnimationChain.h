#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tarvolin {

// Authored glue between two animator states: when a clip of the node's animator fires the
// event `event`, the animator plays `state`. A support weapon's fire clip ends this way so the
// weapon goes back to hovering.
class AnimationChain : public engine::Behaviour<AnimationChain> {
public:
    static constexpr const char* kTypeName = "AnimationChain";

    void OnAnimationEvent(const std::string& name) override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

    std::string event;
    std::string state;
};

}  // namespace tarvolin
