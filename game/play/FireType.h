#pragma once

#include <string_view>

namespace tarvolin {

// The hero weapon's fire animation; its name is the animator state played on every shot.
enum class FireType { Fire0, Fire1, Fire2, None };

constexpr std::string_view FireTypeName(FireType type) {
    switch (type) {
        case FireType::Fire0:
            return "Fire0";
        case FireType::Fire1:
            return "Fire1";
        case FireType::Fire2:
            return "Fire2";
        case FireType::None:
            break;
    }
    return "None";
}

}  // namespace tarvolin
