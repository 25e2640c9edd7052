/*
 * Registers Animator and AudioSource, so that a loader given this registry can create both of
 * them.
 */
#include "engine/RegisterAnimationComponents.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/components/AudioSource.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<AudioSource>();
}

}  // namespace engine
