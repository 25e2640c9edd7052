/*
 * Checks the JSON form of the player, version and tutorial records. Records go through the From
 * functions to JSON and back through the To functions, which must restore the values or throw a
 * RecordError. For the player record the error text must name the offending field and say what is
 * wrong with it.
 */
#include "StateFixture.h"
#include "game/state/RecordError.h"
#include "game/state/RecordJson.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordJson;

class RecordJsonForm : public StateTest {};

TEST_F(RecordJsonForm, PlayerRecordRoundTripsWithBigIntegersAsDecimalText) {
    UserData d;
    d.steel = BigInteger(std::string_view("123456789012345678901234567890"));
    // Copying makes both fields share one value. JSON holds them as two separate texts, so the
    // sharing checked after reading back has to be set up again by ToUserData.
    d.steelMaxCount = d.steel;
    d.touchCount = BigInteger(int64_t{-42});
    // The largest unsigned 64-bit value, which would not survive a trip through a signed integer
    // or a double.
    d.playTime = 18446744073709551615ull;
    d._lastLoginDate = tarvolin::DateTime::FromTicks(99, tarvolin::DateTime::Kind::Local);
    auto json = RecordJson::FromUserData(d);
    EXPECT_EQ(json["steel"], "123456789012345678901234567890");
    EXPECT_EQ(json["touchCount"], "-42");
    EXPECT_EQ(json.begin().key(), "_lastLoginDate");

    UserData back = RecordJson::ToUserData(json);
    // Comparing the JSON again covers every field that FromUserData writes, not just those set
    // above.
    EXPECT_EQ(RecordJson::FromUserData(back), json);
    EXPECT_TRUE(back.steel.SharesWith(back.steelMaxCount));
    EXPECT_EQ(back._lastLoginDate, d._lastLoginDate);
}

TEST_F(RecordJsonForm, ReadingBackNamesTheFieldThatIsWrong) {
    struct Case {
        const char* field;
        RecordJson::Json value;
        const char* error;
    };
    // Each value breaks one rule: 1 << 40 is 1099511627776, beyond the int32 limit of 2147483647;
    // in items the text "1" passes, so the error points at index 1; and the number 1 does not
    // count as true.
    for (const Case& c : std::vector<Case>{
             {"steel", "12x", "UserData.steel: is not a whole number"},
             {"steel", 1.5, "UserData.steel: is not a whole number written as text"},
             {"heroBulletLevel", int64_t{1} << 40, "UserData.heroBulletLevel: is outside"},
             {"items", RecordJson::Json::array({"1", true}),
              "UserData.items[1]: is not a whole number"},
             {"playTime", -1, "UserData.playTime: is not a whole number of 0 or more"},
             {"rateComplete", 1, "UserData.rateComplete: is not true or false"},
             {"unknownField", 3, "UserData.unknownField: is not a field of the record"},
         }) {
        SCOPED_TRACE(c.field);
        // Starting from a valid default record leaves the changed field as the only possible cause
        // of the error.
        auto json = RecordJson::FromUserData(UserData{});
        json[c.field] = c.value;
        try {
            RecordJson::ToUserData(json);
            ADD_FAILURE() << "accepted";
        } catch (const tarvolin::RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    auto json = RecordJson::FromTutorialData({});
    // A missing field must be refused too, not filled with a default.
    json.erase("_currentTutoNum");
    EXPECT_THROW(RecordJson::ToTutorialData(json), tarvolin::RecordError);
}

TEST_F(RecordJsonForm, VersionRecordKeepsANullLastVersion) {
    DataManager::VersionData v("1.2.3");
    auto json = RecordJson::FromVersionData(v);
    EXPECT_TRUE(json["_lastVersion"].is_null());
    auto back = RecordJson::ToVersionData(json);
    EXPECT_EQ(back._version, "1.2.3");
    EXPECT_FALSE(back._lastVersion.has_value());
}

}  // namespace
