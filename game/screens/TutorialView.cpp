#include "game/screens/TutorialView.h"

namespace tarvolin {

TutorialView::TutorialView(engine::Node& rootObj) : ViewRoot(rootObj) { MAX_TUTORIAL_NUMBER = 4; }

void TutorialView::Open() { rootObj().SetActive(true); }

void TutorialView::Close() { rootObj().SetActive(false); }

void TutorialView::ShowTutorial(int) {}

}  // namespace tarvolin
