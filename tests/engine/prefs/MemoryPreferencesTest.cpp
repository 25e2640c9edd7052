/*
 * Checks the switch that makes in-memory preferences refuse writes, so that tests can play out a
 * full disk. While it is on, reads still give the old values.
 */
#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferences.h"

namespace {

TEST(MemoryPreferences, SwitchedOffWritesFailAndChangeNothing) {
    engine::MemoryPreferences prefs;
    ASSERT_TRUE(prefs.SetString("UserData", "before"));
    ASSERT_TRUE(prefs.SetInt("sound", 1));
    EXPECT_EQ(prefs.writeCount(), 2u);

    prefs.FailWrites(true, "disk full");
    EXPECT_FALSE(prefs.SetString("UserData", "after"));
    EXPECT_EQ(prefs.LastError(), "disk full");
    EXPECT_FALSE(prefs.SetInt("sound", 0));
    EXPECT_FALSE(prefs.DeleteKey("UserData"));
    EXPECT_FALSE(prefs.DeleteAll());
    EXPECT_EQ(prefs.GetString("UserData"), "before");
    EXPECT_EQ(prefs.GetInt("sound"), 1);
    // Refused writes are not counted, so the number stays at the two that succeeded.
    EXPECT_EQ(prefs.writeCount(), 2u);

    prefs.FailWrites(false);
    EXPECT_TRUE(prefs.SetString("UserData", "after"));
    // A successful write clears the error left by an earlier failure.
    EXPECT_TRUE(prefs.LastError().empty());
    EXPECT_EQ(prefs.GetString("UserData"), "after");
    EXPECT_EQ(prefs.writeCount(), 3u);
}

}  // namespace
