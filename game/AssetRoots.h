#pragma once

#include <filesystem>
#include <vector>

namespace tarvolin {

// Where the game's assets are, found from the folder that holds the executable, so an installed
// or moved game finds its own: `<prefix>/share/tarvolin` beside `<prefix>/bin`, or a build
// folder's generated `assets` together with the source tree's. Anything else (a test program
// deep in the build tree) falls back to the folders the build was configured with.
std::vector<std::filesystem::path> FindAssetRoots(const std::filesystem::path& executableFolder);

// The same, for the running program.
std::vector<std::filesystem::path> DefaultAssetRoots();

}  // namespace tarvolin
