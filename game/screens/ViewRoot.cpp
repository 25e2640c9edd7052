/*
 * Hides a screen's root on construction and gives screens their shared look-ups.
 */
#include "game/screens/ViewRoot.h"

#include "game/core/GameMaster.h"
#include "game/screens/ViewManager.h"
#include "game/state/UserData.h"

namespace tarvolin {

ViewRoot::ViewRoot(engine::Node& rootObj) : rootObj_(&rootObj) { rootObj.SetActive(false); }

ViewManager& ViewRoot::viewManager() { return ViewManager::instance(); }

DataManager& ViewRoot::dataManager() { return DataManager::instance(); }

UserData& ViewRoot::userData() { return DataManager::instance().userData(); }

// Fetched anew on each call; GameMaster::instance and its playController must both be set by then.
PlayController& ViewRoot::playController() { return *GameMaster::instance->playController; }

}  // namespace tarvolin
