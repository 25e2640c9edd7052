// Achievements unlocked per account, and analytics events taken in checked batches.
#include <set>

#include "service/ServiceFixture.h"
#include "service/SqliteStorage.h"

namespace servicetest {
namespace {

constexpr const char* kTouchAchievement = "/v1/achievements/tarvolin.achievement.touch_10000";

class Achievements : public ServiceTest {};

TEST_F(Achievements, AnUnlockIsKeptOnceWithItsDateAndOnlyForItsAccount) {
    const auto player = SignIn("achiever");
    const auto other = SignIn("other");
    auto first = client().Put(kTouchAchievement, Json::object(), player.token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json()["new"], true);
    EXPECT_EQ(client().Put(kTouchAchievement, Json::object(), player.token).json()["new"], false);
    ASSERT_EQ(
        client()
            .Put("/v1/achievements/tarvolin.achievement.item_g_1000", Json::object(), player.token)
            .status,
        200);

    const auto list = client().Get("/v1/achievements", player.token).json()["achievements"];
    ASSERT_EQ(list.size(), 2u);
    std::set<std::string> ids;
    for (const auto& a : list) {
        ids.insert(a["id"].get<std::string>());
        EXPECT_GT(a["unlocked_at"].get<std::int64_t>(), 1'600'000'000);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"tarvolin.achievement.touch_10000",
                                          "tarvolin.achievement.item_g_1000"}));
    EXPECT_TRUE(client().Get("/v1/achievements", other.token).json()["achievements"].empty());

    for (const char* unknown : {"/v1/achievements/tarvolin.achievement.other",
                                "/v1/achievements/tarvolin.leaderboard.touch"}) {
        const auto reply = client().Put(unknown, Json::object(), player.token);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.json()["error"], "unknown-achievement");
    }
    EXPECT_EQ(client().Put(kTouchAchievement, Json::object()).status, 401);
}

class Events : public ServiceTest {
protected:
    std::vector<service::StoredEvent> Stored() {
        return service::SqliteStorage(data_.path()).EventsSince(0);
    }
};

TEST_F(Events, ABatchIsStoredWholeWithItsParameters) {
    const auto player = SignIn("analysed");
    const Json batch = {
        {"events",
         {{{"name", "GameStart"}, {"params", {{"start", 1}}}, {"at", 1'700'000'000}},
          {{"name", "Item2"}, {"params", {{"item2", 1}}}, {"at", 1'700'000'001}},
          {{"name", "NoParams"}, {"at", 5}}}}};
    const auto reply = client().Post("/v1/events", batch, player.token);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json()["accepted"], 3);

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].accountId, player.accountId);
    EXPECT_EQ(stored[0].event.name, "GameStart");
    EXPECT_EQ(Json::parse(stored[0].event.paramsJson), (Json{{"start", 1}}));
    EXPECT_EQ(stored[1].event.at, 1'700'000'001);
    EXPECT_EQ(stored[2].event.paramsJson, "{}");
    EXPECT_GT(stored[2].receivedAt, 1'600'000'000);
}

TEST_F(Events, ABadEventRefusesItsWholeBatch) {
    const auto player = SignIn("sloppy");
    const Json good = {{"name", "GameStart"}, {"params", {{"start", 1}}}, {"at", 1}};
    auto with = [&](Json bad) { return Json{{"events", {good, std::move(bad)}}}; };
    const std::pair<Json, int> batches[] = {
        {Json{{"events", Json::array()}}, 400},
        {Json{{"events", std::vector<Json>(101, good)}}, 400},
        {Json{{"events", "GameStart"}}, 400},
        {with({{"name", "bad name"}, {"at", 1}}), 422},
        {with({{"name", "'; DROP TABLE events; --"}, {"at", 1}}), 422},
        {with({{"name", std::string(65, 'a')}, {"at", 1}}), 422},
        {with({{"name", "NoTime"}}), 422},
        {with({{"name", "Past"}, {"at", -1}}), 422},
        {with({{"name", "Float"}, {"at", 1.5}}), 422},
        {with({{"name", "Nested"}, {"at", 1}, {"params", {{"a", {{"b", 1}}}}}}), 422},
        {with({{"name", "Long"}, {"at", 1}, {"params", {{"a", std::string(257, 'x')}}}}), 422},
        {with({{"name", "Extra"}, {"at", 1}, {"account_id", "someone"}}), 422},
        {with(Json::array({1, 2})), 422},
    };
    for (const auto& [batch, status] : batches) {
        const auto reply = client().Post("/v1/events", batch, player.token);
        EXPECT_EQ(reply.status, status) << batch.dump().substr(0, 120);
        EXPECT_TRUE(reply.json().contains("reason"));
    }
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(client().Post("/v1/events", Json{{"events", {good}}}, player.token).status, 200);
    EXPECT_EQ(Stored().size(), 1u);
}

}  // namespace
}  // namespace servicetest
