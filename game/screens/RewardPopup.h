#pragma once

#include <cstdint>
#include <string>

#include "game/screens/OverlayView.h"

namespace engine {
class Text;
}

namespace tarvolin {

// A small popup over the other screens that names a reward and its amount. It opens only with
// a subject and an amount; its "ButtonClose" and the back key close it.
class RewardPopup : public OverlayView {
public:
    explicit RewardPopup(engine::Node& obj);

    // Nothing to show without a subject and an amount.
    void Open() override {}
    void Open(const std::string& subject, int32_t reward);

private:
    engine::Text* subject_ = nullptr;
    engine::Text* reward_ = nullptr;
};

}  // namespace tarvolin
