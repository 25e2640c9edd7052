#pragma once

#include "game/screens/ViewRoot.h"

namespace tarvolin {

// A screen shown over the game screen. While it is open its Close sits on the back-key stack,
// and its "ButtonClose" closes it.
class OverlayView : public ViewRoot {
public:
    explicit OverlayView(engine::Node& rootObj);
    void Open() override;
    void Close() override;
};

}  // namespace tarvolin
