/*
 * Fills the shared palette by reading the colour of each named Image below the canvas's
 * "ColorTemplete" node, so the scene decides the colours.
 */
#include "game/core/ColorTemplete.h"

#include "engine/components/Image.h"
#include "engine/scene/Node.h"
#include "game/core/GameMaster.h"

namespace tarvolin {

// GameMaster::instance must be set by now, as it is dereferenced unchecked; the other overload
// takes a canvas directly.
void ColorTemplete::SetupColorTemplete() { SetupColorTemplete(GameMaster::instance->mainCanvas()); }

void ColorTemplete::SetupColorTemplete(const engine::Node& mainCanvas) {
    const engine::Node& set = mainCanvas.Find("ColorTemplete");
    auto colourOf = [&](const char* name) { return set.Find(name).RequireComponent<engine::Image>().color(); };
    black = colourOf("Black");
    white = colourOf("White");
    blue = colourOf("Blue");
    red = colourOf("Red");
    green = colourOf("Green");
    sky = colourOf("Sky");
    gray = colourOf("Gray");
}

}  // namespace tarvolin
