#pragma once

#include <functional>

#include "game/screens/ViewRoot.h"
#include "game/services/PluginManager.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

// The desktop's rewarded video: a full-screen "광고" that plays for kSeconds of game time with a
// moving picture, a progress bar and a countdown. Watching to the end answers Finished; the
// skip button or the back key answers Skipped. It covers and blocks everything under it.
class VideoStandIn : public ViewRoot {
public:
    using Answer = std::function<void(PluginManager::ShowResult)>;
    static constexpr float kSeconds = 5;

    explicit VideoStandIn(engine::Node& rootObj);

    bool showing() const { return rootObj().activeSelf(); }
    // Starts the video from its beginning; `answer` is called once when it ends.
    void Show(Answer answer);
    // Advances the video by a frame's time.
    void Tick(float dt);
    void Skip();

    void Open() override;
    void Close() override;

private:
    void End(PluginManager::ShowResult result);
    void Draw();

    float elapsed_ = 0;
    Answer answer_;
    engine::Text* countdown_ = nullptr;
    engine::Image* progress_ = nullptr;
    engine::Node* spinner_ = nullptr;
    engine::Node* picture_ = nullptr;
};

}  // namespace tarvolin
