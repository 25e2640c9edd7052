#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"

namespace tarvolin {
class UpgradeView;
}

namespace tarvolin::sim {

// How a scripted player plays: how fast it taps and what it spends its steel on.
enum class PlayerKind { Tapper, Idler, Collector };

struct PlayerStyle {
    PlayerKind kind;
    std::string_view name;
    float tapsPerSecond;
};
const std::vector<PlayerStyle>& PlayerStyles();
const PlayerStyle& StyleOf(PlayerKind kind);
// Throws std::invalid_argument for a name that is no player.
PlayerKind PlayerKindFromName(std::string_view name);

// The lines a player raises, in the order the upgrade screen lists them; support weapons follow
// as "Weapon0" ... in table order.
enum class Line { HeroBullet, HeroCostume, HeroWeapon, SteelSheet, LastWeapon, Weapon };
struct LineId {
    Line line;
    int32_t weapon = 0;  // for Line::Weapon
    std::string Name() const;
};

// Spends the steel as its kind of player would, once a second of game time, through the upgrade
// screen's own purchase operations (so the field follows every purchase as it does in play), and
// claims every achievement step it has reached. Every kind switches the game screen's automatic
// item use on as soon as that screen is shown: items multiply the support weapons every style
// lives on, and a player who leaves them unused gives away several times the steel. The taps
// come from a ScriptedTapper beside it.
class Shopper : public engine::Behaviour<Shopper> {
public:
    static constexpr const char* kTypeName = "SimShopper";
    explicit Shopper(PlayerKind kind) : kind_(kind) {}

    void Update(float dt) override;

    // Every purchase and claim so far: which line reached which level, when.
    struct Reached {
        std::string line;  // "HeroBullet", "Weapon3", "Achievement5"
        int32_t level;
        double seconds;
    };
    const std::vector<Reached>& reached() const { return reached_; }
    // Steel spent on purchases so far (what was earned is this plus the steel held).
    const BigInteger& spent() const { return spent_; }

private:
    struct Offer {
        LineId id;
        BigInteger cost;
        double steelPerSecond = 0;  // what the level adds to income; 0 when not measurable
    };
    std::vector<Offer> Offers() const;
    const Offer* Choose(const std::vector<Offer>& offers) const;
    bool Buy(UpgradeView& view, const LineId& id);
    void ClaimAchievements();
    void SwitchAutoUseOn();

    PlayerKind kind_;
    double due_ = 1;
    std::vector<Reached> reached_;
    BigInteger spent_;
};

// Income the player's levels give, per second: the bullet's power at the tap rate, and every
// support weapon's power.
double PowerPerSecond(float tapsPerSecond);
int32_t LevelOf(const LineId& id);
std::vector<LineId> AllLines();

}  // namespace tarvolin::sim
