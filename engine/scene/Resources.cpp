/*
 * Turns resource paths into files under the configured roots and reads them as text or JSON. Both
 * loaders go through Require, which wraps Find and turns a miss into a ResourceError. Text is read
 * anew on each call, while parsed JSON stays in a cache keyed by resource path.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

std::optional<std::filesystem::path> Resources::Find(
    std::string_view path, const std::vector<std::string>& extensions) const {
    // Roots outrank extensions: with ".csv" and ".txt", x.txt under the first root wins over x.csv
    // under the second.
    for (const auto& root : roots_) {
        for (const auto& ext : extensions) {
            std::filesystem::path candidate = root / (std::string(path) + ext);
            // With an error code, a path that cannot be checked counts as missing instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::filesystem::path Resources::Require(std::string_view path,
                                         const std::vector<std::string>& extensions) const {
    if (auto found = Find(path, extensions)) return *found;
    std::string message = "resource \"" + std::string(path) + "\" not found (tried";
    for (const auto& ext : extensions) message += " \"" + std::string(path) + ext + "\"";
    message += " under";
    for (const auto& root : roots_) message += " " + root.string();
    throw ResourceError(message + ")");
}

std::string Resources::LoadText(std::string_view path) const {
    return ReadFileText(Require(path, {".csv", ".txt", ""}));
}

const nlohmann::json& Resources::LoadJson(std::string_view path) const {
    if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return *it->second;
    auto file = Require(path, {".json"});
    auto json = std::make_unique<nlohmann::json>();
    try {
        *json = nlohmann::json::parse(ReadFileText(file));
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(file.string() + ": not valid JSON: " + e.what());
    }
    // Reached only after a successful parse, so a failed file is tried again on the next call.
    return *jsonCache_.emplace(std::string(path), std::move(json)).first->second;
}

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
