#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace tarvolin {

// Copies of the play field's looks shown on the upgrade screen's rows and result popups: each
// copied from the same template the field uses, placed at the centre of its area and kept from
// acting on the field (no firing, no striking).
class LookPreview {
public:
    // The field's larger looks (steel sheets, last weapons) are shown at this scale in the lists
    // and in the result popups, whose showcases are sized for it.
    static constexpr float kShownScale = 0.65f;

    // Destroys the area's first child at once, so a row redrawn twice in a frame shows one look.
    static void ClearFirst(engine::Node& area);

    static engine::Node& HeroBullet(engine::Node& area, int32_t idx);
    // `centred` moves the pivot to the middle; a row keeps the template's own pivot.
    static engine::Node& HeroCostume(engine::Node& area, int32_t idx, bool centred);
    // Only the weapon's picture, not its muzzle or its firing behaviour.
    static engine::Node& HeroWeapon(engine::Node& area, int32_t idx);
    static engine::Node& SteelSheet(engine::Node& area, int32_t idx, bool centred);
    static engine::Node& LastWeapon(engine::Node& area, int32_t idx);
    // The support weapon's look for `level`, its firing behaviour removed (`remove`) or only
    // switched off.
    static engine::Node& Weapon(engine::Node& area, int32_t idx, int32_t level, bool remove);

    // Plays `state` on the copy's animator, if it has one.
    static engine::Animator* Play(engine::Node& copy, const std::string& state);
};

}  // namespace tarvolin
