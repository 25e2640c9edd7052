/*
 * Loads the balance tables into shared lists and computes support weapon prices and powers from
 * them. Loading asks a text source for each table, walks its rows with a BalanceTableReader and
 * hands each row to a function that knows its columns. The results gather in a local set that
 * replaces the shared one only after the last table has passed. The weapon lookups need a
 * completed load and apply the growth factor one level at a time.
 */
#include "game/data/GameData.h"

#include "engine/scene/Resources.h"
#include "game/data/BalanceTableError.h"
#include "game/data/BalanceTableReader.h"
#include "game/data/CsvText.h"

#include <stdexcept>

namespace tarvolin {

namespace {

// Must not exceed the length of kAchievementMeanings, which is indexed by a row number below this
// count when a row is missing.
constexpr std::size_t kAchievementCount = 9;

// Serves both as the resource path and as the table name in error messages.
std::string TablePath(std::string_view name) { return "CSV/" + std::string(name); }

// The five look tables number their rows: a level is the row's index everywhere in the game.
int32_t ReadLevel(const BalanceTableReader& reader) {
    int32_t level = reader.Int32(0, "level");
    // A gap, a duplicate or a swapped row fails here: level 2 in data row 1 is reported as "should
    // be 1".
    if (level < 0 || static_cast<std::size_t>(level) != reader.row()) {
        reader.FailCell(0, "level",
                        BalanceTableReader::Quote(std::to_string(level)) + " should be " +
                            std::to_string(reader.row()) + ", the row's index");
    }
    return level;
}

// The row is selected before readRow runs, so readRow only names columns. An error in one row
// throws away the rows read so far.
template <typename Row, typename ReadRow>
std::vector<Row> ReadTable(const GameData::TextSource& source, std::string_view name,
                           ReadRow readRow) {
    BalanceTableReader reader(TablePath(name), source(name));
    if (reader.RowCount() == 0) reader.FailTable("no rows after the header");
    std::vector<Row> rows;
    rows.reserve(reader.RowCount());
    for (std::size_t i = 0; i < reader.RowCount(); ++i) {
        reader.SelectRow(i);
        rows.push_back(readRow(reader));
    }
    return rows;
}

// Braced initialisers are evaluated from left to right, so the leftmost bad cell of a row is the
// one reported. The other row readers rely on the same order.
HeroBulletData ReadHeroBullet(const BalanceTableReader& r) {
    return {ReadLevel(r), r.Text(1, "subject"), r.Big(2, "cost"), r.Big(3, "power")};
}

HeroCostumeData ReadHeroCostume(const BalanceTableReader& r) {
    return {ReadLevel(r), r.Text(1, "subject"), r.Big(2, "cost"), r.Float(3, "interval")};
}

HeroWeaponData ReadHeroWeapon(const BalanceTableReader& r) {
    return {ReadLevel(r), r.Text(1, "subject"), r.Big(2, "cost"), r.Float(3, "critical")};
}

// The number is read but not compared with the row's index, while GetWeaponCost and GetWeaponPower
// look a weapon up by position. The growth factors stay text so that Grow can use them as exact
// fractions.
WeaponData ReadWeapon(const BalanceTableReader& r) {
    return {r.Int32(0, "number"),        r.Text(1, "subject"),
            r.Big(2, "power"),           r.GrowthFactor(3, "powerIncrease"),
            r.Big(4, "cost"),            r.GrowthFactor(5, "costIncrease"),
            r.Int32(6, "maxLevel"),      r.Float(7, "interval")};
}

SteelSheetData ReadSteelSheet(const BalanceTableReader& r) {
    return {ReadLevel(r), r.Text(1, "subject"), r.Int32(2, "upgradeProbaility"),
            r.Big(3, "cost"), r.Float(4, "itemDropProbaility")};
}

LastWeaponData ReadLastWeapon(const BalanceTableReader& r) {
    return {ReadLevel(r), r.Text(1, "subject"), r.Int32(2, "upgradeProbaility"),
            r.Big(3, "cost"), r.Int32(4, "power")};
}

constexpr int kClearPointColumn = 2;
constexpr int kRewardColumn = 3;
constexpr std::string_view kClearPointField = "reward clear points";
constexpr std::string_view kRewardField = "reward items";

std::string StepName(std::size_t step) { return "step " + std::to_string(step + 1); }

// One reward of a step: an item letter and a count joined by "_", as in "r_5".
void ReadReward(const BalanceTableReader& r, std::size_t step, const std::string& text,
                RewardData& reward) {
    auto parts = GameData::SplitSeparatorIsUnderbar(text);
    std::string where = StepName(step) + " reward " + BalanceTableReader::Quote(text);
    // Exactly one "_" is required, so "r5" and "r_5_1" both fail. The letter is compared
    // untrimmed, while white space around the count is accepted.
    if (parts.size() != 2) {
        r.FailCell(kRewardColumn, kRewardField,
                   where + " is not an item letter and a count joined by \"_\"");
    }
    if (parts[0] != "r" && parts[0] != "b" && parts[0] != "g") {
        r.FailCell(kRewardColumn, kRewardField,
                   where + ": " + BalanceTableReader::Quote(parts[0]) +
                       " is not an item letter (r, b or g)");
    }
    auto count = csv::ReadInt32(parts[1]);
    if (!count || *count < 0) {
        r.FailCell(kRewardColumn, kRewardField,
                   where + ": " + BalanceTableReader::Quote(parts[1]) + " is not a count");
    }
    // Both lists grow only after all the checks, so they keep the same length.
    reward.rewardType.push_back(parts[0]);
    reward.rewardPoint.push_back(*count);
}

// Two cells describe the steps in parallel, with "." between steps and ":" between the rewards of
// one step. Clear points "10.50" with rewards "r_5.r_5:b_2" give two steps: 10 points pay five of
// r, and 50 points pay five of r and two of b.
AchievementsData ReadAchievement(const BalanceTableReader& r) {
    AchievementsData achievement{r.Int32(0, "number"), r.Text(1, "subject"), {}};
    auto clearPoints = GameData::SplitSeparatorIsComma(r.Text(kClearPointColumn, kClearPointField));
    auto entries = GameData::SplitSeparatorIsComma(r.Text(kRewardColumn, kRewardField));
    // Guarantees that entries[step] exists in the loop below. Entries beyond the last clear point
    // are not read.
    if (entries.size() < clearPoints.size()) {
        r.FailCell(kRewardColumn, kRewardField,
                   std::to_string(clearPoints.size()) + " clear points in column " +
                       std::to_string(kClearPointColumn + 1) + " but " +
                       std::to_string(entries.size()) + " reward entries");
    }
    for (std::size_t step = 0; step < clearPoints.size(); ++step) {
        RewardData reward;
        auto point = csv::ReadInt32(clearPoints[step]);
        if (!point) {
            r.FailCell(kClearPointColumn, kClearPointField,
                       StepName(step) + " " + BalanceTableReader::Quote(clearPoints[step]) +
                           " is not a whole number");
        }
        // Points only grow, so a step that is not above the one before could never come next.
        int32_t floor = step == 0 ? 0 : achievement.reward.back().clearPoint;
        // The first step is compared with 0 and so needs at least 1 point; "10.10" fails at step
        // 2, which would have to be above 10.
        if (*point <= floor) {
            r.FailCell(kClearPointColumn, kClearPointField,
                       StepName(step) + " needs " + std::to_string(*point) +
                           " points, which must be above " + std::to_string(floor));
        }
        reward.clearPoint = *point;
        // An empty entry still splits into one empty piece, which ReadReward refuses, so a step
        // cannot be without a reward.
        for (const auto& text : GameData::SplitSeparatorIsColon(entries[step])) {
            ReadReward(r, step, text, reward);
        }
        achievement.reward.push_back(std::move(reward));
    }
    return achievement;
}

std::vector<AchievementsData> ReadAchievements(const GameData::TextSource& source) {
    std::string_view name = GameData::kTableNames[6];
    auto rows = ReadTable<AchievementsData>(source, name, ReadAchievement);
    // Rows beyond the required count are kept.
    if (rows.size() < kAchievementCount) {
        BalanceTableReader reader(TablePath(name), "");
        reader.FailLine(rows.size() + 2,
                        "achievement " + std::to_string(rows.size()) + " (" +
                            std::string(GameData::kAchievementMeanings[rows.size()]) +
                            ") is missing; the game counts " + std::to_string(kAchievementCount) +
                            " achievements");
    }
    return rows;
}

}  // namespace

void GameData::Load(const engine::Resources& resources) {
    Load([&resources](std::string_view name) { return LoadCSV(resources, name); });
}

void GameData::Load(const TextSource& source) {
    Tables tables;
    tables.heroBulletList = ReadTable<HeroBulletData>(source, kTableNames[0], ReadHeroBullet);
    tables.heroCostumeList = ReadTable<HeroCostumeData>(source, kTableNames[1], ReadHeroCostume);
    tables.heroWeaponList = ReadTable<HeroWeaponData>(source, kTableNames[2], ReadHeroWeapon);
    tables.weaponList = ReadTable<WeaponData>(source, kTableNames[3], ReadWeapon);
    tables.steelSheetList = ReadTable<SteelSheetData>(source, kTableNames[4], ReadSteelSheet);
    tables.lastWeaponList = ReadTable<LastWeaponData>(source, kTableNames[5], ReadLastWeapon);
    tables.achievementsList = ReadAchievements(source);
    // Assigns into the same object, so the public list references stay bound and show the new
    // contents. References to rows of the previous lists do not survive this.
    tables_ = std::move(tables);
}

// The lists become empty, so a weapon lookup throws std::out_of_range until the next load.
void GameData::Clear() { tables_ = Tables{}; }

// Multiplies before dividing, because 115 / 100 alone would truncate to 1. Starting at 100 with
// factor 1.15, the steps give 115, 132 and 151, whereas rounding down only at the end would give
// 152. Zero or negative steps return the value unchanged.
BigInteger GameData::Grow(BigInteger value, std::string_view factor, int32_t steps) {
    auto [numerator, denominator] = ParseDecimalStringToIntegerAndDigits(factor);
    BigInteger n(numerator);
    BigInteger d(denominator);
    // The remainder is dropped after every step, so this is not the rounded closed form.
    for (int32_t i = 0; i < steps; ++i) value = value * n / d;
    return value;
}

BigInteger GameData::GetWeaponCost(int32_t num, int32_t level) {
    // A negative number becomes a huge index in the cast, so at() throws for it just as for one
    // past the end.
    const WeaponData& weapon = weaponList.at(static_cast<std::size_t>(num));
    return Grow(weapon.cost, weapon.costIncrease, level);
}

BigInteger GameData::GetWeaponPower(int32_t num, int32_t level) {
    const WeaponData& weapon = weaponList.at(static_cast<std::size_t>(num));
    // The row's power belongs to level 1, so level 2 is the first to grow. Level 0 passes -1
    // steps, which Grow treats as none.
    return Grow(weapon.power, weapon.powerIncrease, level - 1);
}

std::string GameData::LoadCSV(const engine::Resources& resources, std::string_view path) {
    return resources.LoadText(TablePath(path));
}

std::vector<std::string> GameData::SplitToRow(std::string_view data) {
    return csv::Split(data, '\n');
}

std::vector<std::string> GameData::SplitToField(std::string_view data) {
    return csv::Split(data, ',');
}

// Cuts at "." because "," already separates the cells of a row. It serves the step lists of the
// achievements as well as the decimal point of growth factors.
std::vector<std::string> GameData::SplitSeparatorIsComma(std::string_view data) {
    return csv::Split(data, '.');
}

std::vector<std::string> GameData::SplitSeparatorIsColon(std::string_view data) {
    return csv::Split(data, ':');
}

std::vector<std::string> GameData::SplitSeparatorIsUnderbar(std::string_view data) {
    return csv::Split(data, '_');
}

std::array<int32_t, 2> GameData::ParseDecimalStringToIntegerAndDigits(std::string_view s) {
    auto pieces = SplitSeparatorIsComma(s);
    if (pieces.size() < 2) {
        throw std::invalid_argument("growth factor \"" + std::string(s) + "\" has no \".\"");
    }
    const std::string& fraction = pieces[1];
    // Nine decimals give a denominator of 1000000000, the largest power of ten that fits in
    // int32_t.
    if (fraction.size() > 9) {
        throw std::invalid_argument("growth factor \"" + std::string(s) + "\" has too many digits");
    }
    int32_t denominator = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) denominator *= 10;
    // Joining the digits as text keeps zeros after the point: "1.05" becomes 105 over 100. The
    // joined number must fit in 32 bits as well, so "3.000000000" is refused despite having only
    // nine decimals.
    auto numerator = csv::ReadInt32(pieces[0] + fraction);
    if (!numerator) {
        throw std::invalid_argument("growth factor \"" + std::string(s) +
                                    "\" is not a 32-bit decimal fraction");
    }
    return {*numerator, denominator};
}

}  // namespace tarvolin
