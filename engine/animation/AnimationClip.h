#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// One state of an animator: a timeline of keyframed node properties and named events.
struct AnimationClip {
    enum class Property { Sprite, Position, Scale, Color, Active };

    // One keyframe; only the member of the track's property is meaningful.
    struct Key {
        float time = 0;
        Vec3 vector{};  // position (local) or scale
        Color color{};
        std::string sprite;  // resource path of the image
        bool active = false;
    };

    struct Track {
        std::string path;  // child path from the animator's node, "A/B"; empty for the node itself
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by time, never empty
    };

    struct Event {
        float time = 0;
        std::string name;  // passed to OnAnimationEvent
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time
};

}  // namespace engine
