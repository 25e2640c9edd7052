// Encode and decode of a full mid-game player record, and the periodic save into a real
// SQLite store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <numeric>
#include <sstream>

#include "RecordFolder.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/services/LocalGamesService.h"
#include "game/state/Base64.h"
#include "game/state/LeaderboardSink.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordStore.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"
#include "game/state/nrbf/NrbfReader.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace {

using tarvolin::BigInteger;
using UserData = tarvolin::DataManager::UserData;

// Every list filled as after a long game: 40 looks per line, 30 support weapons, 9 achievements.
UserData MidGame() {
    UserData d{UserData::Stored{}};
    auto looks = [](int n) {
        std::vector<int32_t> v(static_cast<std::size_t>(n));
        std::iota(v.rbegin(), v.rend(), 0);
        return v;
    };
    d.steel = BigInteger(std::string_view("98765432109876543210987654321098765"));
    d.steelMaxCount = d.steel;
    d.items = {BigInteger(int32_t{123}), BigInteger(int32_t{999999}), BigInteger(int32_t{4567})};
    d.heroBulletLevel = d.heroCostumeLevel = d.heroWeaponLevel = d.lastWeaponLevel = 39;
    d.heroBulletInventory = d.heroCostumeInventory = d.heroWeaponInventory = d.lastWeaponInventory =
        looks(40);
    d.weaponLevels = looks(30);
    d.touchCount = BigInteger(int64_t{123456789012});
    d.itemUseCount = BigInteger(int64_t{98765});
    d.playTime = 12345;
    d.achievementsStep = {3, 3, 3, 2, 2, 5, 1, 1, 1};
    d.achievementsPoint = {40, 40, 40, 150, 39, 100000, 300, 200, 100};
    return d;
}

void BM_EncodeUserData(benchmark::State& state) {
    UserData d = MidGame();
    for (auto _ : state) {
        auto buffer = tarvolin::nrbf::Writer::Write(UserData::Codec::ToGraph(d));
        benchmark::DoNotOptimize(buffer.buffer().data());
    }
}
BENCHMARK(BM_EncodeUserData);

void BM_EncodeUserDataToText(benchmark::State& state) {
    UserData d = MidGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(tarvolin::RecordText::Encode(UserData::Codec::ToGraph(d)));
}
BENCHMARK(BM_EncodeUserDataToText);

void BM_DecodeUserData(benchmark::State& state) {
    auto buffer = tarvolin::nrbf::Writer::Write(UserData::Codec::ToGraph(MidGame()));
    const auto& bytes = buffer.buffer();
    for (auto _ : state) {
        UserData d = UserData::Codec::FromGraph(tarvolin::nrbf::Reader::Read(bytes));
        benchmark::DoNotOptimize(d.playTime);
    }
    state.counters["stored_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeUserData);

void BM_DecodeUserDataFromText(benchmark::State& state) {
    std::string text = tarvolin::RecordText::Encode(UserData::Codec::ToGraph(MidGame()));
    for (auto _ : state) {
        UserData d = UserData::Codec::FromGraph(tarvolin::RecordText::Decode(text));
        benchmark::DoNotOptimize(d.playTime);
    }
}
BENCHMARK(BM_DecodeUserDataFromText);

// The play controller's periodic save: encode, Base64, one committed write to the store. The
// argument is the store's sync mode: 1 syncs every commit to disk, 0 only at checkpoints.
void BM_PeriodicSave(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvolin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path folder = pattern;
    {
        engine::SqlitePreferences::Options options;
        options.syncEveryCommit = state.range(0) != 0;
        engine::SqlitePreferences prefs(folder, options);
        engine::Log log(
            engine::Log::Options{.file = std::nullopt, .toStderr = true, .capture = false});
        tarvolin::RecordStore store(prefs, &log);
        UserData d = MidGame();
        for (auto _ : state) {
            d.playTime += 1;
            if (!UserData::SaveData(store, d)) state.SkipWithError("the store refused the save");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PeriodicSave)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole periodic save as the play controller makes it: the two leaderboard posts (each a
// new best, so each writes) and the record. Argument 1 wraps them in one batch, as the game does;
// 0 commits each write on its own, as before. Reports the synced commits per save.
void BM_PeriodicSaveWithScores(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvolin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path folder = pattern;
    {
        engine::SqlitePreferences prefs(folder);
        engine::Log log(
            engine::Log::Options{.file = std::nullopt, .toStderr = true, .capture = false});
        tarvolin::RecordStore store(prefs, &log);
        tarvolin::LocalGamesService games(&prefs);
        UserData d = MidGame();
        const long before = prefs.commitCount();
        int64_t touches = 1000;
        for (auto _ : state) {
            d.playTime += 1;
            ++touches;
            engine::Preferences::Batch save(state.range(0) != 0 ? &prefs : nullptr);
            games.ReportScore(tarvolin::LeaderboardSink::kTouchLeaderboard, touches);
            games.ReportScore(tarvolin::LeaderboardSink::kSteelLeaderboard, touches * 7);
            if (!UserData::SaveData(store, d)) state.SkipWithError("the store refused the save");
        }
        state.counters["commits/save"] =
            static_cast<double>(prefs.commitCount() - before) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PeriodicSaveWithScores)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// An export of a store of `keys` keys: the player record, a kept copy for every fourth key and
// plain texts and numbers for the rest, so every kind of key an import meets is there.
std::string ExportOfKeys(std::int64_t keys) {
    engine::MemoryPreferences store;
    tarvolin::RecordCopies copies(store, [] { return std::int64_t{1'800'000'000}; });
    const std::string user = tarvolin::RecordText::Encode(UserData::Codec::ToGraph(MidGame()));
    store.SetString(UserData::kKey, user);
    engine::Preferences::Entries entries;
    for (std::int64_t i = 0; i < keys; ++i) {
        const std::string name = "note/" + std::to_string(i);
        if (i % 4 == 0)
            entries.push_back(copies.KeptEntry(i + 1, "TutorialData", "import", name));
        else if (i % 4 == 1)
            entries.emplace_back(name, static_cast<int>(i));
        else
            entries.emplace_back(name, "text " + std::to_string(i));
    }
    store.WriteAll(entries);
    std::ostringstream file;
    records::RecordInspector(store).Export(file);
    return file.str();
}

// `tarvolin-records import` of an export of N keys into a fresh data folder: the copies file
// first, then the store in one transaction. The folder's lock is held this long.
void BM_ImportKeys(benchmark::State& state) {
    const std::string file = ExportOfKeys(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvolin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            state.SkipWithError("mkdtemp failed");
            return;
        }
        const std::filesystem::path folder = pattern;
        state.ResumeTiming();
        {
            records::RecordFolder opened(folder, records::RecordFolder::Use::Change,
                                         [](const std::string&) {});
            std::istringstream in(file);
            opened.inspector().Import(in);
        }
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ImportKeys)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
