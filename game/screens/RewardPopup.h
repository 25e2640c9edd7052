#pragma once

#include "game/screens/OverlayView.h"

namespace tarvolin {

// The reward popup shown over the other screens.
class RewardPopup : public OverlayView {
public:
    using OverlayView::OverlayView;
};

}  // namespace tarvolin
