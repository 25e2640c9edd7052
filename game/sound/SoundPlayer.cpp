#include "game/sound/SoundPlayer.h"

#include "engine/components/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "game/sound/SoundSwitch.h"

namespace tarvolin {

SoundPlayer::SoundPlayer(const SoundPlayer& other)
    : Singleton<SoundPlayer>(other),
      fire(other.fire),
      critical(other.critical),
      conglaturaton(other.conglaturaton),
      bgmSourceNode_(other.bgmSourceNode_),
      oneShotSourceNode_(other.oneShotSourceNode_) {}

engine::AudioSource& SoundPlayer::SourceOn(const std::string& childName) {
    engine::Node* child = node().TryFind(childName);
    if (!child) child = &node().CreateChild(childName);
    if (auto* source = child->GetComponent<engine::AudioSource>()) return *source;
    auto& made = child->AddComponent<engine::AudioSource>();
    made.SetPlayOnAwake(false);
    return made;
}

void SoundPlayer::Awake() {
    bgmSource = &SourceOn(bgmSourceNode_);
    oneShotSource = &SourceOn(oneShotSourceNode_);
    // The sources wake after their parent, so switching them off here keeps the music of a
    // player who turned sound off from starting at all; the menu applies the switch again.
    const bool on = SoundSwitch::IsOn(runtime().preferences);
    bgmSource->SetEnabled(on);
    oneShotSource->SetEnabled(on);
    // Loaded now so that the first shot does not wait for the disk.
    for (const std::string* clip : {&fire, &critical, &conglaturaton})
        if (!clip->empty()) oneShotSource->LoadClip(*clip);
}

void SoundPlayer::PlaySound(const std::string& clip, float bolume) {
    if (oneShotSource && !clip.empty()) oneShotSource->PlayOneShot(clip, bolume);
}

void SoundPlayer::Deserialize(const nlohmann::json& fields, engine::LoadContext& context) {
    engine::Fields f(fields, context);
    f.Read("fire", fire);
    f.Read("critical", critical);
    f.Read("conglaturaton", conglaturaton);
    f.Read("bgmSource", bgmSourceNode_);
    f.Read("oneShotSource", oneShotSourceNode_);
    f.Done();
}

}  // namespace tarvolin
