#include "SimPlayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/Runtime.h"
#include "game/data/GameData.h"
#include "game/screens/GameView.h"
#include "game/screens/UpgradeView.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"

namespace tarvolin::sim {
namespace {

// Returns a reference to the live record, so steel and levels read through it change as soon as a
// purchase goes through.
DataManager::UserData& Record() { return DataManager::instance().userData(); }

// Goes through text and rounds to a double's precision, which is enough for estimates. Update
// checks whether a purchase is affordable on the BigInteger values instead.
double ToDouble(const BigInteger& value) { return std::stod(value.ToString()); }

// The price of the next level, as the record will charge it; none at the line's end.
std::optional<BigInteger> NextCost(const LineId& id) {
    const DataManager::UserData& user = Record();
    // Row n holds the price of going from level n to n + 1, so the last row has no next level to
    // sell. In a table of 10 rows level 8 returns the cost in row 8 and level 9 returns none.
    auto rowCost = [](const auto& table, int32_t level) -> std::optional<BigInteger> {
        if (level < 0 || static_cast<size_t>(level) + 1 >= table.size()) return std::nullopt;
        return table[static_cast<size_t>(level)].cost;
    };
    switch (id.line) {
        case Line::HeroBullet:
            return rowCost(GameData::heroBulletList, user.heroBulletLevel);
        case Line::HeroCostume:
            return rowCost(GameData::heroCostumeList, user.heroCostumeLevel);
        case Line::HeroWeapon:
            return rowCost(GameData::heroWeaponList, user.heroWeaponLevel);
        case Line::SteelSheet:
            return rowCost(GameData::steelSheetList, user.steelSheetLevel);
        case Line::LastWeapon:
            return rowCost(GameData::lastWeaponList, user.lastWeaponLevel);
        case Line::Weapon: {
            const int32_t level = LevelOf(id);
            // A support weapon ends at its own maxLevel, not at the size of a table.
            if (level >= GameData::weaponList[static_cast<size_t>(id.weapon)].maxLevel)
                return std::nullopt;
            return GameData::GetWeaponCost(id.weapon, level);
        }
    }
    return std::nullopt;
}

double BulletPower() {
    return ToDouble(GameData::heroBulletList[static_cast<size_t>(Record().heroBulletLevel)].power);
}

double AutoShotsPerSecond(int32_t costumeLevel) {
    // The interval is the time between automatic shots: 0.5 gives 2 shots a second. Zero or less
    // counts as no automatic fire, which also avoids a division by zero.
    const float interval = GameData::heroCostumeList[static_cast<size_t>(costumeLevel)].interval;
    return interval > 0 ? 1.0 / interval : 0.0;
}

// What one more level adds to the steel a second, as a player reading the upgrade screen
// would reckon it; lines whose worth the screen does not show in steel count as 0.
double Gain(const LineId& id, float tapsPerSecond) {
    // The next level must exist, because the cases read the entry at level + 1. Offers keeps to
    // this by calling Gain just for lines where NextCost found a price.
    const DataManager::UserData& user = Record();
    switch (id.line) {
        case Line::HeroBullet: {
            const auto& table = GameData::heroBulletList;
            const size_t level = static_cast<size_t>(user.heroBulletLevel);
            const double shots = tapsPerSecond + AutoShotsPerSecond(user.heroCostumeLevel);
            // Extra power counts for taps and automatic shots alike. Going from power 10 to 12
            // with 4 taps and 2 automatic shots a second adds 2 * 6 = 12.
            return (ToDouble(table[level + 1].power) - ToDouble(table[level].power)) * shots;
        }
        case Line::HeroCostume:
            // A costume changes just the rate of automatic fire, so its gain is the added shots
            // times the current bullet power; taps play no part.
            return BulletPower() * (AutoShotsPerSecond(user.heroCostumeLevel + 1) -
                                    AutoShotsPerSecond(user.heroCostumeLevel));
        case Line::Weapon: {
            const int32_t level = LevelOf(id);
            // Level 0 means the weapon is not owned yet, so the first purchase gains its full
            // level 1 power.
            const double now =
                level == 0 ? 0.0 : ToDouble(GameData::GetWeaponPower(id.weapon, level));
            return ToDouble(GameData::GetWeaponPower(id.weapon, level + 1)) - now;
        }
        default:
            return 0;
    }
}

// Counts HeroBullet and HeroCostume as looks too, although they also raise income, so the
// collector may buy them by price alone.
bool IsLook(Line line) { return line != Line::Weapon; }

}  // namespace

// The list is static, so the references StyleOf hands out stay valid. A new PlayerKind needs an
// entry here, or StyleOf throws.
const std::vector<PlayerStyle>& PlayerStyles() {
    static const std::vector<PlayerStyle> styles = {
        {PlayerKind::Tapper, "tapper", 4.0f},
        {PlayerKind::Idler, "idler", 0.5f},
        {PlayerKind::Collector, "collector", 2.0f},
    };
    return styles;
}

const PlayerStyle& StyleOf(PlayerKind kind) {
    for (const PlayerStyle& s : PlayerStyles())
        if (s.kind == kind) return s;
    throw std::logic_error("no style for a player kind");
}

PlayerKind PlayerKindFromName(std::string_view name) {
    for (const PlayerStyle& s : PlayerStyles())
        if (s.name == name) return s.kind;
    throw std::invalid_argument("no player \"" + std::string(name) +
                                "\" (tapper, idler, collector)");
}

// These names serve as keys in reached_ and as column titles in the samples. Report recognises
// achievements by the prefix "Achievement", so a line's name must not start with it.
std::string LineId::Name() const {
    switch (line) {
        case Line::HeroBullet:
            return "HeroBullet";
        case Line::HeroCostume:
            return "HeroCostume";
        case Line::HeroWeapon:
            return "HeroWeapon";
        case Line::SteelSheet:
            return "SteelSheet";
        case Line::LastWeapon:
            return "LastWeapon";
        case Line::Weapon:
            return "Weapon" + std::to_string(weapon);
    }
    return "?";
}

// The order matters in two places: sample levels and their column names are matched by position,
// and Choose keeps the earlier line when two offers tie.
std::vector<LineId> AllLines() {
    std::vector<LineId> lines = {{Line::HeroBullet},
                                 {Line::HeroCostume},
                                 {Line::HeroWeapon},
                                 {Line::SteelSheet},
                                 {Line::LastWeapon}};
    for (size_t w = 0; w < GameData::weaponList.size(); ++w)
        lines.push_back({Line::Weapon, static_cast<int32_t>(w)});
    return lines;
}

int32_t LevelOf(const LineId& id) {
    const DataManager::UserData& user = Record();
    switch (id.line) {
        case Line::HeroBullet:
            return user.heroBulletLevel;
        case Line::HeroCostume:
            return user.heroCostumeLevel;
        case Line::HeroWeapon:
            return user.heroWeaponLevel;
        case Line::SteelSheet:
            return user.steelSheetLevel;
        case Line::LastWeapon:
            return user.lastWeaponLevel;
        case Line::Weapon:
            // A weapon index beyond the record's list counts as level 0, that is, not bought yet.
            return static_cast<size_t>(id.weapon) < user.weaponLevels.size()
                       ? user.weaponLevels[static_cast<size_t>(id.weapon)]
                       : 0;
    }
    return 0;
}

double PowerPerSecond(float tapsPerSecond) {
    const DataManager::UserData& user = Record();
    // Uses the same reckoning as Gain, so that Choose can set an offer's added steel against the
    // present income.
    double power = BulletPower() * (tapsPerSecond + AutoShotsPerSecond(user.heroCostumeLevel));
    for (const LineId& id : AllLines())
        if (id.line == Line::Weapon && LevelOf(id) > 0)
            power += ToDouble(GameData::GetWeaponPower(id.weapon, LevelOf(id)));
    return power;
}

// Lines already at their end are left out. Prices and gains hold for the present levels, so the
// list is out of date after a purchase.
std::vector<Shopper::Offer> Shopper::Offers() const {
    std::vector<Offer> offers;
    for (const LineId& id : AllLines())
        if (std::optional<BigInteger> cost = NextCost(id))
            offers.push_back({id, *cost, Gain(id, StyleOf(kind_).tapsPerSecond)});
    return offers;
}

// The tapper buys what pays itself back soonest (waiting included), and keeps the lines without a
// steel worth (looks, critical, drops) level with it by buying them when they are no dearer and
// already affordable; the idler buys only support weapons, soonest payback first; the collector
// buys the cheapest look and falls back on income only when no look is within a minute of steel.
const Shopper::Offer* Shopper::Choose(const std::vector<Offer>& offers) const {
    // The result points into offers and lives no longer than that vector. It may be an offer the
    // player cannot afford yet, which tells Update to save up; null means there is nothing this
    // player wants.
    const Offer* best = nullptr;
    // Seconds until the purchase has paid for itself, counting the wait to afford it: a cheap
    // level now can beat a better one that takes minutes to save for.
    const double income = std::max(1e-9, PowerPerSecond(StyleOf(kind_).tapsPerSecond));
    const double held = ToDouble(Record().steel);
    // With an income of 10 and 50 held, an offer costing 100 that adds 5 takes 5 + 20 = 25
    // seconds, and one costing 60 that adds 6 takes 1 + 10 = 11, so the second wins. The floor
    // under income keeps the wait finite when nothing is earned. Callers check steelPerSecond > 0
    // first, since it is a divisor.
    auto payback = [&](const Offer& o) {
        const double cost = ToDouble(o.cost);
        return std::max(0.0, cost - held) / income + cost / o.steelPerSecond;
    };
    auto cheaper = [](const Offer* a, const Offer& b) { return !a || b.cost < a->cost; };
    const Offer* bestIncome = nullptr;
    for (const Offer& o : offers)
        if (o.steelPerSecond > 0 && (!bestIncome || payback(o) < payback(*bestIncome)))
            bestIncome = &o;
    switch (kind_) {
        // If the best income offer costs 500 and 400 is held, a look at 300 is bought first.
        // Without an income offer the tapper buys nothing, even if a look is affordable.
        case PlayerKind::Tapper:
            for (const Offer& o : offers)
                if (o.steelPerSecond <= 0 && bestIncome && o.cost <= bestIncome->cost &&
                    o.cost <= Record().steel && cheaper(best, o))
                    best = &o;
            return best ? best : bestIncome;
        case PlayerKind::Idler:
            for (const Offer& o : offers)
                if (o.id.line == Line::Weapon && o.steelPerSecond > 0 &&
                    (!best || payback(o) < payback(*best)))
                    best = &o;
            return best;
        // With an income of 10 and 200 held, a look costing up to 10 * 60 + 200 = 800 is returned,
        // and the player saves for it if need be. A dearer one gives way to the best income offer.
        case PlayerKind::Collector: {
            for (const Offer& o : offers)
                if (IsLook(o.id.line) && cheaper(best, o)) best = &o;
            if (best && ToDouble(best->cost) <= income * 60 + held) return best;
            return bestIncome;
        }
    }
    return nullptr;
}

bool Shopper::Buy(UpgradeView& view, const LineId& id) {
    // The level before the purchase is the yardstick for success: the view's calls are not asked
    // for a result. Update makes sure that no popup is open on entry.
    const int32_t before = LevelOf(id);
    const bool equip = kind_ == PlayerKind::Collector;
    // Each purchase opens its result popup; a player closes it (or equips the new look) before
    // the next one, as the screen refuses purchases while a popup shows.
    switch (id.line) {
        case Line::HeroBullet:
            view.OnHeroUpgrade();
            if (view.PopupShown())
                equip ? view.OnHeroBulletResultEquipment() : view.OnBulltCostumeResultPopupClose();
            break;
        case Line::HeroCostume:
            view.OnCostume();
            if (view.PopupShown())
                equip ? view.OnCostumeResultPopupEquipment() : view.OnCostumeResultPopupClose();
            break;
        case Line::HeroWeapon:
            view.OnHeroWeapon();
            if (view.PopupShown())
                equip ? view.OnHeroWeaponResultPopupEquipment()
                      : view.OnHeroWeaponResultPopupClose();
            break;
        case Line::SteelSheet:
            view.OnSteelSheetUpgrade();
            if (view.PopupShown())
                equip ? view.OnSteelSheetResultEquipment() : view.OnSteelSheetResultPopupClose();
            break;
        case Line::LastWeapon:
            view.OnLastWeaponUpgrade();
            if (view.PopupShown())
                equip ? view.OnLastWeaponResultEquipment() : view.OnLastWeaponResultPopupClose();
            break;
        case Line::Weapon:
            view.OnWeaponBuy(id.weapon);
            // A support weapon has nothing to equip, so the popup is closed for all kinds of
            // player.
            if (view.PopupShown()) view.OnWeaponResultPopupClose();
            break;
    }
    return LevelOf(id) > before;
}

void Shopper::ClaimAchievements() {
    DataManager::UserData& user = Record();
    // Each true result is one claimed step, and the step number is read after the claim. An
    // achievement several steps behind is caught up in one go, with one entry per step at the same
    // game time.
    for (size_t idx = 0; idx < GameData::achievementsList.size(); ++idx)
        while (user.AchievementsRewarding(static_cast<int32_t>(idx)))
            reached_.push_back({"Achievement" + std::to_string(idx), user.achievementsStep[idx],
                                runtime().time.time});
}

void Shopper::SwitchAutoUseOn() {
    GameView* game = ViewManager::instance().gameView.get();
    // The switch is on the game screen, which is shown only once the guide is over.
    if (!game || game->autoUseItem || !game->rootObj().activeInHierarchy()) return;
    game->OnAutoUseItem();
}

void Shopper::Update(float dt) {
    due_ -= dt;
    if (due_ > 0) return;
    due_ += 1.0;
    if (!ViewManager::exists()) return;
    SwitchAutoUseOn();
    if (!ViewManager::instance().upgradeView) return;
    UpgradeView& view = *ViewManager::instance().upgradeView;
    if (view.PopupShown()) return;
    ClaimAchievements();
    // Several purchases in a second are fine: a person with a full purse buys in a row.
    for (int bought = 0; bought < 20; ++bought) {
        const std::vector<Offer> offers = Offers();
        const Offer* choice = Choose(offers);
        if (!choice || choice->cost > Record().steel) return;
        const BigInteger steelBefore = Record().steel;
        const LineId id = choice->id;
        if (!Buy(view, id)) return;
        spent_ = spent_ + (steelBefore - Record().steel);
        reached_.push_back({id.Name(), LevelOf(id), runtime().time.time});
    }
}

}  // namespace tarvolin::sim
