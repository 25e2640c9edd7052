#include "game/screens/lists/LookPreview.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/LastWeapon.h"
#include "game/play/PlayTemplates.h"
#include "game/play/Weapon.h"

namespace tarvolin {

namespace {

// Copying, loading and destroying all go through here, so an area outside a scene ends in a
// SceneError naming its path rather than a null dereference.
engine::Scene& SceneOf(engine::Node& area) {
    if (!area.scene())
        throw engine::SceneError(area.Path() + ": a preview area must be in a scene");
    return *area.scene();
}

engine::Node& Copy(engine::Node& area, const engine::Node& original) {
    return SceneOf(area).Instantiate(original, &area);
}

const engine::Node& Template(engine::Node& area, const std::string& path) {
    return SceneOf(area).runtime().templates->Load(path);
}

engine::Node& Centre(engine::Node& copy) {
    copy.rect().pivot = {0.5f, 0.5f};
    copy.SetLocalPosition({0, 0, 0});
    return copy;
}

}  // namespace

void LookPreview::ClearFirst(engine::Node& area) {
    if (area.ChildCount() > 0) SceneOf(area).DestroyImmediate(*area.Child(0));
}

// Returns null when the copy has no animator, so a caller that keeps the result must check it.
engine::Animator* LookPreview::Play(engine::Node& copy, const std::string& state) {
    auto* animator = copy.GetComponent<engine::Animator>();
    if (animator) animator->Play(state);
    return animator;
}

engine::Node& LookPreview::HeroBullet(engine::Node& area, int32_t idx) {
    return Centre(Copy(area, Template(area, PlayTemplates::HeroBullet(idx))));
}

engine::Node& LookPreview::HeroCostume(engine::Node& area, int32_t idx, bool centred) {
    engine::Node& copy = Copy(area, Template(area, PlayTemplates::HeroCostume(idx)));
    if (centred) return Centre(copy);
    copy.SetLocalPosition({0, 0, 0});
    return copy;
}

engine::Node& LookPreview::HeroWeapon(engine::Node& area, int32_t idx) {
    const engine::Node& look = Template(area, PlayTemplates::HeroWeapon(idx));
    // Copies just the picture's subtree; the template's root and its components stay behind.
    return Centre(Copy(area, look.Find("ImageWeapon")));
}

engine::Node& LookPreview::SteelSheet(engine::Node& area, int32_t idx, bool centred) {
    engine::Node& copy = Copy(area, Template(area, PlayTemplates::SteelSheet(idx)));
    if (centred) Centre(copy);
    copy.SetLocalPosition({0, 0, 0});
    copy.SetLocalScale({kShownScale, kShownScale, kShownScale});
    return copy;
}

engine::Node& LookPreview::LastWeapon(engine::Node& area, int32_t idx) {
    engine::Node& copy = Copy(area, Template(area, PlayTemplates::LastWeapon(idx)));
    const engine::Node& picture = copy.Find("ImageLastWeapon");
    const engine::Vec3 scale = picture.localScale();
    copy.rect().size = {picture.rect().size.x * scale.x, picture.rect().size.y * scale.y};
    copy.rect().pivot = picture.rect().pivot;
    copy.SetLocalPosition({0, 0, 0});
    copy.SetLocalScale({kShownScale, kShownScale, kShownScale});
    // The look never strikes from a list: its behaviour goes before it is ever shown.
    if (auto* strike = copy.GetComponent<tarvolin::LastWeapon>()) copy.RemoveComponent(*strike);
    copy.SetActive(true);
    return copy;
}

engine::Node& LookPreview::Weapon(engine::Node& area, int32_t idx, int32_t level, bool remove) {
    engine::Node& copy = Copy(area, Template(area, PlayTemplates::Weapon(idx, level)));
    copy.SetLocalPosition({0, 0, 0});
    // The namespace is spelled out because inside this class plain Weapon names the method, not
    // the component.
    if (auto* weapon = copy.GetComponent<tarvolin::Weapon>()) {
        if (remove)
            copy.RemoveComponent(*weapon);
        else
            weapon->SetEnabled(false);
    }
    Play(copy, "Idle");  // what the weapon's own start would have played
    return copy;
}

}  // namespace tarvolin
