#include <gtest/gtest.h>

#include <string>

#include "RecordInspector.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"

namespace {

using UserData = tarvolin::DataManager::UserData;
using Json = nlohmann::json;

// The dump keeps the record's own member order; the comparison is of the values. The copies
// an edit keeps of the text it replaces are not the record's values.
Json Values(const records::RecordInspector& inspector) {
    Json values = Json::parse(inspector.Dump().dump());
    values.erase("copies");
    return values;
}

// Every value of the dump goes back through edit just as it was printed, quoted texts too.
TEST(EditWhatDumpShows, EveryDumpedValueOfTheRecordIsAcceptedBackUnchanged) {
    engine::MemoryPreferences store;
    UserData record;
    record.steel = tarvolin::BigInteger("123456789012345678901234567890");
    record.items = {tarvolin::BigInteger(3), tarvolin::BigInteger(0), tarvolin::BigInteger(7)};
    ASSERT_TRUE(store.SetString(UserData::kKey,
                                tarvolin::RecordText::Encode(UserData::Codec::ToGraph(record))));
    records::RecordInspector inspector{store};
    const Json before = Values(inspector);
    const Json& user = before.at(UserData::kKey);
    int edited = 0;
    for (const auto& [name, value] : user.items()) {
        if (value.is_object()) continue;
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                // The index goes into the path, as in UserData.items[1]; dump() leaves the quotes
                // on a text.
                inspector.Edit("UserData." + name + "[" + std::to_string(i) + "]", value[i].dump());
                ++edited;
            }
            continue;
        }
        inspector.Edit("UserData." + name, value.dump());
        ++edited;
    }
    // Without this the test would also pass if the loop found nothing to edit.
    EXPECT_GT(edited, 10);
    EXPECT_EQ(Values(inspector), before);
    inspector.Edit("UserData.steel", "\"42\"");
    EXPECT_EQ(inspector.Value("UserData.steel"), "42");
    inspector.Edit("UserData.steel", "43");
    EXPECT_EQ(inspector.Value("UserData.steel"), "43") << "a bare number still works";
}

}  // namespace
