#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The log tells what happened in the order it happened: a batch's rolling copies are taken
// after its commit, and their line says whether the records themselves were saved.
TEST(RecordStoreBatch, TheRollingCopiesLineFollowsTheCommitAndNamesItsOutcome) {
    struct Case {
        bool commitGoesThrough;
        std::vector<std::string> lines;  // fragments of the lines logged, in order
    };
    const std::vector<Case> cases = {
        {true,
         {"Could not save the rolling copies: the copies file: no room for copies (the records "
          "themselves are saved"}},
        {false,
         {"Could not save \"UserData\"",
          "Could not save the rolling copies: the copies file: no room for copies (the records "
          "themselves were not saved either"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commitGoesThrough ? "commit goes through" : "commit fails");
        CommitFailingPreferences device;
        engine::MemoryPreferences copiesFile;
        copiesFile.FailWrites(true, "no room for copies");
        engine::Log log({.toStderr = false, .capture = true});
        tarvolin::RecordStore store(device, &log, tarvolin::RecordCopies::SystemNow, &copiesFile);
        device.commitGoesThrough = c.commitGoesThrough;

        store.BeginBatch();
        EXPECT_TRUE(store.SaveRecord("UserData", "steel 10"));
        EXPECT_TRUE(log.captured().empty()) << "nothing is known before the commit";
        EXPECT_EQ(store.EndBatch(), c.commitGoesThrough);

        ASSERT_EQ(log.captured().size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_NE(log.captured()[i].text.find(c.lines[i]), std::string::npos)
                << log.captured()[i].text;
    }
}

}  // namespace
