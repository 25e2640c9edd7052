#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace tarvolin {

// Base of every row of a scrolling list. The list gives each row its index once, right after
// building it; from then on the row redraws itself whenever its owner asks.
class ContentsRoot : public engine::Component {
public:
    int32_t idx = -1;

    // Stores the index; every row kind also binds its buttons and draws itself here.
    virtual void SetIndex(int32_t num) { idx = num; }
    virtual void RefreshContents() = 0;
};

}  // namespace tarvolin
