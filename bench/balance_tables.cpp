// Start-up cost of the balance data: all seven shipped tables read and parsed.
#include "engine/scene/Resources.h"
#include "game/data/GameData.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

const engine::Resources& ShippedResources() {
    static const engine::Resources resources({TARVOLIN_ASSET_DIR});
    return resources;
}

// Files read through the engine and parsed, as the boot object does it.
void BM_LoadShippedTables(benchmark::State& state) {
    for (auto _ : state) {
        tarvolin::GameData::Load(ShippedResources());
        benchmark::DoNotOptimize(tarvolin::GameData::weaponList.data());
    }
    tarvolin::GameData::Clear();
}

// Parsing alone, from texts already in memory.
void BM_ParseShippedTables(benchmark::State& state) {
    std::map<std::string, std::string, std::less<>> texts;
    for (std::string_view name : tarvolin::GameData::kTableNames) {
        texts.emplace(name, tarvolin::GameData::LoadCSV(ShippedResources(), name));
    }
    for (auto _ : state) {
        tarvolin::GameData::Load([&texts](std::string_view name) { return texts.find(name)->second; });
        benchmark::DoNotOptimize(tarvolin::GameData::weaponList.data());
    }
    tarvolin::GameData::Clear();
}

// What the upgrade list recomputes for every support weapon row when steel changes.
void BM_WeaponCostAtMaxLevel(benchmark::State& state) {
    tarvolin::GameData::Load(ShippedResources());
    for (auto _ : state) {
        for (int32_t num = 0; num < static_cast<int32_t>(tarvolin::GameData::weaponList.size()); ++num) {
            benchmark::DoNotOptimize(tarvolin::GameData::GetWeaponCost(num, 49));
        }
    }
    tarvolin::GameData::Clear();
}

}  // namespace

BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseShippedTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeaponCostAtMaxLevel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
