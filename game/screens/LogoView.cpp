#include "game/screens/LogoView.h"

#include <exception>
#include <string>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"

namespace tarvolin {

void LogoView::Open() {
    rootObj().SetActive(true);
    viewManager().StartCoroutine(LogoAction());
}

void LogoView::Close() { rootObj().SetActive(false); }

// A failure here would leave the logo up forever with nothing to tap: the game stops instead,
// saying why.
template <class Step>
bool LogoView::HandOver(const char* what, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        engine::Scene& scene = *rootObj().scene();
        const std::string why = std::string("the logo could not hand over to ") + what + ": " + e.what();
        scene.ReportError(why);
        scene.runtime().Stop(why);
        return false;
    }
}

engine::Routine LogoView::LogoAction() {
    co_await engine::EndOfFrame();
    co_await engine::Frames(1);
    ViewManager& views = viewManager();
    const bool opened = HandOver("the game screen", [&] {
        if (DataManager::instance().tutoData().currentTutoNum() != 0) {
            // A returning player never needs the tutorial again in this run.
            if (views.tutoView->alive()) views.tutoView->rootObj().scene()->Destroy(views.tutoView->rootObj());
            views.gameView->Open();
        }
    });
    if (!opened) co_return;
    co_await engine::Seconds(1.5);
    HandOver("the tutorial", [&] {
        Close();
        if (DataManager::instance().tutoData().currentTutoNum() == 0) {
            views.tutoView->Open();
            views.tutoView->ShowTutorial(0);
        }
    });
}

}  // namespace tarvolin
