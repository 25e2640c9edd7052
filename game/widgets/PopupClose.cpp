/*
 * Pairs the close button with the back key, entering or withdrawing one callback in both lists.
 */
#include "game/widgets/PopupClose.h"

#include "engine/scene/Node.h"
#include "game/widgets/EscapeChecker.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

void ShowPopup(engine::Node& popup, UIButton& closeButton, const Callback& close) {
    EscapeChecker::instance().AddEscapeAction(close);
    popup.SetActive(true);
    closeButton.onClick().AddListener(close);
}

void HidePopup(engine::Node& popup, UIButton& closeButton, const Callback& close) {
    // Both removals search by equality, so `close` must equal the callback given to ShowPopup.
    EscapeChecker::instance().RemoveEscapeAction(close);
    popup.SetActive(false);
    closeButton.onClick().RemoveListener(close);
}

}  // namespace tarvolin
