/*
 * Opens and closes a screen by toggling its root node, keeping its Close on the back-key stack
 * exactly while Open has put it there.
 */
#include "game/screens/OverlayView.h"

#include "game/widgets/EscapeChecker.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {

OverlayView::OverlayView(engine::Node& rootObj) : ViewRoot(rootObj) {
    // The button is optional: a root without one is closed by the back key or by code.
    if (engine::Node* close = rootTrans().TryFind("ButtonClose"))
        close->RequireComponent<UIButton>().onClick().AddListener(Callback::Of<&OverlayView::Close>(this));
}

void OverlayView::Open() {
    if (rootObj().activeSelf()) return;  // already open: its close is on the back-key stack
    rootObj().SetActive(true);
    EscapeChecker::instance().AddEscapeAction(Callback::Of<&OverlayView::Close>(this));
}

void OverlayView::Close() {
    rootObj().SetActive(false);
    EscapeChecker::instance().RemoveEscapeAction(Callback::Of<&OverlayView::Close>(this));
}

}  // namespace tarvolin
