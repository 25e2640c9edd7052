#pragma once

#include <filesystem>
#include <memory>

#include "game/GameApp.h"

namespace engine {
class Backend;
class DataFolderLock;
class FrameWorkStats;
class Log;
class Preferences;
class Resources;
class SqlitePreferences;
}  // namespace engine

namespace tarvolin {

class GameSession;
class RecordedRun;

// One run of the program: the data folder and its lock, the log, the store, the backend and the
// session, made in that order and kept for the run. A desktop run plays to the end in one call;
// a host that owns the loop (a browser page) starts it, steps it once a frame and finishes it.
class GameRun {
public:
    // Throws std::exception with a message for the player when the run cannot begin (another
    // copy holds the folder, the store cannot be opened or secured).
    GameRun(const GameOptions& options, const BackendFactory& makeBackend);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays until the game quits (blocking), then finishes; returns the exit status.
    int Play();

    // The host's own loop: Start once, Step on each of its callbacks until it returns false (a
    // frame runs only when one is due), then Finish.
    void Start();
    bool Step();
    int Finish();
    // The page is hidden (true) or shown again (false).
    void SetPaused(bool paused);

    // Ends the process with `status` once what outlasts it is closed: the store and its copies
    // file, which hold the quit save that Play or Finish made and synced, then the log and the
    // lock. The scene, the window, the GPU context and the sound device are left to the system,
    // which takes them back from any process that ends; taking them down one by one would cost
    // the exit tens of milliseconds (the sound device may even be still opening).
    [[noreturn]] void EndProcess(int status);

    // Saves the player record now (the page is about to be hidden or left).
    void SaveNow();
    // Commits to the store so far; a host that copies the folder elsewhere does so when it grows.
    long commitCount() const;
    // The store itself, for a host that reports what it holds.
    const engine::Preferences& store() const;
    // Presses the game took so far (a control's or the play field's).
    long pressesTaken() const;
    // What each frame of the run cost so far (the host's own figure of the game's frames).
    const engine::FrameWorkStats& frameWork() const;
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const GameSession& session() const { return *session_; }

private:
    int Ended(long frames);

    GameOptions options_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::Log> log_;
    std::unique_ptr<engine::SqlitePreferences> preferences_;
    std::unique_ptr<engine::Resources> backendResources_;
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<RecordedRun> recorded_;
    std::unique_ptr<GameSession> session_;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace tarvolin
