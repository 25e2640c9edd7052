/*
 * Computes where the canvas lies in a window and converts points between the two, flipping y on
 * the way.
 */
#include "engine/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(Vec2 window, Vec2 reference) {
    Letterbox box;
    box.window = window;
    box.reference = reference;
    // A zero size, as before a window is known, leaves areaSize at zero, so Contains is false for
    // every point.
    if (window.x <= 0 || window.y <= 0 || reference.x <= 0 || reference.y <= 0) return box;
    box.scale = std::min(window.x / reference.x, window.y / reference.y);
    // A 720 x 1280 canvas in a 1920 x 1080 window gets scale 0.84375, area 608 x 1080 (607.5
    // rounded) and offset 656, 0.
    box.areaSize = {std::max(1.0f, std::round(reference.x * box.scale)),
                    std::max(1.0f, std::round(reference.y * box.scale))};
    box.offset = {std::floor((window.x - box.areaSize.x) / 2),
                  std::floor((window.y - box.areaSize.y) / 2)};
    return box;
}

Vec2 Letterbox::WindowToCanvas(Vec2 p) const {
    // Rounding makes each axis differ slightly from `scale`, so the ratio is taken from areaSize.
    const float sx = areaSize.x / reference.x, sy = areaSize.y / reference.y;
    return {(p.x - offset.x) / sx, reference.y - (p.y - offset.y) / sy};
}

Vec2 Letterbox::CanvasToWindow(Vec2 c) const {
    const float sx = areaSize.x / reference.x, sy = areaSize.y / reference.y;
    return {offset.x + c.x * sx, offset.y + (reference.y - c.y) * sy};
}

bool Letterbox::Contains(Vec2 p) const {
    return p.x >= offset.x && p.x < offset.x + areaSize.x && p.y >= offset.y &&
           p.y < offset.y + areaSize.y;
}

}  // namespace engine
