#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Resources;

// The states an animator can play, by name, read from one clip file (format in Animator.h).
// Loaded once and shared by every copy of the animator that uses it.
class AnimatorController {
public:
    // Reads "path.json" through the resources; a malformed file throws SceneError naming the
    // file and the JSON path of the bad value.
    static std::shared_ptr<const AnimatorController> Load(const Resources& resources,
                                                          std::string_view path);
    // `file` only names the source in error messages.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json,
                                                           const std::string& file);

    const AnimationClip* Find(std::string_view state) const;
    const std::string& file() const { return file_; }
    size_t StateCount() const { return states_.size(); }

private:
    std::string file_;
    std::map<std::string, AnimationClip, std::less<>> states_;
};

}  // namespace engine
