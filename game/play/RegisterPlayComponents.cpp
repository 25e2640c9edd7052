/*
 * Registers the play field's component types in the registry it is given, so that files can name
 * them.
 */
#include "game/play/RegisterPlayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/play/AnimationChain.h"
#include "game/play/HeroBullet.h"
#include "game/play/HeroWeapon.h"
#include "game/play/ImageColorRandomChanger.h"
#include "game/play/ItemMover.h"
#include "game/play/LastWeapon.h"
#include "game/play/RotationLoop.h"
#include "game/play/ScreenShot.h"
#include "game/play/TouchPanel.h"
#include "game/play/Weapon.h"
#include "game/play/WeaponBullet.h"

namespace tarvolin {

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    // The types are listed by hand: a new play component is added with another line here, and the
    // call must come before a file that uses one of them is loaded.
    registry.Register<AnimationChain>();
    registry.Register<HeroWeapon>();
    registry.Register<HeroBullet>();
    registry.Register<ImageColorRandomChanger>();
    registry.Register<Weapon>();
    registry.Register<WeaponBullet>();
    registry.Register<ItemMover>();
    registry.Register<LastWeapon>();
    registry.Register<TouchPanel>();
    registry.Register<RotationLoop>();
    registry.Register<ScreenShot>();
}

}  // namespace tarvolin
