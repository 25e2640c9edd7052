#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "service/HttpClient.h"
#include "service/ServiceProcess.h"

namespace servicetest {

// What a made-up player record holds, as decimal texts for the big counts.
struct Progress {
    std::string steel = "0";
    std::string touches = "0";
    std::string steelMax = "0";
    std::uint64_t playTime = 0;
};

// Record texts written by the game's own record writer.
std::string UserDataText(const Progress& progress);
std::string VersionDataText(const std::string& version = "1.0.0");
std::string TutorialDataText(int step = 1);
// The body of PUT /v1/save holding the three records.
Json SaveBody(const Progress& progress);

// A fresh 256-bit device secret as hex, from the test's own random source.
std::string NewSecret();

struct Player {
    std::string deviceId;
    std::string secret;
    std::string token;
    std::string accountId;
};

// One service process over a fresh data folder, with helpers for the calls most tests make.
class ServiceTest : public ::testing::Test {
protected:
    // Starts the service; `extraArgs` go on its command line. Called by SetUp with none.
    void Start(const std::vector<std::string>& extraArgs = {});
    void SetUp() override { Start(); }

    HttpClient& client() { return *client_; }
    unsigned short port() const { return service_->port(); }
    // Signs a new device in; fails the test unless that works.
    Player SignIn(const std::string& deviceId);
    // Writes a save over `version` (0: the first), expecting 200; returns the new version.
    std::int64_t Save(const Player& player, const Progress& progress, std::int64_t version);
    Reply PutSave(const Player& player, const Json& body, std::int64_t version);

    TempFolder data_;
    std::unique_ptr<ServiceProcess> service_;
    std::unique_ptr<HttpClient> client_;
};

}  // namespace servicetest
