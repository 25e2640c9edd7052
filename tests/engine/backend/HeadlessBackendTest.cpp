/*
 * Runs the application on the headless backend and checks that time, scripted input, quitting and
 * drawing follow its fake clock exactly. The fixture joins a scene, the backend and a probe; a
 * test schedules input first, calls Run, and then reads the probe or the backend. The last tests
 * use the recording audio alone, with and without a device, and check both the ids it returns and
 * its list of calls.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessBackend.h"

using engine::HeadlessBackend;
using engine::Key;
using engine::RecordingAudio;

namespace {

// Notes the frame numbers on which Escape went down and the elapsed times it was given.
struct FrameProbe : engine::Behaviour<FrameProbe> {
    static constexpr const char* kTypeName = "FrameProbe";
    std::vector<long> escapeFrames;
    std::vector<float> deltas;
    void Update(float dt) override {
        deltas.push_back(dt);
        if (runtime().input.GetKeyDown(Key::Escape))
            escapeFrames.push_back(runtime().time.frameCount);
    }
};

struct HeadlessRun : ::testing::Test {
    SceneFixture f;
    HeadlessBackend backend{{.recordDrawing = true}};
    FrameProbe* probe = nullptr;

    void SetUp() override {
        f.runtime.time.targetFrameRate = 40;
        f.runtime.audio = &backend.audio();
        probe = &f.scene.root().CreateChild("Probe").AddComponent<FrameProbe>();
    }
    long Run(long frames) {
        engine::Application app(backend, f.runtime, f.scene);
        return app.Run({.maxFrames = frames, .screenshot = {}});
    }
};

TEST_F(HeadlessRun, FramesRunOnTheFakeClockAtTheTargetRate) {
    EXPECT_EQ(Run(120), 120);
    EXPECT_EQ(f.runtime.time.frameCount, 120);
    // There is a wait between two frames but none after the last, so 120 frames make 119 waits of
    // 0.025 s, or 2.975 s.
    EXPECT_NEAR(backend.clock().Seconds(), 119 / 40.0, 1e-9) << "the clock moves only by the waits";
    ASSERT_EQ(probe->deltas.size(), 120u);
    for (float dt : probe->deltas) EXPECT_NEAR(dt, 0.025f, 1e-6);
    EXPECT_EQ(backend.framesPresented(), 120);
}

TEST_F(HeadlessRun, ScriptedInputArrivesOnTheFirstFrameAtOrAfterItsTime) {
    // Frame 21 polls at 0.5 s and frame 22 at 0.525 s, so input due at 0.51 s arrives on frame 22.
    // Escape is still held from frame 1 by then, and the second press must count as a new
    // key-down. Entries with equal times run in the order they were scheduled, while the 0.0 entry
    // runs first although it was added last.
    backend.Schedule(0.51, [](engine::Input& in) { in.PressKey(Key::Escape); });
    backend.Schedule(0.51, [](engine::Input& in) { in.ReleaseKey(Key::Escape); });
    backend.Schedule(0.0, [](engine::Input& in) { in.PressKey(Key::Escape); });
    Run(40);
    // Frame n (counted from 1) polls its input at (n - 1) / 40 seconds.
    EXPECT_EQ(probe->escapeFrames, (std::vector<long>{1, 22}));
    EXPECT_FALSE(f.runtime.input.GetKey(Key::Escape)) << "the release ran after the press";
}

TEST_F(HeadlessRun, AQuitRequestEndsTheRunAtTheNextPoll) {
    // Frame 11 polls at 0.25 s, before the request is due, and still runs. The poll at 0.275 s
    // finds it and ends the run.
    backend.Schedule(0.2625, [this](engine::Input&) { backend.RequestQuit(); });
    EXPECT_EQ(Run(1000), 11) << "frame 12 would poll at 0.275 s";
    EXPECT_FALSE(backend.PollEvents(f.runtime.input));
}

TEST_F(HeadlessRun, TheRecordingRendererKeepsTheLastFrameOnly) {
    f.Add(R"({"name": "Box", "size": [4, 4], "components": [{"type": "Image"}]})");
    Run(3);
    ASSERT_NE(backend.recordingRenderer(), nullptr);
    // Three frames draw the one image three times; a count of 1 shows that earlier frames were
    // dropped.
    EXPECT_EQ(backend.recordingRenderer()->draws().size(), 1u);
    EXPECT_EQ(HeadlessBackend().renderer(), nullptr) << "drawing is skipped unless asked for";
    EXPECT_FALSE(backend.SaveScreenshot("unused.png")) << "there is no picture to save";
}

TEST_F(HeadlessRun, KeepAwakeFollowsTheSleepSetting) {
    f.runtime.time.sleepTimeout = -1;
    Run(2);
    EXPECT_TRUE(backend.keepAwake());
}

TEST(RecordingAudioTest, RecordsCallsAndGivesIdsLikeADevice) {
    RecordingAudio audio;
    const int fire = audio.LoadClip("Sounds/Fire.wav");
    const int hit = audio.LoadClip("Sounds/Hit.wav");
    EXPECT_EQ(audio.LoadClip("Sounds/Fire.wav"), fire) << "a file is loaded once";
    EXPECT_NE(fire, hit);
    audio.FailLoading("Sounds/Missing.wav");
    EXPECT_EQ(audio.LoadClip("Sounds/Missing.wav"), -1);

    const int v1 = audio.Play(fire, 1, 0.5f, 1, 0, 1);
    const int v2 = audio.Play(fire, 1, 1, 1, -1, 1.5f);
    EXPECT_NE(v1, v2);
    EXPECT_EQ(audio.Play(42, 1, 1, 1, 0, 1), -1) << "an unknown clip plays nothing";
    audio.StopVoice(v2);
    audio.StopClip(hit);
    EXPECT_EQ(audio.PlayCount(fire), 2);
    EXPECT_EQ(audio.ClipFile(hit), "Sounds/Hit.wav");

    const auto plays = audio.CallsOf(RecordingAudio::Kind::Play);
    // The list holds the refused Play of clip 42 as well, which is why it has three entries while
    // PlayCount(fire) is 2.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].loop, -1);
    EXPECT_FLOAT_EQ(plays[1].rate, 1.5f);
    EXPECT_FLOAT_EQ(plays[0].rightVolume, 0.5f);
    EXPECT_EQ(audio.CallsOf(RecordingAudio::Kind::StopVoice).at(0).voice, v2);
    EXPECT_EQ(audio.calls().back().kind, RecordingAudio::Kind::StopClip);

    EXPECT_TRUE(audio.PlayMusic("Sounds/Bgm.wav", 0.8f, true));
    audio.SetMusicPaused(true);
    EXPECT_TRUE(audio.musicPaused());
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
}

TEST(RecordingAudioTest, WithoutADeviceEverythingIsASilentNoOp) {
    RecordingAudio audio(false);
    EXPECT_FALSE(audio.available());
    const int clip = audio.LoadClip("Sounds/Fire.wav");
    EXPECT_EQ(clip, -1);
    EXPECT_EQ(audio.Play(clip, 1, 1, 1, 0, 1), -1);
    EXPECT_FALSE(audio.PlayMusic("Sounds/Bgm.wav", 1, true));
    // The three are LoadClip, Play and PlayMusic; asking available() is not recorded.
    EXPECT_EQ(audio.calls().size(), 3u) << "the calls are still recorded";
}

}  // namespace
