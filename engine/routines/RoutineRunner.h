#pragma once

#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace engine {

// Resumes the timed routines of a scene. A routine belongs to the component that started it
// and ends, without running further, when that component's node is deactivated or destroyed.
class RoutineRunner : public SceneSystem {
public:
    static constexpr int kPhase = 100;
    explicit RoutineRunner(Scene& scene) : scene_(scene) {}

    int Phase() const override { return kPhase; }
    void Start(Component& owner, Routine routine);
    void StopAll(const Component& owner);
    void Step(float dt) override;
    void EndOfFrame() override;
    void OnSubtreeDeactivated(Node& root) override { CancelUnder(root); }
    void OnSubtreeDestroyed(Node& root) override { CancelUnder(root); }

    size_t ActiveCount() const;

private:
    struct Entry {
        Handle<Component> owner;
        const Node* ownerNode = nullptr;
        Routine routine;
        bool cancelled = false;
    };
    void Arm(Entry& entry);
    bool Ready(const Entry& entry, bool endOfFrame) const;
    void Resume(Entry& entry);
    void Guarded(Entry& entry, bool endOfFrame);
    void Walk(bool endOfFrame);
    void CancelUnder(const Node& root);
    void Compact();
    void Recycle(std::unique_ptr<Entry> entry);

    Scene& scene_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;     // finished entries, reused by the next Start
    std::vector<std::unique_ptr<Entry>> finished_;  // taken out by Compact, about to be recycled
    bool inEndOfFrame_ = false;
    int running_ = 0;
};

}  // namespace engine
