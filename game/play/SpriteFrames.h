#pragma once

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace tarvolin {

// The flip-book step shared by hero and support bullets: every `interval` seconds of shown time
// the next sprite of the list goes onto the image, wrapping at the end.
struct SpriteFrames {
    // Adds dt to `time`; on reaching `interval` resets it to 0, moves `current` on and shows
    // that sprite. An empty list shows nothing.
    static void Step(float dt, float interval, const std::vector<std::string>& sprites, float& time,
                     int& current, engine::Image& image);
};

}  // namespace tarvolin
