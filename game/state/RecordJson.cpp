/*
 * Converts the records between their structs and JSON objects. Writing is a plain list of
 * assignments, and ordered_json keeps the order in which they are made. Reading goes through
 * Fields, which looks up each name, remembers it and builds the path for messages; small readers
 * such as Int32, Big and List check the JSON type before taking the value. Each To function calls
 * Finish once its fields are read, to refuse names that were not asked for. The first mistake
 * throws, so a record is returned complete or not at all.
 */
#include "game/state/RecordJson.h"

#include <limits>
#include <set>
#include <stdexcept>

#include "game/state/RecordError.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace tarvolin {

using Json = RecordJson::Json;

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw RecordError(path + ": " + message);
}

// Reads the fields of one JSON object, each exactly once, and refuses unknown ones at the end.
class Fields {
public:
    // json is kept by reference and must outlive this object.
    Fields(const Json& json, std::string record) : json_(json), record_(std::move(record)) {
        if (!json.is_object()) Fail(record_, "is not a JSON object");
    }
    // The reference points into the JSON, so nothing is copied. Asking for a name also marks it as
    // known to Finish.
    const Json& operator[](const char* name) {
        auto it = json_.find(name);
        if (it == json_.end()) Fail(Path(name), "is missing");
        used_.insert(name);
        return *it;
    }
    std::string Path(const std::string& name) const { return record_ + "." + name; }
    // Call it after the last field has been read, because a real field not asked for yet would be
    // refused as well. {"_currentTutoNum": 3, "x": 1} fails with "TutorialData.x: is not a field
    // of the record".
    void Finish() const {
        for (const auto& [name, value] : json_.items())
            if (!used_.contains(name)) Fail(Path(name), "is not a field of the record");
    }

private:
    const Json& json_;
    std::string record_;
    std::set<std::string> used_;
};

// high must not be negative, as it is cast to uint64_t for the first comparison.
int64_t Integer(const Json& v, const std::string& path, int64_t low, int64_t high) {
    // A number with a fraction or exponent is held as floating point, so 3.0 is refused too.
    if (!v.is_number_integer()) Fail(path, "is not a whole number");
    // Without this test an unsigned value above the int64_t range would wrap in the get below:
    // 18446744073709551615 would become -1 and pass as an Int32.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(high))
        Fail(path, "is too large");
    int64_t n = v.get<int64_t>();
    if (n < low || n > high)
        Fail(path, "is outside " + std::to_string(low) + ".." + std::to_string(high));
    return n;
}

int32_t Int32(const Json& v, const std::string& path) {
    return static_cast<int32_t>(
        Integer(v, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Bool(const Json& v, const std::string& path) {
    // No conversion is tried, so 1 and "true" are refused. Testing first keeps the failure a
    // RecordError, where get<bool> on another type would throw the library's own exception.
    if (!v.is_boolean()) Fail(path, "is not true or false");
    return v.get<bool>();
}

std::string Text(const Json& v, const std::string& path) {
    if (!v.is_string()) Fail(path, "is not text");
    return v.get<std::string>();
}

// Decimal text; plain JSON integers are taken too, since small amounts are often typed so.
BigInteger Big(const Json& v, const std::string& path) {
    // The unsigned test comes first because is_number_integer is true for unsigned values as well,
    // and reading those as int64_t would turn anything above 9223372036854775807 negative.
    if (v.is_number_unsigned()) return BigInteger(v.get<uint64_t>());
    if (v.is_number_integer()) return BigInteger(v.get<int64_t>());
    // Floating-point values end here, and so do whole-number literals too big for 64 bits, which
    // the parser turns into floating point; such amounts have to be text.
    if (!v.is_string()) Fail(path, "is not a whole number written as text");
    try {
        return BigInteger(std::string_view(v.get_ref<const std::string&>()));
    } catch (const std::exception& e) {
        Fail(path, std::string("is not a whole number (") + e.what() + ")");
    }
}

// read is called with an element and its path, such as "UserData.items[2]". An empty array gives
// an empty vector, and the first element refused ends the whole read.
template <class T, class Read>
std::vector<T> List(const Json& v, const std::string& path, Read read) {
    if (!v.is_array()) Fail(path, "is not a list");
    std::vector<T> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.push_back(read(v[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<int32_t> Ints(const Json& v, const std::string& path) {
    return List<int32_t>(v, path, Int32);
}

// Text keeps all the digits, where a JSON whole number here holds 64 bits at most.
Json BigText(const BigInteger& value) { return value.ToString(); }

Json BigList(const std::vector<BigInteger>& list) {
    Json out = Json::array();
    for (const auto& v : list) out.push_back(v.ToString());
    return out;
}

}  // namespace

// The names must match those ToUserData asks for: a name changed on one side alone makes reading
// back fail, as missing and unknown fields are both refused.
Json RecordJson::FromUserData(const DataManager::UserData& d) {
    Json j;
    j["_lastLoginDate"] = {{"ticks", d._lastLoginDate.ticks()}, {"kind", d._lastLoginDate.kind()}};
    j["steel"] = BigText(d.steel);
    j["items"] = BigList(d.items);
    j["heroBulletLevel"] = d.heroBulletLevel;
    j["heroEquippedBulletCostume"] = d.heroEquippedBulletCostume;
    j["heroBulletInventory"] = d.heroBulletInventory;
    j["heroCostumeLevel"] = d.heroCostumeLevel;
    j["heroEquippedCostume"] = d.heroEquippedCostume;
    j["heroCostumeInventory"] = d.heroCostumeInventory;
    j["heroWeaponLevel"] = d.heroWeaponLevel;
    j["heroEquippedWeaponCostume"] = d.heroEquippedWeaponCostume;
    j["heroWeaponInventory"] = d.heroWeaponInventory;
    j["weaponLevels"] = d.weaponLevels;
    j["steelSheetLevel"] = d.steelSheetLevel;
    j["steelSheetEquippedCostume"] = d.steelSheetEquippedCostume;
    j["lastWeaponLevel"] = d.lastWeaponLevel;
    j["lastWeaponEquippedCostume"] = d.lastWeaponEquippedCostume;
    j["lastWeaponInventory"] = d.lastWeaponInventory;
    j["lastWeaponTouchCount"] = d.lastWeaponTouchCount;
    j["touchCount"] = BigText(d.touchCount);
    j["itemUseCount"] = BigText(d.itemUseCount);
    j["steelMaxCount"] = BigText(d.steelMaxCount);
    j["playTime"] = d.playTime;
    j["achievementsStep"] = d.achievementsStep;
    j["achievementsPoint"] = d.achievementsPoint;
    j["rateComplete"] = d.rateComplete;
    j["shareComplete"] = d.shareComplete;
    return j;
}

Json RecordJson::FromVersionData(const DataManager::VersionData& d) {
    Json j;
    j["_version"] = d._version;
    j["updateVersions"] = d.updateVersions;
    j["_lastVersionSet"] = d._lastVersionSet;
    // The field is written even without a value, because a missing name is refused on reading.
    // Both branches are Json so that the conditional has one type.
    j["_lastVersion"] = d._lastVersion ? Json(*d._lastVersion) : Json(nullptr);
    return j;
}

Json RecordJson::FromTutorialData(const DataManager::TutorialData& d) {
    Json j;
    j["_currentTutoNum"] = d._currentTutoNum;
    return j;
}

DataManager::UserData RecordJson::ToUserData(const Json& json) {
    Fields f(json, "UserData");
    DataManager::UserData d{DataManager::UserData::Stored{}};
    auto p = [&](const char* name) { return f.Path(name); };
    {
        // The nested object has its own Fields, and with it its own Finish and paths such as
        // "UserData._lastLoginDate.ticks".
        Fields date(f["_lastLoginDate"], p("_lastLoginDate"));
        auto ticks = date["ticks"];
        // Parsed whole numbers of 0 or more are held as unsigned, so -1 and 1.5 fail the first
        // test, and get runs on a number alone.
        if (!ticks.is_number_unsigned() || ticks.get<uint64_t>() > DateTime::kMaxTicks) {
            Fail(date.Path("ticks"), "is not a tick count of a valid date");
        }
        auto kind = static_cast<DateTime::Kind>(Integer(date["kind"], date.Path("kind"), 0, 2));
        date.Finish();
        d._lastLoginDate = DateTime::FromTicks(ticks.get<uint64_t>(), kind);
    }
    d.steel = Big(f["steel"], p("steel"));
    d.items = List<BigInteger>(f["items"], p("items"), Big);
    d.heroBulletLevel = Int32(f["heroBulletLevel"], p("heroBulletLevel"));
    d.heroEquippedBulletCostume =
        Int32(f["heroEquippedBulletCostume"], p("heroEquippedBulletCostume"));
    d.heroBulletInventory = Ints(f["heroBulletInventory"], p("heroBulletInventory"));
    d.heroCostumeLevel = Int32(f["heroCostumeLevel"], p("heroCostumeLevel"));
    d.heroEquippedCostume = Int32(f["heroEquippedCostume"], p("heroEquippedCostume"));
    d.heroCostumeInventory = Ints(f["heroCostumeInventory"], p("heroCostumeInventory"));
    d.heroWeaponLevel = Int32(f["heroWeaponLevel"], p("heroWeaponLevel"));
    d.heroEquippedWeaponCostume =
        Int32(f["heroEquippedWeaponCostume"], p("heroEquippedWeaponCostume"));
    d.heroWeaponInventory = Ints(f["heroWeaponInventory"], p("heroWeaponInventory"));
    d.weaponLevels = Ints(f["weaponLevels"], p("weaponLevels"));
    d.steelSheetLevel = Int32(f["steelSheetLevel"], p("steelSheetLevel"));
    d.steelSheetEquippedCostume =
        Int32(f["steelSheetEquippedCostume"], p("steelSheetEquippedCostume"));
    d.lastWeaponLevel = Int32(f["lastWeaponLevel"], p("lastWeaponLevel"));
    d.lastWeaponEquippedCostume =
        Int32(f["lastWeaponEquippedCostume"], p("lastWeaponEquippedCostume"));
    d.lastWeaponInventory = Ints(f["lastWeaponInventory"], p("lastWeaponInventory"));
    d.lastWeaponTouchCount = Int32(f["lastWeaponTouchCount"], p("lastWeaponTouchCount"));
    d.touchCount = Big(f["touchCount"], p("touchCount"));
    d.itemUseCount = Big(f["itemUseCount"], p("itemUseCount"));
    d.steelMaxCount = Big(f["steelMaxCount"], p("steelMaxCount"));
    const Json& playTime = f["playTime"];
    // Integer could not cover this field: its upper limit is an int64_t, while playTime may use
    // all 64 bits.
    if (!playTime.is_number_unsigned()) Fail(p("playTime"), "is not a whole number of 0 or more");
    d.playTime = playTime.get<uint64_t>();
    d.achievementsStep = Ints(f["achievementsStep"], p("achievementsStep"));
    d.achievementsPoint = Ints(f["achievementsPoint"], p("achievementsPoint"));
    d.rateComplete = Bool(f["rateComplete"], p("rateComplete"));
    d.shareComplete = Bool(f["shareComplete"], p("shareComplete"));
    f.Finish();
    // The game shares the two amounts whenever steel is at its largest; keep that layout.
    if (d.steelMaxCount == d.steel) d.steelMaxCount = d.steel;
    return d;
}

DataManager::VersionData RecordJson::ToVersionData(const Json& json) {
    Fields f(json, "VersionData");
    DataManager::VersionData d{DataManager::VersionData::Stored{}};
    d._version = Text(f["_version"], f.Path("_version"));
    d.updateVersions = List<std::string>(f["updateVersions"], f.Path("updateVersions"), Text);
    d._lastVersionSet = Bool(f["_lastVersionSet"], f.Path("_lastVersionSet"));
    const Json& last = f["_lastVersion"];
    // Null leaves the optional as the constructor set it; the name itself still has to be there.
    if (!last.is_null()) d._lastVersion = Text(last, f.Path("_lastVersion"));
    f.Finish();
    return d;
}

DataManager::TutorialData RecordJson::ToTutorialData(const Json& json) {
    Fields f(json, "TutorialData");
    DataManager::TutorialData d;
    d._currentTutoNum = Int32(f["_currentTutoNum"], f.Path("_currentTutoNum"));
    f.Finish();
    return d;
}

}  // namespace tarvolin
