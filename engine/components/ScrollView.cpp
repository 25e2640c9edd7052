#include "engine/components/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

constexpr float kStopSpeed = 1;       // canvas pixels per second: slower glides stop
constexpr float kSettled = 0.01f;     // a spring this close to its end is there
constexpr float kRubberBand = 0.55f;  // how hard an end resists: the first pull moves 0.55 of it

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// A pull of `overshoot` past an end moves the content less and less, never a whole view.
float RubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    const float moved = (1 - 1 / (std::fabs(overshoot) * kRubberBand / viewSize + 1)) * viewSize;
    return overshoot < 0 ? -moved : moved;
}

// The pull that RubberBand turns into `stretched`, so a drag that catches a list past its end
// goes on from where the list is instead of jumping.
float UndoRubberBand(float stretched, float viewSize) {
    if (viewSize <= 0) return 0;
    const float share = std::min(std::fabs(stretched) / viewSize, 0.99f);
    const float pull = share / (1 - share) * viewSize / kRubberBand;
    return stretched < 0 ? -pull : pull;
}

// Moves `current` towards `target` on a critically damped spring whose smooth time is
// `smoothTime`, and never past the target, so a list springing back stops at its end.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * dt;
    speed = (speed - omega * pull) * decay;
    const float next = target + (change + pull) * decay;
    if ((target > current) == (next > target)) {
        speed = 0;
        return target;
    }
    return next;
}

}  // namespace

void ScrollView::Deserialize(const nlohmann::json& json, LoadContext& context) {
    Fields fields(json, context);
    fields.Read("viewport", viewportPath_);
    fields.Read("content", contentPath_);
    fields.Read("horizontal", horizontal_);
    fields.Read("vertical", vertical_);
    fields.Read("inertia", inertia_);
    fields.Read("decelerationRate", decelerationRate_);
    fields.Read("elasticity", elasticity_);
    fields.Done();
    if (decelerationRate_ < 0 || decelerationRate_ > 1)
        fields.Fail("decelerationRate", "the share of velocity kept must be from 0 to 1");
    if (elasticity_ < 0) fields.Fail("elasticity", "the spring's time must not be below 0");
}

void ScrollView::Awake() {
    Node& view = node().FindPath(viewportPath_);
    Node* scrolled = nullptr;
    if (!contentPath_.empty()) {
        scrolled = &view.FindPath(contentPath_);
    } else if (view.ChildCount() > 0) {
        scrolled = view.Child(0);
    }
    if (!scrolled || scrolled == &view)
        throw SceneError(node().Path() + ": ScrollView: the viewport \"" + view.Path() +
                         "\" has no content to scroll (name it in \"content\")");
    viewport_ = &view;
    content_ = scrolled;
    velocity_ = {0, 0};
    dragging_ = false;
    previous_ = contentOffset();
}

Node& ScrollView::viewport() const {
    if (Node* view = viewport_.get()) return *view;
    throw SceneError(node().Path() + ": ScrollView: the viewport is gone");
}

Node& ScrollView::content() const {
    if (Node* scrolled = content_.get()) return *scrolled;
    throw SceneError(node().Path() + ": ScrollView: the content is gone");
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

Vec2 ScrollView::contentOffset() const { return content().localPosition().xy(); }

void ScrollView::SetContentOffset(Vec2 offset) {
    if (dragging_) dragStartContent_ = dragStartContent_ + (offset - contentOffset());
    MoveContent(offset);
    previous_ = offset;
}

void ScrollView::MoveContent(Vec2 position) {
    Node& scrolled = content();
    scrolled.SetLocalPosition({position.x, position.y, scrolled.localPosition().z});
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 normalized{0, 0};
    const Vec2 position = contentOffset();
    for (int axis = 0; axis < 2; ++axis) {
        const Range range = AllowedPositions(axis);
        const float hidden = range.highest - range.lowest;
        if (hidden <= 0) continue;
        // Going on along a horizontal list moves its content left; along a vertical one, up.
        const float along =
            axis == 0 ? range.highest - Get(position, axis) : Get(position, axis) - range.lowest;
        Set(normalized, axis, along / hidden);
    }
    return normalized;
}

ScrollView::Range ScrollView::AllowedPositions(int axis) const {
    const Node& scrolled = content();
    const Node& parent = *scrolled.parent();
    const Node& view = viewport();
    // The viewport's rectangle in the space the content's position is measured in.
    float viewMin = 0, viewMax = 0;
    const Vec2 viewLo = Vec2{0, 0} - view.rect().size * view.rect().pivot;
    const Vec2 viewHi = viewLo + view.rect().size;
    if (&view == &parent) {
        viewMin = Get(viewLo, axis);
        viewMax = Get(viewHi, axis);
    } else {
        const Affine2 toParent = parent.WorldMatrix().Inverse() * view.WorldMatrix();
        const Vec2 corners[4] = {toParent.Apply(viewLo), toParent.Apply({viewHi.x, viewLo.y}),
                                 toParent.Apply(viewHi), toParent.Apply({viewLo.x, viewHi.y})};
        viewMin = viewMax = Get(corners[0], axis);
        for (const Vec2& corner : corners) {
            viewMin = std::min(viewMin, Get(corner, axis));
            viewMax = std::max(viewMax, Get(corner, axis));
        }
    }
    // The content's lower edge relative to its position, and its length.
    const RectLayout& rect = scrolled.rect();
    const float scale = Get(scrolled.localScale().xy(), axis);
    const float size = Get(rect.size, axis), pivot = Get(rect.pivot, axis);
    const float anchorOffset =
        Get(parent.rect().size, axis) * (Get(rect.anchor, axis) - Get(parent.rect().pivot, axis));
    const float length = std::fabs(size * scale);
    const float lowEdge =
        anchorOffset + std::min(-size * pivot * scale, size * (1 - pivot) * scale);
    const float viewSize = viewMax - viewMin;
    if (length >= viewSize) return {viewMax - lowEdge - length, viewMin - lowEdge, viewSize};
    // A content smaller than the view rests where its pivot puts it: a left pivot at the left.
    const float rest = viewMin - lowEdge + (viewSize - length) * pivot;
    return {rest, rest, viewSize};
}

Vec2 ScrollView::ToContentSpace(Vec2 screenPosition) const {
    const Node& parent = *content().parent();
    return parent.WorldMatrix().Inverse().Apply(scene().ScreenToWorld(screenPosition));
}

bool ScrollView::TakesDragAt(Vec2 screenPosition) const {
    return viewport_ && viewport_->WorldRect().Contains(scene().ScreenToWorld(screenPosition));
}

void ScrollView::OnPressInside(Vec2 /*screenPosition*/) {
    // Touching a gliding list catches it.
    if (!dragging_) StopMovement();
}

void ScrollView::OnBeginDrag(Vec2 pressPosition) {
    if (!content_ || !viewport_) return;
    dragging_ = true;
    velocity_ = {0, 0};
    dragStartPointer_ = ToContentSpace(pressPosition);
    dragStartContent_ = contentOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        const Range range = AllowedPositions(axis);
        const float at = Get(dragStartContent_, axis), clamped = range.Clamp(at);
        Set(dragStartContent_, axis, clamped + UndoRubberBand(at - clamped, range.viewSize));
    }
}

void ScrollView::OnDrag(Vec2 screenPosition, Vec2 /*delta*/) {
    if (!dragging_ || !content_ || !viewport_) return;
    // From the drag's start rather than by deltas, so the content stays under the finger.
    const Vec2 pulled = dragStartContent_ + (ToContentSpace(screenPosition) - dragStartPointer_);
    Vec2 next = contentOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        const Range range = AllowedPositions(axis);
        const float clamped = range.Clamp(Get(pulled, axis));
        Set(next, axis, clamped + RubberBand(Get(pulled, axis) - clamped, range.viewSize));
    }
    MoveContent(next);
}

void ScrollView::OnEndDrag(Vec2 /*screenPosition*/) { dragging_ = false; }

bool ScrollView::OnWheel(Vec2 screenPosition, Vec2 steps) {
    if (!content_ || !viewport_ || dragging_ || !TakesDragAt(screenPosition)) return false;
    if (!Scrolls(0) && !Scrolls(1)) return false;
    constexpr float kViewShareAStep = 0.15f;
    // Turned up (or swiped left), a list goes back towards its start.
    Vec2 along{-steps.x, -steps.y};
    if (!Scrolls(1)) along = {steps.y - steps.x, 0};
    Vec2 next = contentOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        const Range range = AllowedPositions(axis);
        const float moved = Get(along, axis) * kViewShareAStep * range.viewSize;
        Set(next, axis, range.Clamp(Get(next, axis) + moved));
    }
    velocity_ = {0, 0};
    MoveContent(next);
    previous_ = next;
    return true;
}

void ScrollView::Update(float dt) {
    if (!content_ || !viewport_ || dt <= 0) return;
    Vec2 position = contentOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) {
            Set(velocity_, axis, 0);
            continue;
        }
        float speed = Get(velocity_, axis);
        float at = Get(position, axis);
        if (dragging_) {
            // The finger's speed, smoothed over a few frames so one uneven frame does not fling.
            if (inertia_)
                speed = Lerp(speed, (at - Get(previous_, axis)) / dt, std::min(1.0f, dt * 10));
        } else {
            Glide(at, speed, AllowedPositions(axis), dt);
        }
        Set(velocity_, axis, speed);
        Set(position, axis, at);
    }
    if (!dragging_ && !(position == contentOffset())) MoveContent(position);
    previous_ = position;
}

void ScrollView::Glide(float& position, float& speed, const Range& range, float dt) const {
    const float end = range.Clamp(position);
    if (end != position) {
        position = SmoothDamp(position, end, speed, elasticity_, dt);
        if (std::fabs(position - end) < kSettled) {
            position = end;
            speed = 0;
        }
    } else if (inertia_) {
        speed *= std::pow(decelerationRate_, dt);
        if (std::fabs(speed) < kStopSpeed) speed = 0;
        position += speed * dt;
    } else {
        speed = 0;
    }
}

}  // namespace engine
