/*
 * Adds the carried items to the player's data, then hides the flyer's node.
 */
#include "game/play/ItemMover.h"

#include "engine/scene/Node.h"
#include "game/state/UserData.h"

namespace tarvolin {

void ItemMover::OnMoveComplete() {
    DataManager::instance().userData().AddItem(itemType, itemCount, false);
    node().SetActive(false);
}

}  // namespace tarvolin
