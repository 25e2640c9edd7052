/*
 * Filters raw mouse and touch input into consistent press, move and release sequences, and
 * converts each point through the current letterbox. Points on the black bars are still reported,
 * with coordinates outside the canvas.
 */
#include "engine/backend/sdl/PointerTranslator.h"

namespace engine {

std::optional<PointerEvent> PointerTranslator::Mouse(PointerEvent::Type type, Vec2 windowPoint) {
    using Type = PointerEvent::Type;
    if (type == Type::Down) {
        mouseDown_ = true;
    } else if (type == Type::Up) {
        // A release whose press was never seen is dropped, so no Up comes without its Down.
        if (!mouseDown_) return std::nullopt;
        mouseDown_ = false;
    } else if (!mouseDown_) {
        return std::nullopt;
    }
    return PointerEvent{type, 0, box_.WindowToCanvas(windowPoint)};
}

// With ids 1, 2 and 3 in use, lifting the second finger makes 2 the next id given.
int PointerTranslator::FreeFingerId() const {
    for (int id = 1;; ++id) {
        bool used = false;
        for (const auto& [finger, pointer] : fingers_) used = used || pointer == id;
        if (!used) return id;
    }
}

std::optional<PointerEvent> PointerTranslator::Finger(PointerEvent::Type type, long long fingerId,
                                                      Vec2 normalised) {
    using Type = PointerEvent::Type;
    const Vec2 windowPoint = normalised * box_.window;
    auto it = fingers_.find(fingerId);
    if (type == Type::Down) {
        // A finger that went down twice without lifting keeps its id.
        const int id = it != fingers_.end() ? it->second : FreeFingerId();
        fingers_[fingerId] = id;
        return PointerEvent{type, id, box_.WindowToCanvas(windowPoint)};
    }
    if (it == fingers_.end()) return std::nullopt;
    // The id is copied before the erase below invalidates the iterator.
    const int id = it->second;
    if (type == Type::Up) fingers_.erase(it);
    return PointerEvent{type, id, box_.WindowToCanvas(windowPoint)};
}

}  // namespace engine
