/*
 * Checks that a data folder has one holder at a time, even within a single process, and that a
 * failed lock explains itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "engine/platform/DataFolderLock.h"
#include "support/TempFolder.h"

namespace {

using engine::DataFolderBusy;
using engine::DataFolderLock;

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web runtime's flock always succeeds (a page is one process; nothing to lock out)";
#endif
    TempFolder temp;
    std::optional<DataFolderLock> first;
    // The optional lets the test end this lock at a chosen moment: reset() runs its destructor,
    // and the same folder can then be locked again.
    first.emplace(temp.path());
    try {
        DataFolderLock second(temp.path());
        FAIL() << "two holders of one data folder";
    } catch (const DataFolderBusy& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(temp.path().string()), std::string::npos) << message;
        // Both holders live in this process, so the holder named in the message must be our own
        // process id.
        EXPECT_NE(message.find("process " + std::to_string(getpid())), std::string::npos)
            << message;
    }
    // Another folder is free.
    std::filesystem::create_directories(temp / "other");
    EXPECT_NO_THROW(DataFolderLock other(temp / "other"));

    first.reset();
    EXPECT_NO_THROW(DataFolderLock again(temp.path()));
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileSaysWhy) {
    TempFolder temp;
    try {
        // Locking does not create the folder, so a missing one makes the constructor throw, and
        // the message names the lock file.
        DataFolderLock lock(temp / "missing");
        FAIL() << "locked a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("tarvolin.lock"), std::string::npos) << e.what();
    }
}

}  // namespace
