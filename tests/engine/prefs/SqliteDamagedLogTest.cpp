// A store whose write-ahead log was damaged on the disk must not open at an older commit without
// a word: the damaged log is kept aside, and the store opens at the newest commit that reads. A
// log that is only unfinished (a killed game's uncommitted tail, an old log left from before a
// checkpoint) is normal and raises nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferences.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferences;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out) << file;
}

std::uint32_t Be32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The frames of a log that carry its header's salts, walked without checking their sums: the
// test's own reading of the format, apart from the store's.
struct Frames {
    std::size_t frameSize = 0;
    std::vector<std::size_t> at;  // offset of each frame
    std::vector<bool> commit;
    bool olderFramesAfter = false;  // frames of an earlier log follow them
    std::size_t LastCommit() const {
        for (std::size_t i = at.size(); i-- > 0;)
            if (commit[i]) return i;
        return at.size();
    }
};

Frames Walk(const std::string& log) {
    Frames frames;
    if (log.size() < 32) return frames;
    frames.frameSize = 24 + Be32(log, 8);
    for (std::size_t at = 32; at + frames.frameSize <= log.size(); at += frames.frameSize) {
        if (Be32(log, at + 8) != Be32(log, 16) || Be32(log, at + 12) != Be32(log, 20)) {
            frames.olderFramesAfter = true;
            break;
        }
        frames.at.push_back(at);
        frames.commit.push_back(Be32(log, at + 4) != 0);
    }
    return frames;
}

// The header of another store's log: the same format, salts of its own.
std::string AnotherStoresLogHeader() {
    TempFolder other;
    SqlitePreferences store(other.path());
    store.SetString("note", std::string(6000, 'z'));
    const std::string log = ReadFile(other / (std::string(SqlitePreferences::kFileName) + "-wal"));
    return log.substr(0, 32);
}

struct LogCase {
    const char* name;
    // Commits of "step" 1..N, each with a note of two pages more, so a commit spans frames.
    int commits;
    // The game quits (the store closes) before the folder is looked at.
    bool closed;
    std::function<void(std::string& log, const Frames& frames)> damage;
    // The newest "step" that must open (-1: none of them).
    int opens;
    bool setAside;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

const std::vector<LogCase>& Cases() {
    static const std::vector<LogCase> cases = {
        {"ByteFlippedInTheLastFramesPage", 4, false,
         [](std::string& log, const Frames& f) { log[f.at[f.LastCommit()] + 24 + 100] ^= 0x01; }, 3,
         true},
        {"ByteFlippedInTheFirstFrame", 4, false,
         [](std::string& log, const Frames& f) { log[f.at[0] + 24 + 8] ^= 0x40; }, -1, true},
        {"LastFrameZeroed", 4, false,
         [](std::string& log, const Frames& f) {
             const std::size_t at = f.at[f.LastCommit()];
             std::fill(log.begin() + static_cast<long>(at),
                       log.begin() + static_cast<long>(at + f.frameSize), '\0');
         },
         3, true},
        {"TruncatedMidFrame", 4, false,
         [](std::string& log, const Frames& f) {
             log.resize(f.at[f.LastCommit()] + f.frameSize / 2);
         },
         3, true},
        {"GarbageAfterTheLastCommit", 4, false,
         [](std::string& log, const Frames& f) {
             log.resize(f.at[f.LastCommit()] + f.frameSize);
             log += "these bytes are no frame of the log at all";
         },
         4, true},
        {"HeaderOfAnotherStoresLog", 4, false,
         [](std::string& log, const Frames&) { log.replace(0, 32, AnotherStoresLogHeader()); }, -1,
         true},
        // What a killed game leaves: its log as it was, maybe with a commit half written.
        {"CleanLogOfAKilledGame", 4, false, nullptr, 4, false},
        {"UncommittedTailOfWholeFrames", 4, false,
         [](std::string& log, const Frames& f) { log.resize(f.at[f.LastCommit()]); }, 3, false},
        {"UncommittedTailEndingInsideAFrame", 4, false,
         [](std::string& log, const Frames& f) {
             log.resize(f.at[f.LastCommit()] - f.frameSize / 2);
         },
         3, false},
        // Folded in at 16 pages and started over: the frames of the log before it follow.
        {"OldLogAfterACheckpoint", 7, false, nullptr, 7, false},
        {"CleanShutdown", 4, true, nullptr, 4, false},
    };
    return cases;
}

class SqliteDamagedLog : public ::testing::TestWithParam<LogCase> {
protected:
    fs::path Log(const fs::path& folder) const {
        return folder / (std::string(SqlitePreferences::kFileName) + "-wal");
    }
    fs::path Aside(const fs::path& folder, int n) const {
        return folder /
               (std::string(SqlitePreferences::kFileName) + "-wal.damaged-" + std::to_string(n));
    }
    TempFolder live;
    TempFolder copy;
};

TEST_P(SqliteDamagedLog, OpensTheNewestCommitThatReadsAndKeepsADamagedLogAside) {
    const LogCase& c = GetParam();
    auto store = std::make_unique<SqlitePreferences>(live.path());
    for (int step = 1; step <= c.commits; ++step) {
        store->BeginBatch();
        ASSERT_TRUE(store->SetString("note", std::string(6000, static_cast<char>('a' + step))));
        ASSERT_TRUE(store->SetInt("step", step));
        ASSERT_TRUE(store->EndBatch());
    }
    if (c.closed) store.reset();
    // The folder as the game left it, killed or quit; the store file alone must be older.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = live.path() / (std::string(SqlitePreferences::kFileName) + suffix);
        if (fs::exists(from))
            fs::copy_file(from, copy.path() / from.filename(),
                          fs::copy_options::overwrite_existing);
    }
    std::string log = fs::exists(Log(copy.path())) ? ReadFile(Log(copy.path())) : "";
    const Frames frames = Walk(log);
    if (!c.closed) {
        ASSERT_LT(frames.LastCommit(), frames.at.size()) << "the log holds no commit";
        ASSERT_GE(frames.LastCommit(), 1u);
        ASSERT_FALSE(frames.commit[frames.LastCommit() - 1]) << "the last commit is one frame";
        EXPECT_EQ(frames.olderFramesAfter, c.commits > 4) << "frames of an older log follow";
        TempFolder fileAlone;
        fs::copy_file(copy / SqlitePreferences::kFileName,
                      fileAlone / SqlitePreferences::kFileName);
        EXPECT_LT(SqlitePreferences(fileAlone.path()).GetInt("step", -1), c.commits)
            << "the newest commits are not in the log only";
    }
    if (c.damage) {
        c.damage(log, frames);
        WriteFile(Log(copy.path()), log);
    }

    {
        SqlitePreferences opened(copy.path());
        EXPECT_EQ(opened.GetInt("step", -1), c.opens);
        // The note went in with the step, in the same commit.
        if (c.opens > 0) {
            EXPECT_TRUE(opened.GetString("note") ==
                        std::string(6000, static_cast<char>('a' + c.opens)));
        }
    }
    EXPECT_EQ(fs::exists(Aside(copy.path(), 1)), c.setAside);
    if (c.setAside) {
        EXPECT_TRUE(ReadFile(Aside(copy.path(), 1)) == log) << "the damaged bytes are kept";
    }
    // Opened again (the game started once more), the same log is not taken for a new damage.
    {
        SqlitePreferences again(copy.path());
        EXPECT_EQ(again.GetInt("step", -1), c.opens);
        EXPECT_TRUE(again.SetInt("step", 100));
    }
    EXPECT_FALSE(fs::exists(Aside(copy.path(), 2)));
}

INSTANTIATE_TEST_SUITE_P(Logs, SqliteDamagedLog, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
