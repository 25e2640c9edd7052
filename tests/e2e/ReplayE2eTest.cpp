#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "E2eSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/DataManager.h"
#include "game/state/RecordStore.h"
#include "game/state/UserData.h"
#include "support/TempFolder.h"

namespace {

using tarvolin::BigInteger;

// The three stored records of a data folder, as the store holds them.
std::vector<std::string> StoredRecords(const std::filesystem::path& folder) {
    engine::SqlitePreferences preferences(folder);
    std::vector<std::string> texts;
    for (const char* key : {"UserData", "TutorialData", "VersionData"})
        texts.push_back(preferences.GetString(key));
    return texts;
}

// A new player's scripted minute in the window, with a visit to the upgrade screen and a
// purchase, recorded; played back without a window it leaves the same records, byte for byte.
TEST(ReplayTest, AReplayedMinuteLeavesTheSameStoredRecords) {
    ASSERT_TRUE(e2e::XvfbAvailable()) << "xvfb-run is missing: install the Debian package xvfb";
    TempFolder data;
    const auto input = data / "minute.input";
    const auto recorded =
        e2e::RunUnderXvfb({TARVOLIN_BINARY_DIR "/tarvolin",
                           "--unpaced",
                           "--frames",
                           "2400",
                           "--taps-per-second",
                           "8",
                           "--press",
                           "1500:GameView/ButtonUpgrade",
                           "--press",
                           "1520:UpgradeView/ScrollView0/UpgradeRoot/ButtonBuy",
                           "--press",
                           "1540:UpgradeView/HeroBulletCostumeResultPopup/ButtonEquipment",
                           "--press",
                           "1560:UpgradeView/ButtonClose",
                           "--seed",
                           "11",
                           "--record-input",
                           input.string(),
                           "--data-dir",
                           (data / "window").string()},
                          {}, 240);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const auto replayed = e2e::Run({TARVOLIN_BINARY_DIR "/tarvolin", "--headless", "--replay",
                                    input.string(), "--data-dir", (data / "replay").string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;

    const auto original = StoredRecords(data / "window");
    const auto again = StoredRecords(data / "replay");
    ASSERT_EQ(original.size(), again.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_FALSE(original[i].empty()) << "record " << i << " was saved";
        EXPECT_EQ(original[i], again[i]) << "record " << i;
    }
    // The minute was really played: the records would match trivially if nothing happened.
    engine::SqlitePreferences preferences(data / "replay");
    tarvolin::RecordStore store(preferences, nullptr);
    const auto saved = tarvolin::DataManager::UserData::LoadData(store);
    EXPECT_GE(saved.touchCount, BigInteger(200));
    EXPECT_EQ(saved.heroBulletLevel, 1) << "the upgrade bought during the minute";
    // Played again on the folder it left behind, the recording would neither repeat the run nor
    // leave that save alone: it is refused and the save is untouched.
    const auto onPlayed = e2e::Run({TARVOLIN_BINARY_DIR "/tarvolin", "--headless", "--replay",
                                    input.string(), "--data-dir", (data / "window").string()});
    EXPECT_EQ(onPlayed.exitCode, 1) << onPlayed.output;
    EXPECT_NE(onPlayed.output.find("started from another save"), std::string::npos)
        << onPlayed.output;
    EXPECT_EQ(StoredRecords(data / "window"), original);

    std::ifstream file(input);
    std::string header, seed;
    std::getline(file, header);
    std::getline(file, seed);
    EXPECT_EQ(seed, "seed 11");
}

}  // namespace
