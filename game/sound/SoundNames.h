#pragma once

#include <array>
#include <string_view>

namespace tarvolin {

// The named effects of the sound manager; the order is each effect's index in its arrays.
enum class SoundNames : int {
    Button,
    GameOver,
    NewScore,
    CoinAdd,
    CardCreate,
    CardDestroy,
    Home,
    None
};

// Effects with a sound file: every name before None.
inline constexpr int kSoundCount = static_cast<int>(SoundNames::None);

inline constexpr std::array<std::string_view, kSoundCount> kSoundNameTexts = {
    "Button", "GameOver", "NewScore", "CoinAdd", "CardCreate", "CardDestroy", "Home"};

}  // namespace tarvolin
