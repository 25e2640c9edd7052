/*
 * Plays a clip through the runtime's audio device and remembers what it started, so that it can be
 * stopped later. Play hands music to the device's stream; other clips pass through LoadClip for an
 * id and PlayVoice for a voice. A looping voice is held in loopVoice_, the others in the ring
 * recentVoices_. Two flags track the music, and OnDisable and OnEnable move it between playing and
 * paused.
 */
#include "engine/components/AudioSource.h"

#include <nlohmann/json.hpp>

#include "engine/backend/Audio.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
const std::vector<std::string> kSoundExtensions = {".wav", ".ogg", ""};
}

// Voices, clip ids and music flags start at their defaults, so stopping the copy leaves the
// original's sounds alone.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      music_(other.music_) {}

// Null outside a scene or when the runtime has no audio; callers check for it before playing.
Audio* AudioSource::device() const {
    if (!node().scene()) return nullptr;
    return runtime().audio;
}

void AudioSource::Warn(const std::string& message) const {
    Runtime& rt = runtime();
    if (rt.log)
        rt.log->Error(message);
    else
        scene().ReportError(message);
}

int AudioSource::LoadClip(std::string_view clipPath) {
    for (const auto& [path, id] : clipIds_)
        if (path == clipPath) return id;
    // Returns before anything is remembered, so the path is looked up again once there is a
    // device.
    Audio* audio = device();
    if (!audio) return -1;
    int id = -1;
    const Resources* resources = runtime().resources;
    auto file = resources ? resources->Find(clipPath, kSoundExtensions) : std::nullopt;
    if (!file) {
        Warn(node().Path() + ": AudioSource: sound \"" + std::string(clipPath) +
             "\" not found (looked for " + std::string(clipPath) + ".wav); it stays silent");
    } else {
        id = audio->LoadClip(*file);
    }
    // Failures are stored too, as -1, which is why a missing sound is searched for and reported
    // just once per source.
    clipIds_.emplace_back(std::string(clipPath), id);
    return id;
}

int AudioSource::PlayVoice(int clipId, float volume, int loop) {
    Audio* audio = device();
    if (!audio || clipId < 0) return -1;
    return audio->Play(clipId, volume, volume, 1, loop, 1.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || clip_.empty()) return;
    Audio* audio = device();
    if (!audio) return;
    if (music_) {
        const Resources* resources = runtime().resources;
        auto file = resources ? resources->Find(clip_, kSoundExtensions) : std::nullopt;
        if (!file) {
            Warn(node().Path() + ": AudioSource: music \"" + clip_ +
                 "\" not found; it stays silent");
            return;
        }
        musicPlaying_ = audio->PlayMusic(*file, volume_, loop_);
        musicPaused_ = false;
        return;
    }
    // Stops the earlier loop even if loop_ has since been turned off. Voices that do not loop are
    // left to overlap.
    if (loopVoice_ >= 0) audio->StopVoice(std::exchange(loopVoice_, -1));
    const int voice = PlayVoice(LoadClip(clip_), volume_, loop_ ? -1 : 0);
    if (loop_) {
        loopVoice_ = voice;
    } else if (voice >= 0) {
        // The ring holds eight ids: a ninth voice overwrites the first, which Stop can then no
        // longer reach.
        recentVoices_[nextRecent_] = voice;
        nextRecent_ = (nextRecent_ + 1) % recentVoices_.size();
    }
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    // The enabled check above comes first so that a disabled source does not load the file.
    PlayOneShot(LoadClip(clipPath), volumeScale);
}

void AudioSource::PlayOneShot(int clipId, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    const int voice = PlayVoice(clipId, volume_ * volumeScale, 0);
    if (voice < 0) return;
    recentVoices_[nextRecent_] = voice;
    nextRecent_ = (nextRecent_ + 1) % recentVoices_.size();
}

void AudioSource::StopVoices() {
    Audio* audio = device();
    // Ids are cleared even without a device, so none is left to be stopped later.
    for (int& voice : recentVoices_) {
        if (voice >= 0 && audio) audio->StopVoice(voice);
        voice = -1;
    }
    if (loopVoice_ >= 0 && audio) audio->StopVoice(loopVoice_);
    loopVoice_ = -1;
}

void AudioSource::Stop() {
    StopVoices();
    // The music stream is shared by the whole device, so a source that holds no music must not
    // stop it.
    if (musicPlaying_ || musicPaused_)
        if (Audio* audio = device()) audio->StopMusic();
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioSource::OnEnable() {
    if (musicPaused_) {
        if (Audio* audio = device()) audio->SetMusicPaused(false);
        musicPaused_ = false;
        musicPlaying_ = true;
        // Returning here keeps playOnAwake from starting the resumed music over.
        return;
    }
    if (playOnAwake_) Play();
}

// One-shots are left to finish; just the loop and the music are interrupted. The loop's id is
// dropped, so only playOnAwake brings it back on enabling.
void AudioSource::OnDisable() {
    Audio* audio = device();
    if (loopVoice_ >= 0 && audio) audio->StopVoice(loopVoice_);
    loopVoice_ = -1;
    if (musicPlaying_) {
        if (audio) audio->SetMusicPaused(true);
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Deserialize(const nlohmann::json& fields, LoadContext& context) {
    Fields f(fields, context);
    f.Read("clip", clip_);
    f.Read("volume", volume_);
    f.Read("loop", loop_);
    f.Read("playOnAwake", playOnAwake_);
    f.Read("music", music_);
    f.Done();
    // Applies to loaded values only; SetVolume does not check its argument.
    if (volume_ < 0 || volume_ > 1) context.Fail("AudioSource volume must be within 0..1");
}

}  // namespace engine
