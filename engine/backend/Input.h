#pragma once

#include <set>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

enum class Key { Escape, A, Space, Enter, F12, Other };

struct PointerEvent {
    enum class Type { Down, Up, Move } type = Type::Down;
    int pointerId = 0;     // mouse = 0, fingers from 1
    Vec2 screenPosition;   // reference-canvas pixels, origin lower left, y up
};

// A turn of the mouse wheel or a swipe on a touchpad, over the point where the mouse is. `steps`
// in the wheel's notches: x to the right, y away from the player (the wheel turned up).
struct WheelEvent {
    Vec2 screenPosition;  // reference-canvas pixels, origin lower left, y up
    Vec2 steps;
};

// Input gathered by the backend between two frames; the scene reads it during the frame.
class Input {
public:
    void PushPointer(PointerEvent e) { pointerEvents_.push_back(e); }
    void PushWheel(WheelEvent e) { wheelEvents_.push_back(e); }
    void PressKey(Key k) {
        held_.insert(k);
        down_.insert(k);
    }
    void ReleaseKey(Key k) {
        held_.erase(k);
        up_.insert(k);
    }

    bool GetKey(Key k) const { return held_.count(k) != 0; }
    bool GetKeyDown(Key k) const { return down_.count(k) != 0; }
    bool GetKeyUp(Key k) const { return up_.count(k) != 0; }
    // The scene takes the pointer events once per frame; events pushed later in the frame
    // (a scripted tap) wait for the next frame.
    void TakePointerEvents(std::vector<PointerEvent>& into) {
        into.swap(pointerEvents_);
        pointerEvents_.clear();
    }

    void TakeWheelEvents(std::vector<WheelEvent>& into) {
        into.swap(wheelEvents_);
        wheelEvents_.clear();
    }

    // What the coming frame will see, for recording it.
    const std::vector<PointerEvent>& pendingPointerEvents() const { return pointerEvents_; }
    const std::vector<WheelEvent>& pendingWheelEvents() const { return wheelEvents_; }
    const std::set<Key>& keysDown() const { return down_; }
    const std::set<Key>& keysUp() const { return up_; }

    // Called by the scene once the frame has used the key edges.
    void EndFrame() {
        down_.clear();
        up_.clear();
    }

private:
    std::vector<PointerEvent> pointerEvents_;
    std::vector<WheelEvent> wheelEvents_;
    std::set<Key> held_, down_, up_;
};

}  // namespace engine
