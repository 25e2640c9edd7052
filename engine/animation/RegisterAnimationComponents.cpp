/*
 * Adds Animator and AudioSource to the registry the caller passes in; it keeps no state of its
 * own.
 */
#include "engine/animation/RegisterAnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<AudioSource>();
}

}  // namespace engine
