#pragma once

#include "engine/scene/Component.h"

namespace tarvolin {

// Rides on every item flyer: what it carries, paid to the player when it reaches its button.
class ItemMover : public engine::Behaviour<ItemMover> {
public:
    static constexpr const char* kTypeName = "ItemMover";

    void Init(int type, int count) {
        itemType = type;
        itemCount = count;
    }
    void OnMoveComplete();

    int itemType = -1;
    int itemCount = -1;
};

}  // namespace tarvolin
