#pragma once

#include <string>

#include "game/core/Singleton.h"

namespace engine {
class AudioSource;
}

namespace tarvolin {

// The scene's music and the three clips the code plays directly. The two sources are audio
// sources on child nodes named by the authored fields; a player made by code (no such children)
// makes silent ones, so the game goes on without sound. Both sources wake switched on or off as
// the stored sound switch says.
class SoundPlayer : public Singleton<SoundPlayer> {
public:
    static constexpr const char* kTypeName = "SoundPlayer";

    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer& other);  // settings only

    // Clip resource paths.
    std::string fire = "Sounds/Fire";
    std::string critical = "Sounds/Critical";
    std::string conglaturaton = "Sounds/Conglaturaton";

    // Set when the player wakes; live as long as the player's node.
    engine::AudioSource* bgmSource = nullptr;
    engine::AudioSource* oneShotSource = nullptr;

    // Plays `clip` once on the one-shot source, over whatever it already plays.
    void PlaySound(const std::string& clip, float bolume);

    void Awake() override;
    void Deserialize(const nlohmann::json& fields, engine::LoadContext& context) override;

private:
    engine::AudioSource& SourceOn(const std::string& childName);

    std::string bgmSourceNode_ = "BgmSource";
    std::string oneShotSourceNode_ = "OneShotSource";
};

}  // namespace tarvolin
