#pragma once

#include <functional>
#include <vector>

#include "game/core/Singleton.h"
#include "game/widgets/Callback.h"

namespace tarvolin {

class ViewRoot;

// Makes the back key close whatever was opened last: screens and popups register their close
// operation when they open and remove it when they close. With nothing registered the back key
// opens the menu, or closes it when it is shown.
class EscapeChecker : public Singleton<EscapeChecker> {
public:
    static constexpr const char* kTypeName = "EscapeChecker";

    EscapeChecker() = default;
    EscapeChecker(const EscapeChecker& other);  // a copy starts with an empty stack

    // The last element is the top.
    std::vector<Callback> escapeAction;

    void AddEscapeAction(Callback action) { escapeAction.push_back(std::move(action)); }
    // Removes the first element equal to `action`, counting from the bottom.
    void RemoveEscapeAction(const Callback& action);

    // The menu screen held by the screen manager.
    ViewRoot* menuView() const;
    // Replaces where menuView() comes from (tests, or a game without the screen manager).
    void SetMenuViewSource(std::function<ViewRoot*()> source) {
        menuViewSource_ = std::move(source);
    }

    // What one release of the back key does; Update calls it on the key-up edge.
    void OnBackKey();
    void Update(float dt) override;

private:
    std::function<ViewRoot*()> menuViewSource_;
};

}  // namespace tarvolin
