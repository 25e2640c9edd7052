#include "game/screens/ShownState.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/Preferences.h"
#include "game/screens/ViewManager.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"
#include "game/state/UserDataCodec.h"

namespace tarvolin {
namespace {

// The root node is touched only after the null and alive checks, because a view can outlive its
// node.
bool Shown(const ViewRoot* view) {
    return view != nullptr && view->alive() && view->rootObj().activeInHierarchy();
}

}  // namespace

std::string ShownState::Json() const {
    return nlohmann::json{{"screen", screen}, {"tutorial", tutorial}, {"steel", steel},
                          {"touches", touches}}
        .dump();
}

ShownState ReadShownState() {
    ShownState state;
    if (ViewManager::exists()) {
        const ViewManager& views = ViewManager::instance();
        // From the back to the front: a screen over another one is the one in front.
        const std::pair<const ViewRoot*, const char*> order[] = {
            {views.logoView.get(), "LogoView"},
            {views.tutoView.get(), "TutorialView"},
            {views.gameView.get(), "GameView"},
            {views.upgradeView.get(), "UpgradeView"},
            {views.achievementsView.get(), "AchievementsView"},
            {views.menuView.get(), "MenuView"},
        };
        // Later entries overwrite earlier ones: with GameView and MenuView both shown, the result
        // is "MenuView".
        for (const auto& [view, name] : order)
            if (Shown(view)) state.screen = name;
        if (Shown(views.tutoView.get())) {
            const engine::Node& root = views.tutoView->rootObj();
            for (int page = 0; page < views.tutoView->MAX_TUTORIAL_NUMBER; ++page) {
                const engine::Node* shown = root.TryFind("Tuto (" + std::to_string(page) + ")");
                if (shown != nullptr && shown->activeSelf()) state.tutorial = page;
            }
        }
    }
    // Without a loaded record both amounts stay "0".
    if (DataManager::exists() && DataManager::instance().loaded()) {
        const UserData& user = DataManager::instance().userData();
        state.steel = user.steel.ToString();
        state.touches = user.touchCount.ToString();
    }
    return state;
}

ShownState ReadSavedState(const engine::Preferences& store) {
    ShownState state;
    const auto stored = store.Find(UserData::kKey);
    if (stored.kind != engine::Preferences::Lookup::Kind::Text) return state;
    try {
        const UserData saved = UserDataCodec::FromGraph(RecordText::Decode(stored.text));
        state.steel = saved.steel.ToString();
        state.touches = saved.touchCount.ToString();
    } catch (const std::exception&) {
        // An unreadable record reports nothing saved: the page must not claim more than it has.
    }
    return state;
}

}  // namespace tarvolin
