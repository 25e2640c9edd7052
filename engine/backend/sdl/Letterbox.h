#pragma once

#include "engine/scene/Math.h"

namespace engine {

// The reference canvas scaled uniformly to fit a window and centred in it, with black bars on
// the two sides that are left over. Window coordinates have their origin at the top left and y
// down; canvas coordinates have theirs at the lower left and y up.
struct Letterbox {
    Vec2 window{0, 0};
    Vec2 reference{720, 1280};
    float scale = 1;      // window pixels per canvas pixel
    Vec2 offset{0, 0};    // top-left corner of the canvas in the window, whole pixels
    Vec2 areaSize{0, 0};  // size of the canvas in the window, whole pixels

    static Letterbox Fit(Vec2 window, Vec2 reference);

    Vec2 WindowToCanvas(Vec2 windowPoint) const;
    Vec2 CanvasToWindow(Vec2 canvasPoint) const;
    bool Contains(Vec2 windowPoint) const;
};

}  // namespace engine
