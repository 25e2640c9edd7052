// Cloud saves: versions, conditional writes and the record check, against the real service.
#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

class Saves : public ServiceTest {
protected:
    // The records of the latest save, as the service gives them back.
    Json Latest(const Player& player) {
        const auto reply = client().Get("/v1/save", player.token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json();
    }
};

TEST_F(Saves, ARoundTripKeepsTheRecordsAsTheyWereSent) {
    const auto player = SignIn("saver");
    const auto none = client().Get("/v1/save", player.token);
    EXPECT_EQ(none.status, 404);
    EXPECT_EQ(none.json()["error"], "no-save");

    const Progress progress{"123456789012345678901234567890", "4321", "99999999999999999999999",
                            77};
    const auto body = SaveBody(progress);
    const auto first = PutSave(player, body, 0);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json()["version"], 1);
    EXPECT_EQ(first.headers.at("etag"), "\"1\"");

    const auto save = Latest(player);
    EXPECT_EQ(save["version"], 1);
    EXPECT_EQ(save["records"], body["records"]);  // byte for byte
    EXPECT_EQ(save["summary"]["steel"], progress.steel);
    EXPECT_EQ(save["summary"]["touches"], progress.touches);
    EXPECT_EQ(save["summary"]["steel_max"], progress.steelMax);
    EXPECT_EQ(save["summary"]["play_time"], 77);
    EXPECT_GT(save["summary"]["saved_at"].get<std::int64_t>(), 1'600'000'000);

    // The next write names the version it replaces, quoted as ETag gives it or plain.
    const auto second =
        client().Put("/v1/save", SaveBody({"5", "4400", "99999999999999999999999", 78}),
                     player.token, {{"If-Match", "\"1\""}});
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(second.json()["version"], 2);
    EXPECT_EQ(Save(player, {"6", "4500", "99999999999999999999999", 79}, 2), 3);
    EXPECT_EQ(Latest(player)["summary"]["touches"], "4500");
}

TEST_F(Saves, AStaleWriteIsRefusedWithTheServersSummary) {
    const auto desktop = SignIn("desktop");
    ASSERT_EQ(Save(desktop, {"100", "10", "100", 1}, 0), 1);
    ASSERT_EQ(Save(desktop, {"200", "20", "200", 2}, 1), 2);

    // A second device still at version 1, and one that thinks there is no save yet.
    for (const std::int64_t stale : {1, 0}) {
        const auto reply = PutSave(desktop, SaveBody({"1", "1", "1", 3}), stale);
        EXPECT_EQ(reply.status, 412) << reply.body;
        const auto body = reply.json();
        EXPECT_EQ(body["error"], "stale-save");
        EXPECT_EQ(body["version"], 2);
        EXPECT_EQ(body["summary"]["steel"], "200");
        EXPECT_EQ(body["summary"]["touches"], "20");
        EXPECT_EQ(body["summary"]["play_time"], 2);
    }
    // A version from the future is as stale as one from the past.
    EXPECT_EQ(PutSave(desktop, SaveBody({}), 9).status, 412);
    EXPECT_EQ(Latest(desktop)["version"], 2);
    EXPECT_EQ(Latest(desktop)["summary"]["steel"], "200");
}

TEST_F(Saves, AWriteMustSayWhatItReplaces) {
    const auto player = SignIn("careless");
    const auto token = "Bearer " + player.token;
    const auto body = SaveBody({}).dump();
    const std::pair<std::map<std::string, std::string>, int> cases[] = {
        {{}, 428},
        {{{"If-None-Match", "\"1\""}}, 428},
        {{{"If-Match", "one"}}, 400},
        {{{"If-Match", "0"}}, 400},
        {{{"If-Match", "-1"}}, 400},
        {{{"If-Match", "99999999999999999999999"}}, 400},
        {{{"If-Match", "1"}, {"If-None-Match", "*"}}, 400},
        {{{"If-Match", "1"}}, 412},  // nothing to replace yet
    };
    for (auto [headers, status] : cases) {
        headers["Authorization"] = token;
        const auto reply = client().Send("PUT", "/v1/save", body, headers);
        EXPECT_EQ(reply.status, status) << reply.body;
        EXPECT_TRUE(reply.json().contains("reason"));
    }
    EXPECT_EQ(client().Get("/v1/save", player.token).status, 404);
}

TEST_F(Saves, ARecordTheGameCannotReadIsRefusedAndThePreviousSaveStays) {
    const auto player = SignIn("player");
    const auto good = SaveBody({"700", "70", "700", 7});
    ASSERT_EQ(PutSave(player, good, 0).status, 200);

    auto replace = [&](const char* name, Json value) {
        Json body = SaveBody({"800", "80", "800", 8});
        body["records"][name] = std::move(value);
        return body;
    };
    std::string truncated = UserDataText({"1", "1", "1", 1});
    truncated.resize(truncated.size() / 2);
    const std::string swapped = TutorialDataText();  // a sound record under the wrong name

    struct Case {
        Json body;
        const char* error;
    };
    const Case cases[] = {
        {replace("UserData", "not base64 at all!"), "bad-record"},
        {replace("UserData", truncated), "bad-record"},
        {replace("UserData", swapped), "bad-record"},
        {replace("VersionData", ""), "bad-record"},
        {replace("TutorialData", UserDataText({})), "bad-record"},
        {replace("UserData", std::string(256 * 1024 + 1, 'A')), "record-too-large"},
        {replace("TutorialData", std::string(300 * 1024, 'A')), "record-too-large"},
        {replace("UserData", UserDataText({"-5", "1", "1", 1})), "bad-record"},
        {replace("Extra", "x"), "unknown-record"},
        {replace("UserData", 12), "missing-record"},
    };
    for (const auto& c : cases) {
        const auto reply = PutSave(player, c.body, 1);
        EXPECT_EQ(reply.status, 422) << c.error << ": " << reply.body.substr(0, 300);
        EXPECT_EQ(reply.json()["error"], c.error) << reply.body.substr(0, 300);
        EXPECT_FALSE(reply.json()["reason"].get<std::string>().empty());
    }
    Json missing = SaveBody({});
    missing["records"].erase("VersionData");
    EXPECT_EQ(PutSave(player, missing, 1).status, 422);

    const auto save = Latest(player);
    EXPECT_EQ(save["version"], 1);
    EXPECT_EQ(save["records"], good["records"]);
    EXPECT_EQ(save["summary"]["steel"], "700");
}

TEST_F(Saves, VersionsCountOnPastThePrunedOnes) {
    const auto player = SignIn("many");
    std::int64_t version = 0;
    for (int i = 1; i <= 12; ++i) {
        version =
            Save(player, {std::to_string(i), std::to_string(i), std::to_string(i), 0}, version);
        ASSERT_EQ(version, i);
    }
    EXPECT_EQ(Latest(player)["summary"]["steel"], "12");
}

}  // namespace
}  // namespace servicetest
