#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the drawing of its node's subtree to the node's layout rectangle, and keeps presses
// outside that rectangle from reaching anything in the subtree: a list's viewport. Masks inside
// masks intersect. A turned mask clips to its axis-aligned bounds. The scene's draw walk and hit
// test do the work; the component only marks the node.
class RectMask final : public Behaviour<RectMask> {
public:
    static constexpr const char* kTypeName = "RectMask";
};

}  // namespace engine
