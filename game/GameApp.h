#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <functional>

namespace engine {
class Backend;
class Log;
class Resources;
}

namespace tarvolin {

// A press of a control, found by its path under the main canvas, at a frame of the run.
struct ScriptedPress {
    long frame = 0;
    std::string path;  // "GameView/ButtonUpgrade"
};

// How a run of the game was asked for on the command line.
struct GameOptions {
    bool development = false;                      // --dev
    std::optional<std::filesystem::path> dataDir;  // --data-dir DIR
    std::optional<std::uint64_t> seed;             // --seed N
    bool headless = false;                         // --headless
    long frames = -1;                              // --frames N
    std::filesystem::path screenshot;              // --screenshot FILE
    float tapsPerSecond = 0;                       // --taps-per-second R
    std::vector<ScriptedPress> presses;            // --press FRAME:PATH
    int windowWidth = 0, windowHeight = 0;         // --window WxH (0: the backend's own)
    std::vector<std::filesystem::path> assetRoots;  // --assets DIR (default: the build's)
    bool unpaced = false;                          // --unpaced
    std::filesystem::path recordInput;             // --record-input FILE
    std::filesystem::path replay;                  // --replay FILE
    bool help = false;
};

// Parses the command line; throws std::invalid_argument with a message for the user.
GameOptions ParseGameOptions(const std::vector<std::string>& args);
std::string GameUsage();

// Makes the platform backend once the resources and the log exist (the window needs both).
using BackendFactory =
    std::function<std::unique_ptr<engine::Backend>(const engine::Resources&, engine::Log&)>;

// Assembles the engine's services around a backend, loads the main scene and plays it.
// Returns the process exit code.
int RunGame(const GameOptions& options, const BackendFactory& makeBackend);

}  // namespace tarvolin
