/*
 * Advances each listed animator that is enabled and reports an exception from one to the scene, so
 * the others still move.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    // An animator disabled and enabled again between steps is still listed; a second entry would
    // advance it twice a frame.
    for (const auto& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(&animator);
}

size_t AnimatorSystem::Count() const {
    return std::count_if(animators_.begin(), animators_.end(),
                         [](const auto& a) { return bool(a); });
}

void AnimatorSystem::Step(float dt) {
    // An event handler may enable another animator and grow the vector mid-loop, which would
    // invalidate iterators.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        try {
            animator->Advance(dt);
        } catch (const std::exception& e) {
            scene_.ReportError(animator->node().Path() + ": Animator: " + e.what());
        }
    }
    std::erase_if(animators_, [](const auto& a) { return !a || !a->isActiveAndEnabled(); });
}

}  // namespace engine
