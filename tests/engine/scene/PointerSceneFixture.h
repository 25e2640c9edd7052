#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/SceneFixture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "support/Probe.h"

namespace enginetest {

// A scene built from JSON on the headless backend, run frame by frame at the game's 40 frames a
// second with the fake clock, with pointer events given in world units.
class PointerSceneFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.025f;
    using Type = engine::PointerEvent::Type;

    engine::Node& Add(const std::string& json) { return f.Add(json); }
    // Makes `node` a pointer target that writes "<node>.Down", ".Up" and ".Click" to the journal.
    Probe& Button(engine::Node& node) { return node.AddComponent<Probe>(journal); }

    void Push(Type type, engine::Vec2 world, int pointer = 0) {
        f.runtime.input.PushPointer({type, pointer, f.scene.WorldToScreen(world)});
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            backend.clock().Advance(kDt);
            app.RunFrame(kDt);
        }
    }
    // Press, then one Move per frame by `step` (world units), `moves` times.
    void DragBy(engine::Vec2 from, engine::Vec2 step, int moves, int pointer = 0) {
        Push(Type::Down, from, pointer);
        Frame();
        for (int i = 1; i <= moves; ++i) {
            Push(Type::Move, from + step * static_cast<float>(i), pointer);
            Frame();
        }
    }
    long Count(const std::string& entry) const {
        return std::count(journal->begin(), journal->end(), entry);
    }
    // The journal without the lifecycle hooks: presses, clicks and drags.
    Journal PointerCalls() const {
        Journal calls;
        for (const auto& entry : *journal) {
            const std::string call = entry.substr(entry.rfind('.') + 1);
            for (const char* kept : {"Down", "Up", "Click", "PressInside", "Begin", "Drag", "End"})
                if (call == kept) calls.push_back(entry);
        }
        return calls;
    }
    const engine::RecordingRenderer& drawn() { return *backend.recordingRenderer(); }

    SceneFixture f;
    engine::HeadlessBackend backend{engine::HeadlessBackend::Options{.recordDrawing = true}};
    engine::Application app{backend, f.runtime, f.scene};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

}  // namespace enginetest
