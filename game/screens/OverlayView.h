#pragma once

#include "game/screens/ViewRoot.h"

namespace tarvolin {

// A screen shown over the game screen that the back key closes while it is open.
class OverlayView : public ViewRoot {
public:
    using ViewRoot::ViewRoot;
    void Open() override;
    void Close() override;
};

}  // namespace tarvolin
