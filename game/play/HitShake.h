#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace tarvolin {

// A short sideways shake of the node it sits on, started by each hit so the player sees the
// target take it. Only the node's drawn position moves, and only around where it rests: no rule,
// no timer and no aim point reads it. Fast hits shake less, so a stream of them reads as a
// tremble rather than a blur.
class HitShake : public engine::Behaviour<HitShake> {
public:
    static constexpr const char* kTypeName = "HitShake";
    static constexpr float kSeconds = 0.14f;
    static constexpr float kLargest = 7;  // canvas pixels, for a lone hit

    void Hit();
    void Update(float dt) override;

    // The shake's size when hits have been arriving at about `hitsPerSecond`.
    static float Amplitude(float hitsPerSecond) { return kLargest / (1 + hitsPerSecond / 4); }
    // The sideways offset `elapsed` seconds into a shake of size `amplitude`: three swings that
    // die away, back at rest when the shake ends.
    static float Offset(float amplitude, float elapsed);
    bool shaking() const { return left_ > 0; }

private:
    engine::Vec3 rest_{};
    float left_ = 0;
    float amplitude_ = 0;
    float recentHits_ = 0;  // hits counted with a one-second fade: about the hits per second
};

}  // namespace tarvolin
