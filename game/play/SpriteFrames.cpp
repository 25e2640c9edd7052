/*
 * Moves a flip-book on by at most one sprite per call, however long the frame was; time beyond the
 * interval is dropped, not carried over.
 */
#include "game/play/SpriteFrames.h"

#include "engine/components/Image.h"

namespace tarvolin {

void SpriteFrames::Step(float dt, float interval, const std::vector<std::string>& sprites,
                        float& time, int& current, engine::Image& image) {
    time += dt;
    if (time < interval) return;
    time = 0;
    current += 1;
    if (current >= static_cast<int>(sprites.size())) current = 0;
    if (!sprites.empty()) image.SetSprite(sprites[static_cast<size_t>(current)]);
}

}  // namespace tarvolin
