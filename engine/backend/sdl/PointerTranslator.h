#pragma once

#include <map>
#include <optional>

#include "engine/backend/Input.h"
#include "engine/backend/sdl/Letterbox.h"

namespace engine {

// Turns window mouse and touch input into pointer events in canvas coordinates. The mouse is
// pointer 0; each finger gets the smallest free id from 1 while it touches, so ids stay small
// and are reused like a phone's.
class PointerTranslator {
public:
    void SetLetterbox(const Letterbox& box) { box_ = box; }

    // `windowPoint` in window coordinates. Moves are reported only while the button is held.
    std::optional<PointerEvent> Mouse(PointerEvent::Type type, Vec2 windowPoint);
    // `normalised` in 0..1 of the whole window, as touch devices report it (and as SDL leaves it
    // while its renderer's viewport is the whole output).
    std::optional<PointerEvent> Finger(PointerEvent::Type type, long long fingerId,
                                       Vec2 normalised);

    // A wheel turned with the mouse at `windowPoint`.
    WheelEvent Wheel(Vec2 windowPoint, Vec2 steps) const {
        return {box_.WindowToCanvas(windowPoint), steps};
    }

    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    int FreeFingerId() const;

    Letterbox box_;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // device finger id -> pointer id
};

}  // namespace engine
