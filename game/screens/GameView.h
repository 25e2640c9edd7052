#pragma once

#include "game/screens/ViewRoot.h"

namespace tarvolin {

// The main screen over the play field: steel counter, item buttons and the way to the others.
class GameView : public ViewRoot {
public:
    using ViewRoot::ViewRoot;
    void Open() override;
    void Close() override;
};

}  // namespace tarvolin
