#pragma once

#include "game/widgets/Callback.h"

namespace engine {
class Node;
}

namespace tarvolin {

class UIButton;

// A popup over a screen closes by its button and by the back key with one operation: showing it
// adds that operation to both, hiding it takes it off both, so the popup holds exactly one of
// each while it shows and none while it is hidden.
void ShowPopup(engine::Node& popup, UIButton& closeButton, const Callback& close);
void HidePopup(engine::Node& popup, UIButton& closeButton, const Callback& close);

}  // namespace tarvolin
