#include "game/screens/ViewRoot.h"

#include "game/core/GameMaster.h"
#include "game/screens/ViewManager.h"

namespace tarvolin {

ViewRoot::ViewRoot(engine::Node& rootObj) : rootObj_(&rootObj) { rootObj.SetActive(false); }

ViewManager& ViewRoot::viewManager() { return ViewManager::instance(); }

}  // namespace tarvolin
