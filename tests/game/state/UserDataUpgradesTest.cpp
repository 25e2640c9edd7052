/*
 * Drives the upgrade lines, meaning the hero's bullet, costume and weapon, the last weapon, the
 * steel sheet and a support weapon, through one table of functions, so the same rules are checked
 * on each. A purchase must spend the price, raise the level, add any look and achievement point,
 * announce itself and save once, or else refuse and change nothing. Further tests stop the device
 * or throw from a listener midway, and the LookDraw tests check the random choice of looks with
 * seeded generators. Lines reads the loaded tables, so they must be in place before it is called.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>

#include "PurchaseFixture.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::GameData;
using UserData = tarvolin::DataManager::UserData;

// One upgrade line as the tests drive it: its purchase (a bool answer reads 1 or 0), its level,
// the price of a level, its last level and the achievement its purchases count.
struct Line {
    const char* name;
    std::function<int32_t(UserData&)> buy;
    // What a refused purchase answers: -1 for the three hero lines, -2 for the last weapon, and 0
    // for the two lines that answer with a bool.
    int32_t refused;
    // Gives a reference, so a test can read the level as well as set it.
    std::function<int32_t&(UserData&)> level;
    // The price asked at this level, which buys the next one: the first purchase costs price(0).
    std::function<BigInteger(int32_t level)> price;
    int32_t lastLevel;
    int32_t achievement;                        // -1: none
    std::vector<int32_t> UserData::*inventory;  // null: the line grants no look
};

// Keeps a reference to the table, not a copy, so the price follows the list as it stands when
// asked. A level outside the table throws instead of reading past its end.
template <class Row>
std::function<BigInteger(int32_t)> RowCost(const std::vector<Row>& table) {
    return [&table](int32_t level) { return table.at(static_cast<std::size_t>(level)).cost; };
}

// Levels are row indexes, so three rows end at level 2 and a table without rows gives -1.
int32_t LastRow(std::size_t rows) { return static_cast<int32_t>(rows) - 1; }

// Last levels are worked out at the time of the call. With the test tables they are 2 for bullets,
// 3 for costumes, 2 for hero weapons, last weapons and steel sheets, and 3 for support weapon 1,
// whose limit is its maxLevel and not a row count.
std::vector<Line> Lines() {
    return {
        {"hero bullet", [](UserData& u) { return u.BuyHeroBullet(); }, -1,
         [](UserData& u) -> int32_t& { return u.heroBulletLevel; },
         RowCost(GameData::heroBulletList), LastRow(GameData::heroBulletList.size()), 0,
         &UserData::heroBulletInventory},
        {"hero costume", [](UserData& u) { return u.BuyHeroCostume(); }, -1,
         [](UserData& u) -> int32_t& { return u.heroCostumeLevel; },
         RowCost(GameData::heroCostumeList), LastRow(GameData::heroCostumeList.size()), 1,
         &UserData::heroCostumeInventory},
        {"hero weapon", [](UserData& u) { return u.BuyHeroWeapon(); }, -1,
         [](UserData& u) -> int32_t& { return u.heroWeaponLevel; },
         RowCost(GameData::heroWeaponList), LastRow(GameData::heroWeaponList.size()), 2,
         &UserData::heroWeaponInventory},
        {"last weapon", [](UserData& u) { return u.BuyLastWeapon(); }, -2,
         [](UserData& u) -> int32_t& { return u.lastWeaponLevel; },
         RowCost(GameData::lastWeaponList), LastRow(GameData::lastWeaponList.size()), -1,
         &UserData::lastWeaponInventory},
        {"steel sheet", [](UserData& u) { return int32_t{u.BuySteelSheet()}; }, 0,
         [](UserData& u) -> int32_t& { return u.steelSheetLevel; },
         RowCost(GameData::steelSheetList), LastRow(GameData::steelSheetList.size()), 4, nullptr},
        {"support weapon 1", [](UserData& u) { return int32_t{u.BuyWeapon(1)}; }, 0,
         [](UserData& u) -> int32_t& { return u.weaponLevels[1]; },
         [](int32_t level) { return GameData::GetWeaponCost(1, level); },
         GameData::weaponList[1].maxLevel, 3, nullptr},
    };
}

using UpgradeLines = PurchaseTest;

TEST_F(UpgradeLines, RefusalsChangeNothingRaiseNothingAndSaveNothing) {
    struct Refusal {
        const char* name;
        std::function<void(UserData&, const Line&)> arrange;
    };
    // Each case leaves a single reason to refuse: the level cases come with far more steel than
    // any price, and the short one leaves the level at 0. For bullets, one short means 9 steel
    // against a price of 10.
    const std::vector<Refusal> refusals = {
        {"one steel short",
         [](UserData& u, const Line& l) { u.steel = l.price(0) - BigInteger(1); }},
        {"at the last level",
         [](UserData& u, const Line& l) {
             u.steel = BigInteger(int64_t{1'000'000'000});
             l.level(u) = l.lastLevel;
         }},
        {"past the last level",
         [](UserData& u, const Line& l) {
             u.steel = BigInteger(int64_t{1'000'000'000});
             // A level beyond the table, such as 5 for bullets whose last is 2, must be refused by
             // comparison and not used to look up a price.
             l.level(u) = l.lastLevel + 3;
         }},
        {"every look already owned",
         [](UserData& u, const Line& l) {
             if (l.inventory == nullptr) return;
             u.steel = BigInteger(int64_t{1'000'000'000});
             auto& inventory = u.*l.inventory;
             // Look 0 is owned from the start, so adding 1 to the last level completes the
             // collection while the level is still 0. There is then nothing left to draw, and the
             // steel must stay.
             for (int32_t look = 1; look <= l.lastLevel; ++look) inventory.push_back(look);
         }},
    };
    for (const Line& line : Lines()) {
        for (const Refusal& refusal : refusals) {
            if (line.inventory == nullptr &&
                std::string(refusal.name) == "every look already owned")
                continue;
            SCOPED_TRACE(std::string(line.name) + ", " + refusal.name);
            // A new run for each pair, so the levels, steel and looks arranged for one refusal
            // cannot cause the next.
            StateRun fresh(log, 1);
            UserData& u = fresh.user();
            refusal.arrange(u, line);
            // Taken after the arranging, so the comparison covers the purchase alone.
            const std::string before = StateRun::Encoded(u);
            const std::size_t writes = fresh.writes();

            EXPECT_EQ(line.buy(u), line.refused);
            EXPECT_EQ(StateRun::Encoded(u), before);
            EXPECT_EQ(fresh.writes(), writes);
            EXPECT_TRUE(fresh.TakeEvents().empty());
        }
    }
}

TEST_F(UpgradeLines, UnknownSupportWeaponsAreRefused) {
    user.steel = Big(1'000'000);
    const std::string before = StateRun::Encoded(user);
    const std::size_t writes = run.writes();
    // The tables hold two support weapons, 0 and 1, so these lie just below, just above and far
    // beyond them.
    for (int32_t idx : {-1, 2, 99}) EXPECT_FALSE(user.BuyWeapon(idx)) << idx;
    // Weapon 1 is known to the table but has no level in this record, so the purchase must check
    // the list's length before it reads the level.
    user.weaponLevels.resize(1);  // a record shorter than the table
    EXPECT_FALSE(user.BuyWeapon(1));
    // Growing the list again fills in level 0, which is what weapon 1 had, so the encoded record
    // can match the snapshot.
    user.weaponLevels.resize(2);
    EXPECT_EQ(StateRun::Encoded(user), before);
    EXPECT_EQ(run.writes(), writes);
}

// Spending at the exact price, then one save holding the whole purchase; the steel
// notification comes first, the achievements screen is told afterwards.
TEST_F(UpgradeLines, APurchaseAtTheExactPriceIsOneSaveAfterItsNotificationsInOrder) {
    // The lines share one record, so points and looks from earlier lines stay in it. Each line has
    // its own level, and the points are read again before each purchase.
    for (const Line& line : Lines()) {
        SCOPED_TRACE(line.name);
        user.steel = line.price(0);
        // A line without an achievement carries -1, which must not be used as an index.
        const int32_t pointsBefore =
            line.achievement < 0
                ? 0
                : user.achievementsPoint[static_cast<std::size_t>(line.achievement)];
        const std::size_t writes = run.writes();
        // Empties the list so that the comparison below holds this purchase's events and no
        // others.
        run.TakeEvents();

        const int32_t answer = line.buy(user);
        EXPECT_NE(answer, line.refused);
        EXPECT_EQ(user.steel.ToString(), "0");
        EXPECT_EQ(line.level(user), 1);
        EXPECT_EQ(run.writes(), writes + 1);
        // The single write has to contain the final record; a save made halfway through would
        // differ from it.
        EXPECT_EQ(run.Stored(), StateRun::Encoded(user));

        // Both events are built in the order they must arrive. For bullets that is steel 0, then
        // achievement0 2, because a fresh record already has one point there.
        Events expected{"steel 0"};
        if (line.achievement >= 0) {
            expected.push_back("achievement" + std::to_string(line.achievement) + " " +
                               std::to_string(pointsBefore + 1));
        }
        EXPECT_EQ(run.TakeEvents(), expected);
        if (line.inventory != nullptr) {
            const auto& inventory = user.*line.inventory;
            // An assertion that ends the test, since the checks below read the last element and
            // expect it to be the look just bought.
            ASSERT_EQ(inventory.size(), 2u);
            EXPECT_EQ(inventory.back(), answer);
            // Look 0 is owned from the start and so can never be the answer.
            EXPECT_GE(answer, 1);
            EXPECT_LE(answer, line.lastLevel);
        }
    }
    // Buying never equips: the screens decide that.
    EXPECT_EQ(user.heroEquippedBulletCostume, 0);
    EXPECT_EQ(user.heroEquippedCostume, 0);
    EXPECT_EQ(user.heroEquippedWeaponCostume, 0);
    EXPECT_EQ(user.lastWeaponEquippedCostume, 0);
}

TEST_F(UpgradeLines, BuyingALineToItsEndCollectsEveryLookAtTheTablePrices) {
    for (const Line& line : Lines()) {
        SCOPED_TRACE(line.name);
        StateRun fresh(log, 3);
        UserData& u = fresh.user();
        BigInteger total;
        // Adds up the prices of levels 0 to the one before last: 10 and 100 make 110 for bullets.
        // The last row's price of 1000 is not charged, as no level follows it.
        for (int32_t level = 0; level < line.lastLevel; ++level) total = total + line.price(level);
        u.steel = total;
        const std::vector<int32_t> pointsBefore = u.achievementsPoint;

        for (int32_t level = 0; level < line.lastLevel; ++level) {
            const BigInteger steel = u.steel;
            ASSERT_NE(line.buy(u), line.refused) << "level " << level;
            // The difference is checked at every level, so two wrong prices that happen to add up
            // to the right total would still be caught.
            EXPECT_EQ((steel - u.steel).ToString(), line.price(level).ToString());
        }
        EXPECT_EQ(u.steel.ToString(), "0");
        EXPECT_EQ(line.level(u), line.lastLevel);
        // Plenty of steel, so the refusal can only come from the level.
        u.steel = Big(1'000'000'000);
        EXPECT_EQ(line.buy(u), line.refused) << "a line at its last level sells no more";

        if (line.inventory != nullptr) {
            // A sorted copy, because looks arrive in random order. It must equal 0, 1 and so on to
            // the last level, with no gap and no duplicate.
            std::vector<int32_t> owned = u.*line.inventory;
            std::sort(owned.begin(), owned.end());
            std::vector<int32_t> all(static_cast<std::size_t>(line.lastLevel) + 1);
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(owned, all);
        }
        // One point for each level bought, and no other achievement may move. The points stay
        // within their caps: costumes start at 1, gain 3 and end exactly on their last clear
        // point, 4.
        std::vector<int32_t> points = pointsBefore;
        if (line.achievement >= 0)
            points[static_cast<std::size_t>(line.achievement)] += line.lastLevel;
        EXPECT_EQ(u.achievementsPoint, points);
    }
}

TEST_F(UpgradeLines, SupportWeaponsStartAtTheRowCostAndStopAtMaxLevel) {
    // At level 0 no increase applies yet, so the price is the plain cost in the row, 100 for
    // weapon 0.
    EXPECT_EQ(GameData::GetWeaponCost(0, 0).ToString(), GameData::weaponList[0].cost.ToString());
    user.steel = Big(1'000'000'000);
    // Weapon 0 sells five levels, and the price is checked at each of them.
    for (int32_t level = 0; level < GameData::weaponList[0].maxLevel; ++level) {
        const BigInteger steel = user.steel;
        ASSERT_TRUE(user.BuyWeapon(0));
        EXPECT_EQ((steel - user.steel).ToString(), GameData::GetWeaponCost(0, level).ToString());
    }
    EXPECT_FALSE(user.BuyWeapon(0));
    // Level 9 where the table allows 5: the comparison has to hold for levels past the maximum,
    // not just for the maximum itself.
    user.weaponLevels[0] = GameData::weaponList[0].maxLevel + 4;  // a shrunk table
    EXPECT_FALSE(user.BuyWeapon(0));
    EXPECT_EQ(user.weaponLevels[1], 0) << "each weapon keeps its own level";
}

TEST_F(UpgradeLines, SteelSheetLevelsGrantNoLookAndLeaveTheEquippedSheet) {
    // Sheet 1 differs both from the default 0 and from the level 2 reached below, so a purchase
    // that equipped anything would show.
    user.steelSheetEquippedCostume = 1;
    // Copies of the four look lists, compared as a whole after the purchases.
    const std::vector<std::vector<int32_t>> inventories = {
        user.heroBulletInventory, user.heroCostumeInventory, user.heroWeaponInventory,
        user.lastWeaponInventory};
    user.steel = Big(1'000'000);
    EXPECT_TRUE(user.BuySteelSheet());
    EXPECT_TRUE(user.BuySteelSheet());
    EXPECT_EQ(user.steelSheetLevel, 2);
    EXPECT_EQ(user.steelSheetEquippedCostume, 1);
    EXPECT_EQ(
        (std::vector<std::vector<int32_t>>{user.heroBulletInventory, user.heroCostumeInventory,
                                           user.heroWeaponInventory, user.lastWeaponInventory}),
        inventories);
}

TEST_F(UpgradeLines, EquippingStoresAnyLookAndSaves) {
    // Pairs each equip method with the field it must set, both as member pointers, so one loop can
    // serve the five of them.
    struct Equip {
        const char* name;
        void (UserData::*equip)(int32_t);
        int32_t UserData::*field;
    };
    const std::vector<Equip> equips = {
        {"bullet", &UserData::EquipmentHeroBulletCostume, &UserData::heroEquippedBulletCostume},
        {"costume", &UserData::EquipmentHeroCostume, &UserData::heroEquippedCostume},
        {"weapon", &UserData::EquipmentHeroWeaponCostume, &UserData::heroEquippedWeaponCostume},
        {"last weapon", &UserData::EquipmentLastWeaponCostume,
         &UserData::lastWeaponEquippedCostume},
        {"steel sheet", &UserData::EquipmentSteelSheetCostume,
         &UserData::steelSheetEquippedCostume},
    };
    // Called through a local reference: GCC 12's undefined-behaviour check of a member-function
    // pointer called on a fixture member tests a value that is not the object (a misaligned
    // read-only address, or null under the address sanitizer); clang's finds nothing here.
    UserData& record = user;
    for (const Equip& e : equips) {
        SCOPED_TRACE(e.name);
        // Equipping saves by itself: one write per call, holding the record with the new look.
        const std::size_t writes = run.writes();
        (record.*e.equip)(2);  // look 2 is not owned: the screens only offer owned ones
        EXPECT_EQ(record.*e.field, 2);
        EXPECT_EQ(run.writes(), writes + 1);
        EXPECT_EQ(run.Stored(), StateRun::Encoded(user));
    }
}

TEST_F(UpgradeLines, OwnedTestsReadTheirOwnInventory) {
    user.heroBulletInventory = {0, 2};
    // A list without look 0 is allowed here, and the lookup must then say that look 0 is not owned
    // instead of taking it for granted.
    user.heroCostumeInventory = {3};
    user.heroWeaponInventory = {1};
    user.lastWeaponInventory = {0, 1};
    EXPECT_TRUE(user.FindScoredHeroBullet(2));
    EXPECT_FALSE(user.FindScoredHeroBullet(1));
    EXPECT_TRUE(user.FindStoredCostume(3));
    EXPECT_FALSE(user.FindStoredCostume(0));
    EXPECT_TRUE(user.FindStoredHeroWeapon(1));
    EXPECT_FALSE(user.FindStoredHeroWeapon(2));
    EXPECT_TRUE(user.FindScoredLastWeapon(1));
    EXPECT_FALSE(user.FindScoredLastWeapon(2));
}

// Whenever the device dies during a purchase or a claim, the store holds the record as it was
// before or as it is after, never steel spent without what it bought.
TEST_F(UpgradeLines, AStoreThatDiesMidPurchaseHoldsTheWholeBeforeOrTheWholeAfter) {
    // One action to interrupt: arrange sets up the record before the baseline save, perform does
    // the work and tells whether it succeeded.
    struct Operation {
        const char* name;
        std::function<void(UserData&)> arrange;
        std::function<bool(UserData&)> perform;
    };
    std::vector<Operation> operations;
    for (const Line& line : Lines()) {
        // The line is captured by value because the functions are called after this loop, when the
        // list from Lines no longer exists.
        operations.push_back({line.name, [line](UserData& u) { u.steel = line.price(0); },
                              [line](UserData& u) { return line.buy(u) != line.refused; }});
    }
    // Ten touches reach the first clear point of achievement 5, so the claim has a step to pay.
    operations.push_back({"achievement claim", [](UserData& u) { u.AddTouchCount(10, false); },
                          [](UserData& u) { return u.AchievementsRewarding(5); }});

    for (const Operation& op : operations) {
        // From a device that takes no further write to one that takes three. A purchase makes a
        // single write, so the results should change between 0 and 1 and stay the same from there.
        for (std::size_t survivingWrites = 0; survivingWrites <= 3; ++survivingWrites) {
            SCOPED_TRACE(std::string(op.name) + ", device dies after " +
                         std::to_string(survivingWrites) + " writes");
            StateRun fresh(log, 5);
            UserData& u = fresh.user();
            op.arrange(u);
            // Stores the arranged record first, so the text before the purchase is a complete
            // record and not an empty store.
            u.SaveData();
            const std::string before = fresh.Stored();
            // Armed after the baseline save, so the count covers the purchase's own writes.
            fresh.device.DieAfter(survivingWrites);

            // The purchase succeeds in memory even when the device takes nothing; the answer does
            // not depend on the write.
            ASSERT_TRUE(op.perform(u));
            const std::string stored = fresh.Stored();
            const std::string after = StateRun::Encoded(u);
            EXPECT_TRUE(stored == before || stored == after);
            // Stricter than the check above: with no surviving write the store must hold the old
            // record, with one or more the new one.
            EXPECT_EQ(stored == after, survivingWrites > 0);
        }
    }
}

// A listener that fails while it hears of the spending must not split the purchase: the record
// in memory already holds the level and the look it paid for.
struct ThrowingListener {
    // Throws out of the notification, so the exception passes through the purchase to its caller.
    void OnSteel(const tarvolin::BigInteger&) { throw std::runtime_error("a broken screen"); }
};

TEST_F(UpgradeLines, AListenerThatFailsCannotSplitAPurchase) {
    ThrowingListener broken;
    run.manager.steelCountListener.Subscribe(&broken, &ThrowingListener::OnSteel);
    user.steel = BigInteger(1000000);
    // The exception is let through, yet the level, the look and the payment must already be in the
    // record: 1000000 less 10 leaves 999990 steel.
    EXPECT_THROW(user.BuyHeroBullet(), std::runtime_error);
    EXPECT_EQ(user.heroBulletLevel, 1);
    EXPECT_EQ(user.heroBulletInventory.size(), 2u);
    EXPECT_EQ(user.steel, BigInteger(1000000) - tarvolin::GameData::heroBulletList[0].cost);
    // The listener is still subscribed, so the support weapon and steel sheet purchases throw as
    // well, and their levels must have risen all the same.
    EXPECT_THROW(user.BuyWeapon(0), std::runtime_error);
    EXPECT_EQ(user.weaponLevels[0], 1);
    EXPECT_THROW(user.BuySteelSheet(), std::runtime_error);
    EXPECT_EQ(user.steelSheetLevel, 1);
    // The listener is a local and is destroyed before the fixture's manager, which must not be
    // left with a pointer to it.
    run.manager.steelCountListener.Unsubscribe(&broken, &ThrowingListener::OnSteel);
}

TEST(LookDraw, CoversExactlyTheLooksNotOwnedAndUniformly) {
    LoadTestTables();
    // One generator serves all the draws. Seeding it anew inside the loop would repeat the same
    // draw 600 times.
    engine::Random random(11);
    struct Case {
        const char* name;
        // Matches the collection in each case: a record that has bought this many levels owns one
        // look more, counting look 0.
        int32_t level;
        std::vector<int32_t> owned;
        std::set<int32_t> drawable;
    };
    // The costume table has four looks, 0 to 3.
    const std::vector<Case> cases = {
        {"fresh record", 0, {0}, {1, 2, 3}},
        {"a gap in the collection", 1, {0, 2}, {1, 3}},
        {"the last purchase", 2, {3, 0, 1}, {2}},
    };
    constexpr int kDraws = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int32_t, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            // A new record for every draw, so the look bought in one round is not already owned in
            // the next.
            UserData d;
            d.SetRandom(&random);
            d.heroCostumeLevel = c.level;
            d.heroCostumeInventory = c.owned;
            d.steel = BigInteger(int64_t{1000});
            // A refusal would be counted under -1 and make the set of drawn looks differ from the
            // expected one.
            ++counts[d.BuyHeroCostume()];
        }
        std::set<int32_t> drawn;
        for (const auto& [look, count] : counts) drawn.insert(look);
        EXPECT_EQ(drawn, c.drawable);
        // Roughly even: each look within a third of its fair share (seeded, so never flaky).
        const int fair = kDraws / static_cast<int>(c.drawable.size());
        for (const auto& [look, count] : counts) {
            // With three looks the fair share is 200, so counts from 134 to 265 pass. With two
            // looks it is 300, and 201 to 399 pass. A single look gets all 600.
            EXPECT_GT(count, fair * 2 / 3) << "look " << look;
            EXPECT_LT(count, fair * 4 / 3) << "look " << look;
        }
    }
    GameData::Clear();
}

TEST(LookDraw, TheSameSeedCollectsTheSameLooksInTheSameOrder) {
    LoadTestTables();
    // Plays three rounds of purchases on a new record with a new generator, so two calls share
    // nothing but the seed.
    auto collect = [](std::uint64_t seed) {
        engine::Random random(seed);
        UserData d;
        d.SetRandom(&random);
        d.steel = BigInteger(int64_t{1'000'000});
        std::vector<int32_t> looks;
        // The three lines draw from the same generator in turn, so the order of the calls is part
        // of the result. Bullets and last weapons have two levels to sell, so their third round
        // adds the refusals -1 and -2.
        for (int i = 0; i < 3; ++i) {
            looks.push_back(d.BuyHeroCostume());
            looks.push_back(d.BuyHeroBullet());
            looks.push_back(d.BuyLastWeapon());
        }
        return looks;
    };
    EXPECT_EQ(collect(42), collect(42));
    GameData::Clear();
}

TEST(LookDraw, APurchaseWithoutARandomSourceFailsLoudlyBeforeSpending) {
    LoadTestTables();
    // No random source is set, and the 1000 steel covers the price of 10, so the purchase gets as
    // far as needing a draw.
    UserData d;
    d.steel = BigInteger(int64_t{1000});
    EXPECT_THROW(d.BuyHeroWeapon(), std::logic_error);
    // The exception has to come before anything is spent or raised, or steel would be lost without
    // a look.
    EXPECT_EQ(d.steel.ToString(), "1000");
    EXPECT_EQ(d.heroWeaponLevel, 0);
    GameData::Clear();
}

TEST(UpgradeTables, LinesWithoutANextRowAreAtTheirMaximumAndRefuse) {
    auto tables = TestTables();
    // Bullets are cut to one row, while the other tables keep theirs, so level 0 is already the
    // last.
    tables["HeroBullet"] = "level,subject,cost,power\n0,a,10,1";
    GameData::Load([&](std::string_view name) { return tables.at(std::string(name)); });
    engine::Random random(1);
    UserData d;
    d.SetRandom(&random);
    d.steel = BigInteger(int64_t{1000});
    EXPECT_TRUE(d.IsHeroMaxBullet()) << "a table of one row is at its maximum from the start";
    EXPECT_EQ(d.BuyHeroBullet(), -1);
    // Levels stored past their tables (which have since shrunk) count as the maximum too.
    d.heroCostumeLevel = d.heroWeaponLevel = d.lastWeaponLevel = d.steelSheetLevel = 9;
    EXPECT_TRUE(d.IsHeroMaxCostume());
    EXPECT_TRUE(d.IsHeroMaxWeapon());
    EXPECT_TRUE(d.IsLastWeaponMaxLevel());
    EXPECT_TRUE(d.IsSteelSheetMaxLevel());
    // Back to level 0, so that the answers after the tables are emptied come from the missing rows
    // and not from the high levels.
    d.heroCostumeLevel = d.heroWeaponLevel = d.lastWeaponLevel = d.steelSheetLevel = 0;

    GameData::Clear();  // every table without rows
    EXPECT_TRUE(d.IsHeroMaxBullet());
    EXPECT_TRUE(d.IsHeroMaxCostume());
    EXPECT_TRUE(d.IsHeroMaxWeapon());
    EXPECT_TRUE(d.IsLastWeaponMaxLevel());
    EXPECT_TRUE(d.IsSteelSheetMaxLevel());
    // With no rows there is no price to look up, so every purchase must answer its own refusal
    // before it touches a table.
    EXPECT_EQ(d.BuyHeroBullet(), -1);
    EXPECT_EQ(d.BuyHeroCostume(), -1);
    EXPECT_EQ(d.BuyHeroWeapon(), -1);
    EXPECT_EQ(d.BuyLastWeapon(), -2);
    EXPECT_FALSE(d.BuySteelSheet());
    // The record still has the weapon levels it was built with, so the refusal has to come from
    // the empty weapon table.
    EXPECT_FALSE(d.BuyWeapon(0));
    // Nothing was spent by any of the refused purchases, the first bullet one included.
    EXPECT_EQ(d.steel.ToString(), "1000");
}

}  // namespace
