#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "support/TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

constexpr const char* kKey = "UserData";

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// A record of 20 to 200 KB whose content follows from its sequence number, headed by the
// sequence number, the payload length and a checksum, so a torn or mixed write is caught. It is
// cheap to make, so the writer spends its time inside the store, where the kills should land.
std::string Payload(std::uint64_t sequence) {
    std::mt19937_64 bits(sequence);
    std::size_t size = 20000 + bits() % 180000;
    static const std::string alphabet[] = {"A", "z", "0", "+", "/", "강", "철", "=", "\n"};
    std::string block;
    while (block.size() < 4096) block += alphabet[bits() % 9];
    std::string payload;
    payload.reserve(size + block.size());
    for (char page = 'a'; payload.size() < size;
         page = page == 'z' ? 'a' : static_cast<char>(page + 1)) {
        payload += page;
        payload += block;
    }
    payload.resize(size);
    return payload;
}

std::string Record(std::uint64_t sequence) {
    std::string payload = Payload(sequence);
    char header[96];
    std::snprintf(header, sizeof header, "seq=%llu len=%zu sum=%016llx|",
                  static_cast<unsigned long long>(sequence), payload.size(),
                  static_cast<unsigned long long>(Fnv1a(payload)));
    return header + payload;
}

// The sequence number of a sound record, or nothing when the text is not one.
std::optional<std::uint64_t> ParseRecord(const std::string& text) {
    unsigned long long sequence = 0, sum = 0;
    std::size_t length = 0;
    int headerLength = 0;
    if (std::sscanf(text.c_str(), "seq=%llu len=%zu sum=%llx|%n", &sequence, &length, &sum,
                    &headerLength) != 3 ||
        headerLength == 0) {
        return std::nullopt;
    }
    std::string_view payload =
        std::string_view(text).substr(static_cast<std::size_t>(headerLength));
    if (payload.size() != length || Fnv1a(payload) != sum || payload != Payload(sequence))
        return std::nullopt;
    return sequence;
}

// Child side: write records from `first` on forever, telling the parent after each commit.
[[noreturn]] void WriteForever(const std::filesystem::path& folder, std::uint64_t first,
                               int ackFd) {
    try {
        engine::SqlitePreferences prefs(folder);
        for (std::uint64_t sequence = first;; ++sequence) {
            if (!prefs.SetString(kKey, Record(sequence))) _exit(3);
            if (write(ackFd, &sequence, sizeof sequence) != sizeof sequence) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Round {
    std::uint64_t lastAcknowledged;
    int status;
};

// Starts a writer, waits for `writes` acknowledgements, kills it, and drains what it said.
Round KillAfter(const std::filesystem::path& folder, std::uint64_t first, int writes) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        WriteForever(folder, first, fds[1]);
    }
    close(fds[1]);
    Round round{first - 1, 0};
    std::uint64_t sequence = 0;
    for (int seen = 0; seen < writes && read(fds[0], &sequence, sizeof sequence) == sizeof sequence;
         ++seen) {
        round.lastAcknowledged = sequence;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &round.status, 0);
    // Acknowledgements already in the pipe belong to writes that completed before the kill.
    while (read(fds[0], &sequence, sizeof sequence) == sizeof sequence)
        round.lastAcknowledged = sequence;
    close(fds[0]);
    return round;
}

TEST(SqliteKill, AKilledWriterLeavesTheLastCommittedRecordWhole) {
    TempFolder temp;
    auto folder = temp / "data";
    {
        engine::SqlitePreferences prefs(folder);
        ASSERT_TRUE(prefs.SetString(kKey, Record(0)));
    }
    std::mt19937 random(20240229);
    std::uint64_t stored = 0;
    int killedMidWrite = 0;
    for (int i = 0; i < 120; ++i) {
        int writes = static_cast<int>(random() % 5);  // 0: killed while opening or first writing
        Round round = KillAfter(folder, stored + 1, writes);
        ASSERT_TRUE(WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL)
            << "round " << i << ": writer ended on its own, status " << round.status;

        engine::SqlitePreferences prefs(folder);
        auto sequence = ParseRecord(prefs.GetString(kKey));
        ASSERT_TRUE(sequence.has_value()) << "round " << i << ": stored record is torn";
        // Every acknowledged write survives; at most one more committed before the kill landed.
        ASSERT_GE(*sequence, round.lastAcknowledged) << "round " << i << ": lost a committed write";
        ASSERT_LE(*sequence, round.lastAcknowledged + 1) << "round " << i;
        killedMidWrite += *sequence == round.lastAcknowledged;
        stored = *sequence;
    }
    EXPECT_GT(stored, 100u);
    RecordProperty("KilledBeforeNextCommit", killedMidWrite);
}

}  // namespace
