/*
 * Tests that one log message reaches each place it is meant for: captured lines in memory, added
 * sinks, a file and stderr. The options given at construction turn these outputs on or off, and
 * most tests switch stderr off to keep the test output quiet. The file tests let the Log go out of
 * scope before they read the file back, so what they see is what a later run would find.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "engine/platform/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogLine;

// A file that cannot be opened gives an empty list rather than an error, so callers check the line
// count before they index.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The size test must come first: for a text shorter than the tail the unsigned subtraction would
// wrap round to a huge offset.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Log, CapturesLinesAndFeedsEverySinkInOrder) {
    Log log({.toStderr = false, .capture = true});
    std::vector<std::string> first, second;
    log.AddSink([&](LogLevel level, std::string_view text) {
        first.push_back(std::string(engine::ToString(level)) + ":" + std::string(text));
    });
    log.AddSink([&](LogLevel, std::string_view text) { second.emplace_back(text); });

    log.Error("Data parsing error.");
    log.Info("result social login : True");

    EXPECT_EQ(log.captured(),
              (std::vector<LogLine>{{LogLevel::Error, "Data parsing error."},
                                    {LogLevel::Info, "result social login : True"}}));
    EXPECT_EQ(first, (std::vector<std::string>{"ERROR:Data parsing error.",
                                               "INFO:result social login : True"}));
    EXPECT_EQ(second.size(), 2u);
    log.ClearCaptured();
    EXPECT_TRUE(log.captured().empty());
}

TEST(Log, AppendsTimestampedLinesToTheFileAcrossRuns) {
    TempFolder temp;
    auto file = temp / "tarvolin.log";
    {
        Log log({.file = file, .toStderr = false});
        ASSERT_TRUE(log.fileOpen());
        log.Info("첫 번째 실행");
    }
    {
        // A second Log on the same path stands for the next run of the program. It must add to the
        // file, which is why two lines are expected below.
        Log log({.file = file, .toStderr = false});
        log.Error("two\nlines");
    }
    auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(EndsWith(lines[0], " INFO 첫 번째 실행")) << lines[0];
    // A message never spans lines in the file, so each entry can be read back line by line.
    EXPECT_TRUE(EndsWith(lines[1], " ERROR two lines")) << lines[1];
    // What remains in front of the level is the timestamp, 19 characters long. Both sizes count
    // bytes, so the multi-byte Korean text cancels out.
    EXPECT_EQ(lines[0].size() - std::string(" INFO 첫 번째 실행").size(),
              std::string("2024-01-01 00:00:00").size());
}

TEST(Log, MovesAnOversizedFileAsideWhenOpening) {
    TempFolder temp;
    // 2000 letters and a newline make 2001 bytes, above the limit of 1000 set below. Opening the
    // log therefore moves them to the ".old" file, and "fresh" becomes the only line of a new one.
    auto file = temp.Write("tarvolin.log", std::string(2000, 'x') + "\n");
    {
        Log log({.file = file, .toStderr = false, .rotateBytes = 1000});
        log.Info("fresh");
    }
    EXPECT_EQ(FileLines(file).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".old"), 2001u);
}

TEST(Log, KeepsWorkingWhenTheFileCannotBeOpened) {
    TempFolder temp;
    auto blocker = temp.Write("not-a-folder", "x");
    // A path below a plain file can never be opened. The constructor must not throw for that;
    // fileOpen() reports it and the other outputs carry on.
    Log log({.file = blocker / "tarvolin.log", .toStderr = false, .capture = true});
    EXPECT_FALSE(log.fileOpen());
    log.Error("still heard");
    EXPECT_EQ(log.captured().size(), 1u);
}

TEST(Log, WritesToStderrWhenAsked) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web runtime cannot dup the standard streams, so stderr cannot be captured";
#endif
    // Default options are used on purpose, since they are what turns stderr on.
    Log log;
    testing::internal::CaptureStderr();
    log.Error("to the console");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(EndsWith(printed, " ERROR to the console\n")) << printed;
}

}  // namespace
