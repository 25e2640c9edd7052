#include "game/screens/GameView.h"

namespace tarvolin {

void GameView::Open() { rootObj().SetActive(true); }

void GameView::Close() { rootObj().SetActive(false); }

}  // namespace tarvolin
