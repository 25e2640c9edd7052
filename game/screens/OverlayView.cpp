#include "game/screens/OverlayView.h"

namespace tarvolin {

void OverlayView::Open() { rootObj().SetActive(true); }

void OverlayView::Close() { rootObj().SetActive(false); }

}  // namespace tarvolin
