/*
 * Reads a box from four marker nodes and picks random points in it, for callers that need a varied
 * target.
 */
#include "game/play/PointGroup.h"

#include "engine/platform/Random.h"
#include "engine/scene/Node.h"

namespace tarvolin {

PointGroup PointGroup::Read(const engine::Node& group) {
    if (group.ChildCount() < 4)
        throw engine::SceneError(group.Path() + ": a point group needs four markers, found " +
                                 std::to_string(group.ChildCount()));
    PointGroup box;
    // Positions are copied here, so moving a marker later does not change the box; children past
    // the fourth are ignored.
    for (size_t i = 0; i < 4; ++i) box.markers[i] = group.Child(i)->WorldPosition();
    return box;
}

engine::Vec3 PointGroup::RandomPoint(engine::Random& random) const {
    const float x = random.Range(markers[0].x, markers[1].x);
    const float y = random.Range(markers[2].y, markers[3].y);
    return {x, y, 0};
}

}  // namespace tarvolin
