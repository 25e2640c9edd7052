/*
 * Checks the stage that the other play tests stand on: the record it starts with and the backend
 * and clock it runs frames on. The first case builds a new stage for each chosen level and
 * compares the record with the balance tables. The second passes in its own backend and counts the
 * frames and the time that reach it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "game/data/GameData.h"
#include "game/play/PlayController.h"
#include "game/play/PlayStage.h"
#include "game/state/UserData.h"

namespace {

using tarvolin::GameData;
using tarvolin::PlayStage;

// Turns a table's row count into the index of its last row. The cast comes before the subtraction,
// so an empty table gives -1 instead of wrapping round to a huge unsigned number.
int Last(std::size_t rows) { return static_cast<int>(rows) - 1; }

// The hero's looks and the support weapons are chosen separately, which the last row shows with
// one at the bottom and the other at the top. kTopLevel is a request for the highest level there
// is and must end as a valid one for each table, not as the number itself.
TEST(PlayStage, TheRecordStartsAtTheChosenLevelWithinEveryTable) {
    struct Case {
        PlayStage::RecordLevel level;
        int looks;    // every family's level and look; -1: each table's last row
        int support;  // every support weapon's level; -1: each weapon's last level
    } cases[] = {
        {{0, 0}, 0, 0},
        {{3, 5}, 3, 5},
        {{PlayStage::kTopLevel, PlayStage::kTopLevel}, -1, -1},
        {{0, PlayStage::kTopLevel}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level.looks << " / " << c.level.supportWeapons);
        PlayStage stage({.record = c.level});
        stage.AddController();
        const auto& r = stage.record();
        // The tables may differ in length, so the top level is worked out per table.
        const auto want = [&](std::size_t rows) { return c.looks < 0 ? Last(rows) : c.looks; };
        EXPECT_EQ(r.heroBulletLevel, want(GameData::heroBulletList.size()));
        EXPECT_EQ(r.heroEquippedBulletCostume, r.heroBulletLevel) << "the look follows the level";
        EXPECT_EQ(r.heroCostumeLevel, want(GameData::heroCostumeList.size()));
        EXPECT_EQ(r.heroEquippedCostume, r.heroCostumeLevel);
        EXPECT_EQ(r.heroWeaponLevel, want(GameData::heroWeaponList.size()));
        EXPECT_EQ(r.heroEquippedWeaponCostume, r.heroWeaponLevel);
        EXPECT_EQ(r.steelSheetLevel, want(GameData::steelSheetList.size()));
        EXPECT_EQ(r.steelSheetEquippedCostume, r.steelSheetLevel);
        EXPECT_EQ(r.lastWeaponLevel, want(GameData::lastWeaponList.size()));
        EXPECT_EQ(r.lastWeaponEquippedCostume, r.lastWeaponLevel);
        // The loop below uses the same index for both lists, so their sizes have to match before
        // it runs.
        ASSERT_EQ(r.weaponLevels.size(), GameData::weaponList.size());
        for (std::size_t i = 0; i < r.weaponLevels.size(); ++i)
            EXPECT_EQ(r.weaponLevels[i],
                      c.support < 0 ? GameData::weaponList[i].maxLevel : c.support)
                << "support weapon " << i;
    }
}

// Eight frames of 0.25 s make 2 s: the clock goes from 50 to 52, while the runtime's own time
// starts at 0 and reaches 2. A quarter is exact in binary, so no rounding builds up in the sums.
TEST(PlayStage, FramesRunOnTheGivenBackendAndMoveTheFakeClock) {
    engine::HeadlessBackend* made = nullptr;
    const engine::Resources* seen = nullptr;
    // The factory runs inside the stage's constructor, so both pointers it fills are declared
    // before the stage. The raw pointer is taken before the unique_ptr is returned, and it stays
    // usable because the stage keeps the backend.
    PlayStage stage(
        {.clockStart = 50, .backend = [&](const engine::Resources& resources, engine::Log&) {
             seen = &resources;
             auto backend = std::make_unique<engine::HeadlessBackend>();
             made = backend.get();
             return backend;
         }});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(seen, &stage.resources()) << "the backend loads from the stage's own folders";
    EXPECT_EQ(&stage.backend(), made);
    stage.AddController().Play();
    for (int i = 0; i < 8; ++i) stage.Frame(0.25f);
    EXPECT_EQ(made->framesPresented(), 8);
    EXPECT_DOUBLE_EQ(stage.clock().Seconds(), 52.0);
    EXPECT_DOUBLE_EQ(stage.runtime().time.time, 2.0);
}

}  // namespace
