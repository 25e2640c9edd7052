/*
 * Lets scene tests see in which order nodes receive their lifecycle and pointer calls. The fixture
 * hands one journal to every probe it adds, so entries of different nodes stand in the order in
 * which the calls came. A hook writes its entry before it runs the test's callback, so whatever
 * the callback sets off is logged after it. A test builds its nodes through AddProbed, then moves
 * the scene on with Frame, which steps first and ends the frame after.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Writes every lifecycle call into a shared journal as "<node>.<hook>".
class Probe : public engine::Behaviour<Probe>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "Probe";
    Probe() = default;
    explicit Probe(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    void Awake() override { Log("Awake"); }
    void OnEnable() override {
        Log("OnEnable");
        // Counted before the callback runs, so onEnable already sees the new value; OnDisable
        // lowers it before its own callback in the same way.
        ++enables;
        if (onEnable) onEnable();
    }
    void Start() override {
        Log("Start");
        if (onStart) onStart();
    }
    void Update(float) override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override {
        Log("OnDisable");
        --enables;
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Log("OnDestroy");
        if (onDestroy) onDestroy();
    }
    void OnPointerDown(engine::Vec2) override { Log("Down"); }
    void OnPointerUp(engine::Vec2) override { Log("Up"); }
    void OnPointerClick(engine::Vec2) override {
        Log("Click");
        if (onClick) onClick();
    }
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override {
        engine::Fields f(fields, context);
        f.Read("speed", speed);
        f.Done();
    }

    float speed = 1;
    int enables = 0;  // OnEnable calls minus OnDisable calls: 1 while the probe is live
    std::function<void()> onEnable, onStart, onUpdate, onDisable, onDestroy, onClick;
    // Null in a default-constructed probe: Log then writes nothing, while the counter and the
    // callbacks still work.
    std::shared_ptr<Journal> journal_;

private:
    void Log(const char* hook) {
        if (journal_) journal_->push_back(node().name() + "." + hook);
    }
};

// A scene of probed nodes, stepped a frame at a time, with the journal all its probes write.
struct ProbedScene : ::testing::Test {
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    engine::Node& AddProbed(engine::Node* parent, const std::string& name) {
        auto node = std::make_unique<engine::Node>(name);
        // The probe is attached before the node joins the scene, so hooks that the joining sets
        // off reach the journal.
        node->AddComponent<Probe>(journal);
        return scene.Add(std::move(node), parent);
    }
    void Frame() {
        scene.Step(0.025f);
        scene.EndFrame();
    }
};

}  // namespace enginetest
