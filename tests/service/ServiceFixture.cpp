#include "service/ServiceFixture.h"

#include <random>

#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace servicetest {

using tarvolin::BigInteger;
using tarvolin::DataManager;
using tarvolin::RecordText;

std::string UserDataText(const Progress& progress) {
    DataManager::UserData user{DataManager::UserData::Stored{}};
    user.steel = BigInteger(progress.steel);
    user.items = {BigInteger(3), BigInteger(2), BigInteger(1)};
    user.touchCount = BigInteger(progress.touches);
    user.itemUseCount = BigInteger(0);
    user.steelMaxCount = BigInteger(progress.steelMax);
    user.playTime = progress.playTime;
    user.achievementsStep.assign(9, 0);
    user.achievementsPoint.assign(9, 0);
    return RecordText::Encode(DataManager::UserData::Codec::ToGraph(user));
}

std::string VersionDataText(const std::string& version) {
    DataManager::VersionData record(version);
    return RecordText::Encode(DataManager::VersionData::Codec::ToGraph(record));
}

std::string TutorialDataText(int step) {
    DataManager::TutorialData record;
    record._currentTutoNum = step;
    return RecordText::Encode(DataManager::TutorialData::Codec::ToGraph(record));
}

Json SaveBody(const Progress& progress) {
    return {{"records",
             {{"UserData", UserDataText(progress)},
              {"VersionData", VersionDataText()},
              {"TutorialData", TutorialDataText()}}}};
}

std::string NewSecret() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 64; ++i) secret.push_back(kHex[random() % 16]);
    return secret;
}

void ServiceTest::Start(const std::vector<std::string>& extraArgs) {
    client_.reset();
    service_.reset();
    service_ = std::make_unique<ServiceProcess>(data_.path(), extraArgs);
    client_ = std::make_unique<HttpClient>(service_->port());
}

Player ServiceTest::SignIn(const std::string& deviceId) {
    Player player{deviceId, NewSecret(), {}, {}};
    const auto reply =
        client().Post("/v1/session/device", {{"device_id", deviceId}, {"secret", player.secret}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    const auto body = reply.json();
    if (reply.status == 200) {
        player.token = body.at("token").get<std::string>();
        player.accountId = body.at("account_id").get<std::string>();
    }
    return player;
}

Reply ServiceTest::PutSave(const Player& player, const Json& body, std::int64_t version) {
    std::map<std::string, std::string> headers;
    if (version == 0)
        headers["If-None-Match"] = "*";
    else
        headers["If-Match"] = std::to_string(version);
    return client().Put("/v1/save", body, player.token, headers);
}

std::int64_t ServiceTest::Save(const Player& player, const Progress& progress,
                               std::int64_t version) {
    const auto reply = PutSave(player, SaveBody(progress), version);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.status == 200 ? reply.json().at("version").get<std::int64_t>() : -1;
}

}  // namespace servicetest
