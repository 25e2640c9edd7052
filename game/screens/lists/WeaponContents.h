#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/BigInteger.h"
#include "game/screens/lists/ContentsRoot.h"
#include "game/state/DataManager.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

// A support weapon's row: before its first purchase the offer (power at level 1, price, buy);
// afterwards its level, power, price and upgrade button. Its button label follows the player's
// steel until the weapon reaches its last level.
class WeaponContents : public engine::Behaviour<WeaponContents, ContentsRoot> {
public:
    static constexpr const char* kTypeName = "WeaponContents";

    WeaponContents() = default;
    WeaponContents(const WeaponContents& other);  // authored settings only
    ~WeaponContents() override;

    int32_t currentLevel = 0;
    int32_t maxLevel = 0;
    BigInteger currentCost;
    engine::Text* activeBuyButtonText = nullptr;
    engine::Text* inactiveBuyButtonText = nullptr;

    void SetIndex(int32_t num) override;
    void RefreshContents() override;
    void OnBuy();
    void OnRefreshButton(const BigInteger& steel);

    static DataManager::UserData& userData();

private:
    void Bind();
    void FitPreview(engine::Node& copy) const;

    engine::Node* active_ = nullptr;
    engine::Node* inactive_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace tarvolin
