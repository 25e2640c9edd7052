#pragma once

#include "engine/routines/Routine.h"
#include "game/screens/ViewRoot.h"

namespace tarvolin {

// The opening screen: shown for a moment, then hands over to the game or to the tutorial.
class LogoView : public ViewRoot {
public:
    using ViewRoot::ViewRoot;
    void Open() override;
    void Close() override;
    engine::Routine LogoAction();

private:
    template <class Step>
    bool HandOver(const char* what, Step&& step);
};

}  // namespace tarvolin
