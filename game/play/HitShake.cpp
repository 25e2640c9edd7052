/*
 * Shakes a node sideways for a moment after each hit, then puts it back exactly where it rested.
 */
#include "game/play/HitShake.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace tarvolin {

void HitShake::Hit() {
    // During a shake the node is off its rest place; reading it again then would make the node
    // drift hit by hit.
    if (!shaking()) rest_ = node().localPosition();
    // Sized before this hit is counted, so a lone hit gets the full 7, while a count of 4 gives 7
    // / 2 = 3.5.
    amplitude_ = Amplitude(recentHits_);
    recentHits_ += 1;
    left_ = kSeconds;
}

float HitShake::Offset(float amplitude, float elapsed) {
    if (elapsed <= 0 || elapsed >= kSeconds) return 0;
    const float t = elapsed / kSeconds;
    return amplitude * (1 - t) * std::sin(t * 3 * 2 * std::numbers::pi_v<float>);
}

void HitShake::Update(float dt) {
    recentHits_ *= std::exp(-dt);
    if (!shaking()) return;
    left_ -= dt;
    engine::Vec3 at = rest_;
    at.x += Offset(amplitude_, kSeconds - left_);
    node().SetLocalPosition(shaking() ? at : rest_);
}

}  // namespace tarvolin
