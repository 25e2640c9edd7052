/*
 * Drives the sound player and judges it by the calls recorded in `audio`: clips played, music
 * started, voices stopped. A test gets its player either from scene JSON through
 * LoadAuthoredPlayer or from instance() with no player loaded, plays clips through the player's
 * fields, then inspects the recorded calls. Loading the scene already starts the music, so that
 * call is on record before a test plays anything.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameSoundFixture.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/sound/SoundPlayer.h"

namespace {

using tarvolin::SoundPlayer;

class SoundPlayerTest : public GameSoundTest {
protected:
    // The player as a scene places it: music and one-shot sources on named children.
    SoundPlayer& LoadAuthoredPlayer() {
        engine::ComponentRegistry registry;
        engine::RegisterAnimationComponents(registry);
        registry.Register<SoundPlayer>();
        engine::LoadContext context(registry, &resources, "Scene/Main.json");
        // BGM leaves out playOnAwake and is expected to play right after loading; Shots turns it
        // off and waits for PlaySound.
        auto node = engine::LoadNode(nlohmann::json::parse(R"({
            "name": "SoundPlayer",
            "components": [{"type": "SoundPlayer", "bgmSource": "BGM", "oneShotSource": "Shots"}],
            "children": [
              {"name": "BGM", "components": [{"type": "AudioSource", "clip": "Sounds/Music",
                                             "loop": true, "music": true, "volume": 0.5}]},
              {"name": "Shots", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})"),
                                     context);
        // The scene takes over the node, so the returned reference holds as long as the scene
        // keeps that node.
        return scene.Add(std::move(node)).RequireComponent<SoundPlayer>();
    }
};

TEST_F(SoundPlayerTest, PlaysItsClipsOnceOnTheOneShotSourceOverEachOther) {
    SoundPlayer& player = LoadAuthoredPlayer();
    // With a player in the scene, instance() has to find it instead of making a second one.
    EXPECT_EQ(&SoundPlayer::instance(), &player);
    ASSERT_NE(player.oneShotSource, nullptr);
    EXPECT_EQ(player.oneShotSource->node().name(), "Shots");
    EXPECT_EQ(player.bgmSource->node().name(), "BGM");
    player.PlaySound(player.fire, 1.0f);
    player.PlaySound(player.critical, 1.0f);
    player.PlaySound(player.conglaturaton, 0.5f);
    const auto plays = audio.CallsOf(Kind::Play);
    // Asserted rather than expected, because the lines below index three plays.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(audio.ClipFile(plays[0].clip).filename(), "Fire.wav");
    EXPECT_EQ(audio.ClipFile(plays[1].clip).filename(), "Critical.wav");
    EXPECT_EQ(audio.ClipFile(plays[2].clip).filename(), "Conglaturaton.wav");
    EXPECT_EQ(plays[0].loop, 0);
    // The volume handed to PlaySound reaches the voice: 0.5 in, 0.5 on the left channel.
    EXPECT_FLOAT_EQ(plays[2].leftVolume, 0.5f);
    EXPECT_TRUE(audio.CallsOf(Kind::StopVoice).empty());  // overlapping, nothing cut off
}

TEST_F(SoundPlayerTest, TheMusicStartsWithTheSceneAndTheSwitchSilencesBothSources) {
    SoundPlayer& player = LoadAuthoredPlayer();
    ASSERT_EQ(audio.CallsOf(Kind::PlayMusic).size(), 1u);
    EXPECT_EQ(audio.CallsOf(Kind::PlayMusic)[0].file.filename(), "Music.wav");
    EXPECT_TRUE(audio.CallsOf(Kind::PlayMusic)[0].loopMusic);
    // What the menu's switch does when sound goes off.
    player.bgmSource->SetEnabled(false);
    player.oneShotSource->SetEnabled(false);
    EXPECT_TRUE(audio.musicPaused());
    player.PlaySound(player.fire, 1.0f);
    // A clip played while its source is disabled is dropped, not queued; otherwise the count of
    // Fire plays at the end would be 2.
    EXPECT_TRUE(audio.CallsOf(Kind::Play).empty());
    player.bgmSource->SetEnabled(true);
    player.oneShotSource->SetEnabled(true);
    EXPECT_FALSE(audio.musicPaused());
    player.PlaySound(player.fire, 1.0f);
    EXPECT_EQ(PlaysOf("Fire"), 1);
}

TEST_F(SoundPlayerTest, AMissingClipIsNamedAndTheRestStillPlays) {
    // Removed before the player is loaded, so the clip is missing whenever it gets resolved.
    std::filesystem::remove(assets / "Sounds/Critical.wav");
    SoundPlayer& player = LoadAuthoredPlayer();
    player.PlaySound(player.critical, 1.0f);
    player.PlaySound(player.fire, 1.0f);
    EXPECT_EQ(PlaysOf("Fire"), 1);
    EXPECT_EQ(audio.CallsOf(Kind::Play).size(), 1u);
    // One line for two PlaySound calls: the missing clip is reported once and the good one adds
    // nothing.
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].text.find("Sounds/Critical"), std::string::npos)
        << log.captured()[0].text;
}

TEST_F(SoundPlayerTest, APlayerMadeByCodeHasSilentSourcesOfItsOwn) {
    SoundPlayer& player = SoundPlayer::instance();
    ASSERT_NE(player.bgmSource, nullptr);
    ASSERT_NE(player.oneShotSource, nullptr);
    EXPECT_EQ(player.bgmSource->node().parent(), &player.node());
    EXPECT_TRUE(audio.CallsOf(Kind::PlayMusic).empty());
    player.PlaySound(player.fire, 1.0f);
    EXPECT_EQ(PlaysOf("Fire"), 1);
}

}  // namespace
