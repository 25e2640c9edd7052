#pragma once

#include "engine/scene/Math.h"

namespace engine {
class Node;
class Random;
}  // namespace engine

namespace tarvolin {

// A point group is a node whose first four children are markers: x lies between markers 0 and
// 1, y between markers 2 and 3. Bullets, floating numbers and item flyers aim at random points
// of such boxes, so the authors shape every flight by moving markers, not code.
struct PointGroup {
    engine::Vec3 markers[4];

    // Reads the markers' world positions; a group with fewer than four markers is an author's
    // mistake and fails naming the group's path.
    static PointGroup Read(const engine::Node& group);

    // Uniform in the box, both bounds included, z = 0.
    engine::Vec3 RandomPoint(engine::Random& random) const;
    static engine::Vec3 RandomPointOf(const engine::Node& group, engine::Random& random) {
        return Read(group).RandomPoint(random);
    }
};

}  // namespace tarvolin
