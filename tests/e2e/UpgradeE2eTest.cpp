// The real program in a window: a new player follows the guide, taps the field for steel, then
// opens the upgrade screen and buys a bullet level, a costume and a support weapon with the
// buttons a person would press. The stored record and the last frame must show all three.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/DataManager.h"
#include "game/state/RecordStore.h"
#include "game/state/UserData.h"
#include "support/TempFolder.h"

namespace {

using tarvolin::BigInteger;

TEST(UpgradeWindowTest, PurchasesMadeWithTheButtonsAreStoredAndShownOnTheField) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    TempFolder data;
    const auto save = data / "save";
    const auto shot = data / "field.png";
    // About 35 s of tapping pays for all three (40 + 300 + 150 steel) with room to spare.
    const std::vector<std::pair<int, std::string>> presses = {
        {1500, "GameView/ButtonUpgrade"},
        {1520, "UpgradeView/ScrollView0/UpgradeRoot/ButtonBuy"},
        {1540, "UpgradeView/HeroBulletCostumeResultPopup/ButtonEquipment"},
        {1560, "UpgradeView/ButtonTap1"},
        {1580, "UpgradeView/ScrollView1/UpgradeRoot/ButtonBuy"},
        {1600, "UpgradeView/HeroCostumeResultPopup/ButtonEquipment"},
        {1620, "UpgradeView/ButtonTap3"},
        {1640, "UpgradeView/ScrollView3/Viewport/ContentActivator/idx : 0/Inactive/ButtonBuy"},
        {1660, "UpgradeView/WeaponResultPopup/ButtonClose"},
        {1680, "UpgradeView/ButtonClose"},
    };
    std::vector<std::string> argv = {TARVOLIN_BINARY_DIR "/tarvolin",
                                     "--unpaced",
                                     "--frames",
                                     "1760",
                                     "--taps-per-second",
                                     "8",
                                     "--screenshot",
                                     shot.string(),
                                     "--data-dir",
                                     save.string(),
                                     "--seed",
                                     "5"};
    for (const auto& [frame, path] : presses) {
        argv.push_back("--press");
        argv.push_back(std::to_string(frame) + ":" + path);
    }
    const auto run = e2e::RunUnderXvfb(argv, {}, 240);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("no control"), std::string::npos) << run.output;
    {
        engine::SqlitePreferences preferences(save);
        tarvolin::RecordStore store(preferences, nullptr);
        const auto saved = tarvolin::DataManager::UserData::LoadData(store);
        EXPECT_EQ(saved.heroBulletLevel, 1);
        EXPECT_EQ(saved.heroBulletInventory.size(), 2u);
        EXPECT_NE(saved.heroEquippedBulletCostume, 0) << "the crafted bullet was equipped";
        EXPECT_EQ(saved.heroCostumeLevel, 1);
        EXPECT_NE(saved.heroEquippedCostume, 0) << "the crafted costume was equipped";
        ASSERT_FALSE(saved.weaponLevels.empty());
        EXPECT_EQ(saved.weaponLevels[0], 1);
        EXPECT_EQ(saved.achievementsPoint[0], 2);
        EXPECT_EQ(saved.achievementsPoint[3], 1);
    }
    const engine::RgbaImage image = engine::PngFile::Load(shot);
    ASSERT_FALSE(e2e::LooksBlank(image));
    // The first support weapon hovers at the upper left of the sky (its slot is (-270, 360)):
    // its dark outline shows there, where the empty sky and clouds have none.
    const auto darkInk = [](engine::Rgba p) { return p.r < 90 && p.g < 90 && p.b < 115; };
    EXPECT_GE(e2e::Share(image, {0.06f, 0.17f, 0.19f, 0.25f}, darkInk), 0.01)
        << "a support weapon stands in its slot";
}

}  // namespace
