#pragma once

#include "game/screens/OverlayView.h"

namespace tarvolin {

// The six-tab upgrade screen.
class UpgradeView : public OverlayView {
public:
    using OverlayView::OverlayView;
};

}  // namespace tarvolin
