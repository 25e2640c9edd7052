/*
 * Converts the player record to and from an object graph whose root holds 27 members known by
 * position alone. ToGraph pushes the values in layout order and FromGraph picks them up by index 0
 * to 26, so the two functions and the UserData layout have to change together. Big integers and
 * lists go through the builder and reader helpers, while plain numbers and flags sit directly in
 * the member values.
 */
#include "game/state/UserDataCodec.h"

#include "game/state/RecordGraphBuilder.h"
#include "game/state/RecordGraphReader.h"
#include "game/state/RecordLayouts.h"
#include "game/state/UserData.h"

namespace tarvolin {

using nrbf::Value;

nrbf::Graph UserDataCodec::ToGraph(const DataManager::UserData& d) {
    RecordGraphBuilder b;
    std::vector<Value> m;
    // One slot per member, so the vector does not grow while it is filled. The order of the pushes
    // below is what gives each value its index.
    m.reserve(27);
    m.push_back(Value::DateTime(d._lastLoginDate.raw));
    m.push_back(b.BigInteger(d.steel));
    m.push_back(b.BigIntegerList(d.items));
    m.push_back(Value::Int32(d.heroBulletLevel));
    m.push_back(Value::Int32(d.heroEquippedBulletCostume));
    m.push_back(b.Int32List(d.heroBulletInventory));
    m.push_back(Value::Int32(d.heroCostumeLevel));
    m.push_back(Value::Int32(d.heroEquippedCostume));
    m.push_back(b.Int32List(d.heroCostumeInventory));
    m.push_back(Value::Int32(d.heroWeaponLevel));
    m.push_back(Value::Int32(d.heroEquippedWeaponCostume));
    m.push_back(b.Int32List(d.heroWeaponInventory));
    m.push_back(b.Int32List(d.weaponLevels));
    m.push_back(Value::Int32(d.steelSheetLevel));
    m.push_back(Value::Int32(d.steelSheetEquippedCostume));
    m.push_back(Value::Int32(d.lastWeaponLevel));
    m.push_back(Value::Int32(d.lastWeaponEquippedCostume));
    m.push_back(b.Int32List(d.lastWeaponInventory));
    m.push_back(Value::Int32(d.lastWeaponTouchCount));
    m.push_back(b.BigInteger(d.touchCount));
    m.push_back(b.BigInteger(d.itemUseCount));
    m.push_back(b.BigInteger(d.steelMaxCount));
    // Keeps all 64 bits, unlike the Int32 members around it; FromGraph takes them back whole from
    // the value's bits.
    m.push_back(Value::UInt64(d.playTime));
    m.push_back(b.Int32List(d.achievementsStep));
    m.push_back(b.Int32List(d.achievementsPoint));
    m.push_back(Value::Boolean(d.rateComplete));
    m.push_back(Value::Boolean(d.shareComplete));
    return b.Finish(RecordLayouts::UserData(), std::move(m));
}

DataManager::UserData UserDataCodec::FromGraph(const nrbf::Graph& graph) {
    RecordGraphReader r(graph);
    const auto& m = r.Root(RecordLayouts::UserData(), "UserData").members;
    // The Stored tag picks the constructor meant for loading; the assignments below then fill all
    // 27 stored members.
    DataManager::UserData d{DataManager::UserData::Stored{}};
    d._lastLoginDate = r.DateTime(m[0], "UserData._lastLoginDate");
    d.steel = r.BigInteger(m[1], "UserData.steel");
    d.items = r.BigIntegerList(m[2], "UserData.items");
    // AsInt32 takes the low 32 bits without looking at the value's kind. A level of -1 is held as
    // 4294967295 and comes back as -1.
    d.heroBulletLevel = m[3].AsInt32();
    d.heroEquippedBulletCostume = m[4].AsInt32();
    d.heroBulletInventory = r.Int32List(m[5], "UserData.heroBulletInventory");
    d.heroCostumeLevel = m[6].AsInt32();
    d.heroEquippedCostume = m[7].AsInt32();
    d.heroCostumeInventory = r.Int32List(m[8], "UserData.heroCostumeInventory");
    d.heroWeaponLevel = m[9].AsInt32();
    d.heroEquippedWeaponCostume = m[10].AsInt32();
    d.heroWeaponInventory = r.Int32List(m[11], "UserData.heroWeaponInventory");
    d.weaponLevels = r.Int32List(m[12], "UserData.weaponLevels");
    d.steelSheetLevel = m[13].AsInt32();
    d.steelSheetEquippedCostume = m[14].AsInt32();
    d.lastWeaponLevel = m[15].AsInt32();
    d.lastWeaponEquippedCostume = m[16].AsInt32();
    d.lastWeaponInventory = r.Int32List(m[17], "UserData.lastWeaponInventory");
    d.lastWeaponTouchCount = m[18].AsInt32();
    d.touchCount = r.BigInteger(m[19], "UserData.touchCount");
    d.itemUseCount = r.BigInteger(m[20], "UserData.itemUseCount");
    d.steelMaxCount = r.BigInteger(m[21], "UserData.steelMaxCount");
    // Read straight from the bits, as Value has no 64-bit accessor and AsInt32 would cut off the
    // upper half.
    d.playTime = m[22].bits;
    d.achievementsStep = r.Int32List(m[23], "UserData.achievementsStep");
    d.achievementsPoint = r.Int32List(m[24], "UserData.achievementsPoint");
    d.rateComplete = m[25].AsBool();
    d.shareComplete = m[26].AsBool();
    return d;
}

}  // namespace tarvolin
