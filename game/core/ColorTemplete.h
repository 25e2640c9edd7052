#pragma once

#include "engine/scene/Math.h"

namespace engine {
class Node;
}

namespace tarvolin {

// The named colours of the screens, read once at start-up from the scene's "ColorTemplete"
// images so that restyling is a scene edit, not a code change.
class ColorTemplete {
public:
    static inline engine::Color black{}, white{}, blue{}, red{}, green{}, sky{}, gray{};

    // Reads the seven colours from "ColorTemplete" under the main canvas.
    static void SetupColorTemplete();
    static void SetupColorTemplete(const engine::Node& mainCanvas);
};

}  // namespace tarvolin
