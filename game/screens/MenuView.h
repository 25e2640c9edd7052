#pragma once

#include "game/screens/OverlayView.h"

namespace tarvolin {

// The menu: sound switch, rewards, games service and quit.
class MenuView : public OverlayView {
public:
    using OverlayView::OverlayView;
};

}  // namespace tarvolin
