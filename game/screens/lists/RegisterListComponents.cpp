/*
 * Enters the list content and its row kinds in the component registry. A new row kind needs its
 * own line here.
 */
#include "game/screens/lists/RegisterListComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/lists/AchievementsContents.h"
#include "game/screens/lists/CollectionContents.h"
#include "game/screens/lists/ContentActivator.h"
#include "game/screens/lists/WeaponContents.h"

namespace tarvolin {

void RegisterListComponents(engine::ComponentRegistry& registry) {
    registry.Register<ContentActivator>();
    // The five collection rows share CollectionContents and differ in the Kind that supplies their
    // type name and CollectionLine.
    registry.Register<HeroBulletCostumeContents>();
    registry.Register<HeroCostumeContents>();
    registry.Register<HeroWeaponCostumeContents>();
    registry.Register<SteelSheetCostumeContents>();
    registry.Register<LastWeaponCostumeContents>();
    registry.Register<WeaponContents>();
    registry.Register<AchievementsContents>();
}

}  // namespace tarvolin
