/*
 * Chooses the asset folders by looking on disk around the executable: an installed layout wins,
 * then a build folder's generated assets together with the source tree's, and otherwise the two
 * folders compiled into the program.
 */
#include "game/AssetRoots.h"

#include "engine/platform/ExecutablePath.h"

namespace tarvolin {
namespace {

// Every asset folder holds the tables; a folder without them is not the game's.
bool HoldsTables(const std::filesystem::path& folder) {
    // With the error_code overload, an absent or unreadable folder counts as false instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder / "CSV", error);
}

}  // namespace

std::vector<std::filesystem::path> FindAssetRoots(const std::filesystem::path& executableFolder) {
    if (!executableFolder.empty()) {
        const std::filesystem::path installed = executableFolder / ".." / "share" / "tarvolin";
        // For an executable in /opt/bin this returns /opt/share/tarvolin, with the ".." folded
        // away as text.
        if (HoldsTables(installed)) return {installed.lexically_normal()};
        std::error_code error;
        const std::filesystem::path generated = executableFolder / "assets";
        if (std::filesystem::is_directory(generated, error) && !HoldsTables(generated) &&
            HoldsTables(TARVOLIN_ASSET_DIR))
            return {TARVOLIN_ASSET_DIR, generated};
    }
    return {TARVOLIN_ASSET_DIR, TARVOLIN_GENERATED_ASSET_DIR};
}

std::vector<std::filesystem::path> DefaultAssetRoots() {
    return FindAssetRoots(engine::ExecutablePath().parent_path());
}

}  // namespace tarvolin
