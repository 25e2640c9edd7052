#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/platform/Log.h"
#include "support/TempFolder.h"
#include "game/sound/SoundNames.h"

// A game scene with the sound files in place, a recording sound device and a captured log,
// stepped at the game's 40 frames per second.
class GameSoundTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 40;
    using Kind = engine::RecordingAudio::Kind;

    GameSoundTest() {
        std::filesystem::create_directories(assets / "Sounds");
        for (auto name : tarvolin::kSoundNameTexts) WriteSound(std::string(name));
        for (const char* name : {"Fire", "Critical", "Conglaturaton", "Music"}) WriteSound(name);
        runtime.resources = &resources;
        runtime.audio = &audio;
        runtime.log = &log;
    }
    void WriteSound(const std::string& name) { assets.Write("Sounds/" + name + ".wav", "RIFF"); }

    void Frame(float dt = kFrame) {
        scene.Step(dt);
        scene.EndFrame();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // The clip id the device gave for "Sounds/<name>.wav", or -1 when it was never loaded.
    int ClipOf(const std::string& name) const {
        for (const auto& call : audio.CallsOf(Kind::LoadClip))
            if (call.file.filename() == name + ".wav") return call.clip;
        return -1;
    }
    int PlaysOf(const std::string& name) const {
        const int clip = ClipOf(name);
        return clip < 0 ? 0 : audio.PlayCount(clip);
    }

    TempFolder assets;
    engine::Resources resources{{assets.path()}};
    engine::RecordingAudio audio;
    engine::Log log{engine::Log::Options{.toStderr = false, .capture = true}};
    engine::Runtime runtime;
    engine::Scene scene{runtime};
};
