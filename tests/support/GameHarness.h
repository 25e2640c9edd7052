#pragma once

#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/GameApp.h"
#include "game/GameSession.h"

namespace tarvolintest {

// The real game on the headless backend: the shipped scene and tables, an in-memory store that
// survives a restart of the session, a fake clock, a fixed seed and a captured log.
class GameHarness {
public:
    explicit GameHarness(bool development = false, std::uint64_t seed = 1);
    ~GameHarness();

    // Screenshots and analytics go here from the next Boot on (nothing is written by default).
    void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
    // From the next Boot on, the game keeps its records in `store` (a real store on a folder, say)
    // instead of the in-memory one; null goes back to that. The store must outlive the session.
    void UseStore(engine::Preferences* store) { store_ = store; }

    // From the next Boot on, the scene's clock starts `seconds` in, as in a game left running
    // that long.
    void StartClockAt(double seconds) { clockStart_ = seconds; }

    // Starts (or restarts) the game on the same store.
    void Boot();
    // Ends the session as quitting the application does.
    void Quit();
    // Runs `frames` frames of 1/40 s.
    void Frames(int frames);
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 40 + 0.5)); }
    // A press and release at a point of the reference canvas (origin lower left).
    void Tap(engine::Vec2 screen);
    void PressKey(engine::Key key);  // pressed and released in the next frame

    engine::Scene& scene() { return session_->scene(); }
    engine::Node& canvas() { return scene().Find("MainCanvas"); }
    engine::MemoryPreferences& preferences() { return preferences_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    bool Logged(const std::string& fragment) const;

private:
    tarvolin::GameOptions options_;
    std::filesystem::path dataFolder_;
    double clockStart_ = 0;
    engine::MemoryPreferences preferences_;
    engine::Preferences* store_ = nullptr;
    engine::Log log_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::unique_ptr<tarvolin::GameSession> session_;
};

}  // namespace tarvolintest
