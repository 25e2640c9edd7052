#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// An asset that cannot be found or read; the message names the resource path and the file.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads assets by resource path ("CSV/HeroBullet", "HeroBullet/3", "Sounds/Fire"): the path is
// looked up under each root in turn, with the extensions the caller accepts.
class Resources {
public:
    explicit Resources(std::vector<std::filesystem::path> roots);

    // The first existing file for `path` + one of `extensions` (tried in order), or nothing.
    std::optional<std::filesystem::path> Find(std::string_view path,
                                              const std::vector<std::string>& extensions) const;
    // Like Find, but a missing file is a ResourceError naming the path and the roots searched.
    std::filesystem::path Require(std::string_view path,
                                  const std::vector<std::string>& extensions) const;

    // Whole text of "path.csv", "path.txt" or "path" itself.
    std::string LoadText(std::string_view path) const;
    // Parsed "path.json", cached; a parse error names the file and the position.
    const nlohmann::json& LoadJson(std::string_view path) const;

    // A value made from a resource (a parsed animation controller) once and shared by every
    // user after: `make` runs on the first request for `path`; a failure is not kept.
    template <class T, class Make>
    std::shared_ptr<const T> Shared(std::string_view path, Make&& make) const {
        std::string key = std::string(typeid(T).name()) + '\n' + std::string(path);
        if (auto it = sharedCache_.find(key); it != sharedCache_.end())
            return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> made = make();
        sharedCache_.emplace(std::move(key), made);
        return made;
    }

private:
    std::vector<std::filesystem::path> roots_;
    mutable std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> jsonCache_;
    mutable std::map<std::string, std::shared_ptr<const void>, std::less<>> sharedCache_;
};

std::string ReadFileText(const std::filesystem::path& file);  // throws ResourceError

}  // namespace engine
