// Cost of the periodic save: one ~4 KB record written into the SQLite store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/SqlitePreferences.h"

namespace {

// A scratch folder beside the benchmark program, on the same disk as a real data folder would
// be, since a memory-backed /tmp would hide the cost of syncing.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : program.parent_path();
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (ProgramFolder() / "tarvolin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string RecordText(std::size_t bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(bytes, 'A');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = alphabet[(i * 7 + i / 64) % 64];
    return text;
}

// Arg 0: sync on every commit (FULL); 1: sync at checkpoints only (NORMAL).
void BM_SaveRecord(benchmark::State& state) {
    ScratchFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    engine::SqlitePreferences prefs(folder.path(), {.syncEveryCommit = state.range(0) == 0});
    std::string text = RecordText(4096);
    std::size_t counter = 0;
    for (auto _ : state) {
        // A different value each time, as the steel count changes between saves.
        text[counter++ % text.size()] ^= 1;
        if (!prefs.SetString("UserData", text)) {
            state.SkipWithError(prefs.LastError().c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(state.range(0) == 0 ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_SaveRecord)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
