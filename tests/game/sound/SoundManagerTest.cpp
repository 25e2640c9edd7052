/*
 * Tests SoundManager against a recording audio device, so each check reads the calls the device
 * received. The first call of instance() builds the manager from the runtime as it stands then,
 * which is why tests change files, device or platform before it. On the device path the manager
 * loads its clips at once and plays them by id. In the development environment it loads one clip
 * per frame and plays through an AudioSource. PlayBlockDamageSound adds a throttle, held in
 * nowPlaying, that opens again as the scene's fixed steps pass.
 */
#include <gtest/gtest.h>

#include "GameSoundFixture.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Platform.h"
#include "game/sound/SoundManager.h"

namespace {

using tarvolin::SoundManager;
using tarvolin::SoundNames;

class SoundManagerTest : public GameSoundTest {};

TEST_F(SoundManagerTest, RegistersTheSevenFilesInOrderAndPlaysEachById) {
    SoundManager& manager = SoundManager::instance();
    EXPECT_FALSE(manager.developmentPath());
    EXPECT_EQ(manager.androidAudioManger, &audio);
    const auto loads = audio.CallsOf(Kind::LoadClip);
    // The fixture writes more sound files than kSoundNameTexts lists, so this also shows that the
    // manager loads nothing beyond its own list.
    ASSERT_EQ(loads.size(), 7u);
    // A SoundNames value, its text in kSoundNameTexts and its slot in soundIds share one index, so
    // reordering one of them means reordering the others.
    for (int i = 0; i < tarvolin::kSoundCount; ++i) {
        const auto name = std::string(tarvolin::kSoundNameTexts[static_cast<size_t>(i)]);
        EXPECT_EQ(loads[static_cast<size_t>(i)].file, assets / "Sounds" / (name + ".wav"));
        EXPECT_EQ(manager.soundIds[static_cast<size_t>(i)], loads[static_cast<size_t>(i)].clip);
    }
    for (int i = 0; i < tarvolin::kSoundCount; ++i) {
        audio.ClearCalls();
        manager.PlaySound(static_cast<SoundNames>(i), 0.6f);
        const auto plays = audio.CallsOf(Kind::Play);
        ASSERT_EQ(plays.size(), 1u) << i;
        EXPECT_EQ(plays[0].clip, manager.soundIds[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(plays[0].leftVolume, 0.6f);
        EXPECT_FLOAT_EQ(plays[0].rightVolume, 0.6f);
        EXPECT_EQ(plays[0].priority, 1);
        EXPECT_EQ(plays[0].loop, 0);
        EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
    }
    audio.ClearCalls();
    manager.PlaySound(SoundNames::None, 1.0f);
    // None stands for no file, so the device must receive no call of any kind, not merely no play.
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(SoundManagerTest, ButtonAtFullVolumePlaysTheButtonFileOnce) {
    SoundManager::instance().PlaySound(SoundNames::Button, 1.0f);
    const auto plays = audio.CallsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(audio.ClipFile(plays[0].clip).filename(), "Button.wav");
    EXPECT_EQ(plays[0].leftVolume, 1.0f);
    EXPECT_EQ(plays[0].rightVolume, 1.0f);
}

TEST_F(SoundManagerTest, NoSoundDropsEffectsButNotStops) {
    SoundManager& manager = SoundManager::instance();
    manager.noSound = true;
    manager.PlaySound(SoundNames::CoinAdd, 1.0f);
    manager.PlayBlockDamageSound(SoundNames::CoinAdd, 1.0f);
    EXPECT_TRUE(audio.CallsOf(Kind::Play).empty());
    // A dropped effect must not start the throttle, or the first block sound after turning sound
    // back on could be swallowed.
    EXPECT_FALSE(manager.nowPlaying);
    // Stops still go through, because a clip started before the sound was turned off may still be
    // heard.
    manager.StopSound(SoundNames::CoinAdd);
    ASSERT_EQ(audio.CallsOf(Kind::StopClip).size(), 1u);
    EXPECT_EQ(audio.CallsOf(Kind::StopClip)[0].clip, ClipOf("CoinAdd"));
    manager.noSound = false;
    manager.PlaySound(SoundNames::CoinAdd, 1.0f);
    EXPECT_EQ(PlaysOf("CoinAdd"), 1);
}

TEST_F(SoundManagerTest, BlockDamageSoundIsThrottledForTwoFixedSteps) {
    SoundManager& manager = SoundManager::instance();
    // Puts the clock halfway between two fixed steps, so that no case begins right on a boundary.
    Frame(0.01f);
    struct Case {
        float wait;    // scene time between the first call and the second
        int expected;  // plays of the pair
    };
    // Fixed steps fall every 0.02 s; a call at t waits for the second boundary after t.
    const Case cases[] = {{0.0f, 1}, {0.015f, 1}, {0.025f, 1}, {0.035f, 2}, {0.1f, 2}};
    for (const auto& c : cases) {
        // Ten frames of 0.02 s span ten fixed steps, far more than the throttle needs, and leave
        // the clock's distance from the last boundary as it was.
        Frames(10, 0.02f);  // let any throttle from before run out
        ASSERT_FALSE(manager.nowPlaying);
        // The recorder keeps its calls across cases, so only the difference counts.
        const int before = PlaysOf("GameOver");
        manager.PlayBlockDamageSound(SoundNames::GameOver, 1.0f);
        // From 0.01 s past a boundary the next two are 0.01 and 0.03 away: a wait of 0.015 passes
        // one and stays throttled, 0.035 passes both and plays again. The 0.015 case leaves the
        // clock 0.005 past a boundary, so for 0.025 they are 0.015 and 0.035 away and only one
        // passes. A wait of 0 runs no frame at all.
        if (c.wait > 0) Frame(c.wait);
        manager.PlayBlockDamageSound(SoundNames::GameOver, 1.0f);
        EXPECT_EQ(PlaysOf("GameOver") - before, c.expected) << "wait " << c.wait;
    }
}

TEST_F(SoundManagerTest, TwoCallsInOneFramePlayOnce) {
    SoundManager& manager = SoundManager::instance();
    Frame();
    manager.PlayBlockDamageSound(SoundNames::CardDestroy, 1.0f);
    manager.PlayBlockDamageSound(SoundNames::CardDestroy, 1.0f);
    EXPECT_EQ(PlaysOf("CardDestroy"), 1);
    EXPECT_TRUE(manager.nowPlaying);
    // Three frames of 1/40 s make 0.075 s, which holds at least three fixed steps of 0.02 s, one
    // more than the throttle needs.
    Frames(3);
    EXPECT_FALSE(manager.nowPlaying);
    manager.PlayBlockDamageSound(SoundNames::CardDestroy, 1.0f);
    EXPECT_EQ(PlaysOf("CardDestroy"), 2);
}

TEST_F(SoundManagerTest, AMissingFileIsNamedAndOnlyThatEffectIsSilent) {
    // The file has to go before instance() is called, since the manager loads its clips as it is
    // built.
    std::filesystem::remove(assets / "Sounds/Home.wav");
    SoundManager& manager = SoundManager::instance();
    // An id of -1 marks an effect without a clip. Playing or stopping it reaches no device call,
    // while the other slots keep working.
    EXPECT_EQ(manager.soundIds[static_cast<size_t>(SoundNames::Home)], -1);
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].text.find("Sounds/Home.wav"), std::string::npos)
        << log.captured()[0].text;
    manager.PlaySound(SoundNames::Home, 1.0f);
    manager.StopSound(SoundNames::Home);
    EXPECT_TRUE(audio.CallsOf(Kind::Play).empty());
    EXPECT_TRUE(audio.CallsOf(Kind::StopClip).empty());
    manager.PlaySound(SoundNames::Button, 1.0f);
    EXPECT_EQ(PlaysOf("Button"), 1);
}

TEST_F(SoundManagerTest, WithoutADeviceEverythingIsSilent) {
    // Cleared before the manager exists, so it is built without a device and each call has to cope
    // with that.
    runtime.audio = nullptr;
    SoundManager& manager = SoundManager::instance();
    manager.PlaySound(SoundNames::Button, 1.0f);
    manager.PlayBlockDamageSound(SoundNames::Button, 1.0f);
    manager.StopSound(SoundNames::Button);
    EXPECT_TRUE(audio.calls().empty());
}

// The same fixture with a platform that reports the development environment, which turns
// SoundManager to its AudioSource path.
class DevelopmentSoundManagerTest : public GameSoundTest {
protected:
    // Members are built before the constructor body runs, so the pointer already names a finished
    // platform, and it is in place before a test first asks for the manager.
    DevelopmentSoundManagerTest() { runtime.platform = &platform; }
    engine::Platform platform{engine::Platform::Options{.developmentEnvironment = true}};
};

TEST_F(DevelopmentSoundManagerTest, LoadsOneFilePerFrameAndPlaysThroughItsAudioSource) {
    SoundManager& manager = SoundManager::instance();
    ASSERT_TRUE(manager.developmentPath());
    ASSERT_NE(manager.audioSource, nullptr);
    EXPECT_EQ(manager.node().GetComponent<engine::AudioSource>(), manager.audioSource);
    EXPECT_EQ(manager.androidAudioManger, nullptr);
    // Asked for before its file has arrived, an effect plays nothing.
    manager.PlaySound(SoundNames::Button, 1.0f);
    EXPECT_TRUE(audio.CallsOf(Kind::Play).empty());
    // Each turn checks one slot before and after a single frame. Slot 0 is -1, gets its clip in
    // the first frame, and slot 1 is still -1 until the second, so neither a skipped frame nor two
    // loads in one would pass.
    for (int i = 0; i < tarvolin::kSoundCount; ++i) {
        EXPECT_EQ(manager.soundClips[static_cast<size_t>(i)], -1) << i;
        Frame();
        EXPECT_EQ(manager.soundClips[static_cast<size_t>(i)],
                  ClipOf(std::string(tarvolin::kSoundNameTexts[static_cast<size_t>(i)])))
            << i;
        if (i + 1 < tarvolin::kSoundCount) {
            EXPECT_EQ(manager.soundClips[static_cast<size_t>(i + 1)], -1) << i;
        }
    }
    manager.PlaySound(SoundNames::NewScore, 0.5f);
    const auto plays = audio.CallsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, ClipOf("NewScore"));
    EXPECT_FLOAT_EQ(plays[0].leftVolume, 0.5f);
    // Button was never heard here, yet the voice that stops is NewScore's. On this path the name
    // does not choose what is stopped, unlike the StopClip call on the device.
    manager.StopSound(SoundNames::Button);  // stops everything on the source
    ASSERT_EQ(audio.CallsOf(Kind::StopVoice).size(), 1u);
    EXPECT_EQ(audio.CallsOf(Kind::StopVoice)[0].voice, plays[0].voice);
}

}  // namespace
