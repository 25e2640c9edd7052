#pragma once

namespace engine {
class Preferences;
}

namespace tarvolin {

// The player's only setting: sound on or off, kept as the preferences integer "sound". Nothing
// stored reads as on; only 1 is on, so a damaged value silences the game instead of surprising
// the player with noise.
struct SoundSwitch {
    static constexpr const char* kKey = "sound";

    // Without a store (a test scene) sound is on.
    static bool IsOn(const engine::Preferences* preferences);
    // Turns the stored switch over: 0 when it was on, 1 from any other value.
    static void Toggle(engine::Preferences& preferences);
};

}  // namespace tarvolin
