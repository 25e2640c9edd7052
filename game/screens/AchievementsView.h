#pragma once

#include "game/screens/OverlayView.h"

namespace tarvolin {

// The achievements screen with the lifetime counters.
class AchievementsView : public OverlayView {
public:
    using OverlayView::OverlayView;
};

}  // namespace tarvolin
