#pragma once

#include "game/screens/ViewRoot.h"

namespace tarvolin {

// Greets a new player with a few pages before the game starts.
class TutorialView : public ViewRoot {
public:
    explicit TutorialView(engine::Node& rootObj);
    void Open() override;
    void Close() override;
    void ShowTutorial(int num);

    int count = 0;
    int MAX_TUTORIAL_NUMBER = 0;
};

}  // namespace tarvolin
