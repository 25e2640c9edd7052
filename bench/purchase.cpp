// One purchase of a hero bullet level on a mid-game record: the steel spent, the level raised,
// a look drawn among those not owned, the achievement point, and the single save of the whole
// record, as the data manager of the game makes it. The argument is the store: 0 in memory
// (the record's own work), 1 the game's SQLite store with its default options.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Resources.h"
#include "game/data/GameData.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::GameData;
using UserData = tarvolin::DataManager::UserData;

constexpr int32_t kMidGameLevel = 12;

// A folder of its own for the SQLite store, removed when the benchmark ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvolin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void PrepareMidGame(UserData& user) {
    user.steel = BigInteger(std::string_view("1" + std::string(60, '0')));
    user.heroBulletLevel = kMidGameLevel;
    user.heroBulletInventory.resize(kMidGameLevel + 1);
    std::iota(user.heroBulletInventory.rbegin(), user.heroBulletInventory.rend(), 0);
}

void BM_BuyHeroBullet(benchmark::State& state) {
    static const engine::Resources resources({TARVOLIN_ASSET_DIR});
    GameData::Load(resources);
    if (GameData::heroBulletList.size() <= kMidGameLevel + 1) {
        state.SkipWithError("the shipped hero bullet table is too short for a mid-game purchase");
        return;
    }
    TempFolder folder;
    std::unique_ptr<engine::Preferences> prefs;
    if (state.range(0) == 0) {
        prefs = std::make_unique<engine::MemoryPreferences>();
    } else {
        if (folder.path().empty()) {
            state.SkipWithError("mkdtemp failed");
            return;
        }
        prefs = std::make_unique<engine::SqlitePreferences>(folder.path());
    }
    engine::Log log(engine::Log::Options{.file = std::nullopt, .toStderr = true, .capture = false});
    engine::Random random(1);
    {
        tarvolin::DataManager manager;
        manager.LoadRecords({prefs.get(), &log, false, TARVOLIN_VERSION, &random});
        UserData& user = manager.userData();
        PrepareMidGame(user);
        for (auto _ : state) {
            int32_t look = user.BuyHeroBullet();
            if (look < 0) {
                state.SkipWithError("the purchase was refused");
                break;
            }
            // Undone in memory only (a few nanoseconds), so every iteration buys the same level.
            --user.heroBulletLevel;
            user.heroBulletInventory.pop_back();
        }
    }
    prefs.reset();
    GameData::Clear();
}
BENCHMARK(BM_BuyHeroBullet)
    ->ArgName("sqlite")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
