#include "engine/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/QuietStderr.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace engine {

namespace {

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

struct Voice {
    int id = -1;
    int clip = -1;
    int priority = 0;
    long startedAt = 0;
};

}  // namespace

struct SdlAudio::Impl {
    Log* log = nullptr;
    bool subsystem = false;
    bool open = false;
    std::string failure;
    std::vector<sdl::ChunkPtr> clips;
    std::map<std::filesystem::path, int> clipsByFile;
    std::array<Voice, kVoices> voices;
    int nextVoice = 1;
    long plays = 0;
    sdl::MusicPtr music;

    int FreeChannel(int priority) const;
};

int SdlAudio::Impl::FreeChannel(int priority) const {
    for (int ch = 0; ch < kVoices; ++ch)
        if (Mix_Playing(ch) == 0) return ch;
    int victim = -1;
    for (int ch = 0; ch < kVoices; ++ch) {
        const Voice& v = voices[static_cast<size_t>(ch)];
        if (v.priority > priority) continue;
        if (victim < 0) {
            victim = ch;
            continue;
        }
        const Voice& best = voices[static_cast<size_t>(victim)];
        if (v.priority < best.priority ||
            (v.priority == best.priority && v.startedAt < best.startedAt))
            victim = ch;
    }
    return victim;
}

SdlAudio::SdlAudio(Log* log, bool openDevice) : impl_(std::make_unique<Impl>()) {
    impl_->log = log;
    if (!openDevice) {
        impl_->failure = "sound switched off";
        return;
    }
    {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            impl_->failure = SDL_GetError();
        } else {
            impl_->subsystem = true;
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                impl_->failure = Mix_GetError();
            } else {
                impl_->open = true;
                Mix_AllocateChannels(kVoices);
            }
        }
    }
    if (!impl_->open) {
        if (impl_->failure.empty()) impl_->failure = "unknown reason";
        LogBackendInfo(
            log, "sound: no audio device (" + impl_->failure + "); the game goes on silently");
    }
}

SdlAudio::~SdlAudio() {
    if (impl_->open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        impl_->music.reset();
        impl_->clips.clear();
        Mix_CloseAudio();
    }
    if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::available() const { return impl_->open; }
const std::string& SdlAudio::failure() const { return impl_->failure; }

int SdlAudio::LoadClip(const std::filesystem::path& file) {
    if (!impl_->open) return -1;
    if (auto it = impl_->clipsByFile.find(file); it != impl_->clipsByFile.end()) return it->second;
    sdl::ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
    if (!chunk) {
        LogBackendError(impl_->log, "sound " + file.string() + ": " + Mix_GetError());
        return -1;
    }
    impl_->clips.push_back(std::move(chunk));
    const int id = static_cast<int>(impl_->clips.size()) - 1;
    impl_->clipsByFile.emplace(file, id);
    return id;
}

int SdlAudio::Play(int clip, float leftVolume, float rightVolume, int priority, int loop,
                   float /*rate*/) {
    if (!impl_->open || clip < 0 || clip >= static_cast<int>(impl_->clips.size())) return -1;
    const int channel = impl_->FreeChannel(priority);
    if (channel < 0) return -1;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(std::max(leftVolume, rightVolume)));
    const float loudest = std::max({leftVolume, rightVolume, 1e-6f});
    Mix_SetPanning(channel, sdl::ToByte(leftVolume / loudest), sdl::ToByte(rightVolume / loudest));
    if (Mix_PlayChannel(channel, impl_->clips[static_cast<size_t>(clip)].get(),
                        loop < 0 ? -1 : loop) < 0)
        return -1;
    Voice& voice = impl_->voices[static_cast<size_t>(channel)];
    voice = {impl_->nextVoice++, clip, priority, ++impl_->plays};
    return voice.id;
}

bool SdlAudio::VoicePlaying(int voice) const {
    if (!impl_->open || voice < 0) return false;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].id == voice) return Mix_Playing(ch) != 0;
    return false;
}

void SdlAudio::StopVoice(int voice) {
    if (!impl_->open || voice < 0) return;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].id == voice) Mix_HaltChannel(ch);
}

void SdlAudio::StopClip(int clip) {
    if (!impl_->open || clip < 0) return;
    for (int ch = 0; ch < kVoices; ++ch)
        if (impl_->voices[static_cast<size_t>(ch)].clip == clip) Mix_HaltChannel(ch);
}

void SdlAudio::StopAll() {
    if (impl_->open) Mix_HaltChannel(-1);
}

bool SdlAudio::PlayMusic(const std::filesystem::path& file, float volume, bool loop) {
    if (!impl_->open) return false;
    Mix_HaltMusic();
    impl_->music.reset(Mix_LoadMUS(file.string().c_str()));
    if (!impl_->music) {
        LogBackendError(impl_->log, "music " + file.string() + ": " + Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(MixVolume(volume));
    return Mix_PlayMusic(impl_->music.get(), loop ? -1 : 1) == 0;
}

void SdlAudio::SetMusicPaused(bool paused) {
    if (!impl_->open) return;
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
    if (impl_->open) Mix_HaltMusic();
}

}  // namespace engine
