/*
 * Resolves the two interface font weights to real paths by probing a list of folders, and throws
 * when either weight is in none of them, so a caller that gets a result has both.
 */
#include "engine/backend/sdl/FontFiles.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

namespace {

// The names are the outer loop, so a preferred name in the last folder beats a fallback name in
// the first one. Folders are not searched recursively.
std::optional<std::filesystem::path> FirstExisting(
    const std::vector<std::filesystem::path>& folders, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        for (const auto& folder : folders) {
            // The error code keeps an unreadable folder from throwing; it simply counts as not
            // holding the file.
            std::error_code ec;
            const auto candidate = folder / name;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

[[noreturn]] void Missing(const char* name, const std::vector<std::filesystem::path>& folders) {
    std::string message = std::string("font ") + name + " not found (looked in";
    for (const auto& folder : folders) message += " " + folder.string();
    throw FontError(message + "); install the Debian package fonts-nanum");
}

}  // namespace

std::vector<std::filesystem::path> FontFiles::DefaultFolders() {
    std::vector<std::filesystem::path> folders = {
        "/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",       "/usr/share/fonts/TTF",
        "/usr/local/share/fonts",          "/usr/local/share/fonts/nanum",
    };
    // Without HOME only the system folders are searched; with it the user's own folders come last,
    // so an installed system copy wins.
    if (const char* home = std::getenv("HOME")) {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.push_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

FontFiles FontFiles::Find(const std::vector<std::filesystem::path>& folders) {
    FontFiles files;
    auto regular = FirstExisting(folders, {"NanumGothic.ttf"});
    if (!regular) Missing("NanumGothic.ttf", folders);
    auto bold = FirstExisting(folders, {"NanumGothicBold.ttf", "NanumGothicExtraBold.ttf"});
    if (!bold) Missing("NanumGothicBold.ttf", folders);
    files.regular = *regular;
    files.bold = *bold;
    return files;
}

}  // namespace engine
