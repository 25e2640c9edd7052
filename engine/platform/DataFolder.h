#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The data folder cannot be found or made; the message names the path or what is missing.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder where the game keeps its preferences, log, analytics and screenshots:
// `--data-dir` when given, else $XDG_DATA_HOME/tarvolin/, else ~/.local/share/tarvolin/.
class DataFolder {
public:
    // Reads one environment variable; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    static std::optional<std::string> ProcessEnvironment(std::string_view name);

    // Picks the folder without touching the disk. A relative explicit path is made absolute
    // against the current folder, so a later change of folder does not move the data.
    static DataFolder Resolve(const std::optional<std::filesystem::path>& explicitDir,
                              const Environment& environment = ProcessEnvironment);

    explicit DataFolder(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path File(std::string_view name) const { return path_ / name; }

    // Makes the folder and its parents if missing; throws DataFolderError naming the path.
    void Create() const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
