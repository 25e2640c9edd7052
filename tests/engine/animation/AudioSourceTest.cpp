/*
 * Drives AudioSource against a RecordingAudio, which keeps a list of the calls it receives, and
 * checks that list instead of any sound. A source finds the device, the clip files and the log
 * through the scene's Runtime. Ordinary clips go out as Play and StopVoice calls, while a source
 * marked as music uses the separate PlayMusic, pause and resume path. The last test needs no
 * device or scene: it reads the fields from JSON and clones the node.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempFolder.h"

namespace {

using Kind = engine::RecordingAudio::Kind;

// Sets up one active Speaker node without a source. The runtime pointers are filled in before any
// test attaches a source, since a source may play as soon as it is enabled.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        std::filesystem::create_directories(assets / "Sounds");
        // The files hold just the letters RIFF: the tests depend on their names and presence, not
        // on sound data.
        for (const char* name : {"Fire.wav", "Music.wav", "Hum.wav"})
            assets.Write(std::string("Sounds/") + name, "RIFF");
        runtime.resources = &resources;
        runtime.audio = &audio;
        runtime.log = &log;
    }
    // Sets the clip and playOnAwake before attaching, so that anything attaching starts already
    // sees them. The node takes ownership and the returned reference points to its component.
    engine::AudioSource& MakeSource(const char* clip, bool playOnAwake = false) {
        auto source = std::make_unique<engine::AudioSource>();
        source->SetClip(clip);
        source->SetPlayOnAwake(playOnAwake);
        return static_cast<engine::AudioSource&>(node.AttachComponent(std::move(source)));
    }
    // Counts from the start of the test, so later expectations include earlier calls.
    size_t Count(Kind kind) const { return audio.CallsOf(kind).size(); }

    TempFolder assets;
    engine::Resources resources{{assets.path()}};
    engine::RecordingAudio audio;
    // Captures messages so a test can read them and keeps them off stderr.
    engine::Log log{engine::Log::Options{.toStderr = false, .capture = true}};
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    engine::Node& node = scene.root().CreateChild("Speaker");
};

TEST_F(AudioSourceTest, OneShotsPlayAtTheSourceVolumeTimesTheScaleAndLoadOnce) {
    auto& source = MakeSource("");
    source.SetVolume(0.5f);
    source.PlayOneShot("Sounds/Fire", 0.5f);
    source.PlayOneShot("Sounds/Fire", 1.0f);
    const auto plays = audio.CallsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(audio.ClipFile(plays[0].clip).filename(), "Fire.wav");
    // Source volume times scale: 0.5 * 0.5 = 0.25 here, and 0.5 * 1.0 = 0.5 for the second shot.
    EXPECT_FLOAT_EQ(plays[0].leftVolume, 0.25f);
    EXPECT_FLOAT_EQ(plays[0].rightVolume, 0.25f);
    EXPECT_EQ(plays[0].loop, 0);
    EXPECT_FLOAT_EQ(plays[1].leftVolume, 0.5f);
    // Two shots of the same file load it once; the second reuses the loaded clip.
    EXPECT_EQ(Count(Kind::LoadClip), 1u);
}

TEST_F(AudioSourceTest, ADisabledOrHiddenSourcePlaysNothing) {
    auto& source = MakeSource("Sounds/Fire");
    source.SetEnabled(false);
    source.PlayOneShot("Sounds/Fire");
    source.Play();
    source.SetEnabled(true);
    node.SetActive(false);
    source.PlayOneShot("Sounds/Fire");
    source.Play();
    EXPECT_EQ(Count(Kind::Play), 0u);
    node.SetActive(true);
    source.PlayOneShot("Sounds/Fire");
    // Exactly one: the calls made while disabled or hidden were dropped, not saved up for later.
    EXPECT_EQ(Count(Kind::Play), 1u);
}

TEST_F(AudioSourceTest, ALoopingVoiceStopsWhenDisabledAndStartsAgainOnEnable) {
    auto& source = MakeSource("Sounds/Hum");
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    // The source is already enabled when playOnAwake is set, so it takes an off and on cycle to
    // trigger it.
    source.SetEnabled(false);
    source.SetEnabled(true);  // playOnAwake plays on every enable
    ASSERT_EQ(Count(Kind::Play), 1u);
    const auto play = audio.CallsOf(Kind::Play)[0];
    EXPECT_EQ(play.loop, -1);
    EXPECT_TRUE(source.isPlaying());
    source.SetEnabled(false);
    ASSERT_EQ(Count(Kind::StopVoice), 1u);
    // The voice stopped must be the one that Play handed out, or some other sound would be cut
    // off.
    EXPECT_EQ(audio.CallsOf(Kind::StopVoice)[0].voice, play.voice);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);
    EXPECT_EQ(Count(Kind::Play), 2u);
}

// Hiding the node pauses music where a looping voice would be stopped, so the track keeps its
// place.
TEST_F(AudioSourceTest, MusicPausesWhenDisabledAndResumesWhenEnabled) {
    auto& source = MakeSource("Sounds/Music");
    source.SetMusic(true);
    source.SetLoop(true);
    source.SetVolume(0.7f);
    source.Play();
    ASSERT_EQ(Count(Kind::PlayMusic), 1u);
    EXPECT_EQ(audio.CallsOf(Kind::PlayMusic)[0].file.filename(), "Music.wav");
    EXPECT_TRUE(audio.CallsOf(Kind::PlayMusic)[0].loopMusic);
    EXPECT_FLOAT_EQ(audio.CallsOf(Kind::PlayMusic)[0].volume, 0.7f);
    node.SetActive(false);
    EXPECT_TRUE(audio.musicPaused());
    node.SetActive(true);
    EXPECT_FALSE(audio.musicPaused());
    EXPECT_EQ(Count(Kind::PlayMusic), 1u);  // resumed, not restarted
    source.Stop();
    EXPECT_FALSE(audio.musicPlaying());
}

// The source remembers the voices of its one-shots, stops each of them, then forgets them, which
// is why a second Stop sends nothing.
TEST_F(AudioSourceTest, StopEndsTheOneShotsOfThisSource) {
    auto& source = MakeSource("");
    source.PlayOneShot("Sounds/Fire");
    source.PlayOneShot("Sounds/Fire");
    source.Stop();
    EXPECT_EQ(Count(Kind::StopVoice), 2u);
    source.Stop();
    EXPECT_EQ(Count(Kind::StopVoice), 2u);  // nothing left to stop
}

TEST_F(AudioSourceTest, AMissingFileIsNamedOnceAndStaysSilent) {
    auto& source = MakeSource("");
    source.PlayOneShot("Sounds/Nope");
    source.PlayOneShot("Sounds/Nope");
    EXPECT_EQ(Count(Kind::Play), 0u);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_EQ(log.captured()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.captured()[0].text.find("Sounds/Nope.wav"), std::string::npos)
        << log.captured()[0].text;
    // A different failure: this file exists but the device refuses to load it. The source must
    // stay silent here as well.
    audio.FailLoading(assets / "Sounds/Hum.wav");
    source.PlayOneShot("Sounds/Hum");
    EXPECT_EQ(Count(Kind::Play), 0u);
}

TEST_F(AudioSourceTest, NoDeviceMeansSilence) {
    // Cleared before the source is made, so playOnAwake meets the missing device too. The recorder
    // still exists and would show any call that reached it.
    runtime.audio = nullptr;
    auto& source = MakeSource("Sounds/Fire", true);
    source.PlayOneShot("Sounds/Fire");
    source.Play();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(AudioSourceFields, AreReadFromSceneFilesAndCheckedAndCopied) {
    engine::ComponentRegistry registry;
    engine::RegisterAnimationComponents(registry);
    // No resources are given: the clip is only a name at this stage and its file is not needed to
    // load the node.
    engine::LoadContext context(registry, nullptr, "Scene/Main.json");
    auto node = engine::LoadNode(nlohmann::json::parse(R"({"components": [{"type": "AudioSource",
        "clip": "Sounds/Music", "volume": 0.4, "loop": true, "playOnAwake": false, "music": true}]})"),
                                 context);
    auto* source = node->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    auto copy = node->Clone();
    // The same checks run on the loaded source and its clone, so a field left out of copying is
    // caught.
    for (auto* s : {source, copy->GetComponent<engine::AudioSource>()}) {
        EXPECT_EQ(s->clip(), "Sounds/Music");
        EXPECT_FLOAT_EQ(s->volume(), 0.4f);
        EXPECT_TRUE(s->loop());
        EXPECT_FALSE(s->playOnAwake());
        EXPECT_TRUE(s->music());
    }
    // A volume of 2 is out of range and is refused while loading, not clamped.
    EXPECT_THROW(engine::LoadNode(nlohmann::json::parse(
                                      R"({"components": [{"type": "AudioSource", "volume": 2}]})"),
                                  context),
                 engine::SceneError);
}

}  // namespace
