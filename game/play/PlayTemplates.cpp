/*
 * Walks the balance tables and loads the template behind each row, stopping at the first one that
 * lacks something the play code will ask for. Each template is wrapped in a Checked, whose
 * constructor loads it and checks the sprites of its whole tree; CheckAll then asks for the parts,
 * components and animator states that kind of template needs. Problems found this way end in Fail,
 * so the error names both the row and the path. The tables must be loaded beforehand, because an
 * empty table is passed over without a check.
 */
#include "game/play/PlayTemplates.h"

#include <functional>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/components/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "game/data/GameData.h"
#include "game/play/FireType.h"
#include "game/play/HeroBullet.h"
#include "game/play/HeroWeapon.h"
#include "game/play/LastWeapon.h"
#include "game/play/Weapon.h"
#include "game/play/WeaponBullet.h"

namespace tarvolin {
namespace {

const std::vector<std::string> kSpriteExtensions = {".svg", ".png", ""};

// One template under test, with the words that tell the author where it came from.
class Checked {
public:
    Checked(engine::TemplateStore& templates, const engine::Resources& resources, std::string row,
            std::string path)
        : resources_(resources), row_(std::move(row)), path_(std::move(path)) {
        // A standard exception from the loader is turned into a scene error that also names the
        // table row; the loader's own text is kept at the end.
        try {
            node_ = &templates.Load(path_);
        } catch (const std::exception& e) {
            Fail(std::string("cannot be loaded: ") + e.what());
        }
        CheckSprites(*node_);
    }

    const engine::Node& node() const { return *node_; }

    // Being [[noreturn]] lets Part and Component end in a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw engine::SceneError(row_ + ": template \"" + path_ + "\" " + problem);
    }

    const engine::Node& Part(const engine::Node& under, const char* name) const {
        if (const engine::Node* found = under.TryFind(name)) return *found;
        Fail("has no part \"" + under.name() + "/" + name + "\"");
    }

    template <class T>
    const T& Component(const engine::Node& on) const {
        if (const T* found = on.GetComponent<T>()) return *found;
        Fail("has no " + std::string(T::kTypeName) + " on \"" + on.name() + "\"");
    }

    // A missing animator, an animator without a controller and an unknown state each fail here,
    // before a game asks for the state by name.
    void State(const engine::Node& on, const std::string& state) const {
        const auto* animator = on.GetComponent<engine::Animator>();
        if (!animator || !animator->controller()) Fail("has no animator on \"" + on.name() + "\"");
        if (!animator->controller()->Find(state))
            Fail("has no animator state \"" + state + "\" in " + animator->controller()->file());
    }

    void Sprites(const std::vector<std::string>& sprites) const {
        for (const auto& sprite : sprites) Sprite(sprite);
    }

    // The flight check common to hero and support bullets: the image, and under PathRoot at least
    // four markers in each group, the number PointGroup::Read insists on.
    void Flight(const engine::Node& bullet) const {
        Component<engine::Image>(Part(bullet, "ImageBullet"));
        const engine::Node& pathRoot = Part(bullet, "PathRoot");
        for (const auto& group : pathRoot.children())
            if (group->ChildCount() < 4)
                Fail("has a point group \"" + group->Path() + "\" with fewer than four markers");
    }

private:
    void Sprite(const std::string& sprite) const {
        // An empty name fails in a flip-book list, while CheckSprites skips images with no sprite,
        // so an image may be left blank in a template.
        if (sprite.empty()) Fail("has an empty sprite path");
        if (!resources_.Find(sprite, kSpriteExtensions))
            Fail("uses the missing sprite \"" + sprite + "\"");
    }

    void CheckSprites(const engine::Node& node) const {
        if (const auto* image = node.GetComponent<engine::Image>();
            image && !image->sprite().empty())
            Sprite(image->sprite());
        for (const auto& child : node.children()) CheckSprites(*child);
    }

    const engine::Resources& resources_;
    std::string row_;
    std::string path_;
    const engine::Node* node_ = nullptr;
};

std::string Row(const char* table, size_t row) {
    return std::string(table) + " table, row " + std::to_string(row);
}

}  // namespace

void PlayTemplates::CheckAll(engine::TemplateStore& templates, const engine::Resources& resources) {
    auto check = [&](std::string row, std::string path) {
        return Checked(templates, resources, std::move(row), std::move(path));
    };

    for (size_t i = 0; i < GameData::heroWeaponList.size(); ++i) {
        Checked t = check(Row("HeroWeapon", i), HeroWeapon(static_cast<int32_t>(i)));
        // The qualified name is needed: inside this class, plain HeroWeapon is the function that
        // builds the path.
        const auto& weapon = t.Component<tarvolin::HeroWeapon>(t.node());
        t.Part(t.node(), "BulletPos");
        t.State(t.node(), std::string(FireTypeName(weapon.fireType)));
    }
    for (size_t i = 0; i < GameData::heroBulletList.size(); ++i) {
        Checked t = check(Row("HeroBullet", i), HeroBullet(static_cast<int32_t>(i)));
        t.Sprites(t.Component<tarvolin::HeroBullet>(t.node()).sprites);
        t.Flight(t.node());
    }
    {
        // This template is not reached through a table row, so it is checked by its fixed path.
        Checked t = check("the tutorial", kTutorialBullet);
        t.Part(t.Part(t.node(), "PathRoot"), "Path0");
        t.Part(t.node(), "ImageBullet");
    }
    for (size_t i = 0; i < GameData::heroCostumeList.size(); ++i) {
        Checked t = check(Row("HeroCostume", i), HeroCostume(static_cast<int32_t>(i)));
        t.State(t.node(), "Idle" + std::to_string(i));
    }
    for (size_t i = 0; i < GameData::steelSheetList.size(); ++i) {
        Checked t = check(Row("SteelSheet", i), SteelSheet(static_cast<int32_t>(i)));
        t.State(t.node(), "Idle" + std::to_string(i));
    }
    for (size_t i = 0; i < GameData::lastWeaponList.size(); ++i) {
        Checked t = check(Row("LastWeapon", i), LastWeapon(static_cast<int32_t>(i)));
        t.Component<tarvolin::LastWeapon>(t.node());
        t.Part(t.node(), "ImageLastWeapon");
        t.Part(t.node(), "EffectPosition");
        t.State(t.node(), "Show");
        t.State(t.node(), "Idle");
        // Unlike Show and Idle, the attack state carries the row number: row 2 must have Attack2.
        t.State(t.node(), "Attack" + std::to_string(i));
    }
    for (size_t i = 0; i < GameData::weaponList.size(); ++i) {
        const auto idx = static_cast<int32_t>(i);
        for (int32_t level = 1; level <= GameData::weaponList[i].maxLevel; ++level) {
            // Levels sharing a tier share a template, so only the first level of each tier is
            // loaded. With a maximum level of 12 that is levels 1, 5 and 10, whose paths end in
            // _1, _5 and _10.
            if (level > 1 && WeaponTier(level) == WeaponTier(level - 1)) continue;
            Checked t =
                check(Row("Weapon", i) + ", level " + std::to_string(level), Weapon(idx, level));
            const auto& weapon = t.Component<tarvolin::Weapon>(t.node());
            t.State(t.node(), "Idle");
            t.State(t.node(), "Fire" + std::to_string(i));
            // Weapon::Start looks up EffectPos only for weapons without bullets; the others need a
            // bullet to copy for their pool.
            if (weapon.bulletType == BulletType::None) {
                t.Part(t.node(), "EffectPos");
            } else {
                const engine::Node& bullet = t.Part(t.node(), "Bullet");
                t.Sprites(t.Component<WeaponBullet>(bullet).sprites);
                t.Flight(bullet);
            }
        }
    }
}

}  // namespace tarvolin
