/*
 * Plays the game at two levels. The fixture's tests run it in process through the harness, tapping
 * and advancing frames of 0.025 s, then compare the player's record with the texts on the canvas.
 * The last test starts the built program on a virtual display and, once it has exited, judges it
 * by what it left behind: the saved records and a screenshot.
 */
#include <gtest/gtest.h>

#include <string>

#include "E2eSupport.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/components/Text.h"
#include "support/TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/DataManager.h"
#include "game/state/RecordStore.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::BigInteger;
using tarvolintest::GameHarness;

constexpr engine::Vec2 kOpenField{360, 700};  // the sky between the hero and the sheet

std::string TextOf(GameHarness& game, std::initializer_list<std::string_view> path) {
    return game.canvas().Find(path).RequireComponent<engine::Text>().text();
}

// A player who has finished the tutorial, started again: the logo, then the game under it.
class ReturningPlayer : public ::testing::Test {
protected:
    // The first boot only prepares the state: the tutorial is moved on, and the quit and second
    // boot make the tests begin as a later start of the game.
    void SetUp() override {
        game.Boot();
        tarvolin::DataManager::instance().tutoData().SetNextTutorial();
        game.Quit();
        game.Boot();
        game.Seconds(2);  // the logo has gone, the field is playing
    }
    // Goes through the singleton on each call, so no reference is kept across the quit and boot in
    // SetUp.
    tarvolin::DataManager::UserData& record() {
        return tarvolin::DataManager::instance().userData();
    }

    GameHarness game;
};

TEST_F(ReturningPlayer, TapsOnTheFieldPaySteelThatTheCounterShows) {
    ASSERT_TRUE(game.canvas().Find("PlayView").activeInHierarchy());
    EXPECT_EQ(TextOf(game, {"GameView", "TextSteelCount"}), "x0");
    for (int i = 0; i < 10; ++i) {
        game.Tap(kOpenField);
        game.Frames(4);  // 0.1 s apart: each one passes the filter
    }
    game.Seconds(1.5);  // every bullet has landed
    EXPECT_EQ(record().touchCount, BigInteger(10));
    EXPECT_GE(record().steel, BigInteger(100)) << "ten hits of the first bullet level";
    EXPECT_EQ(TextOf(game, {"GameView", "TextSteelCount"}), "x" + record().steel.ToComma());
    EXPECT_EQ(TextOf(game, {"GameView", "TextLastWeaponGaugeCount"}), "10/200");
}

TEST_F(ReturningPlayer, TheThirtiethTapDropsAnItemThatLandsOnItsButton) {
    for (int i = 0; i < 30; ++i) {
        game.Tap(kOpenField);
        game.Frames(4);
    }
    game.Seconds(3);  // the bullet lands, the flyer travels 1.5 s to its button
    // Which of the three kinds drops is left open, so the sum is tested.
    const BigInteger held = record().items[0] + record().items[1] + record().items[2];
    EXPECT_GE(held, BigInteger(1));
    int shown = 0;
    for (int k = 0; k < 3; ++k)
        shown += TextOf(game, {"GameView", "TextItemCount" + std::to_string(k)}) ==
                 record().items[k].ToComma();
    EXPECT_EQ(shown, 3) << "every count on the screen matches the record";
}

TEST_F(ReturningPlayer, FastTapsAreFilteredAndAnOpenScreenTakesTheTaps) {
    for (int i = 0; i < 8; ++i) {
        game.Tap(kOpenField);
        game.Frames(1);  // 0.025 s apart: only every fourth passes the 0.075 s filter
    }
    EXPECT_EQ(record().touchCount.ToString(), "2");
    // These 0.25 s outlast the filter, so if the count stays at 2 from here on, the filter cannot
    // be the reason.
    game.Frames(10);
    // Taps are given with y up from the bottom: 1225 pixels below the top edge is y = 55.
    game.Tap({360, 1280 - 1225});  // the achievements button at the bottom
    game.Frames(4);
    EXPECT_EQ(record().touchCount.ToString(), "2") << "a button press is not a tap on the field";
    // Without the open screen the next tap would prove nothing about who takes it.
    ASSERT_TRUE(game.canvas().Find("AchievementsView").activeInHierarchy());
    game.Tap(kOpenField);
    game.Frames(4);
    EXPECT_EQ(record().touchCount.ToString(), "2") << "the screen over the field takes the press";
}

// Pixel tests for the play field's art.
bool IsRust(engine::Rgba p) { return p.r > 110 && p.r > p.g + 25 && p.g > p.b && p.b < 110; }
// The colour tests compare channels with a margin, so shaded pixels still pass while greys do not:
// (80, 130, 200) is button blue, (150, 150, 200) is not, as 200 is below 150 + 60.
bool IsButtonBlue(engine::Rgba p) { return p.b > 170 && p.b > p.r + 60; }
bool IsButtonGreen(engine::Rgba p) { return p.g > 140 && p.g > p.r + 40 && p.g > p.b + 30; }
bool IsButtonRed(engine::Rgba p) { return p.r > 190 && p.r > p.g + 80; }
bool IsNavy(engine::Rgba p) { return p.b > p.r + 15 && p.r < 90 && p.g < 100; }
bool IsWhite(engine::Rgba p) { return p.r > 225 && p.g > 225 && p.b > 225; }

// The real program in a window, a new player's first minute: the scripted player follows the
// guide, then taps the field for the rest of the 60 seconds of game time.
TEST(PlayWindowTest, ANewPlayersFirstMinuteIsSavedAndShownOnTheField) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    TempFolder data;
    const auto save = data / "save";
    const auto shot = data / "field.png";
    // 2400 frames of 0.025 s are the 60 seconds. At 8 a second that is at most about 480 taps,
    // 0.125 s apart and so wider than the filter; the 200 asked for below leaves room for those
    // the guide uses up. The time limit is twice the default.
    const auto run = e2e::RunUnderXvfb({TARVOLIN_BINARY_DIR "/tarvolin", "--unpaced", "--frames", "2400",
                                        "--taps-per-second", "8", "--screenshot", shot.string(),
                                        "--data-dir", save.string(), "--seed", "11"},
                                       {}, 240);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    {
        // The store is opened only after the program has exited, and the block closes it before
        // the picture is examined.
        engine::SqlitePreferences preferences(save);
        tarvolin::RecordStore store(preferences, nullptr);
        EXPECT_EQ(tarvolin::DataManager::TutorialData::LoadData(store).currentTutoNum(), 1)
            << "the guide was followed to its end";
        const auto saved = tarvolin::DataManager::UserData::LoadData(store);
        EXPECT_GE(saved.touchCount, BigInteger(200)) << "most of a minute's taps passed the filter";
        EXPECT_GE(saved.steel, BigInteger(1000)) << "enough steel for a comma in the counter";
    }
    const engine::RgbaImage image = engine::PngFile::Load(shot);
    ASSERT_FALSE(e2e::LooksBlank(image));
    // Each row asks for a least share of matching pixels in a region. On a 720x1280 picture the
    // counter's region is 108 by 45 pixels, so 0.03 means about 146 white ones: thin digits cover
    // little, while the bar and buttons fill much of theirs.
    struct Check {
        const char* what;
        e2e::Region region;
        bool (*test)(engine::Rgba);
        double atLeast;
    } checks[] = {
        {"the navy top bar", {0, 0, 1, 0.03f}, IsNavy, 0.6},
        {"the white digits of the steel counter", {0.35f, 0.03f, 0.5f, 0.065f}, IsWhite, 0.03},
        {"the rusty steel sheet at the upper right", {0.6f, 0.42f, 0.82f, 0.58f}, IsRust, 0.3},
        {"the blue upgrade button", {0.05f, 0.94f, 0.28f, 0.97f}, IsButtonBlue, 0.3},
        {"the green achievements button", {0.38f, 0.94f, 0.62f, 0.97f}, IsButtonGreen, 0.3},
        {"the red menu button", {0.72f, 0.94f, 0.95f, 0.97f}, IsButtonRed, 0.3},
    };
    // A failed row does not stop the loop, so one run names all the parts that are missing.
    for (const auto& c : checks) {
        const double share = e2e::Share(image, c.region, c.test);
        EXPECT_GE(share, c.atLeast) << c.what;
    }
}

}  // namespace
