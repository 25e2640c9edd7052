#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

namespace engine {

class Node;

// Destroys `node` once `seconds` have passed, unless it is gone by then; start it on the
// component whose life should bound the wait.
Routine DestroyAfter(Handle<Node> node, double seconds);

}  // namespace engine
