#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "game/screens/ViewRoot.h"

namespace engine {
class Animator;
}

namespace tarvolin {

// Greets a new player: a demonstration shot that pays one steel a moment later, then a few
// pages, then the game. The finished tutorial is stored and never shown again.
class TutorialView : public ViewRoot {
public:
    explicit TutorialView(engine::Node& rootObj);
    void Open() override;
    void Close() override;
    void ShowTutorial(int num);
    engine::Routine WaitPlus();

    int count = 0;
    int MAX_TUTORIAL_NUMBER = 0;

private:
    void FireDemonstration();
    engine::Node& Page(int num) const;

    engine::Handle<engine::Animator> weaponAnimator_;
};

}  // namespace tarvolin
