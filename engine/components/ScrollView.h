#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

// A list that the player drags: it moves its content node inside a viewport node, follows the
// finger 1:1, resists being pulled past an end, glides on after release and springs back to the
// end it went past. The content is moved through its local position, within the range in which
// it covers the viewport (the start when it is smaller): for a left-anchored content that is x
// from viewportWidth - contentWidth to 0. Sizes are read every frame, so the content may grow.
// It takes the presses on its rectangle that nothing above it takes, so a list can be dragged by
// its plain pictures too. All motion advances in Update with the frame's time step.
class ScrollView final : public Behaviour<ScrollView>, public PointerHandler, public DragHandler {
public:
    static constexpr const char* kTypeName = "ScrollView";

    void Deserialize(const nlohmann::json& fields, LoadContext& context) override;
    // Finds the viewport and the content; a missing one stops loudly with its full path.
    void Awake() override;
    void OnDisable() override;
    void Update(float dt) override;

    // Only presses on the viewport drag the list: a panel that lies under the scroll view's node
    // but outside the viewport keeps its presses.
    bool TakesDragAt(Vec2 screenPosition) const override;
    void OnPressInside(Vec2 screenPosition) override;
    void OnBeginDrag(Vec2 pressPosition) override;
    void OnDrag(Vec2 screenPosition, Vec2 delta) override;
    void OnEndDrag(Vec2 screenPosition) override;
    // A notch moves the content by a share of the view. A list that scrolls one way only takes
    // both wheels: a vertical wheel moves a horizontal list too, as desktop lists do.
    bool OnWheel(Vec2 screenPosition, Vec2 steps) override;

    Node& viewport() const;
    Node& content() const;
    // The content's local position (x, y).
    Vec2 contentOffset() const;
    // Places the content (even out of range: it then springs back); a drag goes on from there.
    void SetContentOffset(Vec2 offset);
    // 0 at the start (left, top) to 1 at the end (right, bottom), per axis; 0 when it all fits.
    Vec2 normalizedPosition() const;
    void StopMovement() { velocity_ = {0, 0}; }
    // Of the content, in its parent's units per second.
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

private:
    // The local positions, on one axis, at which the content covers the viewport.
    struct Range {
        float lowest = 0, highest = 0;
        float viewSize = 0;
        float Clamp(float p) const { return p < lowest ? lowest : (p > highest ? highest : p); }
    };

    bool Scrolls(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
    Range AllowedPositions(int axis) const;
    Vec2 ToContentSpace(Vec2 screenPosition) const;
    void Glide(float& position, float& speed, const Range& range, float dt) const;
    void MoveContent(Vec2 position);

    // Authored.
    std::string viewportPath_ = "Viewport";  // from this node, '/' separated; empty: this node
    std::string contentPath_;                // from the viewport; empty: its first child
    bool horizontal_ = true;
    bool vertical_ = false;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;  // share of the velocity kept after a second of gliding
    float elasticity_ = 0.1f;          // smooth time of the spring back, in seconds

    Handle<Node> viewport_, content_;
    Vec2 velocity_{0, 0};
    Vec2 previous_{0, 0};  // the content's position at the last update
    bool dragging_ = false;
    Vec2 dragStartPointer_{0, 0};  // in the content's parent's space
    Vec2 dragStartContent_{0, 0};  // where the content would be without the rubber band
};

}  // namespace engine
