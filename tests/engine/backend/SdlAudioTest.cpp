/*
 * Checks SdlAudio constructed without the background option: first with a driver that cannot open,
 * then with SDL's dummy driver, where clips and voices work as usual. Both fixtures share a
 * temporary folder and a log that captures messages, so reports can be counted. DummyDevice also
 * selects the driver and opens the audio in SetUp, and skips its tests when that fails.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>

#include "SilentWav.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/platform/Log.h"
#include "support/TempFolder.h"

namespace {

struct SdlAudioTest : ::testing::Test {
    TempFolder folder;
    engine::Log log{engine::Log::Options{.file = {}, .toStderr = false, .capture = true}};
};

TEST_F(SdlAudioTest, WithoutADeviceTheGameGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WriteWav(folder / "fire.wav", 0.1);
    engine::SdlAudio audio(&log);
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.failure().empty());
    const int clip = audio.LoadClip(folder / "fire.wav");
    EXPECT_EQ(clip, -1);
    // No clip was loaded, so 0 is an id that was never given out; playing it has to be refused
    // with -1.
    EXPECT_EQ(audio.Play(0, 1, 1, 1, 0, 1), -1);
    EXPECT_FALSE(audio.PlayMusic(folder / "fire.wav", 1, true));
    // Stopping when nothing has ever played must be harmless, and the count below shows that it
    // logs nothing either.
    audio.StopAll();
    audio.StopMusic();
    ASSERT_EQ(log.captured().size(), 1u) << "said once";
    EXPECT_NE(log.captured()[0].text.find("no audio device"), std::string::npos)
        << log.captured()[0].text;
}

// The dummy driver mixes in real time into nothing, which is all these checks need.
struct DummyDevice : SdlAudioTest {
    // A pointer, because construction has to wait until SetUp has set the driver. As a member of
    // the derived fixture it is destroyed before the log whose address it was given.
    std::unique_ptr<engine::SdlAudio> audio;
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<engine::SdlAudio>(&log);
        if (!audio->available())
            GTEST_SKIP() << "the dummy audio driver did not open: " << audio->failure();
    }
};

TEST_F(DummyDevice, ClipsLoadOnceAndAMissingFileIsNamed) {
    WriteWav(folder / "hit.wav", 0.1);
    const int hit = audio->LoadClip(folder / "hit.wav");
    EXPECT_GE(hit, 0);
    EXPECT_EQ(audio->LoadClip(folder / "hit.wav"), hit);
    EXPECT_EQ(audio->LoadClip(folder / "missing.wav"), -1);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].text.find((folder / "missing.wav").string()), std::string::npos);
}

TEST_F(DummyDevice, WhenEveryVoiceIsBusyTheOldestOfTheLowestPriorityGivesWay) {
    WriteWav(folder / "loop.wav", 0.5);
    const int clip = audio->LoadClip(folder / "loop.wav");
    ASSERT_GE(clip, 0);
    std::vector<int> voices;
    // Fills every voice: voices[0] at priority 2 and the rest at priority 1, so voices[1] is the
    // oldest of the lowest priority.
    for (int i = 0; i < engine::SdlAudio::kVoices; ++i)
        voices.push_back(audio->Play(clip, 1, 1, i == 0 ? 2 : 1, -1, 1));
    for (int v : voices) EXPECT_TRUE(audio->VoicePlaying(v));
    EXPECT_EQ(audio->Play(clip, 1, 1, 0, -1, 1), -1)
        << "nothing of a priority as low as 0 is playing";
    const int newer = audio->Play(clip, 1, 1, 1, -1, 1);
    ASSERT_GE(newer, 0);
    EXPECT_TRUE(audio->VoicePlaying(voices[0])) << "the priority 2 voice is kept";
    EXPECT_FALSE(audio->VoicePlaying(voices[1])) << "the oldest priority 1 voice gave way";
    EXPECT_TRUE(audio->VoicePlaying(newer));
    audio->StopVoice(voices[1]);  // a voice already replaced: must not stop the new sound
    EXPECT_TRUE(audio->VoicePlaying(newer));
    // Stopping the clip ends all its voices whatever their priority, including the one that took
    // over from voices[1].
    audio->StopClip(clip);
    for (int v : voices) EXPECT_FALSE(audio->VoicePlaying(v));
    EXPECT_FALSE(audio->VoicePlaying(newer));
}

}  // namespace
