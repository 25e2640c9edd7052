#pragma once

#include <string>
#include <vector>

#include "game/screens/OverlayView.h"

namespace engine {
class Node;
}

namespace tarvolin {

// A games-service screen the game draws itself (the desktop has no service to show one): a
// titled panel with one row per leaderboard or achievement and a close button. Rows are copies
// of the scene's hidden "RowTemplate", stacked from the top of "Rows".
class GamesServiceView : public OverlayView {
public:
    struct Row {
        std::string name;
        std::string value;
        bool achieved = true;  // a locked achievement shows its locked icon and a gray value
    };

    explicit GamesServiceView(engine::Node& rootObj);

    // Fills the rows and opens the screen; while it is open, only the rows change.
    void Show(const std::vector<Row>& rows);

    // The row nodes in use, top first.
    const std::vector<engine::Node*>& rows() const { return shown_; }

private:
    engine::Node& RowAt(size_t index);

    engine::Node* rowParent_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    std::vector<engine::Node*> made_;
    std::vector<engine::Node*> shown_;
};

}  // namespace tarvolin
