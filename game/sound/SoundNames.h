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

// The enumerator's name ("Button"); empty for None.
constexpr std::string_view SoundName(SoundNames sound) {
    const int i = static_cast<int>(sound);
    return i >= 0 && i < kSoundCount ? kSoundNameTexts[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace tarvolin
