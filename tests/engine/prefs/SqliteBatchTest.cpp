/*
 * Checks when writes are committed: nothing inside nested batches is committed until the outermost
 * one goes out of scope, while a write made with no batch open commits by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/SqlitePreferences.h"
#include "support/TempFolder.h"

namespace {

using engine::Preferences;
using engine::SqlitePreferences;

TEST(SqliteBatchTest, WritesInABatchCommitOnceAtTheOutermostEnd) {
    TempFolder temp;
    SqlitePreferences store(temp / "data");
    // Later counts are compared with this one, so commits made while opening the store do not
    // matter.
    const long before = store.commitCount();
    {
        Preferences::Batch save(&store);
        ASSERT_TRUE(store.SetString("Score/touch", "120"));
        {
            Preferences::Batch inner(&store);
            ASSERT_TRUE(store.SetInt("Achievement/touch", 1));
        }
        EXPECT_EQ(store.commitCount(), before) << "an inner batch does not commit";
        ASSERT_TRUE(
            store.WriteAll({{"UserData", std::string("{}")}, {"Copy/1", std::string("{}")}}));
        EXPECT_EQ(store.GetString("Score/touch"), "120") << "the batch reads its own writes";
    }
    // Three write calls covering four keys add one commit, made when save is destroyed.
    EXPECT_EQ(store.commitCount(), before + 1);
    SqlitePreferences reopened(temp / "data");
    EXPECT_EQ(reopened.GetString("Score/touch"), "120");
    EXPECT_EQ(reopened.GetInt("Achievement/touch"), 1);
    EXPECT_EQ(reopened.GetString("Copy/1"), "{}");

    ASSERT_TRUE(store.SetInt("Alone", 2));
    EXPECT_EQ(store.commitCount(), before + 2) << "outside a batch each write commits";
}

}  // namespace
