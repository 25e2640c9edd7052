/*
 * Feeds small in-memory tables to GameData::Load and checks the parsed lists, the weapon growth
 * formulas and the error text for malformed cells. Tests start from ValidTexts, change an entry
 * where needed, and pass the map through LoadTexts, whose callback stands in for reading files.
 * The parsed lists are static members of GameData, so they outlive a test and the fixture clears
 * them afterwards. Load either replaces the lists as a whole or throws and leaves them as they
 * were.
 */
#include "engine/scene/Resources.h"
#include "game/data/BalanceTableError.h"
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarvolin {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// Small tables that load; each test breaks or extends one of them.
Texts ValidTexts() {
    return {
        {"HeroBullet", "level,subject,cost,power\n0,기본,10,1\n1,강철,20,2"},
        {"HeroCostume", "level,subject,cost,interval\n0,옷,10,0.0\n1,갑옷,20,2.5"},
        {"HeroWeapon", "level,subject,cost,critical\n0,권총,10,1.5\n1,소총,20,3.0"},
        {"Weapon",
         "number,subject,power,powerIncrease,cost,costIncrease,maxLevel,interval\n"
         "0,로봇,10,1.15,100,1.5,50,1.0\n1,포탑,7,1.0,40,1.0,3,2.0"},
        {"SteelSheet",
         "level,subject,upgradeProbaility,cost,itemDropProbaility\n0,철판,100,10,0.5\n"
         "1,강판,90,20,1.0"},
        {"LastWeapon", "level,subject,upgradeProbaility,cost,power\n0,폭탄,100,10,20\n1,로켓,90,20,30"},
        {"Achievements",
         "number,subject,clearPoint,reward\n"
         "0,a,10.50.100,r_5.r_5:g_1.b_2\n1,b,1,r_1\n2,c,1,r_1\n3,d,1,r_1\n4,e,1,r_1\n"
         "5,f,1,r_1\n6,g,1,r_1\n7,h,1,r_1\n8,i,1,r_1"},
    };
}

// The map must hold every table Load asks for, because the lookup result is used without a check;
// that is why tests change a full set instead of building a partial one. The transparent
// comparator in Texts lets find take the string_view directly.
void LoadTexts(const Texts& texts) {
    GameData::Load([&texts](std::string_view name) { return texts.find(name)->second; });
}

class GameDataTest : public ::testing::Test {
protected:
    // Without this, rows loaded by one test would still be there for the next, and checks that
    // expect empty lists would depend on test order.
    void TearDown() override { GameData::Clear(); }
};

TEST_F(GameDataTest, LoadsEveryColumnOfEveryTable) {
    LoadTexts(ValidTexts());
    // The size checks are ASSERTs because the lines below index into the lists, which must not
    // happen when rows are missing.
    ASSERT_EQ(GameData::heroBulletList.size(), 2u);
    EXPECT_EQ(GameData::heroBulletList[1].level, 1);
    EXPECT_EQ(GameData::heroBulletList[1].subject, "강철");
    EXPECT_EQ(GameData::heroBulletList[1].cost, BigInteger(20));
    EXPECT_EQ(GameData::heroBulletList[1].power, BigInteger(2));
    EXPECT_FLOAT_EQ(GameData::heroCostumeList[1].interval, 2.5f);
    EXPECT_FLOAT_EQ(GameData::heroWeaponList[0].critical, 1.5f);

    ASSERT_EQ(GameData::weaponList.size(), 2u);
    const WeaponData& weapon = GameData::weaponList[0];
    EXPECT_EQ(weapon.number, 0);
    EXPECT_EQ(weapon.subject, "로봇");
    EXPECT_EQ(weapon.power, BigInteger(10));
    // Growth factors stay as text, so the growth formula can turn them into an exact fraction and
    // avoid float rounding.
    EXPECT_EQ(weapon.powerIncrease, "1.15");
    EXPECT_EQ(weapon.cost, BigInteger(100));
    EXPECT_EQ(weapon.costIncrease, "1.5");
    EXPECT_EQ(weapon.maxLevel, 50);
    EXPECT_FLOAT_EQ(weapon.interval, 1.0f);

    EXPECT_EQ(GameData::steelSheetList[1].upgradeProbaility, 90);
    EXPECT_FLOAT_EQ(GameData::steelSheetList[1].itemDropProbaility, 1.0f);
    EXPECT_EQ(GameData::lastWeaponList[1].power, 30);
    EXPECT_EQ(GameData::lastWeaponList[1].cost, BigInteger(20));

    ASSERT_EQ(GameData::achievementsList.size(), 9u);
    // Clear points and rewards are split at full stops and paired by position. "10.50.100" with
    // "r_5.r_5:g_1.b_2" gives three steps; the second needs 50 points and holds "r_5:g_1", which
    // splits at the colon into types r and g with counts 5 and 1.
    const auto& steps = GameData::achievementsList[0].reward;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].clearPoint, 10);
    EXPECT_EQ(steps[2].clearPoint, 100);
    EXPECT_EQ(steps[1].rewardType, (std::vector<std::string>{"r", "g"}));
    EXPECT_EQ(steps[1].rewardPoint, (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(steps[2].rewardType, (std::vector<std::string>{"b"}));
}

// The map iterates in alphabetical order, so the recorded sequence can only come from Load itself.
// It also shows that each table is requested once.
TEST_F(GameDataTest, ReadsTablesInTheGameOrder) {
    std::vector<std::string> asked;
    Texts texts = ValidTexts();
    GameData::Load([&](std::string_view name) {
        asked.emplace_back(name);
        return texts.find(name)->second;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"HeroBullet", "HeroCostume", "HeroWeapon", "Weapon",
                                               "SteelSheet", "LastWeapon", "Achievements"}));
}

TEST_F(GameDataTest, TolerantReadingRules) {
    Texts texts = ValidTexts();
    // The first line is skipped by position, not by content: "0,1,2,3" would otherwise parse as a
    // row. Both data rows end in a carriage return that the number reader has to accept as space.
    texts["HeroBullet"] = "0,1,2,3\n0,기본,10,1\r\n1, 강철 ,20,2\r";   // numeric header, CRs
    texts["LastWeapon"] = "level,subject,upgradeProbaility,cost,power,note\n0,폭탄,100,10,20,x";
    // The first row has one clear point but three reward entries. The clear points decide the
    // number of steps, so b_9 and g_9 are dropped; the opposite case, too few rewards, is an
    // error.
    texts["Achievements"] =
        "number,subject,clearPoint,reward\n0,a,10,r_1.b_9.g_9\r\n1,b,1,r_1\n2,c,1,r_1\n3,d,1,r_1\n"
        "4,e,1,r_1\n5,f,1,r_1\n6,g,1,r_1\n7,h,1,r_1\n8,i,1,r_1\r";
    LoadTexts(texts);
    ASSERT_EQ(GameData::heroBulletList.size(), 2u);  // the header is never data
    EXPECT_EQ(GameData::heroBulletList[1].subject, " 강철 ");  // text stays as written
    EXPECT_EQ(GameData::heroBulletList[1].power, BigInteger(2));
    EXPECT_EQ(GameData::lastWeaponList[0].power, 20);  // extra columns are ignored
    ASSERT_EQ(GameData::achievementsList[0].reward.size(), 1u);  // extra entries are ignored
    EXPECT_EQ(GameData::achievementsList[0].reward[0].rewardPoint, (std::vector<int32_t>{1}));
}

TEST_F(GameDataTest, LoadingReplacesTheListsAndClearEmptiesThem) {
    LoadTexts(ValidTexts());
    // The second load makes the difference visible: appending would give 4 bullets and 18
    // achievements.
    LoadTexts(ValidTexts());
    EXPECT_EQ(GameData::heroBulletList.size(), 2u);
    EXPECT_EQ(GameData::achievementsList.size(), 9u);
    GameData::Clear();
    EXPECT_TRUE(GameData::heroBulletList.empty());
    EXPECT_TRUE(GameData::weaponList.empty());
    EXPECT_TRUE(GameData::achievementsList.empty());
}

// The fixture leaves the lists empty between tests, so an empty list here means the failed load
// stored nothing.
TEST_F(GameDataTest, AMissingTableFileIsTheEnginesResourceError) {
    EXPECT_THROW(GameData::Load(engine::Resources({TARVOLIN_BINARY_DIR "/no-such-assets"})),
                 engine::ResourceError);
    EXPECT_TRUE(GameData::heroBulletList.empty());
}

TEST_F(GameDataTest, AFailedLoadKeepsThePreviousTables) {
    LoadTexts(ValidTexts());
    Texts broken = ValidTexts();
    // This table is valid and has three rows, while the broken one is Achievements, the last to be
    // read. If Load filled the lists as it went, the bullet list would already have 3 rows when
    // the error is thrown; the expected 2 shows that nothing is stored until all tables have
    // parsed.
    broken["HeroBullet"] = "level,subject,cost,power\n0,a,10,1\n1,b,20,2\n2,c,30,3";
    broken["Achievements"] = "number,subject,clearPoint,reward\n0,a,10,r_1";
    EXPECT_THROW(LoadTexts(broken), BalanceTableError);
    EXPECT_EQ(GameData::heroBulletList.size(), 2u);
    EXPECT_EQ(GameData::achievementsList.size(), 9u);
}

// Power and cost count their steps differently. Levels 0 and 1 share the base power, so level n
// has grown n - 1 times, while the cost has grown n times. Truncating at each step matters: power
// at level 3 is 10, 11, 12, whereas 10 times 1.15 squared, truncated once, would be 13.
TEST_F(GameDataTest, WeaponGrowthDropsTheFractionAtEveryStep) {
    LoadTexts(ValidTexts());
    // Power 10 growing by 1.15: 10, 10, 11 (11.5), 12 (12.65), 13 (13.8).
    const std::vector<const char*> powers = {"10", "10", "11", "12", "13"};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(GameData::GetWeaponPower(0, level).ToString(), powers[level]) << level;
    }
    // Cost 100 growing by 1.5: 100, 150, 225, 337 (337.5).
    const std::vector<const char*> costs = {"100", "150", "225", "337"};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(GameData::GetWeaponCost(0, level).ToString(), costs[level]) << level;
    }
    // A factor of 1.0 keeps both constant.
    for (int level : {0, 1, 2, 3, 40}) {
        EXPECT_EQ(GameData::GetWeaponPower(1, level), BigInteger(7));
        EXPECT_EQ(GameData::GetWeaponCost(1, level), BigInteger(40));
    }
}

// Recomputes the growth step by step as an independent reference. The levels run well past the
// table's maximum of 50, so the getters must not cap the level, and the cost near level 200 has
// far outgrown 64 bits.
TEST_F(GameDataTest, WeaponGrowthMatchesStepwiseArithmeticAtHighLevels) {
    LoadTexts(ValidTexts());
    mpz_class cost = 100;
    mpz_class power = 10;
    for (int level = 0; level <= 200; ++level) {
        EXPECT_EQ(GameData::GetWeaponCost(0, level).value(), cost) << level;
        // Power does not grow between levels 0 and 1, so the reference value is held at 10 until
        // level 1 has been compared. Growing it on the first pass would put it one step ahead from
        // then on.
        if (level >= 1) {
            EXPECT_EQ(GameData::GetWeaponPower(0, level).value(), power) << level;
        }
        cost = cost * 15 / 10;  // non-negative, so mpz's floor equals truncation
        if (level >= 1) power = power * 115 / 100;
    }
    // The table has two weapons, numbered 0 and 1, so 2 is the first number past the end.
    EXPECT_THROW(GameData::GetWeaponCost(2, 0), std::out_of_range);
    EXPECT_THROW(GameData::GetWeaponPower(-1, 0), std::out_of_range);
}

// One malformed table: name labels the case, table picks the entry to replace, text is its new
// content and message is a part of the error text to look for.
struct BrokenTable {
    const char* name;
    const char* table;
    std::string text;
    std::string message;
};

TEST_F(GameDataTest, MalformedTablesNameTheCell) {
    const std::string weaponHeader =
        "number,subject,power,powerIncrease,cost,costIncrease,maxLevel,interval\n";
    const std::string achievementsHeader = "number,subject,clearPoint,reward\n";
    const std::string achievementsOneToSeven =
        "1,b,1,r_1\n2,c,1,r_1\n3,d,1,r_1\n4,e,1,r_1\n5,f,1,r_1\n6,g,1,r_1\n7,h,1,r_1";
    const std::string eightAchievements = "0,a,1,r_1\n" + achievementsOneToSeven;
    // Eight good rows to follow a broken first one. They bring the count to the required nine, so
    // the error can only come from the cell under test.
    const std::string restOfAchievements = achievementsOneToSeven + "\n8,i,1,r_1";
    const std::vector<BrokenTable> cases = {
        {"text where a big number belongs", "Weapon",
         weaponHeader + "0,a,10,1.15,100,1.5,50,1.0\n1,b,12,1.1,10,1.1,5,1.0\n"
                        "2,c,12a,1.1,10,1.1,5,1.0",
         "CSV/Weapon line 4, column 3 (power): \"12a\" is not a number"},
        {"missing column", "Weapon", weaponHeader + "0,a,10,1.15,100,1.5,50",
         "CSV/Weapon line 2, column 8 (interval): missing; the row has 7 columns"},
        {"growth factor without a point", "Weapon", weaponHeader + "0,a,10,115,100,1.5,50,1.0",
         "CSV/Weapon line 2, column 4 (powerIncrease): \"115\" is not a growth factor like 1.15"},
        {"growth factor with a sign", "Weapon", weaponHeader + "0,a,10,1.15,100,-1.5,50,1.0",
         "CSV/Weapon line 2, column 6 (costIncrease): \"-1.5\" is not a growth factor"},
        {"whole number with a fraction", "Weapon", weaponHeader + "0,a,10,1.15,100,1.5,5.5,1.0",
         "CSV/Weapon line 2, column 7 (maxLevel): \"5.5\" is not a whole number"},
        {"level that is not the row index", "HeroBullet",
         "level,subject,cost,power\n0,a,10,1\n1,b,20,2\n3,c,30,3",
         "CSV/HeroBullet line 4, column 1 (level): \"3\" should be 2, the row's index"},
        {"word where a float belongs", "HeroCostume",
         "level,subject,cost,interval\n0,a,10,fast",
         "CSV/HeroCostume line 2, column 4 (interval): \"fast\" is not a number"},
        {"cost in scientific notation", "SteelSheet",
         "level,subject,upgradeProbaility,cost,itemDropProbaility\n0,a,100,1.5e3,0.5",
         "CSV/SteelSheet line 2, column 4 (cost): \"1.5e3\" is not a number"},
        {"line break at the end", "LastWeapon",
         "level,subject,upgradeProbaility,cost,power\n0,a,100,10,20\n",
         "CSV/LastWeapon line 3: empty line"},
        {"blank line inside", "HeroWeapon", "level,subject,cost,critical\n0,a,10,1.0\n\r\n1,b,20,2.0",
         "CSV/HeroWeapon line 3: empty line"},
        {"header only", "HeroWeapon", "level,subject,cost,critical",
         "CSV/HeroWeapon: no rows after the header"},
        {"fewer than nine achievements", "Achievements", achievementsHeader + eightAchievements,
         "CSV/Achievements line 10: achievement 8 (uses of item 2) is missing"},
        {"more clear points than reward entries", "Achievements",
         achievementsHeader + "0,a,10.50.100,r_1.r_2\n" + restOfAchievements,
         "CSV/Achievements line 2, column 4 (reward items): 3 clear points in column 3 but 2 "
         "reward entries"},
        {"clear point that is not a number", "Achievements",
         achievementsHeader + "0,a,10.5x,r_1.r_2\n" + restOfAchievements,
         "CSV/Achievements line 2, column 3 (reward clear points): step 2 \"5x\" is not a whole "
         "number"},
        {"clear points that do not rise", "Achievements",
         achievementsHeader + "0,a,10.10,r_1.r_2\n" + restOfAchievements,
         "column 3 (reward clear points): step 2 needs 10 points, which must be above 10"},
        {"reward without an underbar", "Achievements",
         achievementsHeader + "0,a,10.20,r_1.r5\n" + restOfAchievements,
         "column 4 (reward items): step 2 reward \"r5\" is not an item letter and a count"},
        {"unknown item letter", "Achievements",
         achievementsHeader + "0,a,10,x_1\n" + restOfAchievements,
         "step 1 reward \"x_1\": \"x\" is not an item letter (r, b or g)"},
        {"reward count that is not a number", "Achievements",
         achievementsHeader + "0,a,10,r_1:b_two\n" + restOfAchievements,
         "step 1 reward \"b_two\": \"two\" is not a count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the other six tables valid, so earlier changes cannot
        // cause the error.
        Texts texts = ValidTexts();
        texts[c.table] = c.text;
        try {
            LoadTexts(texts);
            // Reached only when Load did not throw; without it, a table that wrongly loads would
            // pass unnoticed.
            ADD_FAILURE() << "loaded without an error";
        } catch (const BalanceTableError& error) {
            // Searches for a substring, which lets some cases leave out the table and line prefix.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace tarvolin
