/*
 * Gives animation tests a real scene that moves only when a test steps it with a chosen dt, so
 * results depend on no clock. ExpectNear then compares positions axis by axis within a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

// A scene driven by fixed steps: each Frame() is one Step and one EndFrame.
class TweenSceneTest : public ::testing::Test {
protected:
    // Must stay above scene, which takes it in its constructor: members are built in this order
    // and destroyed in reverse.
    engine::Runtime runtime;
    engine::Scene scene{runtime};

    engine::TweenRunner& tweens() { return engine::Tweens(scene); }
    // The scene is handed the node itself; the returned reference is good until that node is
    // destroyed.
    engine::Node& Add(const char* name, engine::Node* parent = nullptr) {
        return scene.Add(std::make_unique<engine::Node>(name), parent);
    }
    void Frame(float dt) {
        scene.Step(dt);
        scene.EndFrame();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
