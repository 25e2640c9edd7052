#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {

// A font the interface needs is not installed.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Korean interface font, Nanum Gothic, in its regular and bold weights.
struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;

    // The folders where Debian and common installs put the Nanum fonts.
    static std::vector<std::filesystem::path> DefaultFolders();
    // The first folder holding each weight (ExtraBold stands in for Bold); a missing weight is a
    // FontError naming the file and the folders searched.
    static FontFiles Find(const std::vector<std::filesystem::path>& folders);
};

}  // namespace engine
