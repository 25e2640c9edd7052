/*
 * Checks that a record written inside a batch counts as saved only once the batch commits. The
 * fake device takes the write but answers the commit from a flag, so one store lives through a
 * lost commit and then a good one, and its failing state and listener must follow both.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/state/RecordStore.h"

namespace {

// A store whose commits can be made to fail, as a full disk fails the commit of a batch whose
// writes each went through.
class CommitFailingPreferences : public engine::MemoryPreferences {
public:
    bool commitGoesThrough = true;
    bool EndBatch() override { return commitGoesThrough; }
};

TEST(RecordStoreBatch, WritesCountAsSavedOnlyOnceTheirCommitGoesThrough) {
    CommitFailingPreferences device;
    engine::Log log({.toStderr = false, .capture = true});
    tarvolin::RecordStore store(device, &log);
    int shown = 0;
    // A running balance: plus one when failing starts, minus one when it ends. It must read 1
    // after the lost commit and 0 after the good one, so a repeated notice would show.
    store.SetFailingListener([&shown](bool failing) { shown += failing ? 1 : -1; });

    device.commitGoesThrough = false;
    store.BeginBatch();
    EXPECT_TRUE(store.SaveRecord("UserData", "steel 10"));
    EXPECT_FALSE(store.anyFailing()) << "nothing is known before the commit";
    EXPECT_FALSE(store.EndBatch());
    EXPECT_TRUE(store.failing("UserData")) << "a lost commit is a failed save";
    EXPECT_EQ(shown, 1) << "and the player is told";

    device.commitGoesThrough = true;
    store.BeginBatch();
    EXPECT_TRUE(store.SaveRecord("UserData", "steel 20"));
    EXPECT_TRUE(store.EndBatch());
    EXPECT_FALSE(store.anyFailing());
    EXPECT_EQ(shown, 0) << "the notice goes when a save works again";
}

}  // namespace
