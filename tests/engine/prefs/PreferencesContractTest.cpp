/*
 * Holds one set of tests that runs against both preference stores, the one in memory and the one
 * in an SQLite file. Each store type supplies a Make function, and the fixture calls it to give
 * every test a fresh, empty store behind the common Preferences interface. The tests therefore use
 * only that interface. They cover defaults, exact round trips, the kind of a value, deletion and
 * the full listing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "support/TempFolder.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

// Both stores must behave alike, so the game's tests on memory preferences hold for the file.
struct MemoryStore {
    std::unique_ptr<engine::Preferences> Make() {
        return std::make_unique<engine::MemoryPreferences>();
    }
};
struct SqliteStore {
    // The folder belongs to the store and not to Make, because the database inside it has to last
    // as long as the preferences that use it.
    TempFolder temp;
    std::unique_ptr<engine::Preferences> Make() {
        return std::make_unique<engine::SqlitePreferences>(temp / "data");
    }
};

template <typename Store>
class PreferencesContract : public ::testing::Test {
protected:
    // The order of these two members matters: prefs is made from store, and being declared last it
    // is destroyed first, before the folder that an SQLite store holds.
    Store store;
    std::unique_ptr<engine::Preferences> prefs = store.Make();
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PreferencesContract, Stores);

// Adds whole pieces until the size is reached, so the result can run a little past the requested
// bytes but never cuts a multi-byte character in two.
std::string LargeMixedText(std::size_t bytes) {
    std::string text;
    const std::string pieces[] = {"강철 ", "AAEAAAD/////AQAAAAAAAAAM", "+/=", "타르볼린\t",
                                  "0123456789"};
    for (std::size_t i = 0; text.size() < bytes; ++i) text += pieces[i % 5];
    return text;
}

TYPED_TEST(PreferencesContract, MissingKeysReadAsDefaults) {
    // The fixture is a template, so its members are only found through this->.
    auto& prefs = *this->prefs;
    EXPECT_FALSE(prefs.HasKey("UserData"));
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(prefs.GetInt("sound", 1), 1);
    EXPECT_EQ(prefs.GetString("UserData"), "");
    EXPECT_EQ(prefs.GetString("UserData", "none"), "none");
}

TYPED_TEST(PreferencesContract, IntsRoundTrip) {
    auto& prefs = *this->prefs;
    for (int value : {0, 1, -1, 40, INT_MAX, INT_MIN}) {
        ASSERT_TRUE(prefs.SetInt("sound", value)) << prefs.LastError();
        EXPECT_TRUE(prefs.HasKey("sound"));
        // The default of 12345 is not among the values written, so a lost value cannot pass for a
        // stored one.
        EXPECT_EQ(prefs.GetInt("sound", 12345), value);
    }
}

TYPED_TEST(PreferencesContract, TextsRoundTrip) {
    auto& prefs = *this->prefs;
    // The text with a NUL needs its length of 10 spelled out, or the string would end after "nul".
    // The short text follows the 100 KiB one on the same key to show that nothing of a longer
    // value stays behind.
    const std::string texts[] = {"",
                                 "AAEAAAD/////AQAAAAAAAAAMAgAAAA==",
                                 "강철 10,000개 획득",
                                 std::string("nul\0inside", 10),
                                 LargeMixedText(100 * 1024),
                                 "short again"};
    for (const auto& text : texts) {
        ASSERT_TRUE(prefs.SetString("UserData", text)) << prefs.LastError();
        EXPECT_EQ(prefs.GetString("UserData", "default"), text);
    }
    ASSERT_TRUE(prefs.SetString("플레이어", "이름"));
    EXPECT_EQ(prefs.GetString("플레이어"), "이름");
}

TYPED_TEST(PreferencesContract, AKeyHoldsOneKindOfValueAtATime) {
    auto& prefs = *this->prefs;
    ASSERT_TRUE(prefs.SetString("sound", "1"));
    // The text "1" is not converted to a number: asking for the wrong kind gives the default, as
    // if the key were missing. Writing the other kind replaces the old value.
    EXPECT_EQ(prefs.GetInt("sound", -7), -7);
    ASSERT_TRUE(prefs.SetInt("sound", 1));
    EXPECT_EQ(prefs.GetInt("sound", -7), 1);
    EXPECT_EQ(prefs.GetString("sound", "text"), "text");
}

TYPED_TEST(PreferencesContract, DeleteKeyAndDeleteAll) {
    auto& prefs = *this->prefs;
    ASSERT_TRUE(prefs.SetString("UserData", "u"));
    ASSERT_TRUE(prefs.SetString("VersionData", "v"));
    ASSERT_TRUE(prefs.SetString("TutorialData", "t"));
    ASSERT_TRUE(prefs.SetInt("sound", 1));

    ASSERT_TRUE(prefs.DeleteKey("VersionData"));
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(prefs.DeleteKey("never-there"));
    EXPECT_FALSE(prefs.HasKey("VersionData"));
    EXPECT_TRUE(prefs.HasKey("UserData"));

    ASSERT_TRUE(prefs.DeleteAll());
    for (const char* key : {"UserData", "TutorialData", "sound"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    // The store must stay usable after everything has been deleted.
    ASSERT_TRUE(prefs.SetInt("sound", 0));
    EXPECT_TRUE(prefs.HasKey("sound"));
    EXPECT_TRUE(prefs.LastError().empty());
}

}  // namespace

namespace {

TYPED_TEST(PreferencesContract, AllEntriesListEveryKeyOnceInKeyOrderWithItsKind) {
    auto& prefs = *this->prefs;
    using Value = engine::Preferences::Value;
    EXPECT_TRUE(prefs.AllEntries().empty());
    // The length of 5 keeps the NUL in the middle and the two characters after it.
    ASSERT_TRUE(prefs.SetString("UserData", std::string("AA\0==", 5)));
    ASSERT_TRUE(prefs.SetInt("sound", 1));
    ASSERT_TRUE(prefs.SetString("UserData.bad", "1"));  // text that looks like a number
    ASSERT_TRUE(prefs.SetInt("Old", INT_MIN));
    ASSERT_TRUE(prefs.SetString("강철", "타르볼린"));
    ASSERT_TRUE(prefs.SetInt("sound", 0));  // rewritten: still one entry
    ASSERT_TRUE(prefs.DeleteKey("Old"));
    // Keys are ordered by their bytes and not by when they were written: capital letters come
    // before small ones, a key comes before longer keys that start with it, and Korean text, whose
    // UTF-8 bytes are above ASCII, comes last. "Old" is gone because it was deleted.
    const engine::Preferences::Entries expected = {
        {"UserData", Value(std::string("AA\0==", 5))},
        {"UserData.bad", Value(std::string("1"))},
        {"sound", Value(0)},
        {"강철", Value(std::string("타르볼린"))},
    };
    EXPECT_EQ(prefs.AllEntries(), expected);
}

}  // namespace
