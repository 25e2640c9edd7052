#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
class Resources;
class TemplateStore;
}  // namespace engine

namespace tarvolin {

// The resource paths of the play field's looks, and the start-up check that every path the
// balance tables can reach has a template whose parts, sprites and animator states are there.
// A hole found later would show the player a broken field in the middle of a game.
class PlayTemplates {
public:
    static std::string HeroWeapon(int32_t idx) { return "HeroWeapon/" + std::to_string(idx); }
    static std::string HeroBullet(int32_t idx) { return "HeroBullet/" + std::to_string(idx); }
    static std::string HeroCostume(int32_t idx) { return "HeroCostume/" + std::to_string(idx); }
    static std::string SteelSheet(int32_t idx) { return "SteelSheet/" + std::to_string(idx); }
    static std::string LastWeapon(int32_t idx) { return "LastWeapon/" + std::to_string(idx); }
    static std::string Weapon(int32_t idx, int32_t level) {
        return "Weapon/" + std::to_string(idx) + "_" + std::to_string(WeaponTier(level));
    }
    static constexpr const char* kTutorialBullet = "HeroBullet/tuto";

    // 1 for levels 1 to 4, then the level with its remainder modulo 5 dropped: the support
    // weapon's look changes at levels 1, 5, 10, 15, ...
    static constexpr int32_t WeaponTier(int32_t level) { return level < 5 ? 1 : level - level % 5; }

    // Loads every template the loaded balance tables can reach and checks it; the first hole
    // throws engine::SceneError naming the table, the row and the missing path.
    static void CheckAll(engine::TemplateStore& templates, const engine::Resources& resources);
};

}  // namespace tarvolin
