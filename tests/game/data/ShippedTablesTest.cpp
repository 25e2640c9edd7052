/*
 * Loads the real asset tables once for the whole suite and checks their content: clean text, row
 * counts, rising prices and reachable goals. The tests only read the static lists in GameData, so
 * they can share a single load. Besides the raw file check, they work on parsed rows, and the
 * weapon test also runs the growth formulas over the levels. A change to a table that breaks the
 * intended progression fails here, even when the table still parses.
 */
#include "engine/scene/Resources.h"
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace tarvolin {
namespace {

// The tables the game ships, loaded the way the game loads them.
class ShippedTables : public ::testing::Test {
protected:
    // Runs once before the first test, not before each one. A test that changed the lists would
    // affect those after it.
    static void SetUpTestSuite() { GameData::Load(Resources()); }
    static void TearDownTestSuite() { GameData::Clear(); }

    static const engine::Resources& Resources() {
        // Built on the first call and then reused, so the returned reference stays valid for the
        // whole run.
        static const engine::Resources resources({TARVOLIN_SOURCE_DIR "/assets"});
        return resources;
    }
};

// Walks the text one encoded character at a time and returns true only if the byte sequences are
// well formed and at least one character is a Hangul syllable. Empty text and plain ASCII
// therefore give false.
bool IsValidUtf8WithHangul(const std::string& text) {
    bool hangul = false;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the sequence length. Zero marks a byte that
        // cannot start a character, such as a continuation byte, and the next line also refuses a
        // sequence cut off by the end of the text.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask strips the length bits from the first byte, and each following byte adds six
        // bits. For EA B0 95 the length is 3 and the mask 0x0F, so the code goes from 0xA to 0x2B0
        // to 0xAC15, which is a Hangul syllable.
        uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code >= 0xAC00 && code <= 0xD7A3) hangul = true;
        i += length;
    }
    return hangul;
}

TEST_F(ShippedTables, FilesAreCleanText) {
    for (std::string_view name : GameData::kTableNames) {
        SCOPED_TRACE(std::string(name));
        // Reads the raw file text again, because the parsed lists no longer show line endings or a
        // byte order mark.
        std::string text = GameData::LoadCSV(Resources(), name);
        ASSERT_FALSE(text.empty());
        // A final line feed would create an empty last row, which the loader rejects.
        EXPECT_NE(text.back(), '\n');
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u);  // no byte order mark
        auto rows = GameData::SplitToRow(text);
        EXPECT_TRUE(rows[0].starts_with("level,subject,") || rows[0].starts_with("number,subject,"));
    }
}

TEST_F(ShippedTables, HaveTheCountsTheArtIsMadeFor) {
    EXPECT_EQ(GameData::heroBulletList.size(), 25u);
    EXPECT_EQ(GameData::heroCostumeList.size(), 12u);
    EXPECT_EQ(GameData::heroWeaponList.size(), 12u);
    EXPECT_EQ(GameData::weaponList.size(), 8u);
    EXPECT_EQ(GameData::steelSheetList.size(), 12u);
    EXPECT_EQ(GameData::lastWeaponList.size(), 12u);
    EXPECT_EQ(GameData::achievementsList.size(), 9u);
}

// Works for row types that have a subject and a cost. Costs must rise strictly, so two equal
// neighbours fail as well.
template <typename Row>
void ExpectRisingCosts(const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].subject);
        EXPECT_TRUE(IsValidUtf8WithHangul(rows[i].subject));
        EXPECT_GT(rows[i].cost, BigInteger(0));
        if (i > 0) {
            EXPECT_GT(rows[i].cost, rows[i - 1].cost);
        }
    }
}

TEST_F(ShippedTables, LookLinesGetDearerAndStronger) {
    ExpectRisingCosts(GameData::heroBulletList);
    ExpectRisingCosts(GameData::heroCostumeList);
    ExpectRisingCosts(GameData::heroWeaponList);
    ExpectRisingCosts(GameData::steelSheetList);
    ExpectRisingCosts(GameData::lastWeaponList);

    const auto& bullets = GameData::heroBulletList;
    EXPECT_GT(bullets[0].power, BigInteger(0));
    for (std::size_t i = 1; i < bullets.size(); ++i) EXPECT_GT(bullets[i].power, bullets[i - 1].power);

    const auto& costumes = GameData::heroCostumeList;
    EXPECT_EQ(costumes[0].interval, 0.0f);  // no automatic fire before the first costume
    for (std::size_t i = 1; i < costumes.size(); ++i) {
        EXPECT_GT(costumes[i].interval, 0.0f);
        // The second costume is not compared with the first: the first interval is 0, and no
        // positive interval could be below it.
        if (i > 1) {
            EXPECT_LT(costumes[i].interval, costumes[i - 1].interval);
        }
    }

    const auto& heroWeapons = GameData::heroWeaponList;
    for (std::size_t i = 1; i < heroWeapons.size(); ++i) {
        EXPECT_GT(heroWeapons[i].critical, heroWeapons[i - 1].critical);
    }
    EXPECT_LE(heroWeapons.back().critical, 50.0f);

    const auto& sheets = GameData::steelSheetList;
    for (std::size_t i = 1; i < sheets.size(); ++i) {
        // The drop rate must rise strictly, while the upgrade chance may stay level between two
        // sheets but not go up.
        EXPECT_GT(sheets[i].itemDropProbaility, sheets[i - 1].itemDropProbaility);
        EXPECT_LE(sheets[i].upgradeProbaility, sheets[i - 1].upgradeProbaility);
    }
    EXPECT_GT(sheets.front().itemDropProbaility, 0.0f);
    EXPECT_LE(sheets.back().itemDropProbaility, 3.0f);  // items stay a treat

    const auto& lasts = GameData::lastWeaponList;
    for (std::size_t i = 1; i < lasts.size(); ++i) EXPECT_GT(lasts[i].power, lasts[i - 1].power);
    for (const auto& row : lasts) {
        EXPECT_GT(row.upgradeProbaility, 0);
        EXPECT_LE(row.upgradeProbaility, 100);
    }
}

TEST_F(ShippedTables, SupportWeaponsGrowEveryLevelAndEachLevelPaysBackSlower) {
    const auto& weapons = GameData::weaponList;
    for (std::size_t num = 0; num < weapons.size(); ++num) {
        const WeaponData& w = weapons[num];
        SCOPED_TRACE(w.subject);
        auto n = static_cast<int32_t>(num);
        EXPECT_EQ(w.number, n);
        EXPECT_TRUE(IsValidUtf8WithHangul(w.subject));
        EXPECT_EQ(w.maxLevel, 50);
        EXPECT_GT(w.interval, 0.0f);
        if (num > 0) {
            EXPECT_GT(w.cost, weapons[num - 1].cost);
            EXPECT_GT(w.power, weapons[num - 1].power);
        }
        // The truncating growth must never stall, and prices outgrow powers.
        for (int32_t level = 1; level < w.maxLevel; ++level) {
            SCOPED_TRACE(level);
            EXPECT_GT(GameData::GetWeaponPower(n, level + 1), GameData::GetWeaponPower(n, level));
            EXPECT_GT(GameData::GetWeaponCost(n, level), GameData::GetWeaponCost(n, level - 1));
            // Steel per second bought per steel spent falls from one level to the next.
            BigInteger gainNow = GameData::GetWeaponPower(n, level + 1) - GameData::GetWeaponPower(n, level);
            BigInteger gainNext =
                GameData::GetWeaponPower(n, level + 2) - GameData::GetWeaponPower(n, level + 1);
            // At the last level before the maximum, the next gain would lie beyond the cap and
            // cannot be bought, so it is not compared.
            if (level + 1 < w.maxLevel) {
                // Compares gain per price by cross-multiplying, which avoids fractions. Gains of 1
                // and 1 at prices 100 and 150 compare 100 with 165. The factor 11/10 leaves a
                // tenth of slack, as truncation makes whole-number gains uneven. Multiplying by 11
                // before dividing by 10 matters, since 11/10 alone would be 1 in whole numbers.
                EXPECT_LE(gainNext * GameData::GetWeaponCost(n, level),
                          gainNow * GameData::GetWeaponCost(n, level + 1) * BigInteger(11) / BigInteger(10));
            }
        }
    }
}

TEST_F(ShippedTables, AchievementsFitWhatCanBeReached) {
    const auto& list = GameData::achievementsList;
    int32_t weaponLevels = 0;
    for (const auto& w : GameData::weaponList) weaponLevels += w.maxLevel;
    // Looks owned start at 1 and end at the row count; steel sheet purchases at rows - 1.
    const std::vector<int32_t> ceilings = {
        static_cast<int32_t>(GameData::heroBulletList.size()),
        static_cast<int32_t>(GameData::heroCostumeList.size()),
        static_cast<int32_t>(GameData::heroWeaponList.size()),
        weaponLevels,
        static_cast<int32_t>(GameData::steelSheetList.size()) - 1,
    };
    for (std::size_t idx = 0; idx < list.size(); ++idx) {
        const AchievementsData& a = list[idx];
        SCOPED_TRACE(a.subject);
        EXPECT_EQ(a.number, static_cast<int32_t>(idx));
        EXPECT_TRUE(IsValidUtf8WithHangul(a.subject));
        EXPECT_GE(a.reward.size(), 3u);
        EXPECT_LE(a.reward.size(), 5u);
        // Only the first five achievements have a ceiling that follows from the tables. Their last
        // step must equal it exactly: a higher goal could not be reached, and a lower one would
        // end the achievement early.
        if (idx < ceilings.size()) {
            EXPECT_EQ(a.reward.back().clearPoint, ceilings[idx]);
        }
        if (idx <= 2) {
            EXPECT_GT(a.reward.front().clearPoint, 1);  // a fresh record starts at 1
        }
        for (const RewardData& step : a.reward) {
            // Types and counts are parallel lists, where entry i of one belongs to entry i of the
            // other, so their sizes must agree.
            ASSERT_EQ(step.rewardType.size(), step.rewardPoint.size());
            EXPECT_FALSE(step.rewardType.empty());
            for (int32_t count : step.rewardPoint) EXPECT_GT(count, 0);
        }
    }
}

}  // namespace
}  // namespace tarvolin
