#pragma once

#include "engine/scene/Node.h"
#include "game/state/DataManager.h"

namespace tarvolin {

class ViewManager;
class PlayController;
using UserData = DataManager::UserData;

// Base of every screen: a plain object owned by the screen manager that shows and hides the
// screen's root node. Every look-up of a screen's parts starts at its root.
class ViewRoot {
public:
    explicit ViewRoot(engine::Node& rootObj);
    virtual ~ViewRoot() = default;
    ViewRoot(const ViewRoot&) = delete;
    ViewRoot& operator=(const ViewRoot&) = delete;

    virtual void Open() = 0;
    virtual void Close() = 0;

    engine::Node& rootObj() const { return *rootObj_; }
    engine::Node& rootTrans() const { return *rootObj_; }
    bool alive() const { return static_cast<bool>(rootObj_); }

    static ViewManager& viewManager();
    static DataManager& dataManager();
    static UserData& userData();
    static PlayController& playController();

private:
    engine::Handle<engine::Node> rootObj_;
};

}  // namespace tarvolin
