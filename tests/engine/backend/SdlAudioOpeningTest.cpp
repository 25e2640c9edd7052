#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <memory>

#include "SilentWav.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/platform/Log.h"
#include "support/TempFolder.h"

namespace {

using Opening = engine::SdlAudio::Opening;

struct SdlAudioOpeningTest : ::testing::Test {
    TempFolder folder;
    engine::Log log{engine::Log::Options{.file = {}, .toStderr = false, .capture = true}};
    void SetUp() override {
        WriteWav(folder / "tap.wav", 0.5);
        WriteWav(folder / "music.wav", 0.5);
    }
};

// What the game asks for at start, before the device has opened: its clips are registered,
// the music is asked for and paused and resumed, an effect is played.
TEST_F(SdlAudioOpeningTest, WhatIsAskedBeforeTheDeviceOpensTakesEffectWhenItOpens) {
    // The driver has to be chosen before the constructor runs, since opening may begin there; the
    // last argument overwrites a value left by an earlier test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio(&log, true, Opening::InBackground);
    const int clip = audio.LoadClip(folder / "tap.wav");
    ASSERT_GE(clip, 0);
    EXPECT_EQ(audio.LoadClip(folder / "tap.wav"), clip);
    const int missing = audio.LoadClip(folder / "missing.wav");
    EXPECT_TRUE(audio.PlayMusic(folder / "music.wav", 1, true));
    audio.SetMusicPaused(true);
    audio.SetMusicPaused(false);
    const bool wasOpen = audio.available();
    const int early = audio.Play(clip, 1, 1, 1, 0, 1);

    audio.WaitUntilOpened();
    if (!audio.available()) GTEST_SKIP() << "the dummy audio driver did not open";
    if (!wasOpen) {
        EXPECT_EQ(early, -1) << "an effect before the device opened is dropped";
    }
    EXPECT_TRUE(audio.MusicPlaying()) << "the music asked for at start is not lost";
    const int voice = audio.Play(clip, 1, 1, 1, -1, 1);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio.VoicePlaying(voice));
    // The id given for the missing file is not checked where it is returned; what counts is that
    // playing it gives -1 even with the device open.
    EXPECT_EQ(audio.Play(missing, 1, 1, 1, 0, 1), -1);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].text.find("missing.wav"), std::string::npos)
        << log.captured()[0].text;
}

TEST_F(SdlAudioOpeningTest, MusicStoppedOrPausedBeforeTheDeviceOpensStaysSo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "paused");
        engine::SdlAudio audio(&log, true, Opening::InBackground);
        audio.PlayMusic(folder / "music.wav", 1, true);
        if (stop)
            audio.StopMusic();
        else
            audio.SetMusicPaused(true);
        audio.WaitUntilOpened();
        if (!audio.available()) GTEST_SKIP() << "the dummy audio driver did not open";
        EXPECT_FALSE(audio.MusicPlaying());
        // Only the paused round goes on from here, as stopped music has nothing to resume.
        if (!stop) {
            audio.SetMusicPaused(false);
            EXPECT_TRUE(audio.MusicPlaying()) << "the paused music resumes";
        }
    }
}

// A page hidden while the device still opens: the device opens held, and lets go when asked,
// with the game's own music pause left as it was.
TEST_F(SdlAudioOpeningTest, ADeviceHeldBeforeItOpensOpensHeldAndLetsGoWhenAsked) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio(&log, true, Opening::InBackground);
    const int clip = audio.LoadClip(folder / "tap.wav");
    audio.PlayMusic(folder / "music.wav", 1, true);
    audio.SetDevicePaused(true);
    audio.WaitUntilOpened();
    if (!audio.available()) GTEST_SKIP() << "the dummy audio driver did not open";
    EXPECT_FALSE(audio.MusicPlaying()) << "held as it opened";
    EXPECT_EQ(audio.Play(clip, 1, 1, 1, 0, 1), -1) << "an effect while held is dropped";
    audio.SetDevicePaused(false);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_GE(audio.Play(clip, 1, 1, 1, -1, 1), 0) << "effects play again once let go";

    audio.SetDevicePaused(true);
    EXPECT_FALSE(audio.MusicPlaying());
    audio.SetMusicPaused(true);
    audio.SetMusicPaused(false);
    EXPECT_FALSE(audio.MusicPlaying()) << "the game's resume does not undo the hold";
    audio.SetMusicPaused(true);
    audio.SetDevicePaused(false);
    EXPECT_FALSE(audio.MusicPlaying()) << "the game's own pause outlasts the hold";
    audio.SetMusicPaused(false);
    EXPECT_TRUE(audio.MusicPlaying());
}

TEST_F(SdlAudioOpeningTest, ADeviceThatFailsToOpenInTheBackgroundLeavesTheGameSilent) {
    // SDL has no driver of this name, so opening fails on any machine, with or without sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SdlAudio audio(&log, true, Opening::InBackground);
    const int clip = audio.LoadClip(folder / "tap.wav");
    audio.PlayMusic(folder / "music.wav", 1, true);
    audio.WaitUntilOpened();
    EXPECT_FALSE(audio.available());
    EXPECT_FALSE(audio.failure().empty());
    EXPECT_EQ(audio.Play(clip, 1, 1, 1, 0, 1), -1);
    EXPECT_FALSE(audio.MusicPlaying());
    // This file was never loaded as a clip, so the call is a first load after the failure; it must
    // give -1 without logging a second message.
    EXPECT_EQ(audio.LoadClip(folder / "music.wav"), -1);
    ASSERT_EQ(log.captured().size(), 1u) << "said once";
    EXPECT_NE(log.captured()[0].text.find("no audio device"), std::string::npos);
}

}  // namespace
