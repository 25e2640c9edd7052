/*
 * Plays one authored animator state when a clip event of the chosen name arrives; other events do
 * nothing.
 */
#include "game/play/AnimationChain.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace tarvolin {

void AnimationChain::OnAnimationEvent(const std::string& name) {
    if (name != event) return;
    if (auto* animator = node().GetComponent<engine::Animator>()) animator->Play(state);
}

void AnimationChain::Deserialize(const nlohmann::json& json, engine::LoadContext& context) {
    engine::Fields fields(json, context);
    fields.Read("event", event);
    fields.Read("state", state);
    fields.Done();
    // Both names default to empty, which would leave the chain with no event to wait for or no
    // state to play.
    if (event.empty() || state.empty())
        context.Fail("an AnimationChain needs an \"event\" and a \"state\"");
}

}  // namespace tarvolin
