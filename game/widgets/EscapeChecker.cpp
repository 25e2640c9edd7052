/*
 * Turns each release of Escape into the button sound and one action: the newest registered close
 * operation, or the menu's toggle when none is registered. Entries are found by equality, so
 * whoever registers one removes it with an equal callback.
 */
#include "game/widgets/EscapeChecker.h"

#include <algorithm>

#include "engine/backend/Input.h"
#include "engine/scene/Runtime.h"
#include "game/screens/ViewManager.h"
#include "game/sound/SoundManager.h"

namespace tarvolin {

EscapeChecker::EscapeChecker(const EscapeChecker& other) : Singleton<EscapeChecker>(other) {}

void EscapeChecker::RemoveEscapeAction(const Callback& action) {
    auto it = std::find(escapeAction.begin(), escapeAction.end(), action);
    if (it != escapeAction.end()) escapeAction.erase(it);
}

ViewRoot* EscapeChecker::menuView() const {
    // A replaced source has the last word: its null is returned without asking the screen manager.
    if (menuViewSource_) return menuViewSource_();
    return ViewManager::instance().menuView.get();
}

void EscapeChecker::Update(float) {
    if (runtime().input.GetKeyUp(engine::Key::Escape)) OnBackKey();
}

void EscapeChecker::OnBackKey() {
    SoundManager::instance().PlaySound(SoundNames::Button, 1.0f);
    if (!escapeAction.empty()) {
        // A copy: the action is a close operation that removes its own entry while it runs.
        const Callback top = escapeAction.back();
        top();
        return;
    }
    ViewRoot* menu = menuView();
    // Without a living menu the key still makes its sound.
    if (!menu || !menu->alive()) return;
    if (menu->rootObj().activeSelf())
        menu->Close();
    else
        menu->Open();
}

}  // namespace tarvolin
