#include "game/screens/LogoView.h"

#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"

namespace tarvolin {

void LogoView::Open() {
    rootObj().SetActive(true);
    viewManager().StartCoroutine(LogoAction());
}

void LogoView::Close() { rootObj().SetActive(false); }

engine::Routine LogoView::LogoAction() {
    co_await engine::EndOfFrame();
    co_await engine::Frames(1);
    ViewManager& views = viewManager();
    if (DataManager::instance().tutoData().currentTutoNum() != 0) {
        // A returning player never needs the tutorial again in this run.
        if (views.tutoView->alive()) views.tutoView->rootObj().scene()->Destroy(views.tutoView->rootObj());
        views.gameView->Open();
    }
    co_await engine::Seconds(1.5);
    Close();
    if (DataManager::instance().tutoData().currentTutoNum() == 0) {
        views.tutoView->Open();
        views.tutoView->ShowTutorial(0);
    }
}

}  // namespace tarvolin
