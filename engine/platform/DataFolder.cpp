/*
 * Chooses the data folder from an explicit path, then XDG_DATA_HOME, then HOME, and creates it on
 * request. Resolve reads variables through the function it is given, so a caller can supply its
 * own environment. Choosing does not make the folder, so Create must run before anything is
 * written there.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kAppFolder = "tarvolin";

// XDG says a relative or empty XDG_DATA_HOME is invalid and must be ignored.
std::optional<std::filesystem::path> XdgDataHome(const DataFolder::Environment& environment) {
    auto value = environment("XDG_DATA_HOME");
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> DataFolder::ProcessEnvironment(std::string_view name) {
    // The name is copied because getenv needs a terminated string, which a string_view does not
    // promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

DataFolder DataFolder::Resolve(const std::optional<std::filesystem::path>& explicitDir,
                               const Environment& environment) {
    if (explicitDir) {
        if (explicitDir->empty()) throw DataFolderError("--data-dir: the folder name is empty");
        // An explicit folder is used as it stands, without kAppFolder added.
        return DataFolder(std::filesystem::absolute(*explicitDir));
    }
    if (auto xdg = XdgDataHome(environment)) return DataFolder(*xdg / kAppFolder);
    auto home = environment("HOME");
    if (!home || home->empty()) {
        throw DataFolderError(
            "cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set "
            "(pass --data-dir DIR)");
    }
    // A HOME of /home/u gives /home/u/.local/share/tarvolin.
    return DataFolder(std::filesystem::path(*home) / ".local" / "share" / kAppFolder);
}

DataFolder::DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

void DataFolder::Create() const {
    // The error code overloads keep filesystem exceptions out, so callers get DataFolderError with
    // the path.
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec)
        throw DataFolderError("cannot create data folder " + path_.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(path_, ec)) {
        throw DataFolderError("data folder " + path_.string() + " exists but is not a folder");
    }
}

}  // namespace engine
