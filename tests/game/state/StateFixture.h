/*
 * Gives the state tests a small game to run on: balance tables as CSV text, and a fixture that
 * loads them and builds a data manager over in-memory preferences and a log that keeps its lines.
 * The tables go into GameData's static lists, so they must be loaded before a record is made and
 * cleared when the test ends. Tests call Load to get a manager, then look at the store and the
 * log.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/data/GameData.h"
#include "game/state/DataManager.h"
#include "game/state/RecordStore.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

// Small balance tables: 3 hero bullets, 4 costumes, 3 weapons looks, 2 support weapons (max
// levels 5 and 3), 3 steel sheets, 3 last weapons and the nine achievements.
inline std::map<std::string, std::string, std::less<>> TestTables() {
    // In the Achievements rows dots separate the steps and a colon joins two rewards of one step.
    // Row 5 reads as 10 pays r_5 and g_1, 50 pays b_2, 100 pays g_3.
    return {
        {"HeroBullet", "level,subject,cost,power\n0,a,10,1\n1,b,100,5\n2,c,1000,20"},
        {"HeroCostume",
         "level,subject,cost,interval\n0,a,10,1.0\n1,b,20,0.9\n2,c,30,0.8\n3,d,40,0.7"},
        {"HeroWeapon", "level,subject,cost,critical\n0,a,10,1.0\n1,b,20,2.0\n2,c,30,3.0"},
        {"Weapon",
         "number,subject,power,powerIncrease,cost,costIncrease,maxLevel,interval\n"
         "0,w0,10,1.15,100,1.5,5,1.0\n1,w1,20,1.10,200,1.5,3,2.0"},
        {"SteelSheet",
         "level,subject,upgradeProbaility,cost,itemDropProbaility\n0,a,100,10,1.0\n1,b,90,20,2."
         "0\n2,c,80,30,3.0"},
        {"LastWeapon",
         "level,subject,upgradeProbaility,cost,power\n0,a,100,10,2\n1,b,90,20,3\n2,c,80,30,4"},
        {"Achievements",
         "number,subject,clear,reward\n"
         "0,bullets,2.3,r_1.b_1\n1,costumes,2.4,r_1.b_1\n2,weapons,2.3,r_1.b_1\n"
         "3,support,1.5,r_1.g_1\n4,sheets,1.2,r_1.g_1\n5,touches,10.50.100,r_5:g_1.b_2.g_3\n"
         "6,item r,1.5,r_1.r_2\n7,item b,1.5,b_1.b_2\n8,item g,1.5,g_1.g_2"},
    };
}

inline void LoadTestTables() {
    auto tables = TestTables();
    // The loader borrows the local tables by reference, so it is good only during this call. A
    // name without a table makes at() throw.
    tarvolin::GameData::Load([&](std::string_view name) { return tables.at(std::string(name)); });
}

// A data manager loaded from an in-memory store, with a capturing log.
class StateTest : public ::testing::Test {
protected:
    using DataManager = tarvolin::DataManager;
    using UserData = DataManager::UserData;

    StateTest()
        : log(engine::Log::Options{.file = std::nullopt, .toStderr = false, .capture = true}) {
        LoadTestTables();
    }
    // The body runs before the members are destroyed, so the manager still exists when the tables
    // are emptied.
    ~StateTest() override { tarvolin::GameData::Clear(); }

    DataManager::Environment Environment(bool development = false, std::string version = "1.0.5") {
        return {&prefs, &log, development, std::move(version)};
    }
    // Calling it again builds a new manager over the same preferences, much like restarting the
    // game. The earlier manager is destroyed, so references into it must not be used afterwards.
    DataManager& Load(bool development = false, std::string version = "1.0.5") {
        manager = std::make_unique<DataManager>();
        manager->LoadRecords(Environment(development, std::move(version)));
        return *manager;
    }
    bool Logged(std::string_view text) const {
        for (const auto& line : log.captured())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int CountLogged(std::string_view text) const {
        int n = 0;
        for (const auto& line : log.captured()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    // The manager is declared last so that it is destroyed first, while the preferences and the
    // log it was given pointers to still exist.
    engine::MemoryPreferences prefs;
    engine::Log log;
    std::unique_ptr<DataManager> manager;
};
